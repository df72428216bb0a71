#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "items/components/CountedItems.h"
#include "platform/ecs/Entity.h"

namespace Kestrel::Ecs {
class EntityProvider;
}

namespace Cobbleton::Content {

// Where a mark stands in its treasure's sequence; a treasure of one mark is First | Final.
enum class MarkType : std::uint32_t { None = 0, First = 1, Intermediate = 2, Final = 4 };

constexpr MarkType operator|(MarkType a, MarkType b) {
    return static_cast<MarkType>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(MarkType value, MarkType flag) {
    return (static_cast<std::uint32_t>(value) & static_cast<std::uint32_t>(flag)) != 0;
}

// The rewards of each dig of a mark: one pickup per element; none for a dig without rewards.
using DigRewards = std::vector<std::optional<std::vector<Items::CountedEntityItem>>>;

// A dig place of a treasure. The state machine's treasure decisions look for it.
struct TreasureMarkComponent {
    std::string id;
    std::optional<std::string> nextMarkId;
    DigRewards ticks;
    MarkType markType = MarkType::None;
    float spawnDropRadius = 0;
    std::shared_ptr<Kestrel::Ecs::EntityProvider> chestPrefab;
    std::string prefabRef;
    Kestrel::Ecs::Entity navigatorPrefab;
    float timeBeforeDestroy = 0;
    // Digs done.
    int tick = 0;
    bool isTreasureCollected = false;

    int DigCount() const { return static_cast<int>(ticks.size()); }
};

}  // namespace Cobbleton::Content
