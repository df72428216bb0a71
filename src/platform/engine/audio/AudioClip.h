#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Kestrel::Engine {

// A sound as the engine knows it without its samples: a name, a length, a sample rate and channels.
class AudioClip {
public:
    static constexpr std::string_view AssetFolder = "audio";

    // `lengthSamples` per channel; a rate of 0 or below, a negative length or no channels throws
    // ArgumentException.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                             int frequency);

    const std::string& Name() const { return name_; }
    // Seconds.
    float Length() const { return static_cast<float>(static_cast<double>(samples_) / frequency_); }
    int Samples() const { return samples_; }
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }

    // audio/<key>.json: {"length": 1.5, "frequency": 44100, "channels": 2} (seconds; 44100 and 1 by
    // default).
    static std::shared_ptr<AudioClip> FromJson(std::string_view text, std::string_view source,
                                               std::string_view name);

private:
    std::string name_;
    int samples_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
};

}  // namespace Kestrel::Engine
