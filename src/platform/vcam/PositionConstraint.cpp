#include "platform/vcam/PositionConstraint.h"

#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/vcam/CameraRegistry.h"

namespace Kestrel::VCam {

PositionConstraint::PositionConstraint(std::shared_ptr<Transform> target) : target_(std::move(target)) {
    if (!target_) {
        throw ArgumentNullException("target");
    }
    CameraRegistry::Current().constraints.push_back(this);
}

PositionConstraint::~PositionConstraint() {
    CameraRegistry::Remove(CameraRegistry::Current().constraints, this);
}

void PositionConstraint::CheckIndex(int index) const {
    if (index < 0 || index >= SourceCount()) {
        throw ArgumentOutOfRangeException("No constraint source at that index");
    }
}

int PositionConstraint::AddSource(ConstraintSource source) {
    sources_.push_back(std::move(source));
    return SourceCount() - 1;
}

void PositionConstraint::RemoveSource(int index) {
    CheckIndex(index);
    sources_.erase(sources_.begin() + index);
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
    if (!active_) {
        return;
    }
    Vector3 sum;
    float total = 0;
    for (const auto& source : sources_) {
        const auto transform = source.sourceTransform.lock();
        if (!transform || source.weight <= 0) {
            continue;
        }
        sum = sum + transform->position * source.weight;
        total += source.weight;
    }
    if (total <= 0) {
        return;
    }
    const Vector3 constrained = sum / total + offset_;
    target_->position = Vector3::Lerp(target_->position, constrained, weight_);
}

}  // namespace Kestrel::VCam
