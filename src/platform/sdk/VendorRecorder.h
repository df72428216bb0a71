#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kestrel::Sdk {

using Fields = std::vector<std::pair<std::string, std::string>>;
using FieldView = std::pair<std::string_view, std::string_view>;

// One call a vendor SDK received.
struct VendorCall {
    std::string operation;
    Fields fields;

    std::string Field(std::string_view name) const;
};

// Keeps what a vendor SDK would receive: the latest calls in memory, every call as one line on the
// console (the engine's default log handler, below the game's log chain, as a vendor writes to the
// device log) and as one JSON line in `<data folder>/vendors/<vendor>.jsonl`. With an empty data
// folder nothing is written to disk. A file that cannot be written is reported once on the console
// and skipped. The file stays open and is flushed after every line, so a crash loses nothing.
class VendorRecorder {
public:
    // How many of the latest calls stay in memory; the file keeps them all.
    static constexpr std::size_t KeptCalls = 64;

    VendorRecorder(std::string vendor, const std::filesystem::path& dataFolder);

    void Record(std::string_view operation, std::initializer_list<FieldView> fields = {});
    void Record(std::string_view operation, const Fields& fields);

    const std::string& Vendor() const { return vendor_; }
    // The kept calls, oldest first.
    std::vector<VendorCall> Calls() const;
    std::vector<VendorCall> CallsOf(std::string_view operation) const;
    // Every call recorded since construction, kept or not.
    std::size_t CallCount() const { return callCount_; }
    const std::filesystem::path& File() const { return file_; }

private:
    template <typename Range>
    void RecordAll(std::string_view operation, const Range& fields);
    template <typename Range>
    void WriteLine(std::string_view operation, const Range& fields);
    template <typename Range>
    void Keep(std::string_view operation, const Range& fields);
    void FailFile();

    std::string vendor_;
    std::filesystem::path file_;
    std::ofstream out_;
    bool fileOpened_ = false;
    bool fileFailed_ = false;
    // A ring once full: next_ is the oldest slot, overwritten in place to reuse its buffers.
    std::vector<VendorCall> calls_;
    std::size_t next_ = 0;
    std::size_t callCount_ = 0;
    std::string console_;
    std::string json_;
};

}  // namespace Kestrel::Sdk
