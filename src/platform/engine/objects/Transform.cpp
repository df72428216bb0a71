/*
 * Stores the local pose, derives the world pose from it on demand, and edits the parent and child
 * links kept in GameObject. The local setters and SetParent call MarkChanged, which dirties the
 * whole subtree; world getters call UpdateWorld, which rebuilds only what is dirty. World setters
 * convert their value into the parent's space and then use the local setters. SetParent joins both
 * sides: it relinks the object, adjusts the local pose, refreshes the lifecycle and then sends the
 * callbacks.
 */
#include "platform/engine/objects/Transform.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Lifecycle.h"
#include "platform/engine/objects/TransformChildren.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collider2D.h"
#include "platform/engine/scenes/SceneData.h"

namespace Kestrel::Engine {

namespace {

// An axis on which the parent's scale is zero cannot be undone, so it yields 0 instead of infinity
// or NaN.
float SafeDivide(float a, float b) {
    return b != 0 ? a / b : 0.0f;
}

}  // namespace

const Transform* Transform::ParentTransform() const {
    const GameObject* parent = gameObject_->parent_;
    return parent != nullptr ? parent->transform_ : nullptr;
}

Transform* Transform::Parent() const {
    GameObject* parent = gameObject_->parent_;
    return parent != nullptr ? parent->transform_ : nullptr;
}

// Keeps the rule that everything below a dirty transform is dirty too. The walk covers the whole
// subtree even when this node is already dirty, because hasChanged_ and the colliders must learn
// of each change, so its cost grows with the size of the hierarchy.
void Transform::MarkChanged() {
    worldDirty_ = true;
    hasChanged_ = true;
    for (Collider* collider : gameObject_->liveColliders_) {
        collider->OnTransformChanged();
    }
    for (Collider2D* collider : gameObject_->liveColliders2D_) {
        collider->OnTransformChanged();
    }
    for (const auto& child : gameObject_->children_) {
        child->transform_->MarkChanged();
    }
}

void Transform::UpdateWorld() const {
    // A clean flag is enough to trust the cache without looking at the parents, since a change
    // above would have dirtied this transform as well.
    if (!worldDirty_) {
        return;
    }
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (const Transform* parent = ParentTransform()) {
        // The parent's cache must be current before it is combined with the local values; the
        // recursion stops at the first clean ancestor or at the root.
        parent->UpdateWorld();
        localToWorld_ = parent->localToWorld_ * local;
        worldRotation_ = parent->worldRotation_ * localRotation_;
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

void Transform::SetLocalPosition(Vector3 position) {
    localPosition_ = position;
    MarkChanged();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    // Repeated quaternion products drift away from unit length, so the rotation is normalized
    // before it is stored.
    localRotation_ = rotation.Normalized();
    MarkChanged();
}

void Transform::SetLocalScale(Vector3 scale) {
    localScale_ = scale;
    MarkChanged();
}

// Sets both values before one MarkChanged, which saves a second walk over the subtree and its
// colliders.
void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
    localPosition_ = position;
    localRotation_ = rotation.Normalized();
    MarkChanged();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

Vector3 Transform::Position() const {
    UpdateWorld();
    return localToWorld_.GetPosition();
}

void Transform::SetPosition(Vector3 position) {
    const Transform* parent = ParentTransform();
    // With an unrotated parent at x = 10 and scale 2, a world x of 14 is stored as local x = 2.
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(Quaternion rotation) {
    const Transform* parent = ParentTransform();
    // World rotation is parent * local, so the local one is inverse(parent) * world, in that
    // order.
    SetLocalRotation(parent != nullptr ? Quaternion::Inverse(parent->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    const Transform* parent = ParentTransform();
    if (parent != nullptr) {
        SetLocalPositionAndRotation(parent->InverseTransformPoint(position),
                                    Quaternion::Inverse(parent->Rotation()) * rotation);
    } else {
        SetLocalPositionAndRotation(position, rotation);
    }
}

Vector3 Transform::LossyScale() const {
    UpdateWorld();
    // Undoing the world rotation leaves the scale on the diagonal: a root with scale (2, 3, 1)
    // gives back (2, 3, 1) however it is turned. Skew from the parents would show in the other
    // cells, which are not read.
    const Matrix4x4 unrotated = Matrix4x4::Rotate(Quaternion::Inverse(worldRotation_)) * localToWorld_;
    return {unrotated(0, 0), unrotated(1, 1), unrotated(2, 2)};
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    return LocalToWorldMatrix().Inverse().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformVector(Vector3 vector) const {
    return LocalToWorldMatrix().Inverse().MultiplyVector(vector);
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    if (relativeTo == Space::Self) {
        // The direction is only rotated, so the step keeps its length in world units even when the
        // object is scaled.
        SetPosition(Position() + TransformDirection(translation));
    } else {
        SetPosition(Position() + translation);
    }
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    const Quaternion rotation = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the object's own axes, on the left about the world's;
    // swapping the operands would swap the two spaces.
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * rotation);
    } else {
        SetRotation(rotation * Rotation());
    }
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * Rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    const Quaternion rotation = Quaternion::AngleAxis(angle, axis);
    // Turns the offset from the pivot and the object's own rotation together. With the pivot at x
    // = 1, the position at x = 3 and 180 degrees about the y axis, the offset 2 becomes -2 and the
    // object ends at x = -1.
    SetPositionAndRotation(point + rotation * (Position() - point), rotation * Rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    const Vector3 forward = worldPosition - Position();
    if (forward.SqrMagnitude() < Vector3::kEpsilon * Vector3::kEpsilon) {
        return;
    }
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject& object = *gameObject_;
    if (Parent() == parent) {
        return;
    }
    if (object.IsDestroyed() || object.IsBeingDestroyed()) {
        Debug::LogError("Cannot change the parent of an object that is being destroyed");
        return;
    }
    GameObject* newParent = parent != nullptr ? parent->gameObject_ : nullptr;
    if (newParent != nullptr) {
        if (newParent->IsDestroyed() || newParent->IsBeingDestroyed()) {
            Debug::LogError("Cannot parent an object under one that is being destroyed");
            return;
        }
        if (newParent->runtime_ != object.runtime_) {
            throw ArgumentException("A parent must belong to the same runtime");
        }
        // IsChildOf also holds for the transform itself, so this stops both self-parenting and a
        // cycle, on which the loops that climb parent_ would not end.
        if (parent->IsChildOf(*this)) {
            throw ArgumentException("An object cannot become a child of its own hierarchy");
        }
        if (newParent->template_ != object.template_) {
            throw ArgumentException("Objects of a template and of a scene cannot be parented to each other");
        }
    } else if (object.scene_ == nullptr) {
        throw InvalidOperationException("Only an object of a loaded scene can become a root");
    }

    Vector3 worldPosition;
    Quaternion worldRotation;
    Vector3 worldScale;
    // The world pose has to be read before the links change, because UpdateWorld follows parent_
    // and would otherwise combine the old local values with the new parent.
    if (worldPositionStays) {
        worldPosition = Position();
        worldRotation = Rotation();
        worldScale = LossyScale();
    }

    // Take the object out of where it sits, keeping it alive.
    std::shared_ptr<GameObject> self;
    GameObject* const previousParent = object.parent_;
    if (GameObject* oldParent = object.parent_) {
        auto& siblings = oldParent->children_;
        const auto at =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &object; });
        // Moving the pointer out before the erase keeps the object alive while it is in no list.
        self = std::move(*at);
        siblings.erase(at);
    } else if (object.scene_ != nullptr) {
        self = object.scene_->RemoveRoot(object);
    }
    // Covers an object that neither a parent nor a scene handed back; a new shared owner is taken
    // from the object itself.
    if (!self) {
        self = std::static_pointer_cast<GameObject>(object.shared_from_this());
    }

    if (newParent != nullptr) {
        object.parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    } else {
        object.parent_ = nullptr;
        object.scene_->AddRoot(std::move(self));
    }

    if (worldPositionStays) {
        // Expresses the saved world pose in the new parent's space. A world scale of 6 under a
        // parent scale of 3 becomes a local scale of 2. The fields are written directly, so that
        // the MarkChanged below is the only one.
        if (parent != nullptr) {
            localPosition_ = parent->InverseTransformPoint(worldPosition);
            localRotation_ = (Quaternion::Inverse(parent->Rotation()) * worldRotation).Normalized();
            const Vector3 parentScale = parent->LossyScale();
            localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                           SafeDivide(worldScale.z, parentScale.z)};
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    // Needed even when the local values stay as they were, since a new parent changes the world
    // pose.
    MarkChanged();
    // Runs before the notifications below, so those callbacks see the scene and active flags of
    // the new place.
    object.runtime_->GetLifecycle().RefreshHierarchy(object);
    GameObject* oldParent = previousParent;
    if (oldParent != nullptr && oldParent != newParent) {
        NotifyTransformChildrenChanged(*oldParent);
    }
    if (newParent != nullptr) {
        NotifyTransformChildrenChanged(*newParent);
    }
    // The count is read again on each pass, as a callback may change the component list. An
    // exception is logged and the remaining components are still told.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        try {
            object.GetComponentAt(i).OnTransformParentChanged();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
}

Transform& Transform::Root() const {
    const GameObject* object = gameObject_;
    while (object->parent_ != nullptr) {
        object = object->parent_;
    }
    return *object->transform_;
}

int Transform::ChildCount() const {
    return static_cast<int>(gameObject_->children_.size());
}

Transform& Transform::GetChild(int index) const {
    const auto& children = gameObject_->children_;
    if (index < 0 || static_cast<std::size_t>(index) >= children.size()) {
        throw std::out_of_range("Transform child out of bounds");
    }
    return *children[static_cast<std::size_t>(index)]->transform_;
}

int Transform::GetSiblingIndex() const {
    const GameObject& object = *gameObject_;
    if (object.parent_ != nullptr) {
        const auto& siblings = object.parent_->children_;
        for (std::size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i].get() == &object) {
                return static_cast<int>(i);
            }
        }
    }
    if (object.scene_ != nullptr) {
        // A negative root index is reported as 0, so callers get no "not found" value.
        return std::max(0, object.scene_->RootIndex(object));
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject& object = *gameObject_;
    std::vector<std::shared_ptr<GameObject>>* siblings = nullptr;
    if (object.parent_ != nullptr) {
        siblings = &object.parent_->children_;
    } else if (object.scene_ != nullptr) {
        siblings = &object.scene_->MutableRoots();
    }
    if (siblings == nullptr || siblings->empty()) {
        return;
    }
    const auto at =
        std::find_if(siblings->begin(), siblings->end(), [&](const auto& c) { return c.get() == &object; });
    if (at == siblings->end()) {
        return;
    }
    const auto from = static_cast<std::size_t>(at - siblings->begin());
    auto self = std::move(*at);
    siblings->erase(at);
    // Clamped against the list without the object, so index is the final position: moving A in [A,
    // B, C, D] to 2 gives [B, C, A, D]. The largest int ends up last, which SetAsLastSibling
    // relies on.
    const auto target = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings->size())));
    siblings->insert(siblings->begin() + static_cast<std::ptrdiff_t>(target), std::move(self));
    // Only a real move under a parent is announced; reordering roots is silent. Order does not
    // affect the pose, so nothing is marked dirty.
    if (target != from && object.parent_ != nullptr) {
        NotifyTransformChildrenChanged(*object.parent_);
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

Transform* Transform::Find(std::string_view path) const {
    const GameObject* current = gameObject_;
    std::size_t start = 0;
    while (start <= path.size()) {
        // Without a further slash the segment runs to the end of the path. For "a/b" the names are
        // "a" and "b", then start is 4, past the size 3, and the loop ends.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view name = path.substr(start, slash - start);
        start = slash + 1;
        // Empty segments are skipped, so "/a", "a/" and "a" find the same child.
        if (name.empty()) {
            if (slash == path.size()) {
                break;
            }
            continue;
        }
        const GameObject* next = nullptr;
        // The first child with the name wins and there is no backtracking, so a later sibling of
        // the same name is not searched for the rest of the path.
        for (const auto& child : current->children_) {
            if (child->name_ == name) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    // A path without any name, such as "" or "/", gives null and not this transform.
    return current == gameObject_ ? nullptr : current->transform_;
}

bool Transform::IsChildOf(const Transform& parent) const {
    for (const GameObject* object = gameObject_; object != nullptr; object = object->parent_) {
        if (object == parent.gameObject_) {
            return true;
        }
    }
    return false;
}

void Transform::DetachChildren() {
    // A reparented child leaves children_, which would upset an iterator over it, so the front
    // element is looked up anew on each pass.
    while (!gameObject_->children_.empty()) {
        gameObject_->children_.front()->transform_->SetParent(nullptr, true);
    }
}

}  // namespace Kestrel::Engine
