/*
 * Builds a mixer from JSON and answers volume queries on it. Loading walks the group tree depth
 * first into a flat list, then attaches exposed parameters to groups that already exist. A group
 * refers to its parameter by index, and to its parent and mixer by raw pointer. Setting or
 * clearing a parameter therefore shows in the next volume query, with no update step between.
 */
#include "platform/engine/audio/AudioMixer.h"

#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "platform/engine/scenes/AssetLibrary.h"

namespace Kestrel::Engine {

// An index of -1 means no parameter drives the group and its own volume counts. Otherwise the
// value is read through the mixer on each call, so the mixer must still be alive.
float AudioMixerGroup::VolumeDb() const {
    if (parameter_ >= 0) {
        const auto& parameter = mixer_->parameters_[static_cast<std::size_t>(parameter_)];
        return parameter.set ? parameter.value : parameter.mixerValue;
    }
    return volumeDb_;
}

// Adding decibels equals multiplying gains: a group at -6 under a parent at -4 gives -10.
// Overrides on parents count too, because each step asks VolumeDb.
float AudioMixerGroup::EffectiveVolumeDb() const {
    float total = 0;
    for (const AudioMixerGroup* group = this; group != nullptr; group = group->parent_) {
        total += group->VolumeDb();
    }
    return total;
}

// The result points into the parameter vector, so it is valid only until that vector grows. Names
// are unique after loading, so the first match is the only one.
const AudioMixer::Parameter* AudioMixer::Find(std::string_view name) const {
    for (const auto& parameter : parameters_) {
        if (parameter.name == name) {
            return &parameter;
        }
    }
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    auto* parameter = const_cast<Parameter*>(Find(name));
    if (parameter == nullptr) {
        return false;
    }
    parameter->value = value;
    parameter->set = true;
    return true;
}

// On an unknown name `value` is left as the caller had it.
bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const Parameter* parameter = Find(name);
    if (parameter == nullptr) {
        return false;
    }
    value = parameter->set ? parameter->value : parameter->mixerValue;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    auto* parameter = const_cast<Parameter*>(Find(name));
    if (parameter == nullptr) {
        return false;
    }
    // Only the flag drops. The old override stays stored but is ignored, and reads fall back to
    // the loaded mixer value.
    parameter->set = false;
    return true;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) {
    std::vector<std::shared_ptr<AudioMixerGroup>> result;
    // Null when no shared pointer owns this mixer. The returned pointers then own nothing and the
    // caller must keep the mixer alive.
    const std::shared_ptr<AudioMixer> self = weak_from_this().lock();
    for (const auto& group : groups_) {
        const std::string_view path = group->path_;
        // The slash check stops partial names from matching: "Master/Mus" does not find
        // "Master/Music", whose next character is 'i'. The size test comes first so that the index
        // stays in range.
        const bool below = path.size() > subPath.size() && path.substr(0, subPath.size()) == subPath &&
                           path[subPath.size()] == '/';
        if (subPath.empty() || path == subPath || below) {
            // The aliasing constructor points at the group but counts references on the mixer, as
            // the groups themselves are held by unique_ptr.
            result.push_back(
                self ? std::shared_ptr<AudioMixerGroup>(self, group.get())
                     : std::shared_ptr<AudioMixerGroup>(std::shared_ptr<AudioMixerGroup>(), group.get()));
        }
    }
    return result;
}

class AudioMixerReader {
public:
    // The groups read so far by path, so that duplicates and exposed groups are found without a search.
    using Paths = std::unordered_map<std::string, AudioMixerGroup*>;

    // Adds the group before its children, which gives the list its tree order, parents first.
    static void ReadGroup(AudioMixer& mixer, const FieldValue& value, AudioMixerGroup* parent, Paths& paths) {
        value.ExpectOnly({"name", "volume", "children"});
        auto group = std::make_unique<AudioMixerGroup>();
        group->name_ = value["name"].AsString();
        // A slash separates path levels, so a name holding one could pass for a child's path.
        if (group->name_.empty() || group->name_.find('/') != std::string::npos) {
            value["name"].Fail("a group's name is not empty and has no '/'");
        }
        group->path_ = parent != nullptr ? parent->path_ + "/" + group->name_ : group->name_;
        // Paths must be unique, not names: two siblings may not share a name, but groups under
        // different parents may.
        if (!paths.emplace(group->path_, group.get()).second) {
            value["name"].Fail(fmt::format("a second group \"{}\"", group->path_));
        }
        group->mixer_ = &mixer;
        group->parent_ = parent;
        if (value.Has("volume")) {
            group->volumeDb_ = value["volume"].AsFloat();
        }
        // Taken before the move, which empties `group`. It stays valid as children are added,
        // since a growing vector moves the unique_ptrs and not the groups.
        AudioMixerGroup* added = group.get();
        mixer.groups_.push_back(std::move(group));
        if (value.Has("children")) {
            const FieldValue children = value["children"];
            for (std::size_t i = 0; i < children.Size(); ++i) {
                ReadGroup(mixer, children[i], added, paths);
            }
        }
    }
};

std::shared_ptr<AudioMixer> AudioMixer::FromJson(std::string_view text, std::string_view source,
                                                 std::string_view name) {
    auto mixer = std::make_shared<AudioMixer>();
    mixer->name_ = std::string(name);
    ReadAssetJson(text, source, [&](const FieldValue& root) {
        root.ExpectOnly({"groups", "exposed"});
        AudioMixerReader::Paths paths;
        // Groups come first, because the exposed entries below look them up by path.
        AudioMixerReader::ReadGroup(*mixer, root["groups"], nullptr, paths);
        if (!root.Has("exposed")) {
            return;
        }
        const FieldValue exposed = root["exposed"];
        std::unordered_set<std::string> names;
        for (std::size_t i = 0; i < exposed.Size(); ++i) {
            const FieldValue item = exposed[i];
            item.ExpectOnly({"name", "group"});
            Parameter parameter;
            parameter.name = item["name"].AsString();
            if (!names.insert(parameter.name).second) {
                item["name"].Fail(fmt::format("a second parameter \"{}\"", parameter.name));
            }
            const std::string path = item["group"].AsString();
            if (const auto at = paths.find(path); at != paths.end()) {
                parameter.group = at->second;
            }
            if (parameter.group == nullptr) {
                item["group"].Fail(fmt::format("no group \"{}\"", path));
            }
            // A group holds a single parameter index, so a second parameter would replace the
            // first one's link.
            if (parameter.group->parameter_ >= 0) {
                item["group"].Fail(fmt::format("the group \"{}\" already has a parameter", path));
            }
            // Keeps the loaded volume as the value to return to once an override is cleared.
            parameter.mixerValue = parameter.group->volumeDb_;
            // The size before the push is the index the parameter will get: 0 for the first.
            // Parameters are only appended, so indices stay valid.
            parameter.group->parameter_ = static_cast<int>(mixer->parameters_.size());
            mixer->parameters_.push_back(std::move(parameter));
        }
    });
    return mixer;
}

}  // namespace Kestrel::Engine
