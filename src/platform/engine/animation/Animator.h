#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/animation/AnimatorStateInfo.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

enum class AnimatorUpdateMode : std::uint8_t { Normal, UnscaledTime };

template <>
struct EnumNames<AnimatorUpdateMode> {
    static constexpr std::array<std::pair<AnimatorUpdateMode, std::string_view>, 2> values{
        {{AnimatorUpdateMode::Normal, "Normal"}, {AnimatorUpdateMode::UnscaledTime, "UnscaledTime"}}};
};

// Plays a controller: parameters, and per layer the current state, the next one while a transition
// runs, their normalized times advanced by scaled time (or unscaled, UpdateMode) at the animation
// update, which comes after the frame's Update and its continuations, before LateUpdate.
//
// One animation update, per layer:
//  - without a running transition, the layer's any-state transitions, then the current state's, in
//    order: the first whose conditions hold (and whose exit time the state has reached, when it has
//    one) starts, resetting the triggers its conditions used. An instant one switches at once (the new
//    state starts at its offset and plays in this update); others run for their duration;
//  - the playing states advance; events of their clips between the old and new times are sent
//    (AnimationEventRegistry); a running transition ends when its duration has passed (OnStateExit
//    of the state left).
// Transitions are looked at before the states advance, so a state that reached the end of its clip
// is seen with normalized time 1 for a frame before an exit-time transition leaves it.
// Triggers stay set until a transition uses them or ResetTrigger.
//
// Like the engine's, an animator that is disabled or whose object is deactivated forgets everything:
// its parameters go back to their defaults and every layer back to its default state (unless
// KeepAnimatorStateOnDisable). While it is not enabled and active, setters are ignored with the
// warning "Animator is not playing an AnimatorController" (AnimatorStateChanger exists for that).
// Parameters are named by name or name hash (StringToHash); an unknown one logs
// "Parameter '<name>' does not exist." and changes nothing.
class Animator final : public Component {
public:
    static void DeclareFields(FieldList<Animator>& fields);

    Animator();
    ~Animator() override;

    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    const std::shared_ptr<RuntimeAnimatorController>& GetRuntimeAnimatorController() const {
        return controller_;
    }
    // Rebinds: parameters and states start from the controller's defaults.
    void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);
    bool HasController() const { return controller_ != nullptr; }

    // Enabled, active, and with a controller.
    bool IsPlaying() const;

    // Parameters.
    const std::vector<AnimatorControllerParameter>& Parameters() const;
    int ParameterCount() const { return static_cast<int>(Parameters().size()); }
    const AnimatorControllerParameter& GetParameter(int index) const;

    void SetTrigger(int id);
    void SetTrigger(std::string_view name) {
        SetParameter(name, AnimatorControllerParameterType::Trigger, 1);
    }
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name) {
        SetParameter(name, AnimatorControllerParameterType::Trigger, 0);
    }
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) {
        SetParameter(name, AnimatorControllerParameterType::Bool, value ? 1.0f : 0.0f);
    }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetInteger(int id, int value);
    void SetInteger(std::string_view name, int value) {
        SetParameter(name, AnimatorControllerParameterType::Int, static_cast<float>(value));
    }
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) {
        SetParameter(name, AnimatorControllerParameterType::Float, value);
    }
    // Moves the parameter towards `value` as a critically damped spring taking about `dampTime`.
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    // A trigger set and not used yet.
    bool IsTriggerSet(int id) const;

    // Layers.
    int LayerCount() const;
    const std::string& GetLayerName(int layerIndex) const;
    // -1 for an unknown name.
    int GetLayerIndex(std::string_view layerName) const;
    float GetLayerWeight(int layerIndex) const;
    // An index outside the layers logs "Invalid Layer Index '<i>'" and changes nothing.
    void SetLayerWeight(int layerIndex, float weight);

    // States (an index outside the layers gives zeros).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
    bool IsInTransition(int layerIndex) const;
    // The clips playing on a layer with their blend weights (current first).
    void GetCurrentAnimatorClipInfo(int layerIndex, std::vector<AnimatorClipInfo>& clips) const;
    bool HasState(int layerIndex, int stateHash) const;
    // Switches the layer (-1: the first layer that has the state) to the state at the next update,
    // at `normalizedTime` (negative: from the start, or where it is when it is already current).
    void Play(int stateHash, int layerIndex = -1, float normalizedTime = -1);
    void Play(std::string_view stateName, int layerIndex = -1, float normalizedTime = -1) {
        Play(StringToHash(stateName), layerIndex, normalizedTime);
    }
    // Starts a transition to the state at the next update, lasting a fraction of the current state.
    void CrossFade(int stateHash, float normalizedDuration, int layerIndex = -1, float normalizedTime = 0);
    void CrossFadeInFixedTime(int stateHash, float seconds, int layerIndex = -1, float normalizedTime = 0);
    // Back to the controller's defaults, as after a deactivation.
    void Rebind();
    // Advances by `deltaTime` now (the frame's update does this by itself).
    void Update(float deltaTime);

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    AnimatorUpdateMode UpdateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    bool FireEvents() const { return fireEvents_; }
    void SetFireEvents(bool fire) { fireEvents_ = fire; }
    bool KeepAnimatorStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepAnimatorStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }
    const std::string& Avatar() const { return avatar_; }
    void SetAvatar(std::string avatar) { avatar_ = std::move(avatar); }

    // This animator's copies of the controller's state machine behaviours, in layer and state order.
    template <class T>
    void GetBehaviours(std::vector<T*>& results) const {
        results.clear();
        for (const auto& layer : behaviours_) {
            for (const auto& state : layer) {
                for (const auto& behaviour : state) {
                    if (auto* found = dynamic_cast<T*>(behaviour.get())) {
                        results.push_back(found);
                    }
                }
            }
        }
    }
    template <class T>
    T* GetBehaviour() const {
        std::vector<T*> found;
        GetBehaviours(found);
        return found.empty() ? nullptr : found.front();
    }

private:
    struct ParameterValue {
        float f = 0;
        int i = 0;  // ints, bools and triggers
        float velocity = 0;
    };
    struct LayerState {
        float weight = 1;
        int current = 0;
        double currentTime = 0;
        bool currentFresh = true;
        // The current state's time before its last advance, for exit times met once per pass.
        double previousTime = 0;
        bool previousFresh = true;
        int next = -1;
        double nextTime = 0;
        bool nextFresh = true;
        float elapsed = 0;
        float duration = 0;
        bool entered = false;
        // A Play or CrossFade waiting for the next update.
        int pendingState = -1;
        float pendingTime = -1;
        float pendingDuration = 0;
    };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Bind();
    void ResetState();
    bool CheckPlaying() const;
    int FindParameter(int id, AnimatorControllerParameterType type, bool warn) const;
    void SetParameter(std::string_view name, AnimatorControllerParameterType type, float value);
    ParameterValue* Writable(int id, AnimatorControllerParameterType type, std::string_view name = {});
    const AnimatorControllerLayer* Layer(int index) const;
    AnimatorStateInfo StateInfo(int layerIndex, int state, double time) const;
    float ClipLength(const AnimatorState& state) const;
    float StateLength(const AnimatorState& state) const;
    float SpeedMultiplier(const AnimatorState& state) const;
    bool UpdateLayer(int layerIndex, float deltaTime);
    bool Advance(int layerIndex, int state, double& time, bool& fresh, float deltaTime);
    bool ConditionsHold(const AnimatorStateTransition& transition) const;
    bool ExitTimePassed(const AnimatorStateTransition& transition, const AnimatorState& state,
                        double previous, double current, bool fresh) const;
    const AnimatorStateTransition* FindTransition(int layerIndex, double previousTime, bool wasFresh) const;
    bool StartTransition(int layerIndex, int destination, float durationSeconds, float offset);
    enum class Callback { Enter, Update, Exit };
    bool Notify(int layerIndex, int state, Callback what);

    friend class AnimationSystem;

    std::shared_ptr<RuntimeAnimatorController> controller_;
    std::vector<ParameterValue> parameters_;
    std::vector<LayerState> layers_;
    std::vector<std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>>> behaviours_;
    float speed_ = 1;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool fireEvents_ = true;
    bool keepStateOnDisable_ = false;
    std::string avatar_;
    // Changes whenever the animator is reset, so that an update noticing it stops.
    std::uint64_t generation_ = 0;
    bool registered_ = false;
};

}  // namespace Kestrel::Engine
