#include "platform/engine/audio/AudioClip.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/scenes/AssetLibrary.h"

namespace Kestrel::Engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
    if (lengthSamples < 0 || channels <= 0 || frequency <= 0) {
        throw ArgumentException(
            fmt::format("An audio clip of {} samples, {} channels at {} Hz cannot be made", lengthSamples,
                        channels, frequency));
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->samples_ = lengthSamples;
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromJson(std::string_view text, std::string_view source,
                                               std::string_view name) {
    std::shared_ptr<AudioClip> clip;
    ReadAssetJson(text, source, [&](const FieldValue& root) {
        root.ExpectOnly({"length", "frequency", "channels"});
        const double length = root["length"].AsDouble();
        if (!(length >= 0) || length > 86400) {
            root["length"].Fail("a clip's length is 0 to 86400 seconds");
        }
        const int frequency =
            root.Has("frequency") ? static_cast<int>(root["frequency"].AsInt(1, 384000)) : 44100;
        const int channels = root.Has("channels") ? static_cast<int>(root["channels"].AsInt(1, 8)) : 1;
        clip = Create(std::string(name), static_cast<int>(std::llround(length * frequency)), channels,
                      frequency);
    });
    return clip;
}

}  // namespace Kestrel::Engine
