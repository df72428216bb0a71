#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "audio/IAudioScheduler.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/math/Vector2.h"

namespace Kestrel::Engine {
class AudioSource;
class AudioMixerGroup;
}  // namespace Kestrel::Engine

namespace Cobbleton::Audio {

class AudioModuleSettings;
class IAudioRandom;
class IAudioReport;
class SfxSourcePool;
class SpatialAudio2D;

// Plays one-shot cues on pooled sources, ends them after their clip's length in game time and
// attenuates spatial ones every frame. Sources, records and handles are pooled: a steady stream of
// sounds allocates nothing.
class AudioScheduler final : public IAudioScheduler, public Kestrel::Di::ITickable, public Kestrel::Di::IDisposable {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<SfxSourcePool>, std::shared_ptr<SpatialAudio2D>,
                            std::shared_ptr<AudioModuleSettings>, std::shared_ptr<IAudioRandom>,
                            Kestrel::Di::Optional<IAudioReport>>;
    using Interfaces = Kestrel::Di::Types<IAudioScheduler, Kestrel::Di::ITickable, Kestrel::Di::IDisposable>;

    AudioScheduler(std::shared_ptr<SfxSourcePool> pool, std::shared_ptr<SpatialAudio2D> spatialAudio,
                   std::shared_ptr<AudioModuleSettings> settings, std::shared_ptr<IAudioRandom> random,
                   std::shared_ptr<IAudioReport> report);
    ~AudioScheduler() override;

    Result TrySchedule(const std::shared_ptr<SfxCue>& cue, Vector3 position, Vector3 forward,
                       PlaybackHandler& handler) override;
    Result TrySchedule(const std::shared_ptr<SfxCue>& cue, Vector3 position, Vector3 forward,
                       const Settings& overrideSettings, PlaybackHandler& handler) override;
    void ForceSchedule(const std::shared_ptr<SfxCue>& cue, Vector3 position, Vector3 forward,
                       PlaybackHandler& handler) override;
    void ForceSchedule(const std::shared_ptr<SfxCue>& cue, Vector3 position, Vector3 forward,
                       const Settings& overrideSettings, PlaybackHandler& handler) override;

    // Ends playbacks whose clip has run its length and updates spatial volumes.
    void Tick() override;
    void Dispose() override;

    // How many playbacks of the cue are listed.
    int PlayingCount(const SfxCue& cue) const;
    // The sources of the cue's playbacks, oldest first (for tests and the bench).
    std::vector<Kestrel::Engine::AudioSource*> PlayingSources(const SfxCue& cue) const;

private:
    struct PlaybackData {
        std::shared_ptr<SfxCue> cue;
        std::shared_ptr<Kestrel::Engine::AudioSource> source;
        std::shared_ptr<Kestrel::Engine::AudioClip> clip;
        Kestrel::Engine::Vector2 groundPosition;
        double endTime = 0;
        float volume = 1;
        bool spatial = false;
        bool playing = false;
        std::uint32_t generation = 0;
    };
    class Owner;

    Result ScheduleInternal(const std::shared_ptr<SfxCue>& cue, Vector3 position, Vector3 forward,
                            const Settings& settings, bool forced, PlaybackHandler& handler);
    bool LimitReached(const SfxCue& cue, const Settings& settings);
    std::shared_ptr<Kestrel::Engine::AudioSource> FetchSource(const SfxCue& cue, Vector3 position, Vector3 forward,
                                                              const Settings& settings);
    PlaybackData& Play(const std::shared_ptr<SfxCue>& cue, std::shared_ptr<Kestrel::Engine::AudioSource> source);
    void UpdateSpatial(PlaybackData& data);
    // Unlists the playback and returns its source and record to their pools.
    void Release(PlaybackData& data);
    void Cancel(void* record, std::uint32_t generation);
    std::shared_ptr<Kestrel::Engine::AudioMixerGroup> Group(const std::string& path);

    std::shared_ptr<SfxSourcePool> pool;
    std::shared_ptr<SpatialAudio2D> spatialAudio;
    std::shared_ptr<AudioModuleSettings> settings;
    std::shared_ptr<IAudioRandom> random;
    std::shared_ptr<IAudioReport> report;
    std::shared_ptr<Owner> owner;

    std::unordered_map<const SfxCue*, std::vector<PlaybackData*>> playingSources;
    std::vector<std::unique_ptr<PlaybackData>> records;
    std::vector<PlaybackData*> playbackDataPool;
    // Every listed playback, in start order, for the frame's work.
    std::vector<PlaybackData*> active;
    std::vector<std::pair<std::string, std::shared_ptr<Kestrel::Engine::AudioMixerGroup>>> groups;
};

}  // namespace Cobbleton::Audio
