#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "platform/ecs/World.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Fx {
class IVFXPlayer;
}
namespace Cobbleton::Helpers {
template <class T>
class ComponentPoolManager;
}

namespace Cobbleton::Combat {

class AttackFillDrawer;

// Shows each reach circle while its unit is in battle or chased (not in a turret, dead or
// carrying), then serves removals (a unit without a circle only loses its request) and additions.
class AttackAreaDrawerSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* areas_ = nullptr;
    Kestrel::Ecs::Filter* removals_ = nullptr;
    Kestrel::Ecs::Filter* additions_ = nullptr;
};

// Takes telegraph drawers from the pool for wanted telegraphs, fills them toward the strike and
// gives them back when the strike lands, the unit dies or its attack is blocked.
class AttackVisualSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using DrawerPool = Helpers::ComponentPoolManager<AttackFillDrawer>;
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<DrawerPool>>;
    explicit AttackVisualSystem(std::shared_ptr<DrawerPool> pool);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    bool IsDismissed(Kestrel::Ecs::Entity unit) const;
    void Show(Kestrel::Ecs::Entity unit);

    std::shared_ptr<DrawerPool> pool_;
    Kestrel::Ecs::Filter* wanted_ = nullptr;
    Kestrel::Ecs::Filter* shown_ = nullptr;
};

// Plays a skill's cast effect while it is cast and its invoke effect when it lands.
class SkillVfxSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Fx::IVFXPlayer>>;
    explicit SkillVfxSystem(std::shared_ptr<Fx::IVFXPlayer> vfx);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Fx::IVFXPlayer> vfx_;
    Kestrel::Ecs::Filter* casting_ = nullptr;
    Kestrel::Ecs::Filter* invoked_ = nullptr;
};

}  // namespace Cobbleton::Combat
