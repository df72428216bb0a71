#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/localization/LocalizationOperation.h"
#include "platform/engine/localization/LocalizedFormat.h"
#include "platform/engine/localization/TableReference.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

struct Locale;

// A reference to one localized text: a table collection, an entry of it, and the arguments its text
// is formatted with. A value: copies are independent.
class LocalizedString {
public:
    // In files: {"table": "UI", "entry": "play"} (the entry may be its key id).
    static void DeclareFields(FieldList<LocalizedString>& fields) {
        fields.Add("table", &LocalizedString::table_).Add("entry", &LocalizedString::entry_);
    }

    LocalizedString() = default;
    LocalizedString(TableReference table, TableEntryReference entry)
        : table_(std::move(table)), entry_(std::move(entry)) {}

    const TableReference& Table() const { return table_; }
    void SetTable(TableReference table) { table_ = std::move(table); }
    const TableEntryReference& Entry() const { return entry_; }
    void SetEntry(TableEntryReference entry) { entry_ = std::move(entry); }
    // Refers to no table or no entry.
    bool IsEmpty() const { return table_.IsEmpty() || entry_.IsEmpty(); }

    const std::vector<LocalizedArgument>& Arguments() const { return arguments_; }
    std::vector<LocalizedArgument>& Arguments() { return arguments_; }
    void SetArguments(std::vector<LocalizedArgument> arguments) { arguments_ = std::move(arguments); }

    // The text in the selected locale (or `locale`), "" while its table is not loaded (the load
    // starts) or when the entry has no text (both logged as the database says).
    std::string GetLocalizedString(const Locale* locale = nullptr) const;
    // The load of its table; once done, GetLocalizedString() has the text.
    std::shared_ptr<TableOperation> LoadTableAsync(const Locale* locale = nullptr) const;

    friend bool operator==(const LocalizedString& a, const LocalizedString& b) {
        return a.table_ == b.table_ && a.entry_ == b.entry_;
    }

private:
    TableReference table_;
    TableEntryReference entry_;
    std::vector<LocalizedArgument> arguments_;
};

}  // namespace Kestrel::Engine
