#pragma once

#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/animation/Animator.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {
template <class T>
class FieldList;
}

namespace Cobbleton::Utils {

// Remembers the last value given to each animator parameter and gives them back whenever the
// object is enabled again: an engine animator forgets its parameters when its object is switched
// off (closed tiles, pooled views). Only parameters the controller declares are set or kept.
// Triggers are kept too, so a trigger once set fires again on every enable.
//
// The animator is the one on the same object, taken at awake (or by the first setter, so that a
// value given before the object was ever active is kept as well). Without one an error naming the
// object is logged once and the setters do nothing.
class AnimatorStateChanger final : public Kestrel::Engine::Component {
public:
    enum class ParameterKind { Int, Float, Bool, Trigger };
    // A trigger carries no value.
    using Value = std::variant<int, float, bool, std::monostate>;

    class AnimatorParameter {
    public:
        explicit AnimatorParameter(int id) : id_(id) {}
        virtual ~AnimatorParameter() = default;

        int Id() const { return id_; }
        virtual void ApplyParameter(Kestrel::Engine::Animator& animator) = 0;
        // A value of another kind fails (InvalidCastException naming the id and both kinds) and
        // leaves the stored value as it was.
        virtual void UpdateValue(const Value& value) = 0;
        virtual ParameterKind Kind() const = 0;

    protected:
        [[noreturn]] void ThrowKindMismatch(const Value& value) const;

    private:
        int id_;
    };
    class IntParameter;
    class FloatParameter;
    class BoolParameter;
    class TriggerParameter;

    AnimatorStateChanger();
    ~AnimatorStateChanger() override;

    void SetInteger(int id, int value);
    void SetBool(int id, bool value);
    void SetFloat(int id, float value);
    void SetTrigger(int id);

    // Passes `value` to the parameter stored under `id`; false when none is stored.
    bool TryUpdateParameter(int id, const Value& value);

    static std::string_view KindName(ParameterKind kind);

private:
    void Awake() override;
    void OnEnable() override;

    // Takes the animator and its declared parameters once; the animator when it is still there.
    Kestrel::Engine::Animator* Bound();
    void Set(int id, const Value& value);
    static std::unique_ptr<AnimatorParameter> Create(int id, const Value& value);

    // In the order they were first set, which is the order they are given back in.
    std::vector<std::unique_ptr<AnimatorParameter>> parameters;
    Kestrel::Engine::Ref<Kestrel::Engine::Animator> animator;
    // Sorted name hashes of the controller's parameters.
    std::vector<int> animatorParams;
    bool bound = false;
};

}  // namespace Cobbleton::Utils
