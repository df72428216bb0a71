/*
 * Stores typed animator parameter values and replays them on enable. The public setters wrap their
 * argument in a Value and meet in Set, which binds the animator, drops undeclared ids, stores the
 * value and applies it if the animator is playing. Otherwise the value waits in the list until
 * OnEnable finds a playing animator. Both paths go through the virtual ApplyParameter, where each
 * parameter class picks the matching animator call.
 */
#include "world/utilities/AnimatorStateChanger.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Utils {

using Kestrel::Engine::Animator;

namespace {

AnimatorStateChanger::ParameterKind KindOf(const AnimatorStateChanger::Value& value) {
    using Kind = AnimatorStateChanger::ParameterKind;
    // Indexed by the variant's position, so this order must follow the alternatives of Value: a
    // bool has index 2 and gives Kind::Bool. Reordering either one alone would mislabel values and
    // make Create's std::get throw.
    static constexpr Kind kinds[] = {Kind::Int, Kind::Float, Kind::Bool, Kind::Trigger};
    return kinds[value.index()];
}

std::string_view KindNameOf(const AnimatorStateChanger::Value& value) {
    return AnimatorStateChanger::KindName(KindOf(value));
}

}  // namespace

std::string_view AnimatorStateChanger::KindName(ParameterKind kind) {
    switch (kind) {
        case ParameterKind::Int:
            return "Int";
        case ParameterKind::Float:
            return "Float";
        case ParameterKind::Bool:
            return "Bool";
        case ParameterKind::Trigger:
            return "Trigger";
    }
    // Reached only for a number outside the enumerators, as every named kind returns above.
    return "?";
}

void AnimatorStateChanger::AnimatorParameter::ThrowKindMismatch(const Value& value) const {
    throw Kestrel::InvalidCastException(
        fmt::format("Параметр аниматора {} хранится как {}, а задаётся как {}", Id(), KindName(Kind()),
                    KindNameOf(value)));
}

class AnimatorStateChanger::IntParameter final : public AnimatorParameter {
public:
    IntParameter(int id, int value) : AnimatorParameter(id), value(value) {}
    void ApplyParameter(Animator& animator) override { animator.SetInteger(Id(), value); }
    // get_if gives null unless the variant holds exactly an int, and the throw comes before the
    // assignment. After SetInteger(id, 3), a SetFloat(id, 4.0f) therefore throws and 3 stays
    // stored. The float and bool classes work the same way.
    void UpdateValue(const Value& update) override {
        const int* v = std::get_if<int>(&update);
        if (v == nullptr) {
            ThrowKindMismatch(update);
        }
        value = *v;
    }
    ParameterKind Kind() const override { return ParameterKind::Int; }

private:
    int value;
};

class AnimatorStateChanger::FloatParameter final : public AnimatorParameter {
public:
    FloatParameter(int id, float value) : AnimatorParameter(id), value(value) {}
    void ApplyParameter(Animator& animator) override { animator.SetFloat(Id(), value); }
    void UpdateValue(const Value& update) override {
        const float* v = std::get_if<float>(&update);
        if (v == nullptr) {
            ThrowKindMismatch(update);
        }
        value = *v;
    }
    ParameterKind Kind() const override { return ParameterKind::Float; }

private:
    float value;
};

class AnimatorStateChanger::BoolParameter final : public AnimatorParameter {
public:
    BoolParameter(int id, bool value) : AnimatorParameter(id), value(value) {}
    void ApplyParameter(Animator& animator) override { animator.SetBool(Id(), value); }
    void UpdateValue(const Value& update) override {
        const bool* v = std::get_if<bool>(&update);
        if (v == nullptr) {
            ThrowKindMismatch(update);
        }
        value = *v;
    }
    ParameterKind Kind() const override { return ParameterKind::Bool; }

private:
    bool value;
};

class AnimatorStateChanger::TriggerParameter final : public AnimatorParameter {
public:
    explicit TriggerParameter(int id) : AnimatorParameter(id) {}
    void ApplyParameter(Animator& animator) override { animator.SetTrigger(Id()); }
    void UpdateValue(const Value& update) override {
        // There is no value to store, so only the kind is checked; setting the trigger again keeps
        // the existing entry.
        if (!std::holds_alternative<std::monostate>(update)) {
            ThrowKindMismatch(update);
        }
    }
    ParameterKind Kind() const override { return ParameterKind::Trigger; }
};

AnimatorStateChanger::AnimatorStateChanger() {
    DropAllMessages();
}

AnimatorStateChanger::~AnimatorStateChanger() = default;

void AnimatorStateChanger::Awake() {
    // Called for its side effect of filling animator and animatorParams; a null result is already
    // logged inside.
    Bound();
}

void AnimatorStateChanger::OnEnable() {
    // Reads the stored reference instead of calling Bound, so enabling never starts a lookup by
    // itself. Values skipped here stay in the list for a later enable.
    Animator* target = animator.Get();
    if (target == nullptr || !target->IsPlaying()) {
        return;
    }
    for (const auto& parameter : parameters) {
        parameter->ApplyParameter(*target);
    }
}

Animator* AnimatorStateChanger::Bound() {
    if (!bound) {
        // Set before the lookup, so a failed search is neither repeated nor logged again. An
        // animator added to the object afterwards is not picked up.
        bound = true;
        animator = GetComponent<Animator>();
        if (Animator* found = animator.Get()) {
            for (const auto& parameter : found->Parameters()) {
                animatorParams.push_back(parameter.nameHash);
            }
            // Set looks ids up with binary_search, which needs ascending order. Nothing changes
            // the list after this.
            std::sort(animatorParams.begin(), animatorParams.end());
        } else {
            Kestrel::Engine::Debug::LogError(
                fmt::format("AnimatorStateChanger: на объекте \"{}\" нет аниматора", GetGameObject().Name()));
        }
    }
    return animator.Get();
}

void AnimatorStateChanger::SetInteger(int id, int value) {
    // Naming the alternative fixes the kind by the setter called, without relying on the variant's
    // converting constructor.
    Set(id, Value(std::in_place_type<int>, value));
}

void AnimatorStateChanger::SetBool(int id, bool value) {
    Set(id, Value(std::in_place_type<bool>, value));
}

void AnimatorStateChanger::SetFloat(int id, float value) {
    Set(id, Value(std::in_place_type<float>, value));
}

void AnimatorStateChanger::SetTrigger(int id) {
    Set(id, Value(std::in_place_type<std::monostate>));
}

bool AnimatorStateChanger::TryUpdateParameter(int id, const Value& value) {
    for (const auto& parameter : parameters) {
        // Ids are unique in the list, because Set appends only when this search fails, so the
        // first match is the only one. A kind mismatch leaves through UpdateValue's exception, not
        // as false.
        if (parameter->Id() == id) {
            parameter->UpdateValue(value);
            return true;
        }
    }
    return false;
}

std::unique_ptr<AnimatorStateChanger::AnimatorParameter> AnimatorStateChanger::Create(int id,
                                                                                      const Value& value) {
    // The value's kind at the first set decides the class, and with it the kind that every later
    // update of this id must have.
    switch (KindOf(value)) {
        case ParameterKind::Int:
            return std::make_unique<IntParameter>(id, std::get<int>(value));
        case ParameterKind::Float:
            return std::make_unique<FloatParameter>(id, std::get<float>(value));
        case ParameterKind::Bool:
            return std::make_unique<BoolParameter>(id, std::get<bool>(value));
        case ParameterKind::Trigger:
            // Leaves the switch for the shared return below, so every path of the function returns
            // a parameter.
            break;
    }
    return std::make_unique<TriggerParameter>(id);
}

void AnimatorStateChanger::Set(int id, const Value& value) {
    Animator* target = Bound();
    if (target == nullptr) {
        return;
    }
    // Undeclared ids are dropped before anything is stored, so the replay in OnEnable never meets
    // them.
    if (!std::binary_search(animatorParams.begin(), animatorParams.end(), id)) {
        return;
    }
    // Storing comes before the playing check, so a value given while the animator is idle is kept.
    // A mismatch throws here, before the animator is touched.
    if (!TryUpdateParameter(id, value)) {
        parameters.push_back(Create(id, value));
    }
    if (target->IsPlaying()) {
        // The parameter just stored or updated.
        for (const auto& parameter : parameters) {
            if (parameter->Id() == id) {
                parameter->ApplyParameter(*target);
                break;
            }
        }
    }
}

}  // namespace Cobbleton::Utils
