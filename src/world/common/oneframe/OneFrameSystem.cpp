#include "world/common/oneframe/OneFrameSystem.h"

namespace Cobbleton::Ecs::Common::OneFrame {

void OneFrameSystem::OnAwake() {
    oneFrameRegister_ = Resolve();
}

void OneFrameSystem::Dispose() {
    // A plugin group disposed before it ever joined has not resolved its register yet; one may
    // exist all the same (a type declared outside the systems), and it must not outlive the world.
    if (!oneFrameRegister_ && World() != nullptr) {
        oneFrameRegister_ = Resolve();
    }
    if (auto held = std::move(oneFrameRegister_)) {
        held->Dispose();
    }
}

void OneFrameSystem::OnUpdate(float) {
    oneFrameRegister_->RemoveAll();
}

std::shared_ptr<OneFrameRegister> OneFrameSystem::Resolve() {
    return OneFrameRegister::Get(*World(), CleanupOrder::Update);
}

std::shared_ptr<OneFrameRegister> FixedOneFrameSystem::Resolve() {
    return OneFrameRegister::Get(*World(), CleanupOrder::FixUpdate);
}

std::shared_ptr<OneFrameRegister> LateOneFrameSystem::Resolve() {
    return OneFrameRegister::Get(*World(), CleanupOrder::LateUpdate);
}

std::shared_ptr<OneFrameRegister> CleanupOneFrameSystem::Resolve() {
    return OneFrameRegister::Get(*World(), CleanupOrder::Cleanup);
}

}  // namespace Cobbleton::Ecs::Common::OneFrame
