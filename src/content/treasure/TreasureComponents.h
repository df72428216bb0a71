#pragma once

#include <memory>
#include <string>

#include "content/treasure/TreasureMarkComponent.h"
#include "items/components/ToolComponent.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"

namespace Cobbleton::Utils {
class AnimatorStateChanger;
}

namespace Cobbleton::Content {

// On a treasure's template entity: the chest its final mark drops and the navigator item.
struct TreasureTemplate {
    std::shared_ptr<Kestrel::Ecs::EntityProvider> chestPrefab;
    std::string prefabRef;
    Kestrel::Ecs::Entity navigatorPrefab;
};

// On a mark model's template entity.
struct TreasureMarkTemplate {
    DigRewards ticks;
    Kestrel::Ecs::Entity treasure;
    Items::ToolPerformType requiredTool = Items::ToolPerformType::Dig;
};

// Drives the mark's animator: "Show", "Hide", "ChangeDigIndex", "IsActive", "DigIndex".
struct TreasureMarkAnimator {
    Kestrel::Engine::Ref<Utils::AnimatorStateChanger> animatorStateChanger;

    void Show(int index) const;
    void Hide() const;
    void ShowDigProgress(int index) const;
};

struct FirstMarkFlag {};
struct HiddenMarkFlag {};
// The mark being hunted.
struct CurrentMarkFlag {};
struct ActiveFirstMarkOrder {
    int order = 0;
};
struct DugTreasureMark {
    bool isFinalMark = false;
};
struct DestroyTimer {
    float timer = 0;
};

// World event: a mark became visible; `index` is its dig count.
struct TreasureMarkDiscoverEvent {
    Kestrel::Ecs::Entity discoveredMark;
    int index = 0;
};

// On a one-frame entity: a mark was dug.
struct AnimateDigFlag {
    Kestrel::Ecs::Entity entity;
    int tick = 0;
    bool isFinalTick = false;
};

// On the navigator item's template entity: the mark it leads to (none once the hunt is over).
struct NavigatorPickup {
    Kestrel::Ecs::Entity target;
};

// The stage's navigator object, which faces the hunted mark.
struct Navigator {
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform;
};

// On the mark the navigator faces.
struct NavigatorTarget {};

// Request on an entity of its own: switch the navigator on for a restored mark.
struct NavigatorInitializationComponent {
    Kestrel::Ecs::Entity markEntity;
};

}  // namespace Cobbleton::Content
