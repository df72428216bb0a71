#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Exceptions.h"
#include "platform/json/Json.h"

namespace Kestrel {

// The whole local save as one JSON object: each chunk of the storage folder is a member named by
// its key, and each subfolder is a member whose object starts with "isDirectory": true, followed
// by one member per chunk of that folder. Entries keep their order.
class Snapshot {
public:
    struct Entry {
        std::string key;
        Json::OrderedJson value;

        // The entry of `key` with `text` parsed as a JSON object.
        static Entry Create(std::string key, std::string_view text);
    };

    explicit Snapshot(const Json::JsonSettings& settings);

    // An empty snapshot whose records are converted with `settings`.
    static std::shared_ptr<Snapshot> Create(const Json::JsonSettings& settings);
    // A snapshot filled from JSON text: every member of the top object becomes an entry and must
    // hold an object or null. Anything else fails with a JsonException.
    static std::shared_ptr<Snapshot> Create(std::string_view content, const Json::JsonSettings& settings);

    // The entry converted to `T`; a KeyNotFoundException when the key is not present.
    template <class T>
    T GetValue(const std::string& key) const {
        T value{};
        Json::Reader(Value(key), settings_).Read(value);
        return value;
    }

    // Stores `value` as a JSON object under `key`, adding the entry or replacing the one there.
    template <class T>
    void SetValue(const std::string& key, const T& value) {
        Set(key, Json::ToJson(value, settings_));
    }

    bool Has(const std::string& key) const;
    const Json::OrderedJson& Value(const std::string& key) const;
    Json::OrderedJson& Value(const std::string& key);
    // Adds an entry at the end; a key that is already there fails as a duplicate.
    void Add(std::string key, Json::OrderedJson value);
    // Replaces the entry of `key` in place, or adds it at the end.
    void Set(const std::string& key, Json::OrderedJson value);
    bool Remove(const std::string& key);
    std::vector<std::string> Keys() const;
    std::size_t Count() const { return entries_.size(); }

    // All entries as one object, in entry order.
    const Json::OrderedJson& Entries() const { return entries_; }
    std::string ToJson(Json::Formatting formatting) const;

    const Json::JsonSettings& Settings() const { return settings_; }

private:
    Json::OrderedJson entries_ = Json::OrderedJson::object();
    Json::JsonSettings settings_;
};

class SnapshotUtils {
public:
    // A new snapshot holding the entries in order; a key that comes twice fails.
    static std::shared_ptr<Snapshot> ToSnapshot(std::vector<Snapshot::Entry> entries,
                                                const Json::JsonSettings& settings);
};

}  // namespace Kestrel
