#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "items/components/ToolComponent.h"
#include "items/components/ToolStateComponent.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/localization/LocalizedString.h"

namespace Kestrel::Engine {
class Sprite;
}

namespace Cobbleton::Buildings {
class WorkshopRecipe;
}

namespace Cobbleton::Items {

class WearableConfig;

// The animation clip key of a kind of work: "none", "gather", "mine", "chop", "dig"; any other
// value throws ArgumentOutOfRangeException naming "type".
inline std::string_view ToClipKey(ToolPerformType type) {
    switch (type) {
        case ToolPerformType::None: return "none";
        case ToolPerformType::Gather: return "gather";
        case ToolPerformType::Mine: return "mine";
        case ToolPerformType::Chop: return "chop";
        case ToolPerformType::Dig: return "dig";
    }
    throw Kestrel::ArgumentOutOfRangeException("type: no clip key for the kind of work " +
                                                std::to_string(static_cast<int>(type)));
}

// One level of a tool's template.
struct ToolLevelTemplate {
    std::shared_ptr<WearableConfig> skin;
    std::shared_ptr<Kestrel::Engine::Sprite> icon;
    float performSpeed = 0;
    float multiplier = 1;
    Kestrel::Engine::LocalizedString info;
};

// On a tool's template entity.
struct ToolTemplate {
    std::string id;
    ToolPerformType type = ToolPerformType::None;
    std::vector<ToolLevelTemplate> levels;
    Kestrel::Engine::LocalizedString name;
};

// Set on a StoreItem entity when the stored item was a tool: the new tool entity.
struct StoreToolItem {
    Kestrel::Ecs::Entity tool;
};

// On an entity of its own: the tool HUD widget shows `tool`.
struct DisplayToolRequest {
    Kestrel::Ecs::Entity tool;
};

// One-frame (cleanup), on the player entity: the workshop sold an upgrade of `toolEntity`.
struct ToolUpgradeFrame {
    Kestrel::Ecs::Entity toolEntity;
    std::shared_ptr<const Buildings::WorkshopRecipe> recipe;
};

}  // namespace Cobbleton::Items
