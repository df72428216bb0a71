/*
 * Turns physics overlaps into contact lists for each detector and passes them on to the targets'
 * triggers. In a fixed step the detection system collects target entities from the detector's
 * areas, compares them with the contacts of the step before and fills the enter, active and exit
 * lists of the shared update frame. The zone filter then edits those lists according to whether
 * the unit moves, and the notification system walks them and fires the triggers. The filter
 * therefore has to run after detection and before notification. A private mark component links the
 * handling of blocked detectors to the notification step.
 */
#include "units/collision/CollisionSystems.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <span>

#include "platform/engine/Debug.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "units/movement/MovementComponents.h"
#include "world/extensions/GameObjectExtensions.h"

namespace Cobbleton::Units {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Collider;
using Kestrel::Engine::Physics;
using Kestrel::Engine::QueryTriggerInteraction;
using Kestrel::Engine::Vector3;

namespace {

// Marks the step in which a blocked detector's contacts became exits, so only that step announces them.
struct CollisionBlockedExitsFrame {};

// Used for dead entries of the exit list as well as of the enter list.
constexpr const char* DeadEntityMessage = "EnterEntity is null or disposed. Skipping.";

bool Contains(const EntityList& list, const Entity& entity) {
    return std::find(list.begin(), list.end(), entity) != list.end();
}

// An entity may own several colliders or lie in several areas of one detector. Storing it once
// keeps it from being entered or exited twice in the same step.
void AddOnce(EntityList& list, const Entity& entity) {
    if (!Contains(list, entity)) {
        list.push_back(entity);
    }
}

// The entity of the collider's nearest entity provider (its own object first) when it is a target.
bool TryGetTarget(const Collider& collider, Entity& entity) {
    Kestrel::Ecs::EntityProvider* provider = nullptr;
    if (!Ecs::Extensions::TryGetComponentInParent(collider, provider)) {
        return false;
    }
    // The entity is written even when the result is false, so callers may read it only after true.
    entity = provider->GetEntity();
    Kestrel::Ecs::World* world = entity.World();
    return world != nullptr && world->IsAlive(entity) && world->GetStash<CollisionTarget>().Has(entity);
}

// The span covers the whole buffer, not just the used part, so the buffer size limits how many
// hits one query can store.
std::span<Collider*> Span(ColliderBuffer& buffer) {
    return {buffer.data(), buffer.size()};
}

}  // namespace

void CollisionDisposeInitializer::OnAwake() {
    World()->GetStash<CollisionDetector>().MakeDisposing();
    World()->GetStash<CollisionUpdateFrame>().MakeDisposing();
}

// Narrows in three stages: box query, distance to the bounds, then sector. The caster and the area
// list are used without a test, because FindCollisions calls this only when both are set.
void RestrictedBoxCollisionDetection::Collide(EntityList& collided, ColliderBuffer& buffer,
                                              const CollisionDetector& detector,
                                              std::size_t areaIndex) const {
    const CollisionDetectorSettings& area = (*detector.collisionAreas)[areaIndex];
    const ICaster& caster = *detector.caster;
    const Vector3 position = caster.Position();
    const int count =
        Physics::OverlapBoxNonAlloc(position, Vector3(area.radius, area.radius, area.radius), Span(buffer),
                                    caster.Rotation(), area.layerMask, QueryTriggerInteraction::Collide);
    const float sqrRadius = area.radius * area.radius;
    for (int i = 0; i < count; ++i) {
        const Collider& collider = *buffer[static_cast<std::size_t>(i)];
        Entity entity;
        if (!TryGetTarget(collider, entity)) {
            continue;
        }
        // The box reaches beyond the radius at its corners. With radius 2, a collider whose
        // nearest bounds point is offset by (1.9, 0, 1.9) is inside an unrotated box, but its
        // squared distance 7.22 exceeds 4 and it is dropped.
        if (collider.GetBounds().SqrDistance(position) > sqrRadius) {
            continue;
        }
        if (!IsInSector(caster, collider, area.radius, area.angle)) {
            continue;
        }
        AddOnce(collided, entity);
    }
}

// Tests the collider point nearest the tip of the forward ray rather than the collider's centre,
// so a wide collider counts as soon as part of it reaches into the sector near the tip. For angle
// 60 and radius 2, with the caster at the origin facing (0, 0, 1), the tip is (0, 0, 2). A tiny
// collider at (1, 0, 1) gives a dot of about 0.71, above the cosine 0.5, and is accepted.
bool RestrictedBoxCollisionDetection::IsInSector(const ICaster& caster, const Collider& collider,
                                                 float radius, float angle) {
    Vector3 forward = caster.Forward();
    if (forward.SqrMagnitude() > 1) {
        forward = forward.Normalized();
    }
    const Vector3 position = caster.Position();
    const Vector3 tip = position + forward * radius;
    const Vector3 closest = collider.ClosestPoint(tip);
    Vector3 direction = closest - position;
    // Height is ignored: a target above or below is judged by its horizontal direction alone.
    direction.y = 0;
    // A point straight above, below or on the caster has no horizontal direction. The zero vector
    // then gives a dot of 0, which passes at angle 90 but not at 60.
    direction = direction.Magnitude() > 1e-5f ? direction.Normalized() : Vector3::Zero();
    const float cosine = std::cos(std::fabs(angle) * Kestrel::Engine::Mathf::Deg2Rad);
    const float dot = Vector3::Dot(forward, direction);
    // The approximate test keeps targets on the sector's border, where rounding could put the dot
    // just under the cosine.
    return dot > cosine || Kestrel::Engine::Mathf::Approximately(cosine, dot);
}

// Sweeping along the path finds targets that a fast caster jumps over between two steps. With
// radius 0.5 and a move from x = 0 to x = 3, a target at x = 1.5 is still hit, though it touches
// neither end sphere. The area's angle plays no part here.
void DynamicSphereCollisionDetection::Collide(EntityList& collided, ColliderBuffer& buffer,
                                              const CollisionDetector& detector,
                                              std::size_t areaIndex) const {
    const CollisionDetectorSettings& area = (*detector.collisionAreas)[areaIndex];
    const int count =
        Physics::OverlapCapsuleNonAlloc(detector.previousPosition, detector.caster->Position(), area.radius,
                                        Span(buffer), area.layerMask, QueryTriggerInteraction::Collide);
    for (int i = 0; i < count; ++i) {
        Entity entity;
        if (TryGetTarget(*buffer[static_cast<std::size_t>(i)], entity)) {
            AddOnce(collided, entity);
        }
    }
}

void FrameCollisionDetectionSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // The enum value is the index into this table, so a new detection kind needs both a larger
    // array and an entry here.
    detections_[static_cast<std::size_t>(CollisionDetection::RestrictedBox)] = &box_;
    detections_[static_cast<std::size_t>(CollisionDetection::DynamicSphere)] = &sphere_;
    buffer_.assign(BufferSize, nullptr);
    stepSet_.reserve(64);
    // The block flag splits detectors that have an update frame between this filter and the
    // blocked one, so a step handles each of them in just one of the two ways.
    detecting_ = &world.Filter()
                      .With<CollisionUpdateFrame>()
                      .With<CollisionDetector>()
                      .Without<CollisionDetectionBlockFlag>()
                      .Build();
    detectors_ = &world.Filter().With<CollisionDetector>().Build();
    blocked_ = &world.Filter()
                    .With<CollisionUpdateFrame>()
                    .With<CollisionDetector>()
                    .With<CollisionDetectionBlockFlag>()
                    .Build();
    detectorStash_ = &world.GetStash<CollisionDetector>();
    frames_ = &world.GetStash<CollisionUpdateFrame>();
    ready_ = &world.GetStash<CollisionDataReady>();
}

// Detection must come before the position update, because the swept query needs the position of
// the step before. In the other order both capsule ends would coincide and the sweep would shrink
// to a sphere.
void FrameCollisionDetectionSystem::OnUpdate(float) {
    FindCollisions();
    UpdatePositions();
    CleanupBlockedDetectors();
}

void FrameCollisionDetectionSystem::FindCollisions() {
    if (detecting_->IsEmpty()) {
        return;
    }
    detecting_->ForEachHolding(
        *frames_, *detectorStash_,
        [this](Entity entity, CollisionUpdateFrame& frame, CollisionDetector& detector) {
            stepSet_.clear();
            // A detector without a caster or areas keeps an empty set, so its living contacts
            // become exits below.
            if (detector.caster && detector.collisionAreas) {
                const std::size_t areas = detector.collisionAreas->size();
                for (std::size_t i = 0; i < areas; ++i) {
                    const auto kind = static_cast<std::size_t>((*detector.collisionAreas)[i].detection);
                    // An undefined detection value is skipped. A negative one turns into a huge
                    // unsigned index and fails this test too.
                    if (kind < detections_.size()) {
                        detections_[kind]->Collide(stepSet_, buffer_, detector, i);
                    }
                }
            }
            SetCollisions(entity, frame, stepSet_);
            ready_->TryAdd(entity);
            // Drops the collider pointers so that none outlive the step. Hits fill the buffer from
            // the front, so the first null ends the used part.
            for (std::size_t i = 0; i < buffer_.size() && buffer_[i] != nullptr; ++i) {
                buffer_[i] = nullptr;
            }
        });
    stepSet_.clear();
}

// Compares two sets: with A and B active and B and C found, C is entered, A is exited, and B and C
// become active. Enters and exits are appended, so results of earlier steps still in the lists are
// kept.
void FrameCollisionDetectionSystem::SetCollisions(Entity, CollisionUpdateFrame& result,
                                                  const EntityList& collided) {
    for (const Entity& entity : collided) {
        if (!Contains(*result.activeCollision, entity)) {
            result.collisionEnter->push_back(entity);
        }
    }
    for (const Entity& entity : *result.activeCollision) {
        // A contact that died leaves the active list without an exit.
        if (IsAliveEntity(entity) && !Contains(collided, entity)) {
            result.collisionExit->push_back(entity);
        }
    }
    // Has to come last, since both loops compare against the contacts of the step before.
    result.SetCollisions(collided);
}

// Covers blocked detectors as well, so the first sweep after unblocking starts at the latest
// position and not where the block began.
void FrameCollisionDetectionSystem::UpdatePositions() {
    if (detectors_->IsEmpty()) {
        return;
    }
    detectors_->ForEachHolding(*detectorStash_, [](Entity, CollisionDetector& detector) {
        if (detector.caster) {
            detector.previousPosition = detector.caster->Position();
        }
    });
}

void FrameCollisionDetectionSystem::CleanupBlockedDetectors() {
    if (blocked_->IsEmpty()) {
        return;
    }
    auto& marks = World()->GetStash<CollisionBlockedExitsFrame>();
    blocked_->ForEachHolding(*frames_, [this, &marks](Entity entity, CollisionUpdateFrame& frame) {
        // Clears the mark of an earlier step before the empty test. If a detector is blocked with
        // two contacts, the first step moves them to the exits and sets the mark, and the next
        // finds no contacts and only removes it.
        marks.Remove(entity);
        if (frame.activeCollision->empty()) {
            return;
        }
        for (const Entity& contact : *frame.activeCollision) {
            if (IsAliveEntity(contact)) {
                frame.collisionExit->push_back(contact);
            }
        }
        frame.activeCollision->clear();
        // Readers see these exits in this frame and the cleanup empties them, so they are announced once.
        ready_->TryAdd(entity);
        marks.TryAdd(entity);
    });
}

void ActivationZoneCollisionFilterSystem::OnAwake() {
    SimpleFixedUpdateSystem::OnAwake();
    zones_ = &World()->GetStash<ActivationZone>();
}

// Works in three passes over the enter, exit and active lists. An index advances only when nothing
// was erased at it, because erasing moves the next entry into its place.
void ActivationZoneCollisionFilterSystem::Process(Entity, MovementComponent& movement,
                                                  CollisionUpdateFrame& frame, float) {
    const bool moving = movement.isMoving;
    EntityList& enter = *frame.collisionEnter;
    for (std::size_t i = 0; i < enter.size();) {
        ActivationZone* zone = zones_->TryGet(enter[i]);
        if (zone != nullptr) {
            // Holds back the enter while the unit moves. The active pass below also drops the
            // zone, so the next detection step reports it as entered again, and the enter gets
            // through in the first step in which the unit stands still.
            zone->isAwaitingActivation = moving && zone->requiresStopForActivation;
            if (zone->isAwaitingActivation) {
                enter.erase(enter.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
        }
        ++i;
    }
    EntityList& exit = *frame.collisionExit;
    for (std::size_t i = 0; i < exit.size();) {
        ActivationZone* zone = IsAliveEntity(exit[i]) ? zones_->TryGet(exit[i]) : nullptr;
        // A waiting zone has had its enter held back, so its exit is dropped as well and the wait
        // ends.
        if (zone != nullptr && zone->isAwaitingActivation) {
            zone->isAwaitingActivation = false;
            exit.erase(exit.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    EntityList& active = *frame.activeCollision;
    for (std::size_t i = 0; i < active.size();) {
        // Copied because the entry may be erased before it is added to the exits; a reference
        // would then show the following entry.
        const Entity zoneEntity = active[i];
        ActivationZone* zone = zones_->TryGet(zoneEntity);
        if (zone == nullptr) {
            ++i;
            continue;
        }
        if (zone->isAwaitingActivation) {
            if (!moving) {
                zone->isAwaitingActivation = false;
                enter.push_back(zoneEntity);
            } else if (zone->requiresStopForActivation) {
                active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
        } else if (moving && zone->requiresStopForActivation) {
            // A unit that stood in the zone starts to move: the zone is exited and waits again.
            // This comes after the exit pass, which would otherwise remove the new exit because of
            // the waiting mark.
            zone->isAwaitingActivation = true;
            active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
            exit.push_back(zoneEntity);
            continue;
        }
        ++i;
    }
}

void CollisionNotificationSystem::OnAwake() {
    SimpleFixedUpdateSystem::OnAwake();
    targets_ = &World()->GetStash<CollisionTarget>();
}

void CollisionNotificationSystem::Process(Entity entity, CollisionUpdateFrame& frame, float) {
    Kestrel::Ecs::World& world = *World();
    // Remove both tests and uses up the mark, so a blocked detector gets past this point only once
    // for each mark set.
    if (world.GetStash<CollisionDetectionBlockFlag>().Has(entity) &&
        !world.GetStash<CollisionBlockedExitsFrame>().Remove(entity)) {
        return;  // a muted detector's exits were announced in the step that made them
    }
    // Handlers may change the lists (a pickup collected, a zone closed): walk by index.
    for (std::size_t i = 0; i < frame.collisionEnter->size(); ++i) {
        const Entity target = (*frame.collisionEnter)[i];
        if (!IsAliveEntity(target)) {
            Kestrel::Engine::Debug::LogError(DeadEntityMessage);
            continue;
        }
        if (const CollisionTarget* collisionTarget = targets_->TryGet(target)) {
            // The handler works on a copy, because it may remove the component or change the stash
            // and leave the pointer dangling.
            const CollisionTarget copy = *collisionTarget;
            try {
                copy.FireOnActivate(entity);
            } catch (...) {
                Kestrel::Engine::Debug::LogException(std::current_exception());
            }
        }
    }
    for (std::size_t i = 0; i < frame.collisionExit->size(); ++i) {
        const Entity target = (*frame.collisionExit)[i];
        if (!IsAliveEntity(target)) {
            // An earlier handler in this same walk may have ended the target, so a dead exit is
            // only a plain log entry, while a dead enter is logged as an error.
            Kestrel::Engine::Debug::Log(DeadEntityMessage);
            continue;
        }
        if (const CollisionTarget* collisionTarget = targets_->TryGet(target)) {
            const CollisionTarget copy = *collisionTarget;
            try {
                copy.FireOnDeactivate(entity);
            } catch (...) {
                Kestrel::Engine::Debug::LogException(std::current_exception());
            }
        }
    }
}

}  // namespace Cobbleton::Units
