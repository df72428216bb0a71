/*
 * Places its object at the weighted average of its sources' positions plus an offset. It stays in
 * the thread's registry from Awake until it is destroyed, and the first camera brain to update in
 * a frame calls Evaluate, before camera states are worked out.
 */
#include "platform/vcam/PositionConstraint.h"

#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/vcam/CameraRegistry.h"

namespace Kestrel::VCam {

PositionConstraint::PositionConstraint() = default;

PositionConstraint::~PositionConstraint() {
    Leave();
}

void PositionConstraint::Awake() {
    CameraRegistry::Current().constraints.push_back(this);
    registered_ = true;
}

void PositionConstraint::OnDestroy() {
    Leave();
}

void PositionConstraint::Leave() {
    if (registered_) {
        registered_ = false;
        CameraRegistry::Remove(CameraRegistry::Current().constraints, this);
    }
}

void PositionConstraint::CheckIndex(int index) const {
    if (index < 0 || index >= SourceCount()) {
        throw ArgumentOutOfRangeException("No constraint source at that index");
    }
}

// The returned index holds only until a source before it is removed: after removing 0, the source
// at 2 is found at 1.
int PositionConstraint::AddSource(ConstraintSource source) {
    sources_.push_back(std::move(source));
    return SourceCount() - 1;
}

void PositionConstraint::RemoveSource(int index) {
    CheckIndex(index);
    sources_.erase(sources_.begin() + index);
}

// Takes out the first match only, so a transform added twice remains as a source once.
bool PositionConstraint::RemoveSource(const Engine::Transform& transform) {
    for (auto it = sources_.begin(); it != sources_.end(); ++it) {
        if (it->sourceTransform.Get() == &transform) {
            sources_.erase(it);
            return true;
        }
    }
    return false;
}

ConstraintSource PositionConstraint::GetSource(int index) const {
    CheckIndex(index);
    return sources_[static_cast<std::size_t>(index)];
}

void PositionConstraint::SetSource(int index, ConstraintSource source) {
    CheckIndex(index);
    sources_[static_cast<std::size_t>(index)] = std::move(source);
}

void PositionConstraint::Evaluate() {
    if (!active_ || !IsActiveAndEnabled()) {
        return;
    }
    Engine::Vector3 sum;
    float total = 0;
    for (const auto& source : sources_) {
        const auto* transform = source.sourceTransform.Get();
        // Sources that are gone or weigh nothing add to neither sum, so the others share the full
        // influence.
        if (transform == nullptr || source.weight <= 0) {
            continue;
        }
        sum += transform->Position() * source.weight;
        total += source.weight;
    }
    // With no usable source the object stays where it is, and the division below never sees zero.
    if (total <= 0) {
        return;
    }
    auto& transform = GetTransform();
    // Sources at x = 0 with weight 1 and x = 4 with weight 3 give 12 / 4 = 3. An offset of 1 makes
    // that 4, and a weight_ of 0.5 moves an object at 0 to 2.
    transform.SetPosition(Engine::Vector3::Lerp(transform.Position(), sum / total + offset_, weight_));
}

}  // namespace Kestrel::VCam
