/*
 * Trims the collision lists kept in CollisionUpdateFrame once they have been used. OnAwake builds
 * the filter that OnUpdate walks, so it must run first.
 */
#include "units/CollisionCleanupSystem.h"

#include <algorithm>

#include "units/collision/CollisionComponents.h"

namespace Cobbleton::Units {

namespace {

void RemoveDead(EntityList& list) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const Kestrel::Ecs::Entity& e) { return !IsAliveEntity(e); }),
               list.end());
}

}  // namespace

void CollisionCleanupSystem::OnAwake() {
    filter_ = &World()->Filter().With<CollisionUpdateFrame>().Build();
}

void CollisionCleanupSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    auto& frames = World()->GetStash<CollisionUpdateFrame>();
    auto& ready = World()->GetStash<CollisionDataReady>();
    filter_->ForEachHolding(frames, [&ready](Kestrel::Ecs::Entity entity, CollisionUpdateFrame& frame) {
        // The enter list stands for all three: a frame that has it must have the exit and active
        // lists too.
        if (!frame.collisionEnter) {
            return;
        }
        // Remove both tests and consumes the marker, so one detection run empties the lists once.
        if (ready.Remove(entity)) {
            frame.collisionEnter->clear();
            frame.collisionExit->clear();
        } else {
            RemoveDead(*frame.collisionEnter);
            RemoveDead(*frame.collisionExit);
        }
        RemoveDead(*frame.activeCollision);
    });
}

}  // namespace Cobbleton::Units
