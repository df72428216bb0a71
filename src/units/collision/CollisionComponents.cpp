/*
 * Builds and manages the data for collision detection between units and targets, and attaches it
 * to entities. A detector pairs a caster, which supplies position and direction, with its own list
 * of areas; an update frame holds the lists of entities entering, staying in and leaving contact.
 * These lists are borrowed from shared pools, so they are taken in the Create methods and handed
 * back in Dispose. The providers at the end turn scene components into entity components and
 * remove them again. The detection itself is not done here.
 */
#include "units/collision/CollisionComponents.h"

#include <algorithm>

#include "buildings/triggers/ActivationTrigger.h"
#include "platform/async/PooledShared.h"
#include "platform/base/CollectionPool.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/GameObject.h"

namespace Cobbleton::Units {

using Kestrel::CollectionPool;
using Kestrel::Ecs::Entity;
using Kestrel::Engine::Quaternion;
using Kestrel::Engine::Transform;
using Kestrel::Engine::Vector3;

void CollisionDetectorSettings::DeclareFields(Kestrel::Engine::FieldList<CollisionDetectorSettings>& fields) {
    fields.Add("detection", &CollisionDetectorSettings::detection)
        .Add("radius", &CollisionDetectorSettings::radius)
        .Add("layerMask", &CollisionDetectorSettings::layerMask)
        .Add("angle", &CollisionDetectorSettings::angle)
        .Add("showCollisionArea", &CollisionDetectorSettings::showCollisionArea)
        .Add("gizmosColor", &CollisionDetectorSettings::gizmosColor);
}

// The pose is stored right away, so a transform destroyed before the first query still leaves a
// usable position and rotation. A null transform leaves the members at their defaults.
TransformCaster::TransformCaster(Transform* transform) : transform_(transform) {
    if (transform != nullptr) {
        lastPosition_ = transform->Position();
        lastRotation_ = transform->Rotation();
    }
}

// Each call refreshes the stored position while the transform exists. Once it is gone, the answer
// is the position seen by the last call, not the one at the moment of destruction.
Vector3 TransformCaster::Position() const {
    if (Transform* transform = transform_.Get()) {
        lastPosition_ = transform->Position();
    }
    return lastPosition_;
}

Quaternion TransformCaster::Rotation() const {
    if (Transform* transform = transform_.Get()) {
        lastRotation_ = transform->Rotation();
    }
    return lastRotation_;
}

// Goes through Rotation(), so it keeps working from the last known rotation after the transform is
// gone.
Vector3 TransformCaster::Forward() const {
    return Rotation() * Vector3::Forward();
}

// The overloads below all end here. The areas are copied into a pooled list, so changing the
// detector, for example with ExpandRadius, leaves the caller's list as it was.
CollisionDetector CollisionDetector::Create(std::shared_ptr<ICaster> caster,
                                            const CollisionAreaList& collisionAreas,
                                            Vector3 previousPosition) {
    CollisionDetector detector;
    detector.caster = std::move(caster);
    detector.previousPosition = previousPosition;
    detector.collisionAreas = CollectionPool<CollisionAreaList>::Get();
    detector.collisionAreas->assign(collisionAreas.begin(), collisionAreas.end());
    return detector;
}

CollisionDetector CollisionDetector::Create(const CollisionDetectorSettings& collisionArea, Vector3 forward,
                                            Vector3 position, Quaternion rotation) {
    // The start position also serves as the previous one, so the detector begins with no movement
    // behind it. The base overload gets an empty list, and the single area is added afterwards.
    CollisionDetector detector = Create(Kestrel::MakePooledShared<StaticCaster>(forward, position, rotation),
                                        CollisionAreaList{}, position);
    detector.collisionAreas->push_back(collisionArea);
    return detector;
}

CollisionDetector CollisionDetector::Create(Transform* caster,
                                            const CollisionDetectorSettings& collisionArea) {
    // A null caster is accepted and starts from a default vector.
    return Create(caster, collisionArea, caster != nullptr ? caster->Position() : Vector3());
}

CollisionDetector CollisionDetector::Create(Transform* caster, const CollisionDetectorSettings& collisionArea,
                                            Vector3 previousPosition) {
    CollisionDetector detector =
        Create(Kestrel::MakePooledShared<TransformCaster>(caster), CollisionAreaList{}, previousPosition);
    detector.collisionAreas->push_back(collisionArea);
    return detector;
}

const CollisionAreaList& CollisionDetector::CollisionAreas() const {
    // A detector without a list answers with this shared empty one, so callers can loop without a
    // check. Otherwise the reference points into a pooled list and must not be used after Dispose.
    static const CollisionAreaList none;
    return collisionAreas ? *collisionAreas : none;
}

void CollisionDetector::ExpandRadius(float radius) {
    if (!collisionAreas) {
        return;
    }
    for (CollisionDetectorSettings& area : *collisionAreas) {
        // The value is added, not multiplied, and repeated calls add up: a radius of 1 expanded
        // twice by 0.5 becomes 2.
        area.radius += radius;
    }
}

void CollisionDetector::Dispose() {
    CollectionPool<CollisionAreaList>::Release(collisionAreas);
}

// Takes all three lists from the pool. A frame made without this call may have none, which is why
// the methods below check activeCollision first.
CollisionUpdateFrame CollisionUpdateFrame::Create() {
    CollisionUpdateFrame frame;
    frame.collisionEnter = CollectionPool<EntityList>::Get();
    frame.activeCollision = CollectionPool<EntityList>::Get();
    frame.collisionExit = CollectionPool<EntityList>::Get();
    return frame;
}

// Looks only at the active list, one entry after another, so the cost grows with the number of
// contacts. Without a list the answer is false.
bool CollisionUpdateFrame::HasCollisionWith(const Entity& entity) const {
    return activeCollision &&
           std::find(activeCollision->begin(), activeCollision->end(), entity) != activeCollision->end();
}

void CollisionUpdateFrame::SetCollisions(const EntityList& entities) {
    if (!activeCollision) {
        activeCollision = CollectionPool<EntityList>::Get();
    }
    // Replaces the former contents instead of adding to them. The enter and exit lists are not
    // touched, so keeping them in step is up to the caller.
    activeCollision->assign(entities.begin(), entities.end());
}

void CollisionUpdateFrame::Dispose() {
    CollectionPool<EntityList>::Release(collisionEnter);
    CollectionPool<EntityList>::Release(activeCollision);
    CollectionPool<EntityList>::Release(collisionExit);
}

// The trigger is optional; for a target without one, activation and deactivation do nothing.
void CollisionTarget::FireOnActivate(Entity detector) const {
    if (Buildings::ActivationTrigger* trigger = activationTrigger.Get()) {
        trigger->FireOnActivate(detector);
    }
}

void CollisionTarget::FireOnDeactivate(Entity detector) const {
    if (Buildings::ActivationTrigger* trigger = activationTrigger.Get()) {
        trigger->FireOnDeactivate(detector);
    }
}

void CollisionTarget::DeclareFields(Kestrel::Engine::FieldList<CollisionTarget>& fields) {
    fields.Add("activationTrigger", &CollisionTarget::activationTrigger);
}

void CollisionDetectorProvider::DeclareFields(Kestrel::Engine::FieldList<CollisionDetectorProvider>& fields) {
    fields.Add("collisionAreas", &CollisionDetectorProvider::collisionAreas)
        .Add("drawAreas", &CollisionDetectorProvider::drawAreas);
}

// Overwrites each area in place, so the list keeps its length and an empty list stays empty.
void CollisionDetectorProvider::ResetAreas() {
    for (CollisionDetectorSettings& area : collisionAreas) {
        area =
            CollisionDetectorSettings(CollisionDetection::RestrictedBox, 1, Kestrel::Engine::LayerMask(), 90);
    }
}

void CollisionDetectorProvider::AddComponentTo(Kestrel::Ecs::World& world, const Entity& entity) {
    Transform& own = GetTransform();
    world.GetStash<CollisionUpdateFrame>().Set(entity, CollisionUpdateFrame::Create());
    // The caster follows the provider's own transform, while the areas are copied: later edits to
    // the provider's list do not reach this detector. Starting from the current position avoids a
    // false first movement from the origin.
    world.GetStash<CollisionDetector>().Set(
        entity, CollisionDetector::Create(Kestrel::MakePooledShared<TransformCaster>(&own), collisionAreas,
                                          own.Position()));
}

void CollisionDetectorProvider::RemoveComponentFrom(Kestrel::Ecs::World& world, const Entity& entity) {
    world.GetStash<CollisionDetector>().Remove(entity);
    world.GetStash<CollisionUpdateFrame>().Remove(entity);
}

void CollisionTargetProvider::DeclareFields(Kestrel::Engine::FieldList<CollisionTargetProvider>& fields) {
    // The field is named as if it sat on the provider, but its value is read into the `data`
    // member.
    fields.Add("activationTrigger",
               [](CollisionTargetProvider& provider, const Kestrel::Engine::FieldValue& value) {
                   value.Read(provider.data.activationTrigger);
               });
}

void CollisionTargetProvider::AddComponentTo(Kestrel::Ecs::World& world, const Entity& entity) {
    // Works on a copy, so a trigger found on the object goes into the component and leaves the
    // provider's data unchanged. A trigger already set takes precedence over that search, which
    // may also find none.
    CollisionTarget target = data;
    if (!target.activationTrigger) {
        target.activationTrigger = Kestrel::Engine::Ref<Buildings::ActivationTrigger>(
            GetGameObject().GetComponent<Buildings::ActivationTrigger>());
    }
    world.GetStash<CollisionTarget>().Set(entity, target);
}

void CollisionTargetProvider::RemoveComponentFrom(Kestrel::Ecs::World& world, const Entity& entity) {
    world.GetStash<CollisionTarget>().Remove(entity);
}

void ActivationZoneProvider::AddComponentTo(Kestrel::Ecs::World& world, const Entity& entity) {
    const auto* trigger = GetGameObject().GetComponent<Buildings::ActivationTrigger>();
    world.GetStash<ActivationZone>().Set(entity,
                                         {trigger != nullptr && trigger->requiresStopForCollision, false});
}

void ActivationZoneProvider::RemoveComponentFrom(Kestrel::Ecs::World& world, const Entity& entity) {
    world.GetStash<ActivationZone>().Remove(entity);
}

}  // namespace Cobbleton::Units
