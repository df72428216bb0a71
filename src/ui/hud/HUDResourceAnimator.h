#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/di/MemoryPool.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/hud/HUDInventoryDelayService.h"
#include "world/utils/AnimationFollowComponent.h"

namespace Kestrel::Engine {
class Image;
class Sprite;
}  // namespace Kestrel::Engine
namespace Cobbleton::Stages {
class IStageTokenProvider;
}

namespace Cobbleton::Ui {

// Ids of the HUD's pools.
enum class HudPoolIds { BaseResourceAnimationId, CarriageResourceAnimationId };

// A reward group's icon flying to its HUD counter. Its despawn cancels the flight it is on.
class HUDResourceAnimationView final : public Kestrel::Engine::Component, public Kestrel::Di::IPoolable<> {
public:
    // "icon" (an image, optional).
    static void DeclareFields(Kestrel::Engine::FieldList<HUDResourceAnimationView>& fields);

    // Placed at `origin` with its own copy of the flight and the item's icon.
    void Setup(Kestrel::Engine::Transform& origin, const Utils::AnimationFollowComponent& flight,
               std::shared_ptr<Kestrel::Engine::Sprite> sprite);
    Kestrel::Task<> Follow(Kestrel::Engine::Transform& origin, Kestrel::Engine::Transform& target,
                           Kestrel::CancellationToken token);
    // From a fixed start point.
    Kestrel::Task<> Follow(Kestrel::Engine::Vector3 origin, Kestrel::Engine::Transform& target,
                           Kestrel::CancellationToken token);
    void OnSpawned() override {}
    void OnDespawned() override;

    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;

private:
    Utils::AnimationFollowComponent animation;
    Kestrel::CancellationTokenSource tokenSource;
    bool hasFlight = false;
};

using HUDResourceAnimationViewPool = Kestrel::Di::MemoryPool<HUDResourceAnimationView>;

// Flies the groups that the delay service announces, one after another with their delays, from
// the start point of their kind to its HUD element. An unload (the stage token) empties the queue;
// the items were credited already.
class HUDResourceAnimator final : public Kestrel::Engine::Component {
public:
    struct Settings {
        HUDResourceAnimatorSettings::Type type = HUDResourceAnimatorSettings::Type::Resource;
        Kestrel::Engine::Ref<Kestrel::Engine::Transform> origin;
        Kestrel::Engine::Ref<Kestrel::Engine::Transform> target;
        static void DeclareFields(Kestrel::Engine::FieldList<Settings>& fields);
    };

    // "settings": [{"type", "origin", "target"}].
    static void DeclareFields(Kestrel::Engine::FieldList<HUDResourceAnimator>& fields);
    using ConstructDependencies = Kestrel::Di::Inject<
        std::shared_ptr<HUDInventoryDelayService>,
        Kestrel::Di::Id<HudPoolIds::BaseResourceAnimationId, std::shared_ptr<HUDResourceAnimationViewPool>>,
        std::shared_ptr<HUDResourceAnimatorSettings>, std::shared_ptr<Stages::IStageTokenProvider>>;
    void Construct(std::shared_ptr<HUDInventoryDelayService> hud, std::shared_ptr<HUDResourceAnimationViewPool> pool,
                   std::shared_ptr<HUDResourceAnimatorSettings> animatorSettings,
                   std::shared_ptr<Stages::IStageTokenProvider> stageTokenProvider);

    std::size_t Waiting() const { return resourcesToSend.size(); }
    std::size_t Flying() const { return flying.size(); }

    std::vector<Settings> settings;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnAdded(const HUDAnimatedResourceData& group);
    Kestrel::Task<> SendLoop();
    void Fly(const HUDAnimatedResourceData& group);
    Kestrel::Task<> FlyAsync(std::shared_ptr<HUDResourceAnimationView> view, Kestrel::Engine::Ref<Kestrel::Engine::Transform> origin,
                             Kestrel::Engine::Ref<Kestrel::Engine::Transform> target);
    Kestrel::CancellationToken StageToken() const;

    std::shared_ptr<HUDInventoryDelayService> hud;
    std::shared_ptr<HUDResourceAnimationViewPool> pool;
    std::shared_ptr<HUDResourceAnimatorSettings> animatorSettings;
    std::shared_ptr<Stages::IStageTokenProvider> stageTokenProvider;
    std::deque<HUDAnimatedResourceData> resourcesToSend;
    std::vector<std::shared_ptr<HUDResourceAnimationView>> flying;
    Kestrel::EventSubscription subscription;
};

}  // namespace Cobbleton::Ui
