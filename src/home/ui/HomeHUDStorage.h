#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "items/components/CountedItems.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/hud/HUDResourceAnimator.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Kestrel::Ecs {
class Filter;
}
namespace Cobbleton::Fx {
class IVFXPlayer;
class VFX;
}  // namespace Cobbleton::Fx
namespace Cobbleton::Stages {
class IStageTokenProvider;
}
namespace Cobbleton::Ui {
class HomeHUDResourceAnimatorSettings;
}

namespace Cobbleton::Home {

// One flight to the HUD, each on its own entity; it waits `delayToSend` on its timer.
struct HomeHUDStorageAnimationRequest {
    Items::CountedEntityItem item;
    float delayToSend = 0;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> origin;
    // The origin is a point inside an open carriage window.
    bool isWindow = false;
};

// On a carriage whose window module is shown: flights start here while a carriage window is open.
struct HUDResourceAnimationOriginOverrideComponent {
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform;
};

// The home HUD's end of the flights: a target per item, the root they fly under and two effects.
struct HomeHUDResourceAnimator {
    struct SettingsData {
        std::string id;
        Kestrel::Engine::Ref<Kestrel::Engine::Transform> target;
        static void DeclareFields(Kestrel::Engine::FieldList<SettingsData>& fields);
    };

    std::vector<SettingsData> settings;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> root;
    Kestrel::Engine::Ref<Fx::VFX> startVFX;
    Kestrel::Engine::Ref<Fx::VFX> finishVFX;

    // The first live target for the item; null without one.
    Kestrel::Engine::Transform* TargetOf(const std::string& itemId) const;

    // "settings": [{"id", "target"}], "root", "startVFX", "finishVFX".
    static void DeclareFields(Kestrel::Engine::FieldList<HomeHUDResourceAnimator>& fields);
};

class HomeHUDResourceAnimatorProvider final : public Kestrel::Ecs::ComponentProvider<HomeHUDResourceAnimator> {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<HomeHUDResourceAnimatorProvider>& fields) {
        ComponentProvider::DeclareFields(fields);
    }
};

// Splits items into flights: per item at most its `maxGroupCount` groups (the rest goes to the
// first), every flight one `delay` after the previous one across the whole list. Items without
// settings or with no group are left out. Appends to `parts`.
void DivideInParts(const Ui::HomeHUDResourceAnimatorSettings& settings, const std::vector<Items::CountedEntityItem>& items,
                   std::vector<HomeHUDStorageAnimationRequest>& parts);

// Turns each storage request into timed flights from the carriage: from its override point while
// a carriage window is open, else from its state view; with neither it makes no flight (the items
// are stored already).
class HomeHUDStorageSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Ui::HomeHUDResourceAnimatorSettings>>;
    explicit HomeHUDStorageSystem(std::shared_ptr<Ui::HomeHUDResourceAnimatorSettings> animatorSettings);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Ui::HomeHUDResourceAnimatorSettings> animatorSettings;
    std::vector<HomeHUDStorageAnimationRequest> parts;
    Kestrel::Ecs::Filter* requestFilter = nullptr;
    Kestrel::Ecs::Filter* windowFilter = nullptr;
};

// Starts each flight's timer and launches it when the timer ends: a pooled icon under the HUD
// animator's root flying to the item's target, with a start and a finish effect.
class HomeHUDStorageAnimationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using ViewPool = Ui::HUDResourceAnimationViewPool;
    using Dependencies = Kestrel::Di::Inject<
        Kestrel::Di::Optional<Ui::HomeHUDResourceAnimatorSettings>, Kestrel::Di::Optional<Fx::IVFXPlayer>,
        Kestrel::Di::Id<Ui::HudPoolIds::CarriageResourceAnimationId, Kestrel::Di::Optional<ViewPool>>,
        Kestrel::Di::Optional<Stages::IStageTokenProvider>>;
    HomeHUDStorageAnimationSystem(std::shared_ptr<Ui::HomeHUDResourceAnimatorSettings> animatorSettings,
                                  std::shared_ptr<Fx::IVFXPlayer> vfxPlayer, std::shared_ptr<ViewPool> pool,
                                  std::shared_ptr<Stages::IStageTokenProvider> stageToken);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    bool Launch(const HomeHUDResourceAnimator& animator, const HomeHUDStorageAnimationRequest& flight);
    void DropOnce(const std::string& itemId, const char* why);

    std::shared_ptr<Ui::HomeHUDResourceAnimatorSettings> animatorSettings;
    std::shared_ptr<Fx::IVFXPlayer> vfxPlayer;
    std::shared_ptr<ViewPool> pool;
    std::shared_ptr<Stages::IStageTokenProvider> stageToken;
    std::unordered_set<std::string> dropped;
    Kestrel::Ecs::Filter* animatorFilter = nullptr;
    Kestrel::Ecs::Filter* requestFilter = nullptr;
    Kestrel::Ecs::Filter* finishedFilter = nullptr;
};

}  // namespace Cobbleton::Home
