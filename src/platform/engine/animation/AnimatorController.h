#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/AsciiText.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/animation/StateMachineBehaviour.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

// The engine's values.
enum class AnimatorControllerParameterType : std::uint8_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode : std::uint8_t {
    If = 1,
    IfNot = 2,
    Greater = 3,
    Less = 4,
    Equals = 6,
    NotEqual = 7
};

template <>
struct EnumNames<AnimatorControllerParameterType> {
    static constexpr std::array<std::pair<AnimatorControllerParameterType, std::string_view>, 4> values{
        {{AnimatorControllerParameterType::Float, "Float"},
         {AnimatorControllerParameterType::Int, "Int"},
         {AnimatorControllerParameterType::Bool, "Bool"},
         {AnimatorControllerParameterType::Trigger, "Trigger"}}};
};
template <>
struct EnumNames<AnimatorConditionMode> {
    static constexpr std::array<std::pair<AnimatorConditionMode, std::string_view>, 6> values{
        {{AnimatorConditionMode::If, "If"},
         {AnimatorConditionMode::IfNot, "IfNot"},
         {AnimatorConditionMode::Greater, "Greater"},
         {AnimatorConditionMode::Less, "Less"},
         {AnimatorConditionMode::Equals, "Equals"},
         {AnimatorConditionMode::NotEqual, "NotEqual"}}};
};

// The engine's name hash (CRC-32 of the UTF-8 text, as a signed 32-bit number): the same for a
// trigger and a state of the same name.
int AnimatorStringToHash(std::string_view name);

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorStateTransition {
    int destination = -1;  // index of the state in its layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalized time of the source state
    float duration = 0;  // seconds when hasFixedDuration, else a fraction of the source state
    bool hasFixedDuration = true;
    float offset = 0;                 // normalized time the destination starts at
    bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;
    int tagHash = 0;
    std::string tag;
    // The clip the state plays: a clip of the controller (overrides replace it by name); none for an
    // empty state, which has length 0 and counts as played through once entered.
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    int speedParameter = -1;  // a float parameter multiplying the speed
    float cycleOffset = 0;
    int cycleOffsetParameter = -1;
    std::vector<AnimatorStateTransition> transitions;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;
};

// What an animator plays: parameters, layers of states with their transitions, clips. Shared by every
// animator that uses it; each animator keeps its own parameter values and playing states.
class RuntimeAnimatorController {
public:
    static constexpr std::string_view AssetFolder = "animators";

    virtual ~RuntimeAnimatorController() = default;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The controller whose layers and parameters this one plays (itself, or an override's base).
    virtual const RuntimeAnimatorController& Definition() const { return *this; }
    const std::vector<AnimatorControllerParameter>& Parameters() const { return Definition().parameters_; }
    const std::vector<AnimatorControllerLayer>& Layers() const { return Definition().layers_; }
    // The clip a state's clip is played as (an override replaces it).
    virtual const std::shared_ptr<AnimationClip>& Resolve(const std::shared_ptr<AnimationClip>& clip) const {
        return clip;
    }
    // Every clip the states play, each once, in the order the states name them; overrides applied.
    std::vector<std::shared_ptr<AnimationClip>> AnimationClips() const;
    // The controller's own clips (before overrides), each once.
    const std::vector<std::shared_ptr<AnimationClip>>& OriginalClips() const { return Definition().clips_; }

    int ParameterIndex(int nameHash) const;

    // An animator controller file (see assets/README.md); a file with "base" is an override controller.
    static std::shared_ptr<RuntimeAnimatorController> FromJson(std::string_view text, std::string_view source,
                                                               std::string_view name);

protected:
    RuntimeAnimatorController() = default;

private:
    friend class AnimatorControllerReader;
    friend class AnimatorOverrideController;

    void AddParameter(AnimatorControllerParameter parameter);
    void AddClip(std::shared_ptr<AnimationClip> clip);
    // The first clip of that name, or null.
    const std::shared_ptr<AnimationClip>* FindClip(std::string_view name) const;
    bool HasClip(const AnimationClip* clip) const { return clipIndex_.contains(clip); }

    std::string name_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorControllerLayer> layers_;
    std::vector<std::shared_ptr<AnimationClip>> clips_;
    // Positions in the lists above, so that reading a file and looking up a parameter stay linear.
    std::unordered_map<int, int> parameterByHash_;
    std::unordered_map<std::string, std::size_t, StringViewHash, std::equal_to<>> clipByName_;
    std::unordered_map<const AnimationClip*, std::size_t> clipIndex_;
};

// A controller built by code or read from a file.
class AnimatorController final : public RuntimeAnimatorController {
public:
    AnimatorController() = default;
};

// Plays another controller's states with some of its clips replaced.
class AnimatorOverrideController final : public RuntimeAnimatorController {
public:
    using ClipPair = std::pair<std::shared_ptr<AnimationClip>, std::shared_ptr<AnimationClip>>;

    explicit AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> controller = nullptr);

    // The controller overridden; an override of an override plays the innermost one's states.
    const std::shared_ptr<RuntimeAnimatorController>& RuntimeController() const { return controller_; }
    // Drops every override.
    void SetRuntimeController(std::shared_ptr<RuntimeAnimatorController> controller);

    const RuntimeAnimatorController& Definition() const override;
    const std::shared_ptr<AnimationClip>& Resolve(const std::shared_ptr<AnimationClip>& clip) const override;

    // One pair per clip of the base controller: (original, override or none).
    int OverridesCount() const { return static_cast<int>(OriginalClips().size()); }
    void GetOverrides(std::vector<ClipPair>& overrides) const;
    // Pairs whose original is not a clip of the base are ignored; an empty override restores it.
    void ApplyOverrides(const std::vector<ClipPair>& overrides);
    // By the original clip's name (none when it has no override or there is no such clip).
    std::shared_ptr<AnimationClip> Get(std::string_view originalName) const;
    // Returns false when the base has no clip of that name.
    bool Set(std::string_view originalName, std::shared_ptr<AnimationClip> clip);
    bool Set(const std::shared_ptr<AnimationClip>& original, std::shared_ptr<AnimationClip> clip);

private:
    std::shared_ptr<RuntimeAnimatorController> controller_;
    // Only the set ones, by their original.
    std::unordered_map<const AnimationClip*, ClipPair> overrides_;
};

}  // namespace Kestrel::Engine
