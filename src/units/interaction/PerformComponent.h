#pragma once

#include <map>
#include <vector>

#include "items/components/ToolComponent.h"
#include "platform/ecs/Entity.h"

namespace Cobbleton::Units {

// A unit's tools and its work on targets: the tool in hand (none: empty), the progress of the
// current work cycle, the targets of the cycle and every owned tool by the work it does.
struct PerformComponent {
    Kestrel::Ecs::Entity tool;
    float performTime01 = 0;
    std::vector<Kestrel::Ecs::Entity> performEntities;
    std::map<Items::ToolPerformType, Kestrel::Ecs::Entity> availableTools;

    // A tool of the same kind replaces the one held for it.
    void AddTool(Items::ToolPerformType type, Kestrel::Ecs::Entity toolEntity) {
        availableTools[type] = toolEntity;
    }
    bool HasTool(Items::ToolPerformType type) const { return availableTools.contains(type); }
    // The tool of that kind; a null entity without one.
    Kestrel::Ecs::Entity GetTool(Items::ToolPerformType type) const {
        const auto found = availableTools.find(type);
        return found != availableTools.end() ? found->second : Kestrel::Ecs::Entity{};
    }
};

// The unit may not work with its tools.
struct PerformBlockFlag {};

}  // namespace Cobbleton::Units
