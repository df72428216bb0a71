#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/localization/LocalizedFormat.h"

namespace Kestrel::Engine {

// What every locale of one table collection shares: the collection's name and its entries' keys,
// each with a numeric id.
class SharedTableData {
public:
    struct Entry {
        std::int64_t id = 0;
        std::string key;
    };

    SharedTableData(std::string collectionName, std::vector<Entry> entries);

    const std::string& TableCollectionName() const { return name_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    // Null for an unknown id or key.
    const std::string* GetKey(std::int64_t id) const;
    const Entry* GetEntry(std::string_view key) const;
    // 0 for an unknown key.
    std::int64_t GetId(std::string_view key) const;

    // localization/<Collection>.json: {"name": "UI", "entries": [{"id": 1, "key": "play"}, ...]};
    // ids are positive and unique, keys unique and not empty.
    static std::shared_ptr<SharedTableData> FromJson(std::string_view text, std::string_view source);

private:
    std::string name_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> byKey_;
    std::unordered_map<std::int64_t, std::size_t> byId_;
};

// One entry's text in one locale. A smart entry is formatted with its arguments; a plain one only when
// arguments are given.
struct StringTableEntry {
    std::int64_t keyId = 0;
    std::string key;
    std::string value;
    bool isSmart = false;

    // `problem` is set when a placeholder could not be filled.
    std::string GetLocalizedString(const std::vector<LocalizedArgument>& arguments,
                                   std::string* problem = nullptr) const;
};

// The texts of one table collection in one locale.
class StringTable {
public:
    StringTable(std::shared_ptr<const SharedTableData> sharedData, std::string localeCode,
                std::vector<StringTableEntry> entries);

    const std::string& TableCollectionName() const { return shared_->TableCollectionName(); }
    const std::string& LocaleIdentifier() const { return locale_; }
    const SharedTableData& SharedData() const { return *shared_; }
    // Null when the entry has no text in this locale (or the key is not in the collection).
    const StringTableEntry* GetEntry(std::string_view key) const;
    const StringTableEntry* GetEntry(std::int64_t keyId) const;
    std::size_t Count() const { return entries_.size(); }

    // localization/<Collection>_<locale>.json: {"table": "UI", "locale": "ru",
    //   "entries": {"play": "Играть", "coins": {"value": "{0} монет", "smart": true}}};
    // every key must be one of the collection's.
    static std::shared_ptr<StringTable> FromJson(std::string_view text, std::string_view source,
                                                 std::shared_ptr<const SharedTableData> sharedData,
                                                 std::string_view localeCode);

private:
    std::shared_ptr<const SharedTableData> shared_;
    std::string locale_;
    std::unordered_map<std::int64_t, StringTableEntry> entries_;
};

}  // namespace Kestrel::Engine
