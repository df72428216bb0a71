#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioCueSource.h"
#include "audio/IAmbienceController.h"
#include "audio/IMusicPlayer.h"
#include "platform/di/Inject.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class AudioListener;
}
namespace Kestrel::VCam {
class PositionConstraint;
}
namespace Cobbleton::Stages {
class IStageTokenProvider;
}

namespace Cobbleton::Audio {

// Categories (sound, surface and music-zone) are identifiers only: scene files give the category's
// name, and components compare them by name.

// The base of the components that play a sound-effect cue at a transform (their own when unset).
// Scene fields: "state" {"forcePlayback", "shouldOverridePlaybackSettings", "overridePlaybackSettings"},
// "sourceTransform".
class BaseAudioCueContainer : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<BaseAudioCueContainer>& fields);
    // Optional, so that scenes load without the audio module (tests); they then play nothing.
    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<AudioCueSource>>;
    void Construct(std::shared_ptr<AudioCueSource> source);

    // Nothing for no cue, or before the container has given the source.
    void Handle(const std::shared_ptr<SfxCue>& cue);
    // Plays another cue through this container's source (for animator states).
    void PlayAt(const std::shared_ptr<SfxCue>& cue, const AudioCueSource::State& playState,
                const Kestrel::Engine::Transform& at) {
        if (cue && audioCueSource) {
            audioCueSource->Handle(cue, playState, at);
        }
    }

    AudioCueSource::State state;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> sourceTransform;

protected:
    std::shared_ptr<AudioCueSource> audioCueSource;
};

// For animation events that carry their cue.
class AnimationCue final : public BaseAudioCueContainer {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<AnimationCue>& fields);
    void Play_SFX(std::shared_ptr<SfxCue> cue) { Handle(cue); }
};

// Plays its cue on request: buttons, animator states. Scene field "cue" (a settings key).
class EventCue final : public BaseAudioCueContainer {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<EventCue>& fields);
    void Play_SFX() { Handle(cue); }

    std::shared_ptr<SfxCue> cue;
};

// Plays its cue each time it is enabled. Scene field "cue".
class SceneObjectCue final : public BaseAudioCueContainer {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<SceneObjectCue>& fields);
    std::shared_ptr<SfxCue> cue;

private:
    void OnEnable() override { Handle(cue); }
};

// Plays the cue of a sound category. Scene field "categories" [{"categoryId", "cue"}].
class SfxCategoryCue final : public BaseAudioCueContainer {
public:
    struct Category {
        std::string categoryId;
        std::shared_ptr<SfxCue> cue;
        static void DeclareFields(Kestrel::Engine::FieldList<Category>& fields);
    };

    static void DeclareFields(Kestrel::Engine::FieldList<SfxCategoryCue>& fields);
    // The first entry of that category; none plays nothing.
    void Play_SFX(std::string_view category);

    std::vector<Category> categories;
};

// Marks a ground collider with its surface type. Scene field "surfaceType".
class FootstepsSurface final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<FootstepsSurface>& fields);
    std::string surfaceType;
};

// A walk cycle's steps, with the cue of the surface under the probe (the first entry by default).
// Scene fields: "surfaces" [{"surfaceId", "cue"}], "surfaceProbe", "surfaceLayer".
class FootstepsCue final : public BaseAudioCueContainer {
public:
    struct SurfaceModifier {
        std::string surfaceId;
        std::shared_ptr<SfxCue> cue;
        static void DeclareFields(Kestrel::Engine::FieldList<SurfaceModifier>& fields);
    };

    static void DeclareFields(Kestrel::Engine::FieldList<FootstepsCue>& fields);
    // Plays the current surface's cue (nothing without surfaces), then raises OnFootstep.
    void Play_Footsteps();
    // Casts the probe's ray now.
    void ProbeSurface();
    const SurfaceModifier* CurrentSurface() const { return current; }

    std::vector<SurfaceModifier> surfaces;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> surfaceProbe;
    int surfaceLayer = -1;
    std::function<void()> OnFootstep;

private:
    void Awake() override;
    void FixedUpdate() override;
    Kestrel::Engine::Transform& Probe();
    const SurfaceModifier* Default() const { return surfaces.empty() ? nullptr : &surfaces.front(); }

    const SurfaceModifier* current = nullptr;
    Kestrel::Engine::Vector3 lastProbePosition;
};

// What a category broadcaster talks to.
class ICategoryCueListener {
public:
    virtual ~ICategoryCueListener() = default;
    virtual void Enter(std::string_view category) = 0;
    virtual void Exit(std::string_view category) = 0;
};

// Pushes its theme while the player stands inside its trigger.
// Scene fields: "cue" (a settings key), "categoryId", "handleEnter", "handleExit", "requireExplicitAwake".
class MusicZone final : public Kestrel::Engine::Component, public IMusicZone {
public:
    static constexpr std::string_view playerTag = "Player";

    static void DeclareFields(Kestrel::Engine::FieldList<MusicZone>& fields);
    using ConstructDependencies =
        Kestrel::Di::Inject<Kestrel::Di::Optional<IMusicPlayer>, Kestrel::Di::Optional<IMusicZoneController>,
                            Kestrel::Di::Optional<Stages::IStageTokenProvider>>;
    void Construct(std::shared_ptr<IMusicPlayer> musicPlayer, std::shared_ptr<IMusicZoneController> controller,
                   std::shared_ptr<Stages::IStageTokenProvider> stageToken);

    const std::string& CategoryId() const override { return categoryId; }
    void Enable() override { SetEnabled(true); }
    void Disable() override { SetEnabled(false); }

    std::shared_ptr<MusicCue> cue;
    std::string categoryId;
    bool handleEnter = true;
    bool handleExit = true;
    bool requireExplicitAwake = false;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Kestrel::Engine::Collider& other) override;
    void OnTriggerExit(Kestrel::Engine::Collider& other) override;
    void PopTheme();

    std::shared_ptr<IMusicPlayer> musicPlayer;
    std::shared_ptr<IMusicZoneController> musicZoneController;
    std::shared_ptr<Stages::IStageTokenProvider> stageToken;
    bool registered = false;
};

// Pushes its theme on entering its category and pops it on leaving.
class MusicCategoryCue final : public Kestrel::Engine::Component, public ICategoryCueListener {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<MusicCategoryCue>& fields);
    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<IMusicPlayer>>;
    void Construct(std::shared_ptr<IMusicPlayer> musicPlayer) { this->musicPlayer = std::move(musicPlayer); }
    void Enter(std::string_view category) override;
    void Exit(std::string_view category) override;

    std::string categoryId;
    std::shared_ptr<MusicCue> cue;
    bool handleEnter = true;
    bool handleExit = true;

private:
    std::shared_ptr<IMusicPlayer> musicPlayer;
};

// Switches the music zones of a category on entering and off on leaving (or the other way round).
class MusicZoneSwitcher final : public Kestrel::Engine::Component, public ICategoryCueListener {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<MusicZoneSwitcher>& fields);
    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<IMusicZoneController>>;
    void Construct(std::shared_ptr<IMusicZoneController> controller) { musicZoneController = std::move(controller); }
    void Enter(std::string_view category) override;
    void Exit(std::string_view category) override;

    bool handleEnter = true;
    bool handleExit = true;
    bool inverseState = false;

private:
    std::shared_ptr<IMusicZoneController> musicZoneController;
};

// The looping sound of a place. Scene fields: "cue" (a settings key), "spatialSettings" {"isBox",
// "zoneRadius", "zoneBounds", "cutoffDistance", "cutoffVolume", "spatial"}, "categoryId",
// "requireExplicitAwake".
class AmbienceZone final : public Kestrel::Engine::Component, public IAmbienceZone, public ICategoryCueListener {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<AmbienceZone>& fields);
    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<IAmbienceController>>;
    void Construct(std::shared_ptr<IAmbienceController> controller);

    const AmbienceCue* Cue() const override { return cue.get(); }
    Kestrel::Engine::Vector2 Position() const override;
    const SpatialSettings& GetSpatialSettings() const override { return spatialSettings; }
    void Enter(std::string_view category) override;
    void Exit(std::string_view category) override;

    std::shared_ptr<AmbienceCue> cue;
    SpatialSettings spatialSettings;
    std::string categoryId;
    bool requireExplicitAwake = false;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool Matches(std::string_view category) const { return categoryId.empty() || categoryId == category; }

    std::shared_ptr<IAmbienceController> ambienceController;
    bool registered = false;
};

// Makes the audio listener follow this object: one weighted source on the listener's position
// constraint while enabled.
class AudioListenerAnchor final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<AudioListenerAnchor>&) {}
    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Kestrel::Engine::AudioListener>>;
    void Construct(std::shared_ptr<Kestrel::Engine::AudioListener> listener);

    bool HasSource() const { return added; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Remove();

    std::shared_ptr<Kestrel::Engine::AudioListener> audioListener;
    Kestrel::Engine::Ref<Kestrel::VCam::PositionConstraint> constraint;
    bool added = false;
};

void RegisterAudioCueComponents();

}  // namespace Cobbleton::Audio
