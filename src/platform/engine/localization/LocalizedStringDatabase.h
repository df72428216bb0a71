#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/localization/LocalizationOperation.h"
#include "platform/engine/localization/LocalizedFormat.h"
#include "platform/engine/localization/TableReference.h"

namespace Kestrel::Engine {

class LocalizationSettings;
struct Locale;
class StringTable;

// The string tables of the locales, loaded through the settings' table provider on first use and
// kept. `locale` null means the selected locale. A failed load is not kept: the next request tries
// again.
class LocalizedStringDatabase {
public:
    explicit LocalizedStringDatabase(LocalizationSettings& settings) : settings_(settings) {}

    // The load of one table (shared by every request for it).
    std::shared_ptr<TableOperation> GetTableAsync(const TableReference& table,
                                                  const Locale* locale = nullptr);
    // The table when it is loaded; otherwise starts loading it and gives null.
    StringTable* GetTable(const TableReference& table, const Locale* locale = nullptr);
    // Done when every table is loaded; fails with the first failure (in list order) once all ended.
    std::shared_ptr<LocalizationOperation> PreloadTables(const std::vector<TableReference>& tables,
                                                         const Locale* locale = nullptr);
    // The entry's text with its arguments. A table not loaded yet, or an entry without a text, gives ""
    // and the warning "No translation found for '<entry>' in <table>".
    std::string GetLocalizedString(const TableReference& table, const TableEntryReference& entry,
                                   const std::vector<LocalizedArgument>& arguments = {},
                                   const Locale* locale = nullptr);
    // Forgets every table (a new provider, or memory to give back).
    void Clear() { tables_.clear(); }
    std::size_t LoadedCount() const;

private:
    LocalizationSettings& settings_;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<TableOperation>> tables_;
};

}  // namespace Kestrel::Engine
