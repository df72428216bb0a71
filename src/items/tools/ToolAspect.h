#pragma once

#include <string>

#include "items/tools/ToolComponents.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"

namespace Cobbleton::Items {

// A tool entity (ToolComponent, ToolStateComponent) with the ToolTemplate of its template entity.
// Made per entity over a world's stashes; the entity must hold both components and its template
// a ToolTemplate (IsValid tells).
class ToolAspect {
public:
    ToolAspect() = default;
    ToolAspect(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) : entity(entity) {
        if (!world.IsAlive(entity)) {
            return;
        }
        tool = world.GetStash<ToolComponent>().TryGet(entity);
        state = world.GetStash<ToolStateComponent>().TryGet(entity);
        if (state != nullptr && world.IsAlive(state->templateEntity)) {
            toolTemplate = world.GetStash<ToolTemplate>().TryGet(state->templateEntity);
        }
    }

    // Both components on a live entity and a live template with a ToolTemplate.
    bool IsValid() const { return tool != nullptr && state != nullptr && toolTemplate != nullptr; }

    Kestrel::Ecs::Entity Entity() const { return entity; }
    ToolComponent& Tool() const { return *tool; }
    ToolStateComponent& State() const { return *state; }
    const ToolTemplate& Template() const { return *toolTemplate; }
    const std::string& Id() const { return toolTemplate->id; }
    int LevelIndex() const { return state->level; }
    // The level at LevelIndex; throws ArgumentOutOfRangeException outside the template's levels.
    const ToolLevelTemplate& Level() const { return GetLevel(LevelIndex()); }
    const ToolLevelTemplate& GetLevel(int index) const {
        if (index < 0 || index >= static_cast<int>(toolTemplate->levels.size())) {
            throw Kestrel::ArgumentOutOfRangeException("index: " + std::to_string(index) + " is not a level of " +
                                                       toolTemplate->id);
        }
        return toolTemplate->levels[static_cast<std::size_t>(index)];
    }
    bool IsMaxLevel() const { return LevelIndex() >= static_cast<int>(toolTemplate->levels.size()) - 1; }
    const Kestrel::Engine::LocalizedString& Name() const { return toolTemplate->name; }
    ToolPerformType PerformType() const { return tool->performType; }

private:
    Kestrel::Ecs::Entity entity;
    ToolComponent* tool = nullptr;
    ToolStateComponent* state = nullptr;
    const ToolTemplate* toolTemplate = nullptr;
};

}  // namespace Cobbleton::Items
