#pragma once

#include <memory>
#include <string>

#include "platform/engine/animation/StateMachineBehaviour.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/EngineEvent.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Audio {
class IAudioRandom;
}

namespace Cobbleton::Fx {

// Relays animation events to designer events. Scene fields "OnEVT_1" ... "OnEVT_5", "OnReset".
class AnimationEvents final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<AnimationEvents>& fields);

    void EVT_1() { OnEVT_1.Invoke(); }
    void EVT_2() { OnEVT_2.Invoke(); }
    void EVT_3() { OnEVT_3.Invoke(); }
    void EVT_4() { OnEVT_4.Invoke(); }
    void EVT_5() { OnEVT_5.Invoke(); }
    void InvokeReset() { OnReset.Invoke(); }

    Kestrel::Engine::EngineEvent<> OnEVT_1;
    Kestrel::Engine::EngineEvent<> OnEVT_2;
    Kestrel::Engine::EngineEvent<> OnEVT_3;
    Kestrel::Engine::EngineEvent<> OnEVT_4;
    Kestrel::Engine::EngineEvent<> OnEVT_5;
    Kestrel::Engine::EngineEvent<> OnReset;
};

// Sets an integer parameter. Fields "intParamName", "intParamValue".
class BaseStateSwitcher : public Kestrel::Engine::StateMachineBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<BaseStateSwitcher>& fields);
    void ExecuteIntParameterInfo(Kestrel::Engine::Animator& animator);

    std::string intParamName;
    int intParamValue = 0;

private:
    int hash = 0;
    bool hashed = false;
};

// Sets its integer parameter when its state is entered.
class StateEnterSwitcher final : public BaseStateSwitcher {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<StateEnterSwitcher>& fields);
    void OnStateEnter(Kestrel::Engine::Animator& animator, const Kestrel::Engine::AnimatorStateInfo&, int) override {
        ExecuteIntParameterInfo(animator);
    }
};

// Resets a trigger when its state is entered. Field "parameterName".
class StateEnterTriggerCleaner final : public Kestrel::Engine::StateMachineBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<StateEnterTriggerCleaner>& fields);
    void OnStateEnter(Kestrel::Engine::Animator& animator, const Kestrel::Engine::AnimatorStateInfo&, int) override;

    std::string parameterName;

private:
    int hash = 0;
    bool hashed = false;
};

// Gives each animator a random cycle offset on its first entry into the state. Field
// "cycleOffsetParameter" ("CycleOffset" by default).
class CycleOffsetRandomizer final : public Kestrel::Engine::StateMachineBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<CycleOffsetRandomizer>& fields);
    void OnStateEnter(Kestrel::Engine::Animator& animator, const Kestrel::Engine::AnimatorStateInfo&, int) override;
    void OnStateExit(Kestrel::Engine::Animator&, const Kestrel::Engine::AnimatorStateInfo&, int) override {
        inState = false;
    }

    // Behaviours are not injected: the audio module hands its random source here.
    static void SetRandomSource(std::weak_ptr<Audio::IAudioRandom> source);

    std::string cycleOffsetParameter = "CycleOffset";
    bool inState = false;
};

// Raises the OnReset of the animator object's AnimationEvents when its state is entered.
class InvokeResetEvent final : public Kestrel::Engine::StateMachineBehaviour {
public:
    void OnStateEnter(Kestrel::Engine::Animator& animator, const Kestrel::Engine::AnimatorStateInfo&, int) override;
};

void RegisterAnimationHelpers();

}  // namespace Cobbleton::Fx
