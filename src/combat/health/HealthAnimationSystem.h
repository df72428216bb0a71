#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "platform/ecs/World.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Fx {
class IVFXPlayer;
}
namespace Cobbleton::Ui {
class IMessageDisplay;
}

namespace Cobbleton::Combat {

// Shows every damage applied this frame on its unit: the injury clip, the hit effect at its point
// (following it until the unit is destroyed) and the damage number over the canvas. A missing
// display or effect player skips its part.
class HealthAnimationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<Kestrel::Di::Optional<Ui::IMessageDisplay>, Kestrel::Di::Optional<Fx::IVFXPlayer>>;
    HealthAnimationSystem(std::shared_ptr<Ui::IMessageDisplay> messages, std::shared_ptr<Fx::IVFXPlayer> vfx);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Ui::IMessageDisplay> messages_;
    std::shared_ptr<Fx::IVFXPlayer> vfx_;
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

}  // namespace Cobbleton::Combat
