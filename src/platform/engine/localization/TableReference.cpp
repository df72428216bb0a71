/*
 * Formats the two reference types as text and resolves an entry reference against a
 * SharedTableData, trying a non-empty key before the id throughout.
 */
#include "platform/engine/localization/TableReference.h"

#include <fmt/format.h>

#include "platform/engine/localization/StringTable.h"

namespace Kestrel::Engine {

std::string TableReference::ToString() const {
    return fmt::format("TableReference({})", name_.empty() ? "Empty" : name_);
}

const std::string* TableEntryReference::ResolveKeyName(const SharedTableData& sharedData) const {
    if (!key_.empty()) {
        const auto* entry = sharedData.GetEntry(key_);
        return entry != nullptr ? &entry->key : nullptr;
    }
    return id_ != 0 ? sharedData.GetKey(id_) : nullptr;
}

std::int64_t TableEntryReference::ResolveKeyId(const SharedTableData& sharedData) const {
    if (!key_.empty()) {
        return sharedData.GetId(key_);
    }
    // An id is returned only when the collection has a key for it, so an unknown id such as 12
    // resolves to 0, just as an empty reference does.
    return id_ != 0 && sharedData.GetKey(id_) != nullptr ? id_ : 0;
}

std::string TableEntryReference::ToString() const {
    if (!key_.empty()) {
        return fmt::format("TableEntryReference({})", key_);
    }
    return id_ != 0 ? fmt::format("TableEntryReference(Id {})", id_) : "TableEntryReference(Empty)";
}

}  // namespace Kestrel::Engine
