/*
 * Lends pooled audio sources to the ambience zones that can be heard and takes them back when they
 * fall silent. Tick drives this: it asks the spatial calculator about each zone, then calls Spawn
 * or Return and updates the volume. An entry's source pointer is the record of the loan, null
 * meaning none, so both methods keep it in step with the pool. Disabling takes the sources back
 * but keeps the zones, while muting leaves the sources playing without sound. Zones are held by
 * plain pointer and must be unregistered before they are destroyed.
 */
#include "audio/AmbienceController.h"

#include <algorithm>
#include <optional>

#include "audio/AudioModuleInstaller.h"
#include "audio/AudioModuleSettings.h"
#include "audio/AudioReport.h"
#include "audio/SpatialAudio2D.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Audio {

void AmbienceCue::PlaybackSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("volume", volume);
    reader("audioMixerGroup", audioMixerGroup);
    reader("loop", loop);
    reader("bypassReverbZones", bypassReverbZones);
    reader("bypassEffects", bypassEffects);
}

void AmbienceCue::ReadJson(const Kestrel::Json::Reader& reader) {
    std::optional<AudioClipRecord> record;
    reader("clip", record);
    // Without a clip record the clip stays as it was. Spawn copes with a null clip.
    if (record) {
        constexpr int rate = 44100;
        // Converts the length to a sample count, where adding 0.5 rounds to the nearest sample. A
        // length of 0.7 gives 30870 even if 0.7 is stored slightly low, where plain truncation
        // would give 30869.
        clip = Kestrel::Engine::AudioClip::Create(
            record->name, static_cast<int>(static_cast<double>(record->length) * rate + 0.5), 1, rate);
    }
    reader("playbackSettings", playbackSettings);
}

AmbienceController::AmbienceController(std::shared_ptr<AmbienceSourcePool> pool,
                                       std::shared_ptr<SpatialAudio2D> spatialAudio,
                                       std::shared_ptr<AudioModuleSettings> settings,
                                       std::shared_ptr<IAudioReport> report)
    : ambienceSourcePool(std::move(pool)),
      spatialAudio(std::move(spatialAudio)),
      settings(std::move(settings)),
      report(std::move(report)) {}

AmbienceController::~AmbienceController() = default;

void AmbienceController::Disable() {
    // With the flag down Tick does nothing, so the sources returned below stay returned. The
    // entries remain, and the first Tick after Enable can spawn for them again.
    isEnabled = false;
    for (auto& entry : zones) {
        Return(entry);
    }
}

void AmbienceController::MuteZones() {
    if (isMuted) {
        return;
    }
    // The flag is kept as well as applied, because Spawn reads it for sources taken while the
    // zones are muted.
    isMuted = true;
    for (auto& entry : zones) {
        if (entry.source) {
            entry.source->SetMute(true);
        }
    }
}

void AmbienceController::ResumeZones() {
    if (!isMuted) {
        return;
    }
    isMuted = false;
    for (auto& entry : zones) {
        if (entry.source) {
            entry.source->SetMute(false);
        }
    }
}

void AmbienceController::RegisterZone(IAmbienceZone& zone) {
    // Zones are told apart by address. A second entry for the same zone would take a second
    // source, and UnregisterZone would remove only one of them.
    const bool known = std::any_of(zones.begin(), zones.end(), [&](const Entry& e) { return e.zone == &zone; });
    if (!known) {
        zones.push_back(Entry{&zone, nullptr});
    }
}

void AmbienceController::UnregisterZone(IAmbienceZone& zone) {
    auto found = std::find_if(zones.begin(), zones.end(), [&](const Entry& e) { return e.zone == &zone; });
    if (found == zones.end()) {
        return;
    }
    // Must come before the erase: dropping the pointer alone would neither stop the source nor
    // give it back to the pool. Return may also ask the zone for its cue, so the zone must still
    // be alive here.
    Return(*found);
    zones.erase(found);
}

void AmbienceController::ClearZones() {
    for (auto& entry : zones) {
        Return(entry);
    }
    zones.clear();
}

void AmbienceController::Tick() {
    if (!isEnabled) {
        return;
    }
    // Nothing called from this loop may register or unregister a zone, since changing the vector
    // would invalidate the iteration.
    for (auto& entry : zones) {
        const AmbienceCue* cue = entry.zone->Cue();
        if (cue == nullptr) {
            continue;
        }
        float engineVolume = 0;
        if (spatialAudio->CalculateSpatialVolume(entry.zone->Position(), entry.zone->GetSpatialSettings(),
                                                 cue->playbackSettings.volume, engineVolume)) {
            if (!entry.source) {
                Spawn(entry);
            }
            // Spawn leaves the volume to this line, so new and running sources are set in the same
            // way on every tick.
            entry.source->SetVolume(engineVolume);
        } else {
            Return(entry);
        }
    }
}

// Also null for a zone that is not registered. The pointer is only borrowed: Return may hand the
// source back to the pool on a later tick.
Kestrel::Engine::AudioSource* AmbienceController::SourceOf(const IAmbienceZone& zone) const {
    for (const auto& entry : zones) {
        if (entry.zone == &zone) {
            return entry.source.get();
        }
    }
    return nullptr;
}

void AmbienceController::Spawn(Entry& entry) {
    // Requires a cue, which Tick has checked before calling.
    const AmbienceCue& cue = *entry.zone->Cue();
    auto source = ambienceSourcePool->Spawn();
    const auto& play = cue.playbackSettings;
    // A pooled source may carry settings from its last use, so each one is written, including a
    // null group when the path is empty.
    source->SetOutputAudioMixerGroup(play.audioMixerGroup.empty() ? nullptr : Group(play.audioMixerGroup));
    source->SetBypassReverbZones(play.bypassReverbZones);
    source->SetBypassEffects(play.bypassEffects);
    source->SetLoop(play.loop);
    source->SetClip(cue.clip);
    source->SetMute(isMuted);
    source->Play();
    entry.source = std::move(source);
    if (report) {
        report->AmbienceSourceTaken(cue.ID(), cue.clip ? std::string_view(cue.clip->Name()) : std::string_view());
    }
}

void AmbienceController::Return(Entry& entry) {
    if (!entry.source) {
        return;
    }
    // The entry is emptied first and the local pointer keeps the source alive until the pool has
    // it.
    auto source = std::move(entry.source);
    entry.source.reset();
    source->Stop();
    ambienceSourcePool->Despawn(source);
    // A zone whose cue has gone has no ID to give, so its return is not reported.
    if (report && entry.zone->Cue() != nullptr) {
        report->AmbienceSourceReturned(entry.zone->Cue()->ID());
    }
}

// Looks the path up in the cache, then asks the mixer and takes the first match. A path without a
// match is cached as null and not searched again, but a missing mixer is not cached, so a later
// call can still succeed.
std::shared_ptr<Kestrel::Engine::AudioMixerGroup> AmbienceController::Group(const std::string& path) {
    for (const auto& [known, group] : groups) {
        if (known == path) {
            return group;
        }
    }
    const auto& mixer = settings->AudioMixer();
    if (!mixer) {
        return nullptr;
    }
    auto matching = mixer->FindMatchingGroups(path);
    auto group = matching.empty() ? nullptr : matching.front();
    groups.emplace_back(path, group);
    return group;
}

}  // namespace Cobbleton::Audio
