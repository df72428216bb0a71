// The engine's smaller asset files: materials, textures, sprites, audio clips and mixers.
#include "FuzzSupport.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/rendering/Texture.h"

using namespace Kestrel;
using namespace Kestrel::Engine;

// All five loaders read the same text, so one corpus serves them all. The paths and names are
// fixed arguments; this target writes no file for them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = Fuzz::Text(data, size);
    // One Refusable call per loader lets text that is turned down here still reach the loaders
    // after it.
    Fuzz::Refusable([&] { Material::FromJson(text, "materials/Fuzz.json", "Fuzz"); });
    Fuzz::Refusable([&] { Texture2D::FromJson(text, "textures/Fuzz.json", "Fuzz"); });
    Fuzz::Refusable([&] { Sprite::FromJson(text, "sprites/Fuzz.json", "Fuzz"); });
    Fuzz::Refusable([&] { AudioClip::FromJson(text, "audio/Fuzz.json", "Fuzz"); });
    Fuzz::Refusable([&] { AudioMixer::FromJson(text, "mixers/Fuzz.json", "Fuzz"); });
    return 0;
}
