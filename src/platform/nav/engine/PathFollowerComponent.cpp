/*
 * Joins a path follower to the transform of its object, in both directions. TryCreate makes the
 * follower once a path finder can be found and gives it the loaded settings. While the component
 * is live, the path finder's step calls AdoptTransform before its update, to take over moves made
 * by other code, and WritePose after it. The two tell their own writes from foreign ones by
 * remembering the last pose on each side. The remaining methods convert types and forward to the
 * follower.
 */
#include "platform/nav/engine/PathFollowerComponent.h"

#include <algorithm>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/nav/engine/PathFinderComponent.h"

namespace Kestrel::Nav {

// Only the enable and disable callbacks are needed; the path finder drives the rest.
PathFollowerComponent::PathFollowerComponent() {
    DropAllMessages();
}

// The path finder's step calls through plain pointers, so a live component must leave its list
// before it is destroyed.
PathFollowerComponent::~PathFollowerComponent() {
    if (auto* finder = finder_.Get(); finder != nullptr && registered_) {
        std::erase(finder->followers_, this);
    }
}

void PathFollowerComponent::DeclareFields(Engine::FieldList<PathFollowerComponent>& fields) {
    // The values land in members, which TryCreate hands to the follower when it makes it.
    fields.Add("maxSpeed", &PathFollowerComponent::maxSpeed_)
        .Add("endReachedDistance", &PathFollowerComponent::endReachedDistance_)
        .Add("enableRotation", &PathFollowerComponent::enableRotation_)
        .Add("rotationSpeed", &PathFollowerComponent::rotationSpeed_)
        .Add("canMove", &PathFollowerComponent::canMove_)
        .Add("isStopped", &PathFollowerComponent::isStopped_)
        .Add("constrainInsideGraph", &PathFollowerComponent::constrainInsideGraph_)
        .Add("radius", &PathFollowerComponent::radius_)
        .Add("repathInterval", &PathFollowerComponent::repathInterval_);
}

// Returns true at once when the follower exists. A failed search leaves nothing behind, so a later
// call may succeed once a path finder has been loaded.
bool PathFollowerComponent::TryCreate() {
    if (follower_ != nullptr) {
        return true;
    }
    auto* finder = PathFinderComponent::FindFor(GetGameObject());
    if (finder == nullptr) {
        return false;
    }
    finder_ = finder;
    const Engine::Transform& transform = GetTransform();
    follower_ = std::make_unique<PathFollower>(finder->Finder(), ToNav(transform.Position()),
                                               ToNav(transform.Rotation()));
    follower_->SetMaxSpeed(maxSpeed_);
    follower_->SetEndReachedDistance(endReachedDistance_);
    follower_->SetEnableRotation(enableRotation_);
    follower_->SetRotationSpeed(rotationSpeed_);
    follower_->SetCanMove(canMove_);
    follower_->SetIsStopped(isStopped_);
    follower_->SetConstrainInsideGraph(constrainInsideGraph_);
    follower_->SetRadius(radius_);
    follower_->SetRepathInterval(repathInterval_);
    // The follower may be made through Follower() while the component is still off, so its state
    // is taken from the component.
    follower_->SetEnabled(IsActiveAndEnabled());
    // The transform's pose and the follower's pose are recorded apart, since they may differ from
    // the start. With both set to their present values, nothing is teleported or written until one
    // side moves.
    writtenPosition_ = transform.Position();
    writtenRotation_ = transform.Rotation();
    poseWritten_ = {follower_->Position(), follower_->Rotation()};
    return true;
}

// Throws where OnEnable only warns, because the caller needs a follower to refer to.
PathFollower& PathFollowerComponent::Follower() {
    if (!TryCreate()) {
        throw InvalidOperationException("No path finder in the scene of \"" + Name() +
                                        "\" for its path follower");
    }
    return *follower_;
}

void PathFollowerComponent::OnEnable() {
    if (!TryCreate()) {
        Engine::Debug::LogWarning("No path finder in the scene of \"" + Name() +
                                  "\": its path follower stays still");
        return;
    }
    // Needed when the follower was made earlier and has been off since: TryCreate then returns
    // without touching it.
    follower_->SetEnabled(true);
    // It may have been moved while it was off.
    AdoptTransform();
    if (auto* finder = finder_.Get(); finder != nullptr && !registered_) {
        finder->followers_.push_back(this);
        registered_ = true;
    }
}

// The follower is kept, so enabling again goes on with the same one.
void PathFollowerComponent::OnDisable() {
    if (follower_ != nullptr) {
        follower_->SetEnabled(false);
    }
    if (auto* finder = finder_.Get(); finder != nullptr && registered_) {
        std::erase(finder->followers_, this);
    }
    registered_ = false;
}

void PathFollowerComponent::AdoptTransform() {
    const Engine::Transform& transform = GetTransform();
    const Engine::Vector3 position = transform.Position();
    const Engine::Quaternion rotation = transform.Rotation();
    // Compared with what the transform reported after the last write, so the component's own
    // writes do not count as moves.
    if (position == writtenPosition_ && rotation == writtenRotation_) {
        return;
    }
    // Position and rotation are taken separately. If other code moves the object from (1,0,2) to
    // (5,0,2) without turning it, the follower is teleported and its rotation is left alone.
    if (position != writtenPosition_) {
        follower_->Teleport(ToNav(position));
    }
    if (rotation != writtenRotation_) {
        follower_->SetRotation(ToNav(rotation));
    }
    // Also when the follower ended where it was (clamped back onto the mesh).
    WritePose(true);
}

// Writes the follower's pose to the transform if it has changed since the last write, or in any
// case when `always` is set. A resting agent thus leaves its transform untouched.
void PathFollowerComponent::WritePose(bool always) {
    const Vec3 position = follower_->Position();
    const Quat rotation = follower_->Rotation();
    if (!always && position == poseWritten_.position && rotation == poseWritten_.rotation) {
        return;
    }
    Engine::Transform& transform = GetTransform();
    transform.SetPositionAndRotation(ToEngine(position), ToEngine(rotation));
    // Keeps the follower's own values rather than those read back. Otherwise rounding by a parent
    // would make a resting agent look changed in each frame.
    poseWritten_ = {position, rotation};
    // Read back: a parent's transform may round what was written.
    writtenPosition_ = transform.Position();
    writtenRotation_ = transform.Rotation();
}

void PathFollowerComponent::SetRotation(Engine::Quaternion rotation) {
    Follower().SetRotation(ToNav(rotation));
    // Written at once, so that the caller sees the new rotation on the transform without waiting
    // for the next frame.
    WritePose();
}

void PathFollowerComponent::SetGravity(Engine::Vector3 gravity) {
    Follower().SetGravity(ToNav(gravity));
}

std::optional<Engine::Vector3> PathFollowerComponent::Destination() {
    const auto destination = Follower().Destination();
    if (!destination) {
        return std::nullopt;
    }
    return ToEngine(*destination);
}

void PathFollowerComponent::SetDestination(Engine::Vector3 destination) {
    Follower().SetDestination(ToNav(destination));
}

void PathFollowerComponent::Teleport(Engine::Vector3 position) {
    Follower().Teleport(ToNav(position));
    WritePose();
}

// Unlike Teleport, this leaves the transform alone; it catches up at the next WritePose.
void PathFollowerComponent::Move(Engine::Vector3 deltaPosition) {
    Follower().Move(ToNav(deltaPosition));
}

// Hands out the next pose without writing the transform, so the caller can adjust it before
// passing it to FinalizeMovement.
void PathFollowerComponent::MovementUpdate(float deltaTime, Engine::Vector3& nextPosition,
                                           Engine::Quaternion& nextRotation) {
    Vec3 position;
    Quat rotation;
    Follower().MovementUpdate(deltaTime, position, rotation);
    nextPosition = ToEngine(position);
    nextRotation = ToEngine(rotation);
}

void PathFollowerComponent::FinalizeMovement(Engine::Vector3 nextPosition, Engine::Quaternion nextRotation) {
    Follower().FinalizeMovement(ToNav(nextPosition), ToNav(nextRotation));
    // What reaches the transform is the follower's pose after the call, which need not equal the
    // arguments.
    WritePose();
}

}  // namespace Kestrel::Nav
