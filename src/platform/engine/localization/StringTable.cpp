#include "platform/engine/localization/StringTable.h"

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/scenes/AssetLibrary.h"

namespace Kestrel::Engine {

SharedTableData::SharedTableData(std::string collectionName, std::vector<Entry> entries)
    : name_(std::move(collectionName)), entries_(std::move(entries)) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id <= 0 || entries_[i].key.empty()) {
            throw ArgumentException(
                fmt::format("Table \"{}\": entry {} needs a positive id and a key", name_, i));
        }
        if (!byKey_.emplace(entries_[i].key, i).second) {
            throw ArgumentException(
                fmt::format("Table \"{}\": the key \"{}\" is there twice", name_, entries_[i].key));
        }
        if (!byId_.emplace(entries_[i].id, i).second) {
            throw ArgumentException(
                fmt::format("Table \"{}\": the id {} is there twice", name_, entries_[i].id));
        }
    }
}

const std::string* SharedTableData::GetKey(std::int64_t id) const {
    const auto at = byId_.find(id);
    return at != byId_.end() ? &entries_[at->second].key : nullptr;
}

const SharedTableData::Entry* SharedTableData::GetEntry(std::string_view key) const {
    const auto at = byKey_.find(std::string(key));
    return at != byKey_.end() ? &entries_[at->second] : nullptr;
}

std::int64_t SharedTableData::GetId(std::string_view key) const {
    const Entry* entry = GetEntry(key);
    return entry != nullptr ? entry->id : 0;
}

std::shared_ptr<SharedTableData> SharedTableData::FromJson(std::string_view text, std::string_view source) {
    std::shared_ptr<SharedTableData> result;
    ReadAssetJson(text, source, [&](const FieldValue& root) {
        root.ExpectOnly({"name", "entries"});
        std::vector<Entry> entries;
        const FieldValue list = root["entries"];
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const FieldValue item = list[i];
            item.ExpectOnly({"id", "key"});
            entries.push_back({item["id"].AsInt(1), item["key"].AsString()});
        }
        try {
            result = std::make_shared<SharedTableData>(root["name"].AsString(), std::move(entries));
        } catch (const ArgumentException& error) {
            root["entries"].Fail(error.what());
        }
    });
    return result;
}

std::string StringTableEntry::GetLocalizedString(const std::vector<LocalizedArgument>& arguments,
                                                 std::string* problem) const {
    if (!isSmart && arguments.empty()) {
        return value;
    }
    return FormatLocalized(value, arguments, problem);
}

StringTable::StringTable(std::shared_ptr<const SharedTableData> sharedData, std::string localeCode,
                         std::vector<StringTableEntry> entries)
    : shared_(std::move(sharedData)), locale_(std::move(localeCode)) {
    if (!shared_) {
        throw ArgumentNullException("A string table needs its shared data");
    }
    for (auto& entry : entries) {
        const auto* known = entry.keyId != 0 ? shared_->GetKey(entry.keyId) : nullptr;
        const auto* byKey = entry.keyId == 0 ? shared_->GetEntry(entry.key) : nullptr;
        if (known == nullptr && byKey == nullptr) {
            throw ArgumentException(fmt::format("Table \"{}\" has no key \"{}\"",
                                                shared_->TableCollectionName(),
                                                entry.keyId != 0 ? std::to_string(entry.keyId) : entry.key));
        }
        if (byKey != nullptr) {
            entry.keyId = byKey->id;
        } else {
            entry.key = *known;
        }
        const std::int64_t id = entry.keyId;
        entries_.insert_or_assign(id, std::move(entry));
    }
}

const StringTableEntry* StringTable::GetEntry(std::string_view key) const {
    const std::int64_t id = shared_->GetId(key);
    return id != 0 ? GetEntry(id) : nullptr;
}

const StringTableEntry* StringTable::GetEntry(std::int64_t keyId) const {
    const auto at = entries_.find(keyId);
    return at != entries_.end() ? &at->second : nullptr;
}

std::shared_ptr<StringTable> StringTable::FromJson(std::string_view text, std::string_view source,
                                                   std::shared_ptr<const SharedTableData> sharedData,
                                                   std::string_view localeCode) {
    std::shared_ptr<StringTable> result;
    ReadAssetJson(text, source, [&](const FieldValue& root) {
        root.ExpectOnly({"table", "locale", "entries"});
        if (root["table"].AsString() != sharedData->TableCollectionName()) {
            root["table"].Fail(fmt::format("expected the table \"{}\"", sharedData->TableCollectionName()));
        }
        if (root["locale"].AsString() != localeCode) {
            root["locale"].Fail(fmt::format("expected the locale \"{}\"", localeCode));
        }
        std::vector<StringTableEntry> entries;
        root["entries"].ForEachMember([&](std::string_view key, const FieldValue& value) {
            StringTableEntry entry;
            entry.key = std::string(key);
            if (value.IsObject()) {
                value.ExpectOnly({"value", "smart"});
                entry.value = value["value"].AsString();
                if (value.Has("smart")) {
                    entry.isSmart = value["smart"].AsBool();
                }
            } else {
                entry.value = value.AsString();
            }
            if (sharedData->GetEntry(key) == nullptr) {
                value.Fail(fmt::format("the table \"{}\" has no key \"{}\"",
                                       sharedData->TableCollectionName(), key));
            }
            entries.push_back(std::move(entry));
        });
        result = std::make_shared<StringTable>(sharedData, std::string(localeCode), std::move(entries));
    });
    return result;
}

}  // namespace Kestrel::Engine
