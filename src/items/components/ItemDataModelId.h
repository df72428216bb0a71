#pragma once

#include <any>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/AsciiText.h"

namespace Cobbleton::Items {

// An item named by id in editor settings. Ids compare and hash without regard to letter case, and
// an id equals a plain string of the same letters; a missing id hashes to 0.
struct ItemDataModelId {
    std::optional<std::string> id;

    const std::optional<std::string>& Id() const { return id; }
    operator std::string() const { return id.value_or(std::string()); }

    bool Equals(const ItemDataModelId& other) const { return Same(other.id); }
    bool Equals(std::string_view other) const { return id && Kestrel::IgnoreCaseEqual{}(*id, other); }
    // Only an ItemDataModelId or a string can be equal; null and every other type are not.
    bool Equals(const std::any& other) const {
        if (const auto* itemId = std::any_cast<ItemDataModelId>(&other)) {
            return Equals(*itemId);
        }
        if (const auto* text = std::any_cast<std::string>(&other)) {
            return Equals(std::string_view(*text));
        }
        return false;
    }
    std::size_t GetHashCode() const { return id ? Kestrel::IgnoreCaseHash{}(*id) : 0; }

    friend bool operator==(const ItemDataModelId& a, const ItemDataModelId& b) { return a.Equals(b); }
    friend bool operator==(const ItemDataModelId& a, std::string_view b) { return a.Equals(b); }

private:
    bool Same(const std::optional<std::string>& other) const {
        if (!id || !other) {
            return !id && !other;
        }
        return Kestrel::IgnoreCaseEqual{}(*id, *other);
    }
};

}  // namespace Cobbleton::Items

template <>
struct std::hash<Cobbleton::Items::ItemDataModelId> {
    std::size_t operator()(const Cobbleton::Items::ItemDataModelId& value) const { return value.GetHashCode(); }
};
