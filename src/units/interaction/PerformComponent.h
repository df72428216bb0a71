#pragma once

#include <vector>

#include "items/components/ToolComponent.h"
#include "platform/base/Exceptions.h"
#include "platform/base/OrderedDictionary.h"
#include "platform/ecs/Entity.h"
#include "units/interaction/PerformAction.h"

namespace Cobbleton::Units {

// A unit's tools and its work on targets: the tool in hand (none: empty), the progress of the
// current work cycle, the targets of the cycle and every owned tool by the work it does (in the
// order they were registered, which is the order they are saved in).
struct PerformComponent {
    Kestrel::Ecs::Entity tool;
    float performTime01 = 0;
    PerformTargets performEntities;
    Kestrel::OrderedDictionary<Items::ToolPerformType, Kestrel::Ecs::Entity> availableTools;

    // One tool per kind of work: a second live tool of a registered kind throws; a registered tool
    // that is gone is replaced.
    void AddTool(Items::ToolPerformType type, Kestrel::Ecs::Entity toolEntity) {
        if (const auto found = availableTools.find(type); found != availableTools.end() && found->second.IsAlive()) {
            throw Kestrel::ArgumentException("An item with the same key has already been added.");
        }
        availableTools.insert_or_assign(type, toolEntity);
    }
    // The tool of that kind; null when none is registered.
    Kestrel::Ecs::Entity GetTool(Items::ToolPerformType type) const {
        const auto found = availableTools.find(type);
        return found == availableTools.end() ? Kestrel::Ecs::Entity{} : found->second;
    }
    bool HasTool(Items::ToolPerformType type) const { return availableTools.contains(type); }
    void ClearTools() { availableTools.clear(); }
};

// The unit may not start work cycles (and a cycle before its hit is broken).
struct PerformBlockFlag {};
// A work cycle is running.
struct IsPerformingFlag {};
// The running cycle's hit has happened.
struct PerformCooldownFlag {};
// The unit is idle (state-machine actions add and remove it).
struct InIdleStateFlag {};
// The unit has just been allowed to work and waits the perform delay before its first cycle.
struct PerformPreparation {
    float time = 0;
};
// One frame, cleanup phase: a cycle started in this frame.
struct StartPerformFrame {
    Items::ToolPerformType performType = Items::ToolPerformType::None;
    float performSpeed = 0;
};

}  // namespace Cobbleton::Units
