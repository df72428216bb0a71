#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/vcam/StandIns.h"

namespace Kestrel::VCam {

struct ConstraintSource {
    std::weak_ptr<Transform> sourceTransform;
    float weight = 1;
};

// Holds an object at the weighted average of its sources' positions (plus an offset) while it is
// active. Sources that are gone or weigh nothing do not count; with none left the object stays.
// Evaluated once a frame by the camera brains, before they place the camera.
class PositionConstraint {
public:
    explicit PositionConstraint(std::shared_ptr<Transform> target);
    ~PositionConstraint();
    PositionConstraint(const PositionConstraint&) = delete;
    PositionConstraint& operator=(const PositionConstraint&) = delete;

    const std::shared_ptr<Transform>& Target() const { return target_; }

    // Returns the index of the new source; removing one moves those after it down by one.
    int AddSource(ConstraintSource source);
    void RemoveSource(int index);
    ConstraintSource GetSource(int index) const;
    void SetSource(int index, ConstraintSource source);
    int SourceCount() const { return static_cast<int>(sources_.size()); }

    bool ConstraintActive() const { return active_; }
    void SetConstraintActive(bool active) { active_ = active; }
    // 0..1: how far the object is pulled from where it stands to the constrained position.
    float Weight() const { return weight_; }
    void SetWeight(float weight) { weight_ = weight; }
    Vector3 TranslationOffset() const { return offset_; }
    void SetTranslationOffset(Vector3 offset) { offset_ = offset; }

    void Evaluate();

private:
    void CheckIndex(int index) const;

    std::shared_ptr<Transform> target_;
    std::vector<ConstraintSource> sources_;
    Vector3 offset_;
    float weight_ = 1;
    bool active_ = false;
};

}  // namespace Kestrel::VCam
