/*
 * Keeps property values in a vector, with a map from id to position for quick lookup. Writes go
 * through Slot, which finds, creates or retypes an entry, while reads go through Find and fall
 * back to a default when the entry is absent or of an unsuitable kind. Entries are never removed
 * singly, so stored positions stay valid until Clear empties both containers.
 */
#include "platform/engine/rendering/PropertySheet.h"

#include "platform/engine/rendering/Texture.h"

namespace Kestrel::Engine {

// The returned reference is good only until another id is added, as growing the vector can move
// the entries.
PropertySheet::Entry& PropertySheet::Slot(int id, Kind kind) {
    if (const auto at = index_.find(id); at != index_.end()) {
        Entry& entry = entries_[at->second];
        if (entry.kind != kind) {
            // A property takes the kind it is last set as.
            entry = Entry{id, kind};
            if (kind == Kind::Texture) {
                entry.value = {1, 1, 0, 0};
            }
        }
        return entry;
    }
    Entry entry{id, kind};
    if (kind == Kind::Texture) {
        entry.value = {1, 1, 0, 0};
    }
    // The size before the push is the new entry's position: 0 for the first.
    index_.emplace(id, entries_.size());
    entries_.push_back(std::move(entry));
    return entries_.back();
}

const PropertySheet::Entry* PropertySheet::Find(int id) const {
    const auto at = index_.find(id);
    return at != index_.end() ? &entries_[at->second] : nullptr;
}

float PropertySheet::GetFloat(int id) const {
    const Entry* entry = Find(id);
    return entry != nullptr && entry->kind == Kind::Float ? entry->value.x : 0.0f;
}

Vector4 PropertySheet::GetVector(int id) const {
    const Entry* entry = Find(id);
    if (entry == nullptr) {
        return {};
    }
    // The reverse does not hold: GetFloat on a vector property gives 0.
    if (entry->kind == Kind::Float) {
        return {entry->value.x, 0, 0, 0};
    }
    return entry->kind == Kind::Vector ? entry->value : Vector4{};
}

const std::shared_ptr<Texture>& PropertySheet::GetTexture(int id) const {
    // Static, so that the returned reference outlives the call.
    static const std::shared_ptr<Texture> none;
    const Entry* entry = Find(id);
    return entry != nullptr && entry->kind == Kind::Texture ? entry->texture : none;
}

void PropertySheet::SetTextureScale(int id, float x, float y) {
    Entry& entry = Slot(id, Kind::Texture);
    entry.value.x = x;
    entry.value.y = y;
}

void PropertySheet::SetTextureOffset(int id, float x, float y) {
    Entry& entry = Slot(id, Kind::Texture);
    entry.value.z = x;
    entry.value.w = y;
}

Vector4 PropertySheet::GetTextureScaleAndOffset(int id) const {
    const Entry* entry = Find(id);
    return entry != nullptr && entry->kind == Kind::Texture ? entry->value : Vector4{1, 1, 0, 0};
}

Matrix4x4 PropertySheet::GetMatrix(int id) const {
    const Entry* entry = Find(id);
    // The default matrix is the identity, not zero.
    return entry != nullptr && entry->kind == Kind::Matrix ? entry->matrix : Matrix4x4::Identity();
}

}  // namespace Kestrel::Engine
