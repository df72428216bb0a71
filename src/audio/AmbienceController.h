/*
 * Declares a controller that is fed zones from outside and does its work in Tick. It starts
 * disabled, so no source is taken until Enable has been called and a Tick has followed. Enabling
 * and muting are separate flags: the first decides whether sources are held at all, the second
 * only whether they are heard.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/IAmbienceController.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"

namespace Kestrel::Engine {
class AudioSource;
class AudioMixerGroup;
}  // namespace Kestrel::Engine

namespace Cobbleton::Audio {

class AmbienceSourcePool;
class AudioModuleSettings;
class IAudioReport;
class SpatialAudio2D;

// Gives every audible ambience zone a looping source, attenuated from the listener each frame.
class AmbienceController final : public IAmbienceController, public Kestrel::Di::ITickable {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<AmbienceSourcePool>, std::shared_ptr<SpatialAudio2D>,
                                             std::shared_ptr<AudioModuleSettings>, Kestrel::Di::Optional<IAudioReport>>;

    AmbienceController(std::shared_ptr<AmbienceSourcePool> pool, std::shared_ptr<SpatialAudio2D> spatialAudio,
                       std::shared_ptr<AudioModuleSettings> settings, std::shared_ptr<IAudioReport> report);
    ~AmbienceController() override;

    // Only raises the flag; the sources are taken by the next Tick.
    void Enable() override { isEnabled = true; }
    void Disable() override;
    void MuteZones() override;
    void ResumeZones() override;
    void RegisterZone(IAmbienceZone& zone) override;
    void UnregisterZone(IAmbienceZone& zone) override;
    void ClearZones() override;

    void Tick() override;

    // The zone's source, null while it has none.
    Kestrel::Engine::AudioSource* SourceOf(const IAmbienceZone& zone) const;
    bool IsEnabled() const { return isEnabled; }

private:
    struct Entry {
        // Not owned. The address is the zone's identity, so a registered zone must not move or be
        // destroyed.
        IAmbienceZone* zone = nullptr;
        std::shared_ptr<Kestrel::Engine::AudioSource> source;
    };

    void Spawn(Entry& entry);
    void Return(Entry& entry);
    std::shared_ptr<Kestrel::Engine::AudioMixerGroup> Group(const std::string& path);

    std::shared_ptr<AmbienceSourcePool> ambienceSourcePool;
    std::shared_ptr<SpatialAudio2D> spatialAudio;
    std::shared_ptr<AudioModuleSettings> settings;
    std::shared_ptr<IAudioReport> report;
    // The zones in registration order, each with its source while it has one.
    std::vector<Entry> zones;
    // Mixer groups found so far, by path, with null for a path that matched nothing. Entries stay
    // for the controller's lifetime, so later changes to the mixer's groups are not picked up for
    // a cached path.
    std::vector<std::pair<std::string, std::shared_ptr<Kestrel::Engine::AudioMixerGroup>>> groups;
    bool isEnabled = false;
    bool isMuted = false;
};

}  // namespace Cobbleton::Audio
