#pragma once

#include "platform/ecs/World.h"
#include "world/common/oneframe/CleanupOrder.h"
#include "world/common/oneframe/OneFrameRegister.h"

namespace Cobbleton::Ecs::Extensions {

// Declares T one-frame in this world: removed from every entity at the end of the given phase,
// after every group has run in it. Systems call it in OnAwake, once per type they add as
// one-frame; declaring a type again changes nothing.
template <class T>
void RegisterOneFrameFilter(Kestrel::Ecs::World& world, Common::OneFrame::CleanupOrder order) {
    Common::OneFrame::OneFrameRegister::Register<T>(world, order);
}

// A new entity already marked for removal: it goes, with whatever it carries, in this frame's
// cleanup (the global post-stage group, after the stage's cleanup systems have seen it).
Kestrel::Ecs::Entity CreateOneFrameEntity(Kestrel::Ecs::World& world);

}  // namespace Cobbleton::Ecs::Extensions
