#pragma once

#include <memory>

#include "world/common/oneframe/OneFrameRegister.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Ecs::Common::OneFrame {

// The one-frame plugin's system of one phase: at the end of every run of its phase it strips the
// types registered for that phase from every entity. The update-phase one; the other three below.
class OneFrameSystem : public Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    // Strips and releases the phase's types; the register leaves the table.
    void Dispose() override;
    void OnUpdate(float deltaTime) override;

protected:
    // The register of this system's phase in its world, made when missing.
    virtual std::shared_ptr<OneFrameRegister> Resolve();

private:
    std::shared_ptr<OneFrameRegister> oneFrameRegister_;
};

class FixedOneFrameSystem final : public OneFrameSystem, public virtual Kestrel::Ecs::IFixedSystem {
protected:
    std::shared_ptr<OneFrameRegister> Resolve() override;
};

class LateOneFrameSystem final : public OneFrameSystem, public virtual Kestrel::Ecs::ILateSystem {
protected:
    std::shared_ptr<OneFrameRegister> Resolve() override;
};

class CleanupOneFrameSystem final : public OneFrameSystem, public virtual Kestrel::Ecs::ICleanupSystem {
protected:
    std::shared_ptr<OneFrameRegister> Resolve() override;
};

}  // namespace Cobbleton::Ecs::Common::OneFrame
