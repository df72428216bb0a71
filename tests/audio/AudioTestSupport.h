/*
 * Gives audio tests a running engine, a dependency container and hand-driven replacements for
 * randomness, reporting and asset loading. Building the fixture starts the engine, creates the
 * listener and binds the settings, the fakes and the source pools. The container is given the same
 * shared objects the fixture holds, so a test steers the bound services by changing its own
 * members and reads the report lines back the same way. Clips are made in memory from a name and a
 * length, and an asset load stays open until the test finishes it.
 */
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudioCue.h"
#include "core/assets/IAssetLoader.h"
#include "platform/async/CompletionSource.h"
#include <any>
#include <map>
#include "audio/AudioModuleInstaller.h"
#include "audio/AudioModuleSettings.h"
#include "audio/AudioRandom.h"
#include "audio/AudioReport.h"
#include "audio/SpatialAudio2D.h"
#include "platform/di/Container.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "support/EngineHarness.h"
#include "support/TempFolder.h"

namespace Cobbleton::Audio::Testing {

// Answers the queued values in order, then `fallback`.
class ScriptedRandom final : public IAudioRandom {
public:
    float Value() override {
        if (values.empty()) {
            return fallback;
        }
        const float v = values.front();
        values.pop_front();
        return v;
    }
    // A count of 0 or 1 gives 0, which also keeps the modulo from dividing by zero. Otherwise
    // rangeValue wraps: 3 with a count of 2 gives 1. Keep it non-negative, since % keeps the sign.
    int Range(int count) override { return count <= 1 ? 0 : rangeValue % count; }

    std::deque<float> values;
    float fallback = 0.5F;
    int rangeValue = 0;
};

// Keeps the report lines.
class RecordingReport final : public IAudioReport {
public:
    void SoundStarted(std::string_view cue, std::string_view clip, float) override {
        lines.push_back("started " + std::string(cue) + " " + std::string(clip));
    }
    void SoundEnded(std::string_view cue, std::string_view clip) override {
        lines.push_back("ended " + std::string(cue) + " " + std::string(clip));
    }
    void MusicTransition(std::string_view from, std::string_view to, float) override {
        // An empty name leaves its side blank: a start from silence reads "music  -> Camp" with
        // two spaces, a stop "music Camp -> " with a trailing one.
        lines.push_back("music " + std::string(from) + " -> " + std::string(to));
    }
    void AmbienceSourceTaken(std::string_view cue, std::string_view clip) override {
        lines.push_back("taken " + std::string(cue) + " " + std::string(clip));
    }
    void AmbienceSourceReturned(std::string_view cue) override { lines.push_back("returned " + std::string(cue)); }

    std::vector<std::string> lines;
};

// Loads data assets by key as they are released by the test.
class PendingAssetLoader final : public Kestrel::IAssetLoader {
public:
    // Creates the source on first use, so the test and the loader may ask for a key in either
    // order and still meet at the same one. The map keeps the reference valid while other keys are
    // added.
    Kestrel::CompletionSource<std::any>& Pending(const std::string& key) { return loads[key]; }
    void Finish(const std::string& key, std::shared_ptr<Kestrel::DataAsset> asset) {
        // The any holds a shared_ptr to the DataAsset base whatever the asset's own type, and
        // any_cast needs exactly that type.
        Pending(key).TrySetResult(std::any(std::move(asset)));
    }

protected:
    // The token is not watched here, so cancelling it does not complete the pending source.
    Kestrel::Task<std::any> LoadContentAsync(std::string guid, Kestrel::AssetType, Kestrel::CancellationToken) override {
        return Pending(guid).Task();
    }

private:
    std::map<std::string, Kestrel::CompletionSource<std::any>> loads;
};

inline std::shared_ptr<Kestrel::Engine::AudioClip> Clip(const std::string& name, float seconds) {
    // At 1000 samples a second the sample count equals the length in milliseconds: 2 s gives 2000
    // samples.
    return Kestrel::Engine::AudioClip::Create(name, static_cast<int>(seconds * 1000), 1, 1000);
}

inline std::shared_ptr<SfxCue> Cue(const std::string& name, float seconds = 1) {
    auto cue = std::make_shared<SfxCue>();
    cue->SetName(name);
    cue->audioClips.push_back(Clip(name + "_clip", seconds));
    return cue;
}

// An engine with an audio container: the listener, the module settings and the source pools.
struct AudioFixture {
    AudioFixture() {
        // Comes first: the object model and the listener below are taken from the running engine.
        engine.emplace(Kestrel::Engine::RuntimeOptions{content.Path()});
        container->SetObjectModel(engine->runtime.GetObjectModel());
        listener = &Kestrel::Engine::GameObject::Create("Listener").GetTransform();
        container->Bind<AudioModuleSettings>().FromInstance(settings).AsSingle();
        container->Bind<IAudioRandom>().FromInstance(random).AsSingle();
        container->Bind<IAudioReport>().FromInstance(report).AsSingle();
        // Takes the raw listener pointer, so the listener has to exist by now.
        container->Bind<SpatialAudio2D>().FromInstance(std::make_shared<SpatialAudio2D>(listener, settings)).AsSingle();
        container->BindMemoryPool<SfxSourcePool>().FromNewComponentOnNewGameObject().UnderTransformGroup("Pools");
        container->BindMemoryPool<AmbienceSourcePool>().FromNewComponentOnNewGameObject().UnderTransformGroup("Pools");
        container->BindMemoryPool<MusicSourcePool>()
            .WithMaxSize(2)
            .FromNewComponentOnNewGameObject()
            .UnderTransformGroup("Pools");
    }
    // Runs while the engine is still alive, as members are destroyed only after this body.
    ~AudioFixture() { container->Teardown(); }


    // Declared before the engine that is started on its path, and so destroyed after it.
    Kestrel::Testing::TempFolder content;
    std::optional<Kestrel::Testing::EngineHarness> engine;
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::shared_ptr<AudioModuleSettings> settings = std::make_shared<AudioModuleSettings>();
    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
    std::shared_ptr<RecordingReport> report = std::make_shared<RecordingReport>();
    // Not owned: the transform belongs to the "Listener" object in the engine.
    Kestrel::Engine::Transform* listener = nullptr;
};

}  // namespace Cobbleton::Audio::Testing
