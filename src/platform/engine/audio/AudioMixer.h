#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrel::Engine {

class AudioMixer;

// A group of a mixer: sources routed to it are attenuated by its volume and its parents'.
class AudioMixerGroup {
public:
    const std::string& Name() const { return name_; }
    // "Master/Music".
    const std::string& Path() const { return path_; }
    AudioMixer* GetAudioMixer() const { return mixer_; }
    AudioMixerGroup* Parent() const { return parent_; }
    // Decibels: its own volume (an exposed parameter's value when one drives it).
    float VolumeDb() const;
    // Its and its parents' volumes summed.
    float EffectiveVolumeDb() const;

private:
    friend class AudioMixer;
    friend class AudioMixerReader;

    std::string name_;
    std::string path_;
    AudioMixer* mixer_ = nullptr;
    AudioMixerGroup* parent_ = nullptr;
    float volumeDb_ = 0;
    int parameter_ = -1;
};

// A mixer: a tree of groups and exposed parameters that drive group volumes. Setting a parameter
// overrides the mixer's own value until it is cleared.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static constexpr std::string_view AssetFolder = "mixers";

    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& Name() const { return name_; }
    // False when no parameter is exposed under the name.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    bool ClearFloat(std::string_view name);
    // Groups whose path is `subPath` or lies below it, in the tree's order ("Master" gives every group,
    // "Master/Music" that group and its children); "" gives all. Each keeps the mixer alive.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath);
    const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return groups_; }

    // mixers/<key>.json:
    // {"groups": {"name": "Master", "volume": 0, "children": [{"name": "Music"}, {"name": "Sfx", "volume":
    // -6}]},
    //  "exposed": [{"name": "MusicVolume", "group": "Master/Music"}]}
    // An exposed parameter drives its group's volume; its own value is the group's volume.
    static std::shared_ptr<AudioMixer> FromJson(std::string_view text, std::string_view source,
                                                std::string_view name);

private:
    friend class AudioMixerGroup;
    friend class AudioMixerReader;

    struct Parameter {
        std::string name;
        AudioMixerGroup* group = nullptr;
        float mixerValue = 0;
        float value = 0;
        bool set = false;
    };
    const Parameter* Find(std::string_view name) const;

    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Parameter> parameters_;
};

}  // namespace Kestrel::Engine
