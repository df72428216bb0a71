/*
 * Lets animator states and animation clips drive animator parameters and designer events. The
 * state behaviours act on entry to their state: they set an integer, reset a trigger, randomize a
 * cycle offset or raise a reset event. The reset behaviour reaches across to the AnimationEvents
 * component on the animator's own object, so the two work as a pair. The random source is shared
 * by the offset randomizers and is handed in from outside. RegisterAnimationHelpers must run
 * before these types can be looked up by name.
 */
#include "fx/animation/AnimationHelpers.h"

#include "audio/AudioRandom.h"
#include "platform/engine/Debug.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/objects/GameObject.h"

namespace Cobbleton::Fx {

using Kestrel::Engine::Animator;
using Kestrel::Engine::FieldList;

namespace {

// One slot for all randomizers. It is weak, so holding it here does not keep the audio module's
// source alive after its owner lets go.
std::weak_ptr<Audio::IAudioRandom>& RandomSource() {
    static std::weak_ptr<Audio::IAudioRandom> source;
    return source;
}

}  // namespace

void AnimationEvents::DeclareFields(FieldList<AnimationEvents>& fields) {
    // The events are exposed as fields and their raisers as methods, so both can be reached by
    // name.
    fields.Add("OnEVT_1", &AnimationEvents::OnEVT_1)
        .Add("OnEVT_2", &AnimationEvents::OnEVT_2)
        .Add("OnEVT_3", &AnimationEvents::OnEVT_3)
        .Add("OnEVT_4", &AnimationEvents::OnEVT_4)
        .Add("OnEVT_5", &AnimationEvents::OnEVT_5)
        .Add("OnReset", &AnimationEvents::OnReset)
        .Method("EVT_1", &AnimationEvents::EVT_1)
        .Method("EVT_2", &AnimationEvents::EVT_2)
        .Method("EVT_3", &AnimationEvents::EVT_3)
        .Method("EVT_4", &AnimationEvents::EVT_4)
        .Method("EVT_5", &AnimationEvents::EVT_5)
        .Method("InvokeReset", &AnimationEvents::InvokeReset);
}

void BaseStateSwitcher::DeclareFields(FieldList<BaseStateSwitcher>& fields) {
    fields.Add("intParamName", &BaseStateSwitcher::intParamName).Add("intParamValue", &BaseStateSwitcher::intParamValue);
}

// The name is hashed on the first call and the hash reused, so a later change of intParamName has
// no effect on this instance, while a change of intParamValue does.
void BaseStateSwitcher::ExecuteIntParameterInfo(Animator& animator) {
    if (!hashed) {
        hash = Animator::StringToHash(intParamName);
        hashed = true;
    }
    animator.SetInteger(hash, intParamValue);
}

void StateEnterSwitcher::DeclareFields(FieldList<StateEnterSwitcher>& fields) { fields.Include<BaseStateSwitcher>(); }

void StateEnterTriggerCleaner::DeclareFields(FieldList<StateEnterTriggerCleaner>& fields) {
    fields.Add("parameterName", &StateEnterTriggerCleaner::parameterName);
}

// Hashes parameterName once, as BaseStateSwitcher does with its own name.
void StateEnterTriggerCleaner::OnStateEnter(Animator& animator, const Kestrel::Engine::AnimatorStateInfo&, int) {
    if (!hashed) {
        hash = Animator::StringToHash(parameterName);
        hashed = true;
    }
    animator.ResetTrigger(hash);
}

void CycleOffsetRandomizer::DeclareFields(FieldList<CycleOffsetRandomizer>& fields) {
    fields.Add("cycleOffsetParameter", &CycleOffsetRandomizer::cycleOffsetParameter);
}

void CycleOffsetRandomizer::SetRandomSource(std::weak_ptr<Audio::IAudioRandom> source) {
    RandomSource() = std::move(source);
}

// inState stays set until OnStateExit clears it, so the next entry after an exit draws a new
// offset.
void CycleOffsetRandomizer::OnStateEnter(Animator& animator, const Kestrel::Engine::AnimatorStateInfo&, int) {
    if (inState) {
        return;  // re-entered before it was left: keeps its offset
    }
    // The lock keeps the source alive during the call. When none was set or it has expired, the
    // engine's own random value is used instead.
    const auto source = RandomSource().lock();
    animator.SetFloat(cycleOffsetParameter, source ? source->Value() : Kestrel::Engine::Random::Value());
    inState = true;
}

// Invokes OnReset directly, with the same result as AnimationEvents::InvokeReset. An object
// without the component is logged as an error and nothing is raised.
void InvokeResetEvent::OnStateEnter(Animator& animator, const Kestrel::Engine::AnimatorStateInfo&, int) {
    auto* events = animator.GetGameObject().GetComponent<AnimationEvents>();
    if (events == nullptr) {
        Kestrel::Engine::Debug::LogError(animator.GetGameObject().Name() + " с InvokeResetEvent не имеет AnimationEvents");
        return;
    }
    events->OnReset.Invoke();
}

void RegisterAnimationHelpers() {
    Kestrel::Engine::RegisterComponent<AnimationEvents>("AnimationEvents");
    auto& registry = Kestrel::Engine::StateMachineBehaviourRegistry::Global();
    registry.Register<StateEnterSwitcher>("StateEnterSwitcher");
    registry.Register<StateEnterTriggerCleaner>("StateEnterTriggerCleaner");
    registry.Register<CycleOffsetRandomizer>("CycleOffsetRandomizer");
    registry.Register<InvokeResetEvent>("InvokeResetEvent");
}

}  // namespace Cobbleton::Fx
