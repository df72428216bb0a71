/*
 * Runs a controller's layers as state machines: setters and Play record parameters and requests,
 * and the next Update acts on them. Update takes the layers in order; UpdateLayer starts a
 * requested or found transition, moves the state times on through Advance and calls the behaviours
 * through Notify. Times are doubles counted in passes of the clip, so 1.5 is halfway through the
 * second pass. Callbacks and event receivers may reset the animator midway, which replaces the
 * layer and parameter vectors; ResetState then raises generation_, and the helpers return false so
 * that their callers stop at once.
 */
#include "platform/engine/animation/Animator.h"

#include <cmath>
#include <exception>
#include <limits>

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/animation/AnimationEventRegistry.h"
#include "platform/engine/animation/AnimationSystem.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/AssetLibrary.h"

namespace Kestrel::Engine {

namespace {

using Type = AnimatorControllerParameterType;

// Frame deltas are floats: a pass counts as complete within a millionth of it.
double Snap(double time) {
    // Without this a time meant to be 1 could stay just below it, and an exit time or event at the
    // end would come a frame late. 0.9999999 becomes 1, while 0.999 is left alone.
    const double whole = std::round(time);
    return std::fabs(time - whole) < 1e-6 ? whole : time;
}

const std::string& NoName() {
    // Static because GetLayerName returns a reference, which has to outlive the call.
    static const std::string none;
    return none;
}

}  // namespace

void Animator::DeclareFields(FieldList<Animator>& fields) {
    fields.Add("controller", &Animator::controller_)
        .Add("speed", &Animator::speed_)
        .Add("updateMode", &Animator::updateMode_)
        .Add("fireEvents", &Animator::fireEvents_)
        .Add("keepAnimatorStateOnDisable", &Animator::keepStateOnDisable_)
        .Add("avatar", &Animator::avatar_);
}

Animator::Animator() {
    DropAllMessages();
}

Animator::~Animator() = default;

void Animator::Awake() {
    Bind();
    ResetState();
}

void Animator::OnEnable() {
    OwnerRuntime().GetAnimation().Add(*this);
    registered_ = true;
}

void Animator::OnDisable() {
    // Only an animator that OnEnable added is taken out, and clearing the flag keeps a second call
    // from removing it again.
    if (registered_) {
        OwnerRuntime().GetAnimation().Remove(*this);
        registered_ = false;
    }
    // Unless the state is kept, parameters and layers go back to their defaults, and the default
    // state is entered anew at the first update after enabling. The behaviours get no exit call
    // for the state dropped here.
    if (!keepStateOnDisable_) {
        ResetState();
    }
}

// Both steps are needed after a change of controller: behaviours_, parameters_ and layers_ are
// indexed by the positions in the controller's lists and must match the new one.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
    controller_ = std::move(controller);
    Bind();
    ResetState();
}

// Fills behaviours_ as layer, then state, then behaviour, in the controller's order. A state
// without behaviours still gets an empty list, as Notify finds the lists by index. The prototypes
// are copied so that animators sharing a controller do not share the behaviours' fields.
void Animator::Bind() {
    behaviours_.clear();
    if (!controller_) {
        return;
    }
    for (const auto& layer : controller_->Layers()) {
        auto& states = behaviours_.emplace_back();
        for (const auto& state : layer.states) {
            auto& copies = states.emplace_back();
            for (const auto& prototype : state.behaviours) {
                copies.push_back(StateMachineBehaviourRegistry::Copy(*prototype));
            }
        }
    }
}

void Animator::ResetState() {
    // Raised before anything is cleared, and also when there is no controller, so that an update
    // in progress can tell that the layers and parameters it was working on are gone.
    ++generation_;
    parameters_.clear();
    layers_.clear();
    if (!controller_) {
        return;
    }
    for (const auto& parameter : controller_->Parameters()) {
        ParameterValue value;
        value.f = parameter.defaultFloat;
        // Ints, bools and triggers share the integer slot, with 0 and 1 for the latter two; floats
        // are kept in f.
        value.i = parameter.type == Type::Int ? parameter.defaultInt : (parameter.defaultBool ? 1 : 0);
        // A trigger starts unset, whatever default the controller gives it.
        if (parameter.type == Type::Trigger) {
            value.i = 0;
        }
        parameters_.push_back(value);
    }
    // One runtime layer for each layer of the controller, in the same order. The enter call for
    // the default state is left to the first UpdateLayer.
    for (const auto& layer : controller_->Layers()) {
        LayerState state;
        state.weight = layer.defaultWeight;
        state.current = layer.defaultState;
        layers_.push_back(state);
    }
}

// The behaviour copies are not made again, so values they hold last through a rebind.
void Animator::Rebind() {
    ResetState();
}

bool Animator::IsPlaying() const {
    return controller_ != nullptr && Enabled() && GetGameObject().ActiveInHierarchy();
}

bool Animator::CheckPlaying() const {
    if (IsPlaying()) {
        return true;
    }
    Debug::LogWarning("Animator is not playing an AnimatorController");
    return false;
}

const std::vector<AnimatorControllerParameter>& Animator::Parameters() const {
    // Callers get a reference, so the empty list for a missing controller has to be static.
    static const std::vector<AnimatorControllerParameter> none;
    return controller_ ? controller_->Parameters() : none;
}

const AnimatorControllerParameter& Animator::GetParameter(int index) const {
    const auto& parameters = Parameters();
    if (index < 0 || index >= static_cast<int>(parameters.size())) {
        throw ArgumentOutOfRangeException(fmt::format("Animator parameter index {} is out of range", index));
    }
    return parameters[static_cast<std::size_t>(index)];
}

// Returns an index good for both the controller's definitions and parameters_, or -1 when the
// parameter is missing or of another type. The size test covers a controller that is already set
// while ResetState has not yet filled the values.
int Animator::FindParameter(int id, Type type, bool warn) const {
    const int index = controller_ ? controller_->ParameterIndex(id) : -1;
    if (index < 0 || static_cast<std::size_t>(index) >= parameters_.size()) {
        if (warn) {
            Debug::LogWarning(fmt::format("Parameter '{}' does not exist.", id));
        }
        return -1;
    }
    if (controller_->Parameters()[static_cast<std::size_t>(index)].type != type) {
        if (warn) {
            Debug::LogWarning(fmt::format("Parameter '{}' is not of the type asked for.",
                                          controller_->Parameters()[static_cast<std::size_t>(index)].name));
        }
        return -1;
    }
    return index;
}

// The common gate of the setters: null, with a warning, when the animator is not playing or the
// parameter is missing or of another type. The pointer leads into parameters_ and dies with the
// next ResetState, so use it at once and do not keep it.
Animator::ParameterValue* Animator::Writable(int id, Type type, std::string_view name) {
    if (!CheckPlaying()) {
        return nullptr;
    }
    // Looked up here before FindParameter does it again, because only this place can put the name
    // instead of the hash in the warning.
    const int index = controller_->ParameterIndex(id);
    if (index < 0) {
        Debug::LogWarning(name.empty() ? fmt::format("Parameter '{}' does not exist.", id)
                                       : fmt::format("Parameter '{}' does not exist.", name));
        return nullptr;
    }
    const int typed = FindParameter(id, type, true);
    return typed < 0 ? nullptr : &parameters_[static_cast<std::size_t>(typed)];
}

void Animator::SetParameter(std::string_view name, Type type, float value) {
    ParameterValue* parameter = Writable(StringToHash(name), type, name);
    if (parameter == nullptr) {
        return;
    }
    if (type == Type::Float) {
        parameter->f = value;
    } else {
        // The conversion cuts toward zero, so 2.9 is stored as 2; a bool or trigger comes in as 0
        // or 1.
        parameter->i = static_cast<int>(value);
    }
}

// The trigger stays set over any number of updates until UpdateLayer takes a transition that has
// it as a condition, or until it or the whole state is reset.
void Animator::SetTrigger(int id) {
    if (auto* parameter = Writable(id, Type::Trigger)) {
        parameter->i = 1;
    }
}
void Animator::ResetTrigger(int id) {
    if (auto* parameter = Writable(id, Type::Trigger)) {
        parameter->i = 0;
    }
}
void Animator::SetBool(int id, bool value) {
    if (auto* parameter = Writable(id, Type::Bool)) {
        parameter->i = value ? 1 : 0;
    }
}
void Animator::SetInteger(int id, int value) {
    if (auto* parameter = Writable(id, Type::Int)) {
        parameter->i = value;
    }
}
void Animator::SetFloat(int id, float value) {
    if (auto* parameter = Writable(id, Type::Float)) {
        parameter->f = value;
        // A direct set drops the damping speed, so a later damped call starts from rest.
        parameter->velocity = 0;
    }
}
// Moves one step toward the value per call, so it has to be called repeatedly to arrive. The speed
// reached is kept with the parameter between calls; a damp time of zero or less jumps straight to
// the value.
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    if (auto* parameter = Writable(id, Type::Float)) {
        if (dampTime <= 0) {
            parameter->f = value;
            parameter->velocity = 0;
            return;
        }
        parameter->f =
            Mathf::SmoothDamp(parameter->f, value, parameter->velocity, dampTime, Mathf::Infinity, deltaTime);
    }
}

// Unlike the setters, the getters work while the animator is not playing; a missing or mistyped
// parameter gives a warning and false or zero.
bool Animator::GetBool(int id) const {
    const int index = FindParameter(id, Type::Bool, true);
    return index >= 0 && parameters_[static_cast<std::size_t>(index)].i != 0;
}
int Animator::GetInteger(int id) const {
    const int index = FindParameter(id, Type::Int, true);
    return index >= 0 ? parameters_[static_cast<std::size_t>(index)].i : 0;
}
float Animator::GetFloat(int id) const {
    const int index = FindParameter(id, Type::Float, true);
    return index >= 0 ? parameters_[static_cast<std::size_t>(index)].f : 0.0f;
}
bool Animator::IsTriggerSet(int id) const {
    // Asked without warnings, so a missing trigger simply reads as not set.
    const int index = FindParameter(id, Type::Trigger, false);
    return index >= 0 && parameters_[static_cast<std::size_t>(index)].i != 0;
}

// The range is that of layers_, not of the controller, so a non-null result also means that
// layers_[index] exists. Many methods here rely on that and index layers_ without a further test.
const AnimatorControllerLayer* Animator::Layer(int index) const {
    if (!controller_ || index < 0 || index >= static_cast<int>(layers_.size())) {
        return nullptr;
    }
    return &controller_->Layers()[static_cast<std::size_t>(index)];
}

int Animator::LayerCount() const {
    return static_cast<int>(layers_.size());
}

const std::string& Animator::GetLayerName(int layerIndex) const {
    const auto* layer = Layer(layerIndex);
    return layer != nullptr ? layer->name : NoName();
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    if (!controller_) {
        return -1;
    }
    const auto& layers = controller_->Layers();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].name == layerName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

float Animator::GetLayerWeight(int layerIndex) const {
    return Layer(layerIndex) != nullptr ? layers_[static_cast<std::size_t>(layerIndex)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layerIndex, float weight) {
    if (Layer(layerIndex) == nullptr) {
        Debug::LogError(fmt::format("Invalid Layer Index '{}'", layerIndex));
        return;
    }
    layers_[static_cast<std::size_t>(layerIndex)].weight = weight;
}

// Seconds of the clip that the controller resolves for the state, before any speed. Zero stands
// for an empty state, which the callers treat as already finished.
float Animator::ClipLength(const AnimatorState& state) const {
    if (!state.clip) {
        return 0;
    }
    const auto& clip = controller_->Resolve(state.clip);
    return clip ? clip->Length() : 0.0f;
}

float Animator::SpeedMultiplier(const AnimatorState& state) const {
    // A negative index means that no parameter scales this state.
    if (state.speedParameter < 0) {
        return 1;
    }
    return parameters_[static_cast<std::size_t>(state.speedParameter)].f;
}

// Seconds one pass takes at the state's own speed: a 2 second clip at speed 4 or -4 gives 0.5. At
// speed 0 the plain clip length is returned rather than dividing by zero. The animator's overall
// speed_ is left out.
float Animator::StateLength(const AnimatorState& state) const {
    const float clipLength = ClipLength(state);
    const float speed = std::fabs(state.speed * SpeedMultiplier(state));
    return speed > 0 ? clipLength / speed : clipLength;
}

AnimatorStateInfo Animator::StateInfo(int layerIndex, int stateIndex, double time) const {
    const auto* layer = Layer(layerIndex);
    if (layer == nullptr || stateIndex < 0) {
        return {};
    }
    const auto& state = layer->states[static_cast<std::size_t>(stateIndex)];
    AnimatorStateInfo info;
    info.fullPathHash = state.fullPathHash;
    info.shortNameHash = state.nameHash;
    info.tagHash = state.tagHash;
    info.length = StateLength(state);
    // The time keeps counting past the first pass, so 2.25 is a quarter into the third. An empty
    // state reports 1, so code waiting for the end of a state does not wait forever.
    info.normalizedTime = ClipLength(state) > 0 ? static_cast<float>(time) : 1.0f;
    info.speed = state.speed;
    info.speedMultiplier = SpeedMultiplier(state);
    if (state.clip) {
        const auto& clip = controller_->Resolve(state.clip);
        info.loop = clip && clip->IsLooping();
    }
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    if (Layer(layerIndex) == nullptr) {
        return {};
    }
    const auto& runtime = layers_[static_cast<std::size_t>(layerIndex)];
    return StateInfo(layerIndex, runtime.current, runtime.currentTime);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
    if (Layer(layerIndex) == nullptr) {
        return {};
    }
    const auto& runtime = layers_[static_cast<std::size_t>(layerIndex)];
    // Outside a transition next is -1 and the caller gets a default info.
    return runtime.next >= 0 ? StateInfo(layerIndex, runtime.next, runtime.nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layerIndex) const {
    return Layer(layerIndex) != nullptr && layers_[static_cast<std::size_t>(layerIndex)].next >= 0;
}

void Animator::GetCurrentAnimatorClipInfo(int layerIndex, std::vector<AnimatorClipInfo>& clips) const {
    clips.clear();
    const auto* layer = Layer(layerIndex);
    if (layer == nullptr) {
        return;
    }
    const auto& runtime = layers_[static_cast<std::size_t>(layerIndex)];
    // With 0.1 of 0.4 seconds elapsed the progress is 0.25, so the current clip weighs 0.75 and
    // the next 0.25. States without a clip are left out, so the weights can add up to less than 1.
    // The layer's own weight plays no part.
    const float progress =
        runtime.next >= 0 && runtime.duration > 0 ? Mathf::Clamp01(runtime.elapsed / runtime.duration) : 0.0f;
    const auto add = [&](int stateIndex, float weight) {
        const auto& state = layer->states[static_cast<std::size_t>(stateIndex)];
        if (state.clip) {
            if (const auto& clip = controller_->Resolve(state.clip)) {
                clips.push_back({clip.get(), weight});
            }
        }
    };
    add(runtime.current, runtime.next >= 0 ? 1 - progress : 1.0f);
    if (runtime.next >= 0) {
        add(runtime.next, progress);
    }
}

bool Animator::HasState(int layerIndex, int stateHash) const {
    const auto* layer = Layer(layerIndex);
    if (layer == nullptr) {
        return false;
    }
    for (const auto& state : layer->states) {
        // The hash may be that of the short name or of the full path; CrossFadeInFixedTime accepts
        // the same two.
        if (state.nameHash == stateHash || state.fullPathHash == stateHash) {
            return true;
        }
    }
    return false;
}

// A cross-fade of no duration: nothing changes until the next update, where StartTransition
// switches at once.
void Animator::Play(int stateHash, int layerIndex, float normalizedTime) {
    CrossFadeInFixedTime(stateHash, 0, layerIndex, normalizedTime);
}

// The duration is a fraction of the current state's length, which differs between layers, so the
// layer must be found before seconds are known: 0.25 of a 2 second state is 0.5 seconds. A
// negative layer index searches the layers from the first. If the current state is empty its
// length is 0 and the switch is immediate.
void Animator::CrossFade(int stateHash, float normalizedDuration, int layerIndex, float normalizedTime) {
    const int start = layerIndex >= 0 ? layerIndex : 0;
    const int end = layerIndex >= 0 ? layerIndex + 1 : LayerCount();
    for (int i = start; i < end; ++i) {
        if (const auto* layer = Layer(i)) {
            const auto& runtime = layers_[static_cast<std::size_t>(i)];
            const float seconds =
                normalizedDuration * StateLength(layer->states[static_cast<std::size_t>(runtime.current)]);
            if (HasState(i, stateHash)) {
                CrossFadeInFixedTime(stateHash, seconds, i, normalizedTime);
                return;
            }
        }
    }
    Debug::LogWarning(fmt::format("Animator.CrossFade: State could not be found ({})", stateHash));
}

void Animator::CrossFadeInFixedTime(int stateHash, float seconds, int layerIndex, float normalizedTime) {
    if (!CheckPlaying()) {
        return;
    }
    const int start = layerIndex >= 0 ? layerIndex : 0;
    const int end = layerIndex >= 0 ? layerIndex + 1 : LayerCount();
    for (int i = start; i < end; ++i) {
        const auto* layer = Layer(i);
        if (layer == nullptr) {
            continue;
        }
        for (std::size_t s = 0; s < layer->states.size(); ++s) {
            const auto& state = layer->states[s];
            if (state.nameHash == stateHash || state.fullPathHash == stateHash) {
                auto& runtime = layers_[static_cast<std::size_t>(i)];
                // Only noted here and started by UpdateLayer, so code inside a callback can ask
                // for a state without changing the layer under the running update. A second
                // request for the same layer before then replaces the first.
                runtime.pendingState = static_cast<int>(s);
                runtime.pendingTime = normalizedTime;
                runtime.pendingDuration = seconds;
                return;
            }
        }
    }
    Debug::LogWarning(fmt::format("Animator.Play: State could not be found ({})", stateHash));
}

// Calls the behaviours of one state. False means that a behaviour reset the animator: references
// into layers_, parameters_ and behaviours_ are then dead, and the caller must return without
// touching them.
bool Animator::Notify(int layerIndex, int stateIndex, Callback what) {
    if (stateIndex < 0 || static_cast<std::size_t>(layerIndex) >= behaviours_.size()) {
        return true;
    }
    auto& copies = behaviours_[static_cast<std::size_t>(layerIndex)][static_cast<std::size_t>(stateIndex)];
    if (copies.empty()) {
        return true;
    }
    const std::uint64_t generation = generation_;
    const auto& runtime = layers_[static_cast<std::size_t>(layerIndex)];
    const double time = stateIndex == runtime.current ? runtime.currentTime : runtime.nextTime;
    // Taken once before the calls, so every behaviour of the state gets the same info even if an
    // earlier one changes a parameter.
    const AnimatorStateInfo info = StateInfo(layerIndex, stateIndex, time);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        try {
            switch (what) {
                case Callback::Enter:
                    copies[i]->OnStateEnter(*this, info, layerIndex);
                    break;
                case Callback::Update:
                    copies[i]->OnStateUpdate(*this, info, layerIndex);
                    break;
                case Callback::Exit:
                    copies[i]->OnStateExit(*this, info, layerIndex);
                    break;
            }
        } catch (...) {
            // A throwing behaviour is logged and the rest still get their call.
            Debug::LogException(std::current_exception());
        }
        // Tested after each call, also one that threw, because the list being walked may have been
        // rebuilt.
        if (generation_ != generation) {
            return false;
        }
    }
    return true;
}

// Moves one state's time on and sends the events passed on the way. time and fresh refer into
// layers_, so after a reset by a receiver they may not be read again. fresh marks the first step
// since the state was entered and is used up here, even for an empty state.
bool Animator::Advance(int layerIndex, int stateIndex, double& time, bool& fresh, float deltaTime) {
    const auto& state = controller_->Layers()[static_cast<std::size_t>(layerIndex)]
                            .states[static_cast<std::size_t>(stateIndex)];
    const float clipLength = ClipLength(state);
    const bool wasFresh = fresh;
    fresh = false;
    if (clipLength <= 0) {
        return true;
    }
    const double speed = static_cast<double>(state.speed) * SpeedMultiplier(state) * speed_;
    const double previous = time;
    // Seconds become passes by dividing by the clip length: 0.5 seconds of a 2 second clip at
    // speed 1 adds 0.25. A clip that does not loop is not held at 1; its time runs on.
    time = Snap(time + static_cast<double>(deltaTime) * speed / clipLength);
    const auto& clip = controller_->Resolve(state.clip);
    // Events are sent when time moves forward, or on the first step, when one lying exactly at the
    // start is due. Playing backwards sends none of the events it passes.
    if (!fireEvents_ || !clip || clip->Events().empty() || !(time > previous || wasFresh)) {
        return true;
    }
    const std::uint64_t generation = generation_;
    const bool loop = clip->IsLooping();
    // A step can cross several passes. In a looping 1 second clip with an event at 0.5, going from
    // 0.9 to 2.1 looks at passes 0, 1 and 2, and only 1.5 lies in between, so the event is sent
    // once. Without looping there is just pass 0, so each event comes once at most in forward
    // play.
    const double firstPass = loop ? std::floor(previous) : 0.0;
    const double lastPass = loop ? std::floor(time) : 0.0;
    // At most 1000 passes are gone through in one step, which bounds the work when a tiny clip
    // meets a large delta.
    for (double pass = firstPass; pass <= lastPass && pass - firstPass < 1000; pass += 1) {
        for (const auto& event : clip->Events()) {
            const double at = pass + static_cast<double>(event.time) / clipLength;
            // The start is excluded and the end included, so an event exactly on the border of two
            // updates is sent in the first only. On a fresh state the start counts as well, or an
            // event at the entry time would never be sent.
            const bool after = wasFresh && pass == firstPass ? at >= previous : at > previous;
            if (!after || at > time) {
                continue;
            }
            if (!AnimationEventRegistry::Dispatch(GetGameObject(), event)) {
                Debug::LogError(fmt::format(
                    "AnimationEvent '{}' on animation '{}' has no receiver! Are you missing a component?",
                    event.functionName, clip->Name()));
            }
            // The receiver may have reset the animator or given it another controller, so the clip
            // and time must not be used further.
            if (generation_ != generation) {
                return false;
            }
        }
    }
    return true;
}

// All conditions have to hold; an empty list holds, which leaves the choice to the exit time.
bool Animator::ConditionsHold(const AnimatorStateTransition& transition) const {
    const auto& definitions = controller_->Parameters();
    for (const auto& condition : transition.conditions) {
        const auto& value = parameters_[static_cast<std::size_t>(condition.parameter)];
        const bool isFloat = definitions[static_cast<std::size_t>(condition.parameter)].type == Type::Float;
        // Greater and Less work on floats and ints alike, so both are brought to float; the other
        // modes read the integer slot.
        const float number = isFloat ? value.f : static_cast<float>(value.i);
        bool holds = false;
        switch (condition.mode) {
            case AnimatorConditionMode::If:
                holds = value.i != 0;
                break;
            case AnimatorConditionMode::IfNot:
                holds = value.i == 0;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > condition.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < condition.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is stored as a float and cut to an int for the comparison, so 2.0
                // matches the value 2.
                holds = value.i == static_cast<int>(condition.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                holds = value.i != static_cast<int>(condition.threshold);
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

bool Animator::ExitTimePassed(const AnimatorStateTransition& transition, const AnimatorState& state,
                              double previous, double current, bool fresh) const {
    if (!transition.hasExitTime) {
        return true;
    }
    if (ClipLength(state) <= 0) {
        return true;  // an empty state is through at once
    }
    const auto& clip = controller_->Resolve(state.clip);
    if (clip && clip->IsLooping() && transition.exitTime < 1) {
        // Once in every pass, when the pass reaches the exit time.
        const double before = fresh ? previous - 1e-9 : previous;
        // Compares how often the exit time was reached before and after the last step. With exit
        // time 0.75, going from 1.7 to 1.8 gives floor 0 and then 1, so it passes; from 1.8 to 1.9
        // both are 1 and it does not. The small shift for a fresh state lets an exit time equal to
        // the entry time count.
        return std::floor(current - transition.exitTime) > std::floor(before - transition.exitTime);
    }
    // Once reached, this stays true, so the transition can still be taken when its conditions come
    // to hold later. For a looping clip an exit time of 2 means after two whole passes.
    return current >= transition.exitTime;
}

// The first transition that fits wins: those from any state come before the current state's own,
// each in the controller's order. The exit time is measured on the current state in both cases.
const AnimatorStateTransition* Animator::FindTransition(int layerIndex, double previousTime,
                                                        bool wasFresh) const {
    const auto& layer = controller_->Layers()[static_cast<std::size_t>(layerIndex)];
    const auto& runtime = layers_[static_cast<std::size_t>(layerIndex)];
    const auto& state = layer.states[static_cast<std::size_t>(runtime.current)];
    for (const auto& transition : layer.anyStateTransitions) {
        // Without this, a condition that stays true would restart the destination again and again.
        if (!transition.canTransitionToSelf && transition.destination == runtime.current) {
            continue;
        }
        if (ConditionsHold(transition) &&
            ExitTimePassed(transition, state, previousTime, runtime.currentTime, wasFresh)) {
            return &transition;
        }
    }
    for (const auto& transition : state.transitions) {
        if (ConditionsHold(transition) &&
            ExitTimePassed(transition, state, previousTime, runtime.currentTime, wasFresh)) {
            return &transition;
        }
    }
    return nullptr;
}

// Switches at once when there is no duration, otherwise begins a blend in which the old state
// stays current and the new one is next. False has the same meaning as in Notify.
bool Animator::StartTransition(int layerIndex, int destination, float durationSeconds, float offset) {
    auto& runtime = layers_[static_cast<std::size_t>(layerIndex)];
    if (durationSeconds <= 0) {
        const int left = runtime.current;
        // The target of an unfinished blend has had its enter call, so it gets an exit before it
        // is dropped.
        if (runtime.next >= 0 && !Notify(layerIndex, runtime.next, Callback::Exit)) {
            return false;
        }
        runtime.next = -1;
        // The exit goes out before current changes, so a behaviour asking for the current state
        // still sees the one being left.
        if (!Notify(layerIndex, left, Callback::Exit)) {
            return false;
        }
        auto& after = layers_[static_cast<std::size_t>(layerIndex)];
        after.current = destination;
        after.currentTime = offset;
        after.currentFresh = true;
        // The span for exit times starts at the entry point, so nothing before the offset counts
        // as passed.
        after.previousTime = offset;
        after.previousFresh = true;
        return Notify(layerIndex, destination, Callback::Enter);
    }
    // A blend that is interrupted by another loses its target; the current state keeps its time
    // and the new blend starts from it.
    if (runtime.next >= 0 && !Notify(layerIndex, runtime.next, Callback::Exit)) {
        return false;
    }
    auto& after = layers_[static_cast<std::size_t>(layerIndex)];
    after.next = destination;
    after.nextTime = offset;
    after.nextFresh = true;
    after.elapsed = 0;
    after.duration = durationSeconds;
    return Notify(layerIndex, destination, Callback::Enter);
}

// One step of one layer: enter, start a transition, advance, call the behaviours, finish the
// blend. Each stage can run outside code, so each is followed by a return on false.
bool Animator::UpdateLayer(int layerIndex, float deltaTime) {
    const auto& layer = controller_->Layers()[static_cast<std::size_t>(layerIndex)];
    auto* runtime = &layers_[static_cast<std::size_t>(layerIndex)];
    // The default state is entered here even if another state was already requested, so its
    // behaviours get an enter and then, for an immediate switch, an exit.
    if (!runtime->entered) {
        runtime->entered = true;
        if (!Notify(layerIndex, runtime->current, Callback::Enter)) {
            return false;
        }
        runtime = &layers_[static_cast<std::size_t>(layerIndex)];
    }
    if (runtime->pendingState >= 0) {
        const int target = runtime->pendingState;
        float offset = runtime->pendingTime;
        const float duration = runtime->pendingDuration;
        // Cleared before the transition starts, so a request made by one of its callbacks is kept
        // for the next update.
        runtime->pendingState = -1;
        // A negative time means none was given. Playing the state that is already current without
        // a blend keeps its time, so 1.25 stays 1.25; any other target starts at 0.
        if (offset < 0) {
            offset =
                target == runtime->current && duration <= 0 ? static_cast<float>(runtime->currentTime) : 0.0f;
        }
        if (!StartTransition(layerIndex, target, duration, offset)) {
            return false;
        }
    } else if (runtime->next < 0) {
        // Transitions are looked at before the states move on, so a state that reached its end in the
        // last update is seen there for a frame before an exit-time transition leaves it.
        if (const AnimatorStateTransition* transition =
                FindTransition(layerIndex, runtime->previousTime, runtime->previousFresh)) {
            // Only the triggers of the chosen transition are used up; others stay set for later.
            // It is done before the callbacks run, so a trigger they set again is not lost. While
            // a blend is running no transition is looked for, and triggers set then wait as well.
            const auto& definitions = controller_->Parameters();
            for (const auto& condition : transition->conditions) {
                if (definitions[static_cast<std::size_t>(condition.parameter)].type == Type::Trigger) {
                    parameters_[static_cast<std::size_t>(condition.parameter)].i = 0;
                }
            }
            // A relative duration is a fraction of the state being left, so it has to be worked
            // out before StartTransition changes current: 0.25 of a 2 second state is 0.5 seconds.
            const float seconds =
                transition->hasFixedDuration
                    ? transition->duration
                    : transition->duration *
                          StateLength(layer.states[static_cast<std::size_t>(runtime->current)]);
            if (!StartTransition(layerIndex, transition->destination, seconds, transition->offset)) {
                return false;
            }
        }
    }
    runtime = &layers_[static_cast<std::size_t>(layerIndex)];
    // Saved before Advance moves the time and clears the flag; the next update's FindTransition
    // looks for exit times between this value and the new one.
    runtime->previousTime = runtime->currentTime;
    runtime->previousFresh = runtime->currentFresh;
    if (!Advance(layerIndex, runtime->current, runtime->currentTime, runtime->currentFresh, deltaTime)) {
        return false;
    }
    runtime = &layers_[static_cast<std::size_t>(layerIndex)];
    if (runtime->next < 0) {
        return Notify(layerIndex, runtime->current, Callback::Update);
    }
    if (!Advance(layerIndex, runtime->next, runtime->nextTime, runtime->nextFresh, deltaTime)) {
        return false;
    }
    runtime = &layers_[static_cast<std::size_t>(layerIndex)];
    // The blend runs in the seconds passed in; neither the state's speed nor speed_ changes how
    // long it takes.
    runtime->elapsed += deltaTime;
    if (!Notify(layerIndex, runtime->current, Callback::Update) ||
        !Notify(layerIndex, layers_[static_cast<std::size_t>(layerIndex)].next, Callback::Update)) {
        return false;
    }
    runtime = &layers_[static_cast<std::size_t>(layerIndex)];
    // The margin absorbs rounding in the summed deltas, which could otherwise cost an extra frame.
    if (runtime->elapsed + 1e-6f >= runtime->duration) {
        const int left = runtime->current;
        // The next state takes over with the time it reached while blending. It was entered when
        // the blend began, so it gets no second enter call, and it is not marked fresh, or events
        // at its present time could be sent twice.
        runtime->current = runtime->next;
        runtime->currentTime = runtime->nextTime;
        runtime->previousTime = runtime->nextTime;
        runtime->currentFresh = false;
        runtime->previousFresh = false;
        runtime->next = -1;
        // Here the exit comes after the change, so behaviours of the old state already see the new
        // one as current, unlike in an immediate switch.
        return Notify(layerIndex, left, Callback::Exit);
    }
    return true;
}

void Animator::Update(float deltaTime) {
    if (!IsPlaying()) {
        return;
    }
    const std::uint64_t generation = generation_;
    for (int i = 0; i < LayerCount(); ++i) {
        // After a reset the remaining layers wait for the next update, which starts from the new
        // state. OnDisable with the state kept does not raise generation_, so an update in which
        // that happens still goes through all layers.
        if (!UpdateLayer(i, deltaTime) || generation_ != generation) {
            return;
        }
    }
}

}  // namespace Kestrel::Engine
