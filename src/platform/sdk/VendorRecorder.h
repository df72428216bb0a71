#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kestrel::Sdk {

using Fields = std::vector<std::pair<std::string, std::string>>;

// One call a vendor SDK received.
struct VendorCall {
    std::string operation;
    Fields fields;

    std::string Field(std::string_view name) const;
};

// Keeps what a vendor SDK would receive: in memory, as one line on the console (the engine's
// default log handler, below the game's log chain, as a vendor writes to the device log) and as
// one JSON line in `<data folder>/vendors/<vendor>.jsonl`. With an empty data folder nothing is
// written to disk. A file that cannot be written is reported once on the console and skipped.
class VendorRecorder {
public:
    VendorRecorder(std::string vendor, const std::filesystem::path& dataFolder);

    void Record(std::string operation, Fields fields = {});

    const std::string& Vendor() const { return vendor_; }
    const std::vector<VendorCall>& Calls() const { return calls_; }
    std::vector<VendorCall> CallsOf(std::string_view operation) const;
    const std::filesystem::path& File() const { return file_; }

private:
    std::string vendor_;
    std::filesystem::path file_;
    std::vector<VendorCall> calls_;
    bool fileFailed_ = false;
};

}  // namespace Kestrel::Sdk
