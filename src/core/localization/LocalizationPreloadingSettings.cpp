/*
 * Fills the two table lists from JSON arrays of table names, both of which may be left out.
 */
#include "core/localization/LocalizationPreloadingSettings.h"

#include <string>

#include "platform/json/Reader.h"

namespace Kestrel {

namespace {

void ReadTables(const Json::Reader& reader, std::string_view name,
                std::vector<Engine::TableReference>& tables) {
    // A missing member is no error and leaves the list with what it held.
    if (reader.Find(name) == nullptr) {
        return;
    }
    std::vector<std::string> names;
    reader(name, names);
    tables.assign(names.begin(), names.end());
}

}  // namespace

void LocalizationPreloadingSettings::ReadJson(const Json::Reader& reader) {
    ReadTables(reader, "localTables", localTables);
    ReadTables(reader, "mainTables", mainTables);
}

}  // namespace Kestrel
