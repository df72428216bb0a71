/*
 * Plays one-shot sound effects on pooled audio sources and takes the sources back when the clips
 * end. A request passes the concurrency limit and a probability roll, then gets a configured
 * source and a PlaybackData record. Tick refreshes the volume of spatial sounds and releases
 * finished ones. Release is the common way out for ended, cancelled and displaced sounds. Records
 * are recycled, so a generation number tells an old handle from the current sound. A playing
 * record sits both in `active` and in its cue's list, and the two must change together.
 */
#include "audio/AudioScheduler.h"

#include <algorithm>

#include <fmt/format.h>

#include "audio/AudioModuleInstaller.h"
#include "audio/AudioModuleSettings.h"
#include "audio/AudioRandom.h"
#include "audio/AudioReport.h"
#include "audio/SpatialAudio2D.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/objects/Transform.h"

namespace Cobbleton::Audio {

using Kestrel::Engine::AudioSource;

namespace {

double Now() { return Kestrel::Engine::FrameLoop::Current().Time().FrameTime(); }

std::string_view ClipName(const std::shared_ptr<Kestrel::Engine::AudioClip>& clip) {
    return clip ? std::string_view(clip->Name()) : std::string_view();
}

}  // namespace

// The handles' way back: it goes away with the scheduler, so a late Cancel does nothing.
class AudioScheduler::Owner final : public PlaybackHandler::IOwner {
public:
    explicit Owner(AudioScheduler& scheduler) : scheduler(scheduler) {}
    // The generation travels with the record pointer because the record may be serving another
    // sound by the time a handle is used.
    void CancelPlayback(void* record, std::uint32_t generation) override { scheduler.Cancel(record, generation); }

private:
    AudioScheduler& scheduler;
};

AudioScheduler::AudioScheduler(std::shared_ptr<SfxSourcePool> pool, std::shared_ptr<SpatialAudio2D> spatialAudio,
                               std::shared_ptr<AudioModuleSettings> settings, std::shared_ptr<IAudioRandom> random,
                               std::shared_ptr<IAudioReport> report)
    : pool(std::move(pool)),
      spatialAudio(std::move(spatialAudio)),
      settings(std::move(settings)),
      random(std::move(random)),
      report(std::move(report)),
      owner(std::make_shared<Owner>(*this)) {}

// Dispose may already have run through IDisposable; a second run finds the containers empty.
AudioScheduler::~AudioScheduler() { Dispose(); }

IAudioScheduler::Result AudioScheduler::TrySchedule(const std::shared_ptr<SfxCue>& cue, Vector3 position,
                                                    Vector3 forward, PlaybackHandler& handler) {
    return ScheduleInternal(cue, position, forward, cue->playbackSettings, false, handler);
}

IAudioScheduler::Result AudioScheduler::TrySchedule(const std::shared_ptr<SfxCue>& cue, Vector3 position,
                                                    Vector3 forward, const Settings& overrideSettings,
                                                    PlaybackHandler& handler) {
    return ScheduleInternal(cue, position, forward, overrideSettings, false, handler);
}

void AudioScheduler::ForceSchedule(const std::shared_ptr<SfxCue>& cue, Vector3 position, Vector3 forward,
                                   PlaybackHandler& handler) {
    // The result is dropped, so an empty handler is the caller's only sign that nothing played.
    // Forcing skips the limit check, but not the probability roll or the round-robin replacement.
    ScheduleInternal(cue, position, forward, cue->playbackSettings, true, handler);
}

void AudioScheduler::ForceSchedule(const std::shared_ptr<SfxCue>& cue, Vector3 position, Vector3 forward,
                                   const Settings& overrideSettings, PlaybackHandler& handler) {
    ScheduleInternal(cue, position, forward, overrideSettings, true, handler);
}

IAudioScheduler::Result AudioScheduler::ScheduleInternal(const std::shared_ptr<SfxCue>& cue, Vector3 position,
                                                         Vector3 forward, const Settings& effective, bool forced,
                                                         PlaybackHandler& handler) {
    // Cleared first, so a refused request cannot leave the caller holding a handle to an earlier
    // sound.
    handler = PlaybackHandler();
    if (!forced && LimitReached(*cue, effective)) {
        return Result::Limit;
    }
    // The draw lies in [0, 1], so a probability of 1 never misfires. A seeded run depends on the
    // order of draws: this roll, then the pitch, then the clip choice. A request refused by the
    // limit draws nothing.
    if (random->Value() > effective.playbackProbability) {
        return Result::Misfire;
    }
    auto source = FetchSource(*cue, position, forward, effective);
    PlaybackData& data = Play(cue, std::move(source));
    // This is the cue's own volume, before baseline scaling. The spatial calculation and the
    // report use it, while the source already has the scaled value. Play does not set it, so a
    // recycled record would otherwise keep its last sound's volume.
    data.volume = effective.volume;
    if (cue->isSpatial) {
        data.spatial = true;
        // Height is dropped: a sound at (3, 5, 4) is placed at (3, 4) on the ground. The position
        // is not updated later, so the sound does not follow a moving emitter.
        data.groundPosition = {position.x, position.z};
        // Applied at once, since waiting for the next Tick would let a distant sound start at its
        // unattenuated volume.
        UpdateSpatial(data);
    }
    if (report) {
        report->SoundStarted(cue->ID(), ClipName(data.clip), data.volume);
    }
    handler = PlaybackHandler(owner, &data, data.generation);
    return Result::Success;
}

bool AudioScheduler::LimitReached(const SfxCue& cue, const Settings& effective) {
    if (!effective.hasConcurrencyLimit) {
        return false;
    }
    // Tested before round robin, so a limit of 0 refuses unforced requests in that mode too.
    if (effective.concurrencyLimit == 0) {
        Kestrel::Engine::Debug::LogWarning(
            fmt::format("Для {} concurrencyLimit задан 0, эффект никогда не будет проигран", cue.ID()));
        return true;
    }
    // Round robin does not refuse: FetchSource makes room by ending an older sound.
    if (effective.isRoundRobin) {
        return false;
    }
    return PlayingCount(cue) >= effective.concurrencyLimit;
}

std::shared_ptr<AudioSource> AudioScheduler::FetchSource(const SfxCue& cue, Vector3 position, Vector3 forward,
                                                         const Settings& effective) {
    if (effective.hasConcurrencyLimit && effective.isRoundRobin) {
        auto found = playingSources.find(&cue);
        if (found != playingSources.end() && !found->second.empty() &&
            static_cast<int>(found->second.size()) >= effective.concurrencyLimit) {
            // New sounds are appended and erasing keeps the order, so the front is the oldest.
            // With a limit of 3 and three playing, the oldest stops and the new one becomes the
            // third. Releasing before Spawn returns a source to the pool in time for it to be used
            // again.
            Release(*found->second.front());
        }
    }
    auto source = pool->Spawn();
    auto& transform = source->GetTransform();
    transform.SetPosition(position);
    // A zero vector gives no direction to face, so the rotation is left as it is.
    if (forward.SqrMagnitude() > 0) {
        transform.SetForward(forward);
    }
    source->SetVolume(settings->ToEngineVolume(effective.volume));
    // A pitch of 1 with offsets from -0.1 to 0.1 and a draw of 0.75 gives 1 - 0.1 + 0.2 * 0.75 =
    // 1.05.
    source->SetPitch(effective.pitch + effective.pitchOffsetMin +
                     (effective.pitchOffsetMax - effective.pitchOffsetMin) * random->Value());
    // UpdateSpatial may have muted this source during an earlier sound, and Release does not
    // unmute it.
    source->SetMute(false);
    source->SetReverbZoneMix(effective.reverbZoneMix);
    // Null is set explicitly, so a reused source does not stay routed to its previous sound's
    // group.
    source->SetOutputAudioMixerGroup(effective.mixerGroup.empty() ? nullptr : Group(effective.mixerGroup));
    return source;
}

AudioScheduler::PlaybackData& AudioScheduler::Play(const std::shared_ptr<SfxCue>& cue,
                                                   std::shared_ptr<AudioSource> source) {
    // Lists are keyed by the cue's address. The record's shared pointer keeps the cue alive while
    // it is listed, so that address cannot pass to another cue in the meantime.
    auto& list = playingSources[cue.get()];
    PlaybackData* data = nullptr;
    if (playbackDataPool.empty()) {
        // Records are allocated one by one because the lists, the free pool and the handles keep
        // raw pointers to them, which must survive growth of the vector.
        records.push_back(std::make_unique<PlaybackData>());
        data = records.back().get();
    } else {
        data = playbackDataPool.back();
        playbackDataPool.pop_back();
    }
    data->cue = cue;
    data->source = std::move(source);
    data->clip = cue->NextClip(*random);
    data->spatial = false;
    data->playing = true;
    // Raised here and again in Release. A handle made at generation 5 is stale once the sound ends
    // (6), and still stale when the record plays again (7).
    ++data->generation;
    // Without a clip the end time is now, so the next Tick releases the record.
    data->endTime = Now() + (data->clip ? data->clip->Length() : 0.0F);
    list.push_back(data);
    active.push_back(data);
    data->source->SetClip(data->clip);
    data->source->Play();
    return *data;
}

void AudioScheduler::UpdateSpatial(PlaybackData& data) {
    float engineVolume = 0;
    // When the calculation reports the sound as inaudible, the source is muted but keeps playing.
    // It can then come back at the right point in the clip if a later Tick finds it audible.
    if (spatialAudio->CalculateSpatialVolume(data.groundPosition, data.cue->spatialSettings, data.volume,
                                             engineVolume)) {
        data.source->SetMute(false);
        data.source->SetVolume(engineVolume);
    } else {
        data.source->SetMute(true);
    }
}

void AudioScheduler::Tick() {
    if (active.empty()) {
        return;
    }
    const double now = Now();
    for (std::size_t i = 0; i < active.size();) {
        PlaybackData& data = *active[i];
        const double length = data.clip ? data.clip->Length() : 0.0;
        // A millionth of the length of slack, so that sixty 1/60 s frames make one second.
        if (now + length * 1e-6 >= data.endTime) {
            // The next record moves into slot i, so the index must not advance here.
            Release(data);  // takes it out of `active`, at i
            continue;
        }
        if (data.spatial) {
            UpdateSpatial(data);
        }
        ++i;
    }
}

void AudioScheduler::Release(PlaybackData& data) {
    // Keeps a record from entering the free pool twice, which would hand it to two sounds at once.
    if (!data.playing) {
        return;
    }
    data.playing = false;
    ++data.generation;
    // The cue is the key to its list and also names the sound in the report, so both steps come
    // before the pointers are reset. The emptied list stays in the map, where PlayingCount reads
    // it as 0.
    if (auto found = playingSources.find(data.cue.get()); found != playingSources.end()) {
        std::erase(found->second, &data);
    }
    std::erase(active, &data);
    if (report) {
        report->SoundEnded(data.cue->ID(), ClipName(data.clip));
    }
    if (data.source) {
        data.source->Stop();
        data.source->SetClip(nullptr);
        pool->Despawn(data.source);
    }
    data.source.reset();
    data.clip.reset();
    data.cue.reset();
    // Done last, when the record holds no source, clip or cue and is in neither list, so Play can
    // take it straight away.
    playbackDataPool.push_back(&data);
}

void AudioScheduler::Cancel(void* record, std::uint32_t generation) {
    auto* data = static_cast<PlaybackData*>(record);
    // Both tests matter: a handle may be used after its sound has ended, or after the record has
    // gone to another sound, which must not be cut off.
    if (data->playing && data->generation == generation) {
        Release(*data);
    }
}

void AudioScheduler::Dispose() {
    // Release is not used here because it erases from `active` during the loop. Sources are
    // stopped and let go without a Despawn, and no SoundEnded is reported.
    for (auto* data : active) {
        data->playing = false;
        ++data->generation;
        if (data->source) {
            data->source->Stop();
        }
        data->source.reset();
        data->cue.reset();
        data->clip.reset();
    }
    active.clear();
    // These containers hold raw pointers into `records`, so they are emptied before the records
    // are destroyed.
    playingSources.clear();
    playbackDataPool.clear();
    records.clear();
}

int AudioScheduler::PlayingCount(const SfxCue& cue) const {
    auto found = playingSources.find(&cue);
    return found == playingSources.end() ? 0 : static_cast<int>(found->second.size());
}

std::vector<AudioSource*> AudioScheduler::PlayingSources(const SfxCue& cue) const {
    std::vector<AudioSource*> sources;
    if (auto found = playingSources.find(&cue); found != playingSources.end()) {
        for (auto* data : found->second) {
            // The pointers do not own the sources, which go back to the pool when their sounds
            // end, so the list is for immediate use. The oldest sound comes first.
            sources.push_back(data->source.get());
        }
    }
    return sources;
}

std::shared_ptr<Kestrel::Engine::AudioMixerGroup> AudioScheduler::Group(const std::string& path) {
    for (const auto& [known, group] : groups) {
        if (known == path) {
            return group;
        }
    }
    const auto& mixer = settings->AudioMixer();
    if (!mixer) {
        return nullptr;  // not loaded yet: looked up again next time
    }
    auto matching = mixer->FindMatchingGroups(path);
    auto group = matching.empty() ? nullptr : matching.front();
    // A path that matches nothing is cached as null as well, so it is searched for once and not on
    // every sound. That is why the missing-mixer case above returns before this line: caching its
    // null would leave the path without a group after the mixer loads.
    groups.emplace_back(path, group);
    return group;
}

}  // namespace Cobbleton::Audio
