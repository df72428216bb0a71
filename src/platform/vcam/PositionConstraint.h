#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::VCam {

struct ConstraintSource {
    Engine::Ref<Engine::Transform> sourceTransform;
    float weight = 1;

    static void DeclareFields(Engine::FieldList<ConstraintSource>& fields) {
        fields.Add("sourceTransform", &ConstraintSource::sourceTransform)
            .Add("weight", &ConstraintSource::weight);
    }
};

// Holds its object at the weighted average of its sources' positions (plus an offset) while the
// constraint is active and the component enabled. Sources that are gone or weigh nothing do not
// count; with none left the object stays. Applied every frame in the update phase (so before late
// update), and again by the camera brains before they place the camera.
// Scene fields: "constraintActive", "weight", "translationOffset", "sources" [{"sourceTransform", "weight"}].
class PositionConstraint : public Engine::Component {
public:
    PositionConstraint();
    ~PositionConstraint() override;

    static void DeclareFields(Engine::FieldList<PositionConstraint>& fields) {
        fields.Add("constraintActive", &PositionConstraint::active_)
            .Add("weight", &PositionConstraint::weight_)
            .Add("translationOffset", &PositionConstraint::offset_)
            .Add("sources", &PositionConstraint::sources_);
    }

    // Returns the index of the new source; removing one moves those after it down by one.
    int AddSource(ConstraintSource source);
    void RemoveSource(int index);
    // Removes the first source of that transform; false when it has none.
    bool RemoveSource(const Engine::Transform& transform);
    ConstraintSource GetSource(int index) const;
    void SetSource(int index, ConstraintSource source);
    int SourceCount() const { return static_cast<int>(sources_.size()); }

    bool ConstraintActive() const { return active_; }
    void SetConstraintActive(bool active) { active_ = active; }
    // 0..1: how far the object is pulled from where it stands to the constrained position.
    float Weight() const { return weight_; }
    void SetWeight(float weight) { weight_ = weight; }
    Engine::Vector3 TranslationOffset() const { return offset_; }
    void SetTranslationOffset(Engine::Vector3 offset) { offset_ = offset; }

    void Evaluate();

private:
    void Awake() override;
    void Update() override { Evaluate(); }
    void OnDestroy() override;
    void Leave();
    void CheckIndex(int index) const;

    std::vector<ConstraintSource> sources_;
    Engine::Vector3 offset_;
    float weight_ = 1;
    bool active_ = false;
    bool registered_ = false;
};

}  // namespace Kestrel::VCam
