/*
 * Declares a music player whose state is a stack of themes, two audio sources and the cues that go
 * with them. Callers reach it through the player and zone-controller interfaces, while the private
 * coroutines carry out the loading, fading and track changes that stretch over many frames. Those
 * coroutines share the member state, so a change to the sources or the stack has to allow for a
 * fade that is still suspended. Zones are kept apart from the themes, in a map of plain pointers
 * grouped by category.
 */
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/IMusicPlayer.h"
#include "core/ReloadableCancellationTokenSource.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"

namespace Kestrel {
// Forward declarations are enough in this header, because it uses these types only through shared
// pointers and references. Code that calls into them must include their own headers.
class IAssetLoader;
}
namespace Kestrel::Engine {
class AudioSource;
}

namespace Cobbleton::Audio {

class AudioModuleSettings;
class IAudioRandom;
class IAudioReport;
class MusicSourcePool;

// Plays the theme on top of its stack on two pooled sources, cross-fading between themes and
// between the clips of one theme; also keeps the music zones by category.
class AddressableMusicPlayer final : public IMusicPlayer, public IMusicZoneController, public Kestrel::Di::IDisposable {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Kestrel::IAssetLoader>, std::shared_ptr<MusicSourcePool>,
                            std::shared_ptr<AudioModuleSettings>, std::shared_ptr<IAudioRandom>,
                            Kestrel::Di::Optional<IAudioReport>>;

    // The parameters follow the order of the Dependencies list, so the two have to be changed
    // together. Only report is listed as optional there.
    AddressableMusicPlayer(std::shared_ptr<Kestrel::IAssetLoader> assetLoader, std::shared_ptr<MusicSourcePool> pool,
                           std::shared_ptr<AudioModuleSettings> settings, std::shared_ptr<IAudioRandom> random,
                           std::shared_ptr<IAudioReport> report);
    ~AddressableMusicPlayer() override;

    void Mute() override;
    void Resume() override;
    // The reference is not copied into the task, unlike the transition and the token. If the body
    // reads it after a suspension, the caller's object must still exist then.
    Kestrel::Task<> LoadAndPlay(const Kestrel::Engine::AssetReference& musicReference,
                                std::shared_ptr<CrossfadeTransition> transition,
                                Kestrel::CancellationToken token) override;
    // Returns nothing to await, so a caller cannot learn from this call when the fade ends.
    // LoadAndPlay hands back a task for that.
    void Play(std::shared_ptr<MusicCue> cue, std::shared_ptr<CrossfadeTransition> transition) override;
    void Pop(std::shared_ptr<MusicCue> cue, std::shared_ptr<CrossfadeTransition> transition,
             Kestrel::CancellationToken token) override;
    void Unload() override;

    void Register(IMusicZone& zone) override;
    void Unregister(IMusicZone& zone) override;
    void EnableZone(const std::string& category) override;
    void DisableZone(const std::string& category) override;

    void Dispose() override;

    // For tests and the bench.
    const std::shared_ptr<Kestrel::Engine::AudioSource>& CurrentSource() const { return currentAudioSource; }
    // Like CurrentSource, this returns a reference to the member itself, which starts out null and
    // shows later changes. Copy the pointer to hold on to one particular source.
    const std::shared_ptr<Kestrel::Engine::AudioSource>& TransitionSource() const { return transitionAudioSource; }
    // Counts every entry on the stack, whether or not its isLoaded flag is set.
    int ThemeCount() const { return static_cast<int>(themeStack.size()); }

    // Ramps `source` linearly from its present volume to `target` (a module volume) over the
    // transition's duration, settling at the target. True unless cancelled.
    Kestrel::Task<bool> AdjustVolume(std::shared_ptr<Kestrel::Engine::AudioSource> source, float target,
                                     std::shared_ptr<CrossfadeTransition> transition,
                                     Kestrel::CancellationToken token);

private:
    // Entries are shared, so a coroutine such as PopUncovered can keep its theme alive after the
    // stack has dropped it.
    struct ThemeData {
        std::shared_ptr<MusicCue> cue;
        bool isLoaded = false;
    };

    // The one coroutine here without a token parameter, so whatever cancels it has to come from
    // the player's own state.
    Kestrel::Task<> HandleTransition(std::shared_ptr<MusicCue> cue, std::shared_ptr<CrossfadeTransition> transition);
    Kestrel::Task<> PopUncovered(std::shared_ptr<ThemeData> theme, std::shared_ptr<CrossfadeTransition> transition,
                                 Kestrel::CancellationToken token);
    Kestrel::Task<bool> FadeIn(std::shared_ptr<Kestrel::Engine::AudioSource> source, float volume,
                               std::shared_ptr<CrossfadeTransition> transition, Kestrel::CancellationToken token);
    Kestrel::Task<> Stop(std::shared_ptr<CrossfadeTransition> transition, Kestrel::CancellationToken token);
    Kestrel::Task<bool> CrossFadeTracks(std::shared_ptr<MusicCue> cue, std::shared_ptr<CrossfadeTransition> transition,
                                        Kestrel::CancellationToken token);
    Kestrel::Task<bool> DoTransition(std::shared_ptr<Kestrel::Engine::AudioSource> source, float target,
                                     std::shared_ptr<CrossfadeTransition> transition,
                                     Kestrel::CancellationToken token, bool reversed);
    Kestrel::Task<> ScheduleNextTrack(std::shared_ptr<CrossfadeTransition> transition,
                                      Kestrel::CancellationToken token);
    void StartTransition(std::shared_ptr<MusicCue> cue, std::shared_ptr<CrossfadeTransition> transition);
    std::shared_ptr<Kestrel::Engine::AudioSource> SpawnSource(const MusicCue& cue);
    // Takes the pointer by reference, which lets the body clear the caller's own variable. Copies
    // made earlier are not affected.
    void ReturnSource(std::shared_ptr<Kestrel::Engine::AudioSource>& source);
    void SwapSources();
    float ModuleVolume(const Kestrel::Engine::AudioSource& source) const;

    std::shared_ptr<Kestrel::IAssetLoader> assetLoader;
    std::shared_ptr<MusicSourcePool> musicSourcePool;
    std::shared_ptr<AudioModuleSettings> audioModuleSettings;
    std::shared_ptr<IAudioRandom> random;
    // Null when no reporter is supplied, so test it before each use.
    std::shared_ptr<IAudioReport> report;

    std::vector<std::shared_ptr<ThemeData>> themeStack;
    // The pointers do not own their zones: a zone must be unregistered before it is destroyed, or
    // its category keeps a dangling pointer. One category can hold several zones.
    std::unordered_map<std::string, std::vector<IMusicZone*>> registeredZones;
    std::shared_ptr<Kestrel::Engine::AudioSource> currentAudioSource;
    std::shared_ptr<Kestrel::Engine::AudioSource> transitionAudioSource;
    std::shared_ptr<MusicCue> currentCue;
    std::shared_ptr<MusicCue> transitionCue;
    // Last, so that it goes first: its coroutines use the members above.
    Kestrel::ReloadableCancellationTokenSource cancellationTokenSource;
};

}  // namespace Cobbleton::Audio
