#pragma once

#include <memory>
#include <string_view>

#include "platform/di/MemoryPool.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel {
class DataAssetRegistry;
}

namespace Cobbleton::Audio {

class AudioModuleSettings;

// The module's pools of engine audio sources, parked under "Pools/OBOESourcePool".
class SfxSourcePool final : public Kestrel::Di::ObjectMemoryPool<Kestrel::Engine::AudioSource> {};
class AmbienceSourcePool final : public Kestrel::Di::ObjectMemoryPool<Kestrel::Engine::AudioSource> {};
class MusicSourcePool final : public Kestrel::Di::ObjectMemoryPool<Kestrel::Engine::AudioSource> {};

// The boot scene's audio module: a private sub-container with the listener, the settings and the
// source pools, exposing what the game uses. Its kernel runs with the parent's.
class AudioModuleInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    static constexpr std::string_view poolsOboeSourcePool = "Pools/OBOESourcePool";

    static void DeclareFields(Kestrel::Engine::FieldList<AudioModuleInstaller>& fields);

    void InstallBindings(Kestrel::Di::Container& c) override;

    std::shared_ptr<AudioModuleSettings> audioModuleSettings;
};

// Registers the module's scene components and settings classes.
void RegisterAudioComponents();
void RegisterAudioDataAssets(Kestrel::DataAssetRegistry& registry);

}  // namespace Cobbleton::Audio
