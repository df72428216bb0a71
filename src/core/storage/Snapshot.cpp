/*
 * Holds the save as one ordered JSON object and guards what gets into it. Text enters through the
 * parsing Create functions, which check the shape of the values, while Add and Set take a value as
 * it is. Lookups, edits and output all work on the same `entries_` object, so a change made
 * through a reference from Value shows up in the next ToJson. The settings play no part in parsing
 * or dumping; they serve the typed GetValue and SetValue.
 */
#include "core/storage/Snapshot.h"

#include <utility>

namespace Kestrel {

Snapshot::Entry Snapshot::Entry::Create(std::string key, std::string_view text) {
    Json::OrderedJson value = Json::Parse(text);
    // Stricter than a whole snapshot, whose members may also be null: an entry's text must be an
    // object.
    if (!value.is_object()) {
        throw Json::JsonException(std::string("Expected object, found ") + value.type_name());
    }
    return Entry{std::move(key), std::move(value)};
}

Snapshot::Snapshot(const Json::JsonSettings& settings) : settings_(settings) {}

std::shared_ptr<Snapshot> Snapshot::Create(const Json::JsonSettings& settings) {
    return std::make_shared<Snapshot>(settings);
}

std::shared_ptr<Snapshot> Snapshot::Create(std::string_view content, const Json::JsonSettings& settings) {
    auto snapshot = Create(settings);
    Json::OrderedJson document = Json::Parse(content);
    if (!document.is_object()) {
        throw Json::JsonException(std::string("A snapshot must be a JSON object, found ") +
                                  document.type_name());
    }
    // Each member is checked before the document is moved in, so bad content throws and the caller
    // gets no half-filled snapshot.
    for (const auto& [key, value] : document.get_ref<const Json::OrderedJson::object_t&>()) {
        if (!value.is_object() && !value.is_null()) {
            // The second argument locates the fault: a bad member "profile" is reported at
            // "/profile".
            throw Json::JsonException(std::string("Expected object or null, found ") + value.type_name(),
                                      "/" + key);
        }
    }
    snapshot->entries_ = std::move(document);
    return snapshot;
}

bool Snapshot::Has(const std::string& key) const {
    return entries_.contains(key);
}

const Json::OrderedJson& Snapshot::Value(const std::string& key) const {
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        throw KeyNotFoundException("The snapshot has no entry \"" + key + "\"");
    }
    return *found;
}

// The caller may edit the entry in place, but should finish with the reference before entries are
// added or removed, since that can invalidate it.
Json::OrderedJson& Snapshot::Value(const std::string& key) {
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        throw KeyNotFoundException("The snapshot has no entry \"" + key + "\"");
    }
    return *found;
}

void Snapshot::Add(std::string key, Json::OrderedJson value) {
    // Checked first because emplace would silently keep the old value of a duplicate key.
    if (Has(key)) {
        throw ArgumentException("An item with the same key has already been added. Key: " + key);
    }
    entries_.emplace(std::move(key), std::move(value));
}

void Snapshot::Set(const std::string& key, Json::OrderedJson value) {
    entries_[key] = std::move(value);
}

bool Snapshot::Remove(const std::string& key) {
    return entries_.erase(key) > 0;
}

std::vector<std::string> Snapshot::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : entries_.get_ref<const Json::OrderedJson::object_t&>()) {
        keys.push_back(key);
    }
    return keys;
}

std::string Snapshot::ToJson(Json::Formatting formatting) const {
    return Json::Dump(entries_, formatting);
}

std::shared_ptr<Snapshot> SnapshotUtils::ToSnapshot(std::vector<Snapshot::Entry> entries,
                                                    const Json::JsonSettings& settings) {
    auto snapshot = Snapshot::Create(settings);
    for (auto& entry : entries) {
        // Add throws on a repeated key, so the partly built snapshot is dropped instead of one
        // entry hiding another.
        snapshot->Add(std::move(entry.key), std::move(entry.value));
    }
    return snapshot;
}

}  // namespace Kestrel
