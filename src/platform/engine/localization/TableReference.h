#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

class SharedTableData;

// A string table collection by name; empty refers to none.
class TableReference {
public:
    TableReference() = default;
    TableReference(std::string collectionName) : name_(std::move(collectionName)) {}
    TableReference(const char* collectionName) : name_(collectionName) {}

    bool IsEmpty() const { return name_.empty(); }
    const std::string& TableCollectionName() const { return name_; }
    // "TableReference(UI)", "TableReference(Empty)".
    std::string ToString() const;
    friend bool operator==(const TableReference&, const TableReference&) = default;

private:
    std::string name_;
};

// An entry of a collection, by its key or by its key id; empty refers to none.
class TableEntryReference {
public:
    TableEntryReference() = default;
    TableEntryReference(std::string key) : key_(std::move(key)) {}
    TableEntryReference(const char* key) : key_(key) {}
    TableEntryReference(std::int64_t keyId) : id_(keyId) {}

    bool IsEmpty() const { return key_.empty() && id_ == 0; }
    bool HasKey() const { return !key_.empty(); }
    const std::string& Key() const { return key_; }
    std::int64_t KeyId() const { return id_; }
    // The key the reference names in the collection (null when it has none).
    const std::string* ResolveKeyName(const SharedTableData& sharedData) const;
    std::int64_t ResolveKeyId(const SharedTableData& sharedData) const;
    // "TableEntryReference(play)", "TableEntryReference(Id 12)", "TableEntryReference(Empty)".
    std::string ToString() const;
    friend bool operator==(const TableEntryReference&, const TableEntryReference&) = default;

private:
    std::string key_;
    std::int64_t id_ = 0;
};

// A table field: the collection's name, or null.
template <>
struct FieldCodec<TableReference> {
    static void Read(const FieldValue& value, TableReference& out) {
        out = value.IsNull() ? TableReference() : TableReference(value.AsString());
    }
};
// An entry field: its key as text, or its key id as a number, or null.
template <>
struct FieldCodec<TableEntryReference> {
    static void Read(const FieldValue& value, TableEntryReference& out) {
        if (value.IsNull()) {
            out = TableEntryReference();
        } else if (value.IsNumber()) {
            out = TableEntryReference(static_cast<std::int64_t>(value.AsInt(1)));
        } else {
            out = TableEntryReference(value.AsString());
        }
    }
};

}  // namespace Kestrel::Engine
