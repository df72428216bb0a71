/*
 * Builds animator controllers from JSON and answers lookups of their parameters and clips by hash,
 * name or identity. FromJson takes one of two paths: a plain controller is filled by
 * AnimatorControllerReader, while a file with a "base" becomes a layer of clip replacements over
 * another loaded controller. The reader works in the order parameters, clips, layers, because
 * states and conditions are turned into indexes and clip pointers while they are read. Override
 * controllers take parameters and original clips from the Definition() at the bottom of their
 * chain and keep just their own replacements, keyed by original clip. Names that must be unique
 * are checked during reading, since the add methods keep the first entry for a name without
 * complaint.
 */
#include "platform/engine/animation/AnimatorController.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/scenes/AssetLibrary.h"

namespace Kestrel::Engine {

namespace {

// Each entry is what its byte becomes after eight steps of the bit-reflected CRC-32: the low bit
// is shifted out and, when it was set, the polynomial is xored in. For 128 the first seven steps
// only shift it down to 1 and the eighth gives 0xEDB88320; entry 0 stays 0.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}

// Being constexpr, the table is filled before any code runs, so names can be hashed even while
// other files' globals are being initialized.
constexpr auto CrcTable = MakeCrcTable();

// Override controllers name their base; a chain that loops would never end.
thread_local int overrideDepth = 0;

}  // namespace

// Standard CRC-32 over the bytes of the name, so upper and lower case give different hashes. The
// unsigned result is reinterpreted as int, and about half of all hashes are therefore negative:
// "123456789" gives 0xCBF43926, which is -873187034. A negative hash is valid and cannot be used
// to mean "none".
int AnimatorStringToHash(std::string_view name) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : name) {
        crc = CrcTable[(crc ^ static_cast<unsigned char>(c)) & 0xFFu] ^ (crc >> 8);
    }
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

// Lists the clips the states really play, in layer and state order, after overrides. Clips that
// the file declares but no state uses are left out, and so are states without a clip.
std::vector<std::shared_ptr<AnimationClip>> RuntimeAnimatorController::AnimationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> result;
    std::unordered_set<const AnimationClip*> seen;
    for (const auto& layer : Layers()) {
        for (const auto& state : layer.states) {
            if (!state.clip) {
                continue;
            }
            const auto& clip = Resolve(state.clip);
            // Duplicates are dropped after resolving, not before: when two original clips are
            // replaced by the same clip, it is listed once.
            if (clip && seen.insert(clip.get()).second) {
                result.push_back(clip);
            }
        }
    }
    return result;
}

// Goes through Definition(), so an override controller gives the indexes of the controller at the
// bottom of its chain. Returns -1 for an unknown hash.
int RuntimeAnimatorController::ParameterIndex(int nameHash) const {
    const auto& index = Definition().parameterByHash_;
    const auto at = index.find(nameHash);
    return at != index.end() ? at->second : -1;
}

// The index stored is the size before the push, which is the position the parameter is about to
// take: with three parameters present the new one gets 3. For a hash already present emplace keeps
// the old index, so callers check for duplicates first.
void RuntimeAnimatorController::AddParameter(AnimatorControllerParameter parameter) {
    parameterByHash_.emplace(parameter.nameHash, static_cast<int>(parameters_.size()));
    parameters_.push_back(std::move(parameter));
}

// The clip must not be null. Adding the same clip object again does nothing, which lets several
// states load one shared clip. A different clip with a name already taken is stored too, but the
// name keeps leading to the first one. Both indexes are taken before the push, so they are the
// clip's position in clips_.
void RuntimeAnimatorController::AddClip(std::shared_ptr<AnimationClip> clip) {
    if (!clipIndex_.emplace(clip.get(), clips_.size()).second) {
        return;
    }
    clipByName_.emplace(clip->Name(), clips_.size());
    clips_.push_back(std::move(clip));
}

// Searches this controller's own clips, which is why override controllers call it on Definition().
// The pointer leads into clips_, so it should not be kept across an AddClip.
const std::shared_ptr<AnimationClip>* RuntimeAnimatorController::FindClip(std::string_view name) const {
    const auto at = clipByName_.find(name);
    return at != clipByName_.end() ? &clips_[at->second] : nullptr;
}

// Reads controller files into the controller's private data.
class AnimatorControllerReader {
public:
    static void Read(RuntimeAnimatorController& controller, const FieldValue& root) {
        root.ExpectOnly({"parameters", "clips", "layers"});
        if (root.Has("parameters")) {
            ReadParameters(controller, root["parameters"]);
        }
        if (root.Has("clips")) {
            const FieldValue clips = root["clips"];
            for (std::size_t i = 0; i < clips.Size(); ++i) {
                auto clip = AnimationClip::Read(clips[i], "");
                if (clip->Name().empty()) {
                    clips[i].Fail("a clip needs a name");
                }
                // AddClip would accept the second clip and leave it unreachable by name, so the
                // clash has to be caught here.
                if (FindClip(controller, clip->Name())) {
                    clips[i]["name"].Fail(fmt::format("a second clip named \"{}\"", clip->Name()));
                }
                controller.AddClip(std::move(clip));
            }
        }
        const FieldValue layers = root["layers"];
        if (layers.Size() == 0) {
            layers.Fail("a controller needs at least one layer");
        }
        // Shared by all ReadLayer calls to refuse repeated layer names. Full path hashes are made
        // from layer and state name, so two layers of one name could give different states the
        // same path hash.
        std::unordered_set<std::string> layerNames;
        for (std::size_t i = 0; i < layers.Size(); ++i) {
            ReadLayer(controller, layers[i], layerNames);
        }
    }

private:
    using StateNames = std::unordered_map<std::string, int, StringViewHash, std::equal_to<>>;

    // Returns a shared copy instead of the pointer into clips_, so the result stays valid when
    // more clips are added.
    static std::shared_ptr<AnimationClip> FindClip(const RuntimeAnimatorController& controller,
                                                   std::string_view name) {
        const auto* clip = controller.FindClip(name);
        return clip != nullptr ? *clip : nullptr;
    }

    static void ReadParameters(RuntimeAnimatorController& controller, const FieldValue& list) {
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const FieldValue item = list[i];
            item.ExpectOnly({"name", "type", "default"});
            AnimatorControllerParameter parameter;
            parameter.name = item["name"].AsString();
            parameter.nameHash = AnimatorStringToHash(parameter.name);
            item["type"].Read(parameter.type);
            // The comparison is by hash, so two different names that happen to share a hash are
            // refused as well; lookups by hash could not tell them apart.
            if (controller.ParameterIndex(parameter.nameHash) >= 0) {
                item["name"].Fail(fmt::format("a second parameter named \"{}\"", parameter.name));
            }
            if (item.Has("default")) {
                const FieldValue value = item["default"];
                switch (parameter.type) {
                    case AnimatorControllerParameterType::Float:
                        parameter.defaultFloat = value.AsFloat();
                        break;
                    case AnimatorControllerParameterType::Int:
                        // The bounds are those of a 32-bit int, so the cast loses nothing.
                        parameter.defaultInt = static_cast<int>(value.AsInt(INT32_MIN, INT32_MAX));
                        break;
                    case AnimatorControllerParameterType::Bool:
                        parameter.defaultBool = value.AsBool();
                        break;
                    case AnimatorControllerParameterType::Trigger:
                        value.Fail("a trigger has no default");
                }
            }
            controller.AddParameter(std::move(parameter));
        }
    }

    // Turns a parameter name into its position in parameters_, which states and conditions store
    // in place of the name. AddParameter only appends, so positions handed out earlier stay right.
    // `kinds` lists the types that make sense where the name is used; any other type is an error
    // at load time.
    static int Parameter(const RuntimeAnimatorController& controller, const FieldValue& value,
                         std::initializer_list<AnimatorControllerParameterType> kinds) {
        const std::string name = value.AsString();
        const int index = controller.ParameterIndex(AnimatorStringToHash(name));
        if (index < 0) {
            value.Fail(fmt::format("unknown parameter \"{}\"", name));
        }
        const auto type = controller.parameters_[static_cast<std::size_t>(index)].type;
        if (std::find(kinds.begin(), kinds.end(), type) == kinds.end()) {
            value.Fail(fmt::format("parameter \"{}\" is of the wrong kind here", name));
        }
        return index;
    }

    static void ReadLayer(RuntimeAnimatorController& controller, const FieldValue& value,
                          std::unordered_set<std::string>& layerNames) {
        value.ExpectOnly({"name", "weight", "defaultState", "states", "anyStateTransitions"});
        AnimatorControllerLayer layer;
        layer.name = value["name"].AsString();
        if (!layerNames.insert(layer.name).second) {
            value["name"].Fail(fmt::format("a second layer named \"{}\"", layer.name));
        }
        if (value.Has("weight")) {
            layer.defaultWeight = value["weight"].AsFloat();
        }
        const FieldValue states = value["states"];
        if (states.Size() == 0) {
            states.Fail("a layer needs at least one state");
        }
        StateNames names;
        for (std::size_t i = 0; i < states.Size(); ++i) {
            // ReadState takes the new state's index from layer.states.size(), so each state must
            // be pushed before the next one is read.
            layer.states.push_back(ReadState(controller, layer, names, states[i]));
        }
        // Transitions name states, so they are read once every state is known.
        for (std::size_t i = 0; i < states.Size(); ++i) {
            if (states[i].Has("transitions")) {
                // The first pass pushed exactly one state per entry, so the same i addresses the
                // entry in the file and the state built from it.
                layer.states[i].transitions =
                    ReadTransitions(controller, layer, names, states[i]["transitions"]);
            }
        }
        if (value.Has("anyStateTransitions")) {
            layer.anyStateTransitions =
                ReadTransitions(controller, layer, names, value["anyStateTransitions"]);
        }
        if (value.Has("defaultState")) {
            layer.defaultState = StateIndex(layer, names, value["defaultState"]);
        }
        controller.layers_.push_back(std::move(layer));
    }

    // A state gets its clip in one of three ways: by name, as a clip of its own made from
    // "length", or not at all. Transitions are accepted as a key here but left to ReadLayer's
    // second pass.
    static AnimatorState ReadState(RuntimeAnimatorController& controller,
                                   const AnimatorControllerLayer& layer, StateNames& names,
                                   const FieldValue& value) {
        value.ExpectOnly({"name", "clip", "length", "loop", "events", "speed", "speedParameter",
                          "cycleOffset", "cycleOffsetParameter", "tag", "transitions", "behaviours"});
        AnimatorState state;
        state.name = value["name"].AsString();
        // The state is not in the layer yet, so the current size is its future index: the third
        // state is entered as 2.
        if (!names.emplace(state.name, static_cast<int>(layer.states.size())).second) {
            value["name"].Fail(fmt::format("a second state named \"{}\"", state.name));
        }
        state.nameHash = AnimatorStringToHash(state.name);
        // The path joins layer and state with a dot: state "Run" in layer "Base" is hashed as
        // "Base.Run".
        state.fullPathHash = AnimatorStringToHash(layer.name + "." + state.name);
        if (value.Has("clip")) {
            if (value.Has("length") || value.Has("loop") || value.Has("events")) {
                value.Fail("a state has either a clip or its own length");
            }
            const std::string clipName = value["clip"].AsString();
            // Clips already in the controller come before those of the asset library, so a clip
            // declared in the file hides a library clip of the same name.
            state.clip = FindClip(controller, clipName);
            if (!state.clip) {
                try {
                    state.clip = CurrentAssets().Load<AnimationClip>(clipName);
                } catch (const Exception& error) {
                    // The library's error is raised again on the "clip" value, so the message is
                    // tied to the place in the controller file that asked for the clip.
                    value["clip"].Fail(fmt::format("no clip \"{}\" in the controller or the pack ({})",
                                                   clipName, error.what()));
                }
                // A clip from the library is registered as well, so that override controllers can
                // find it by name as an original.
                controller.AddClip(state.clip);
            }
        } else if (value.Has("length")) {
            // The state's own clip carries the state's name, and that is the name an override file
            // uses to replace it.
            auto clip = std::make_shared<AnimationClip>(state.name, 0.0f);
            const float length = value["length"].AsFloat();
            // Written as a negated comparison so that NaN, for which every comparison is false, is
            // refused along with negative lengths.
            if (!(length >= 0)) {
                value["length"].Fail("a length cannot be negative");
            }
            clip->SetLength(length);
            if (value.Has("loop")) {
                clip->SetLooping(value["loop"].AsBool());
            }
            if (value.Has("events")) {
                std::vector<AnimationEvent> events;
                value["events"].Read(events);
                clip->SetEvents(std::move(events));
            }
            // Clip names are shared by the whole controller, while state names are only unique
            // within a layer. Two layers that each have an "Idle" state with its own length
            // therefore fail here, although the state names alone would be allowed.
            if (FindClip(controller, clip->Name())) {
                value["name"].Fail(
                    fmt::format("the state's clip takes the name of another clip, \"{}\"", clip->Name()));
            }
            state.clip = clip;
            controller.AddClip(std::move(clip));
        } else if (value.Has("loop") || value.Has("events")) {
            value.Fail("a state without a length has no loop flag or events");
        }
        if (value.Has("speed")) {
            state.speed = value["speed"].AsFloat();
        }
        if (value.Has("speedParameter")) {
            state.speedParameter =
                Parameter(controller, value["speedParameter"], {AnimatorControllerParameterType::Float});
        }
        if (value.Has("cycleOffset")) {
            state.cycleOffset = value["cycleOffset"].AsFloat();
        }
        if (value.Has("cycleOffsetParameter")) {
            state.cycleOffsetParameter = Parameter(controller, value["cycleOffsetParameter"],
                                                   {AnimatorControllerParameterType::Float});
        }
        if (value.Has("tag")) {
            state.tag = value["tag"].AsString();
        }
        // Computed even when the file gives no tag, so the hash always agrees with the tag.
        state.tagHash = AnimatorStringToHash(state.tag);
        if (value.Has("behaviours")) {
            const FieldValue behaviours = value["behaviours"];
            for (std::size_t i = 0; i < behaviours.Size(); ++i) {
                // These instances belong to the controller; each animator works with its own
                // copies of them.
                state.behaviours.push_back(StateMachineBehaviourRegistry::Global().Read(behaviours[i]));
            }
        }
        return state;
    }

    // `names` holds the states of one layer, so neither a transition nor the default state can
    // lead into another layer.
    static int StateIndex(const AnimatorControllerLayer& layer, const StateNames& names,
                          const FieldValue& value) {
        const std::string name = value.AsString();
        if (const auto at = names.find(name); at != names.end()) {
            return at->second;
        }
        // No return follows, so this relies on Fail never coming back.
        value.Fail(fmt::format("no state \"{}\" in layer \"{}\"", name, layer.name));
    }

    // Keeps the order of the file, which matters: the animator starts the first transition in the
    // list that qualifies. Keys left out keep the defaults of AnimatorStateTransition.
    static std::vector<AnimatorStateTransition> ReadTransitions(const RuntimeAnimatorController& controller,
                                                                const AnimatorControllerLayer& layer,
                                                                const StateNames& names,
                                                                const FieldValue& list) {
        std::vector<AnimatorStateTransition> result;
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const FieldValue value = list[i];
            value.ExpectOnly({"to", "conditions", "hasExitTime", "exitTime", "duration", "fixedDuration",
                              "offset", "canTransitionToSelf"});
            AnimatorStateTransition transition;
            transition.destination = StateIndex(layer, names, value["to"]);
            if (value.Has("hasExitTime")) {
                transition.hasExitTime = value["hasExitTime"].AsBool();
            }
            if (value.Has("exitTime")) {
                transition.exitTime = value["exitTime"].AsFloat();
            }
            if (value.Has("duration")) {
                transition.duration = value["duration"].AsFloat();
                if (transition.duration < 0) {
                    value["duration"].Fail("a duration cannot be negative");
                }
            }
            if (value.Has("fixedDuration")) {
                transition.hasFixedDuration = value["fixedDuration"].AsBool();
            }
            if (value.Has("offset")) {
                transition.offset = value["offset"].AsFloat();
            }
            if (value.Has("canTransitionToSelf")) {
                transition.canTransitionToSelf = value["canTransitionToSelf"].AsBool();
            }
            if (value.Has("conditions")) {
                const FieldValue conditions = value["conditions"];
                for (std::size_t c = 0; c < conditions.Size(); ++c) {
                    transition.conditions.push_back(ReadCondition(controller, conditions[c]));
                }
            }
            // Checked once both the exit time flag and the conditions are known. With neither,
            // nothing would hold the transition back and the state would be left as soon as it was
            // looked at.
            if (!transition.hasExitTime && transition.conditions.empty()) {
                value.Fail("a transition without exit time needs a condition");
            }
            result.push_back(std::move(transition));
        }
        return result;
    }

    static AnimatorCondition ReadCondition(const RuntimeAnimatorController& controller,
                                           const FieldValue& value) {
        using Type = AnimatorControllerParameterType;
        value.ExpectOnly({"parameter", "mode", "threshold"});
        AnimatorCondition condition;
        // The mode is read first because it decides which parameter types are allowed. If takes a
        // bool or a trigger, IfNot only a bool; Greater and Less take floats and ints, while
        // Equals and NotEqual take ints only, so an Equals condition on a float parameter fails to
        // load.
        value["mode"].Read(condition.mode);
        switch (condition.mode) {
            case AnimatorConditionMode::If:
                condition.parameter = Parameter(controller, value["parameter"], {Type::Bool, Type::Trigger});
                break;
            case AnimatorConditionMode::IfNot:
                condition.parameter = Parameter(controller, value["parameter"], {Type::Bool});
                break;
            case AnimatorConditionMode::Greater:
            case AnimatorConditionMode::Less:
                condition.parameter = Parameter(controller, value["parameter"], {Type::Float, Type::Int});
                break;
            case AnimatorConditionMode::Equals:
            case AnimatorConditionMode::NotEqual:
                condition.parameter = Parameter(controller, value["parameter"], {Type::Int});
                break;
            default:
                value["mode"].Fail("unknown condition mode");
        }
        if (value.Has("threshold")) {
            condition.threshold = value["threshold"].AsFloat();
        }
        return condition;
    }
};

// The "base" key alone decides which kind of controller is made. `result` is assigned at the end
// of each path, after everything in the file has been read.
std::shared_ptr<RuntimeAnimatorController> RuntimeAnimatorController::FromJson(std::string_view text,
                                                                               std::string_view source,
                                                                               std::string_view name) {
    std::shared_ptr<RuntimeAnimatorController> result;
    ReadAssetJson(text, source, [&](const FieldValue& root) {
        if (!root.Has("base")) {
            auto controller = std::make_shared<AnimatorController>();
            controller->SetName(std::string(name));
            AnimatorControllerReader::Read(*controller, root);
            result = std::move(controller);
            return;
        }
        root.ExpectOnly({"base", "overrides"});
        // The depth counts the bases being loaded on this thread. The outermost file sees 0 and a
        // depth of 8 still passes, so nine override files can be nested; a tenth sees 9 and fails.
        // A plain controller at the end of the chain has returned before this check and does not
        // count.
        if (overrideDepth > 8) {
            root["base"].Fail("override controllers nest too deep (does one name itself?)");
        }
        std::shared_ptr<RuntimeAnimatorController> base;
        ++overrideDepth;
        try {
            base = CurrentAssets().Load<RuntimeAnimatorController>(root["base"].AsString());
        } catch (...) {
            // The count must also go down when the load fails. Otherwise each failure would leave
            // it raised, and later override files on this thread would be refused as nested too
            // deep.
            --overrideDepth;
            throw;
        }
        --overrideDepth;
        auto controller = std::make_shared<AnimatorOverrideController>(base);
        controller->SetName(std::string(name));
        if (root.Has("overrides")) {
            // Each member maps an original clip's name to a replacement: a string is loaded from
            // the library, null means no replacement, and anything else is read as a clip written
            // in place.
            root["overrides"].ForEachMember([&](std::string_view original, const FieldValue& value) {
                std::shared_ptr<AnimationClip> clip;
                if (value.IsString()) {
                    try {
                        clip = CurrentAssets().Load<AnimationClip>(value.AsString());
                    } catch (const Exception& error) {
                        value.Fail(error.what());
                    }
                } else if (!value.IsNull()) {
                    clip = AnimationClip::Read(value, original);
                }
                // Names are looked up in the bottom controller, even when the base is itself an
                // override controller. If the base replaces "Walk" with "Limp", this file must
                // still say "Walk". A null entry is checked for a known name too.
                if (!controller->Set(original, clip)) {
                    value.Fail(fmt::format("the base controller has no clip \"{}\"", original));
                }
            });
        }
        result = std::move(controller);
    });
    return result;
}

AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> controller)
    : controller_(std::move(controller)) {}

void AnimatorOverrideController::SetRuntimeController(std::shared_ptr<RuntimeAnimatorController> controller) {
    controller_ = std::move(controller);
    // The entries are keyed by clips of the old base and would mean nothing for the new one.
    overrides_.clear();
}

// Follows the chain of bases to its end: for override B over override A over plain controller C,
// both A and B give C. Without a base the controller stands for itself.
const RuntimeAnimatorController& AnimatorOverrideController::Definition() const {
    return controller_ ? controller_->Definition() : static_cast<const RuntimeAnimatorController&>(*this);
}

// The override nearest to the caller wins, and the base is asked only when there is none here. If
// A replaces Walk with Limp and B over A replaces Walk with Run, B gives Run; once B's entry is
// removed it gives Limp. A replacement is not itself looked up again. The result can be a
// reference to the argument, so do not pass a temporary whose result is kept.
const std::shared_ptr<AnimationClip>& AnimatorOverrideController::Resolve(
    const std::shared_ptr<AnimationClip>& clip) const {
    if (const auto at = overrides_.find(clip.get()); at != overrides_.end()) {
        return at->second.second;
    }
    return controller_ ? controller_->Resolve(clip) : clip;
}

// Gives a pair for every original clip, with null where this controller has no replacement.
// Replacements made by a base are not shown. The list can be edited and handed back to
// ApplyOverrides.
void AnimatorOverrideController::GetOverrides(std::vector<ClipPair>& overrides) const {
    overrides.clear();
    for (const auto& clip : OriginalClips()) {
        const auto at = overrides_.find(clip.get());
        overrides.emplace_back(clip, at != overrides_.end() ? at->second.second : nullptr);
    }
}

// Changes only the clips in the list: a null replacement removes an override, clips not listed
// keep theirs, and originals the controller does not know are skipped.
void AnimatorOverrideController::ApplyOverrides(const std::vector<ClipPair>& overrides) {
    for (const auto& [original, replacement] : overrides) {
        Set(original, replacement);
    }
}

// False means that the original is null or not a clip of the bottom controller. Removing an
// override that does not exist still returns true.
bool AnimatorOverrideController::Set(const std::shared_ptr<AnimationClip>& original,
                                     std::shared_ptr<AnimationClip> clip) {
    if (!original || !Definition().HasClip(original.get())) {
        return false;
    }
    if (clip) {
        // The map is keyed by raw pointer, and the pair holds a shared reference to the original.
        // That keeps the clip alive, so its address cannot be reused by another clip while the
        // entry exists.
        overrides_.insert_or_assign(original.get(), ClipPair(original, std::move(clip)));
    } else {
        overrides_.erase(original.get());
    }
    return true;
}

bool AnimatorOverrideController::Set(std::string_view originalName, std::shared_ptr<AnimationClip> clip) {
    const auto* original = Definition().FindClip(originalName);
    return original != nullptr && Set(*original, std::move(clip));
}

// Looks at this controller's own overrides only, so null can mean an unknown name, no override, or
// one made further down the chain; Resolve takes the whole chain into account.
std::shared_ptr<AnimationClip> AnimatorOverrideController::Get(std::string_view originalName) const {
    const auto* original = Definition().FindClip(originalName);
    if (original == nullptr) {
        return nullptr;
    }
    const auto at = overrides_.find(original->get());
    return at != overrides_.end() ? at->second.second : nullptr;
}

}  // namespace Kestrel::Engine
