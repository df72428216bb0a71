#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/localization/Locale.h"

namespace Kestrel::Engine {

class SharedTableData;
class StringTable;

// Where string tables come from. `done` gets the table or the failure, at once or later (never both).
class IStringTableProvider {
public:
    using Done = std::function<void(std::shared_ptr<StringTable> table, std::exception_ptr error)>;

    virtual ~IStringTableProvider() = default;
    virtual void LoadTable(const std::string& collection, const Locale& locale, Done done) = 0;
};

// Tables as files of the content pack, read at once: localization/<Collection>.json (the shared data,
// read once per collection) and localization/<Collection>_<locale>.json. A missing file fails the load
// with KeyNotFoundException, a bad one with FormatException naming it.
class FileStringTableProvider final : public IStringTableProvider {
public:
    explicit FileStringTableProvider(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

    void LoadTable(const std::string& collection, const Locale& locale, Done done) override;

private:
    std::filesystem::path contentDir_;
    std::map<std::string, std::shared_ptr<const SharedTableData>> shared_;
};

}  // namespace Kestrel::Engine
