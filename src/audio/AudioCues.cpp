/*
 * Connects scene objects to the sound effect, music and ambience services. Scene fields fill the
 * components, Construct hands them their services, and engine callbacks, animation events or
 * category calls then trigger playback or zone changes. A service may be missing, so each use is
 * guarded by a null check. Construct and OnEnable can come in either order: zones and the listener
 * anchor try their registration in both, and a flag keeps it from happening twice.
 */
#include "audio/AudioCues.h"

#include <fmt/format.h>

#include "core/assets/DataAssetFields.h"
#include "platform/engine/Debug.h"
#include "platform/engine/animation/AnimationEventRegistry.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/vcam/PositionConstraint.h"
#include "stages/StageTokenSource.h"

namespace Cobbleton::Audio {

using Kestrel::Engine::FieldList;

namespace {

// {"isBox", "zoneRadius", "zoneBounds": [x, y, z], "cutoffDistance", "cutoffVolume", "spatial": [{"time", "value"}]}.
void ReadSpatial(const Kestrel::Engine::FieldValue& value, SpatialSettings& out) {
    // Each key is optional, and an absent one leaves the value already in the settings, so a scene
    // can override a single number.
    if (value.Has("isBox")) out.isBox = value["isBox"].AsBool();
    if (value.Has("zoneRadius")) out.zoneRadius = value["zoneRadius"].AsFloat();
    if (value.Has("zoneBounds")) {
        const auto bounds = value["zoneBounds"];
        // Indices 0 to 2 are read next, so the size has to be exactly three.
        if (bounds.Size() != 3) bounds.Fail("needs three numbers");
        out.zoneBounds = {bounds[0].AsFloat(), bounds[1].AsFloat(), bounds[2].AsFloat()};
    }
    if (value.Has("cutoffDistance")) out.cutoffDistance = value["cutoffDistance"].AsFloat();
    if (value.Has("cutoffVolume")) out.cutoffVolume = value["cutoffVolume"].AsFloat();
    if (value.Has("spatial")) {
        const auto keys = value["spatial"];
        std::vector<Kestrel::Engine::Keyframe> frames;
        for (std::size_t i = 0; i < keys.Size(); ++i) {
            Kestrel::Engine::Keyframe frame;
            frame.time = keys[i]["time"].AsFloat();
            frame.value = keys[i]["value"].AsFloat();
            frames.push_back(frame);
        }
        // An empty key list keeps the curve already set, which by default falls linearly from 1 to
        // 0.
        if (!frames.empty()) out.spatial = Kestrel::Engine::AnimationCurve(std::move(frames));
    }
}

}  // namespace

void BaseAudioCueContainer::DeclareFields(FieldList<BaseAudioCueContainer>& fields) {
    fields.Add("state", &BaseAudioCueContainer::state).Add("sourceTransform", &BaseAudioCueContainer::sourceTransform);
}

void BaseAudioCueContainer::Construct(std::shared_ptr<AudioCueSource> source) { audioCueSource = std::move(source); }

void BaseAudioCueContainer::Handle(const std::shared_ptr<SfxCue>& cue) {
    if (!cue || !audioCueSource) {
        return;
    }
    // The reference is resolved on every play, so a source transform that is unset or no longer
    // resolves falls back to the component's own.
    const auto* at = sourceTransform.Get();
    audioCueSource->Handle(cue, state, at != nullptr ? *at : GetTransform());
}

void AnimationCue::DeclareFields(FieldList<AnimationCue>& fields) {
    // Takes over the base's "state" and "sourceTransform", so the derived component lists just
    // what it adds.
    fields.Include<BaseAudioCueContainer>();
    fields.Method("Play_SFX", &AnimationCue::Play_SFX);
}

void EventCue::DeclareFields(FieldList<EventCue>& fields) {
    fields.Include<BaseAudioCueContainer>();
    fields.Add("cue", &EventCue::cue);
    fields.Method("Play_SFX", &EventCue::Play_SFX);
}

void SceneObjectCue::DeclareFields(FieldList<SceneObjectCue>& fields) {
    fields.Include<BaseAudioCueContainer>();
    fields.Add("cue", &SceneObjectCue::cue);
}

void SfxCategoryCue::Category::DeclareFields(FieldList<Category>& fields) {
    fields.Add("categoryId", &Category::categoryId).Add("cue", &Category::cue);
}

void SfxCategoryCue::DeclareFields(FieldList<SfxCategoryCue>& fields) {
    fields.Include<BaseAudioCueContainer>();
    fields.Add("categories", &SfxCategoryCue::categories);
}

void SfxCategoryCue::Play_SFX(std::string_view category) {
    for (const auto& entry : categories) {
        if (entry.categoryId == category) {
            // The search ends at the first match even if its cue is null, in which case nothing
            // plays and later entries of the same category are not tried.
            Handle(entry.cue);
            return;
        }
    }
}

void FootstepsSurface::DeclareFields(FieldList<FootstepsSurface>& fields) {
    fields.Add("surfaceType", &FootstepsSurface::surfaceType);
}

void FootstepsCue::SurfaceModifier::DeclareFields(FieldList<SurfaceModifier>& fields) {
    fields.Add("surfaceId", &SurfaceModifier::surfaceId).Add("cue", &SurfaceModifier::cue);
}

void FootstepsCue::DeclareFields(FieldList<FootstepsCue>& fields) {
    fields.Include<BaseAudioCueContainer>();
    fields.Add("surfaces", &FootstepsCue::surfaces)
        .Add("surfaceProbe", &FootstepsCue::surfaceProbe)
        .Add("surfaceLayer", &FootstepsCue::surfaceLayer);
    fields.Method("Play_Footsteps", &FootstepsCue::Play_Footsteps);
}

Kestrel::Engine::Transform& FootstepsCue::Probe() {
    auto* probe = surfaceProbe.Get();
    return probe != nullptr ? *probe : GetTransform();
}

// Starting from the default entry gives steps a cue before the first cast. Because the start
// position is recorded here, a probe that stays still does not cast at all.
void FootstepsCue::Awake() {
    current = Default();
    lastProbePosition = Probe().Position();
}

void FootstepsCue::FixedUpdate() {
    const auto position = Probe().Position();
    // The limit is on the squared distance, so 1e-10 means a move of about 0.00001 units. The last
    // position changes only after a cast, so smaller moves add up: three steps of 0.000004 make
    // 0.000012, whose square of 1.44e-10 passes.
    if ((position - lastProbePosition).SqrMagnitude() >= 1e-10F) {
        ProbeSurface();
        lastProbePosition = position;
    }
}

void FootstepsCue::ProbeSurface() {
    // Falling back first means that each early return below, and a surface type without an entry,
    // leaves the default and not the surface of the previous cast.
    current = Default();
    Kestrel::Engine::RaycastHit hit;
    // The ray points straight down and reaches 1 unit, so ground further below the probe counts as
    // no surface. Trigger colliders are hit too, which lets a trigger volume carry the surface
    // marker.
    if (!Kestrel::Engine::Physics::Raycast(Probe().Position(), Kestrel::Engine::Vector3{0, -1, 0}, hit, 1,
                                           surfaceLayer, Kestrel::Engine::QueryTriggerInteraction::Collide) ||
        hit.collider == nullptr) {
        return;
    }
    const auto* surface = hit.collider->GetGameObject().GetComponent<FootstepsSurface>();
    if (surface == nullptr) {
        return;
    }
    for (const auto& entry : surfaces) {
        if (entry.surfaceId == surface->surfaceType) {
            // This points into the surfaces vector, so a change to that vector must be followed by
            // a new probe before the next step is played.
            current = &entry;
            return;
        }
    }
}

void FootstepsCue::Play_Footsteps() {
    // Null here means that there were no surfaces when the default was last taken, so entries
    // added since then get a chance.
    if (current == nullptr) {
        current = Default();
    }
    if (current != nullptr) {
        Handle(current->cue);
    }
    // Raised even when no cue was played, so listeners can count steps on a character without
    // surfaces.
    if (OnFootstep) {
        OnFootstep();
    }
}

void MusicZone::DeclareFields(FieldList<MusicZone>& fields) {
    fields.Add("cue", &MusicZone::cue)
        .Add("categoryId", &MusicZone::categoryId)
        .Add("handleEnter", &MusicZone::handleEnter)
        .Add("handleExit", &MusicZone::handleExit)
        .Add("requireExplicitAwake", &MusicZone::requireExplicitAwake);
}

void MusicZone::Construct(std::shared_ptr<IMusicPlayer> player, std::shared_ptr<IMusicZoneController> controller,
                          std::shared_ptr<Stages::IStageTokenProvider> token) {
    musicPlayer = std::move(player);
    musicZoneController = std::move(controller);
    stageToken = std::move(token);
    // Covers services that arrive after the zone was enabled, when OnEnable found no controller.
    // If the zone is not enabled yet, OnEnable registers it later.
    if (IsActiveAndEnabled() && !registered && musicZoneController) {
        musicZoneController->Register(*this);
        registered = true;
    }
}

// A zone that needs explicit awakening switches itself off here and waits for Enable.
void MusicZone::Awake() { SetEnabled(!requireExplicitAwake); }

void MusicZone::OnEnable() {
    if (musicZoneController && !registered) {
        musicZoneController->Register(*this);
        registered = true;
    }
}

void MusicZone::OnDisable() {
    if (registered && musicZoneController) {
        musicZoneController->Unregister(*this);
        registered = false;
    }
    // Switching a zone off ends its theme without waiting for a trigger exit. The player's
    // presence is not tracked, so the pop is also sent when the player never entered.
    if (handleExit) {
        PopTheme();
    }
}

void MusicZone::OnTriggerEnter(Kestrel::Engine::Collider& other) {
    if (handleEnter && musicPlayer && other.CompareTag(playerTag)) {
        musicPlayer->Play(cue, nullptr);
    }
}

void MusicZone::OnTriggerExit(Kestrel::Engine::Collider& other) {
    if (handleExit && other.CompareTag(playerTag)) {
        PopTheme();
    }
}

void MusicZone::PopTheme() {
    if (musicPlayer) {
        // Without a token provider a default token is passed. The token is fetched at each pop and
        // not stored, so it is the one the provider gives at that moment.
        musicPlayer->Pop(cue, nullptr, stageToken ? stageToken->Token() : Kestrel::CancellationToken());
    }
}

void MusicCategoryCue::DeclareFields(FieldList<MusicCategoryCue>& fields) {
    fields.Add("categoryId", &MusicCategoryCue::categoryId)
        .Add("cue", &MusicCategoryCue::cue)
        .Add("handleEnter", &MusicCategoryCue::handleEnter)
        .Add("handleExit", &MusicCategoryCue::handleExit);
}

void MusicCategoryCue::Enter(std::string_view category) {
    // The names must be equal, so an empty categoryId does not stand for every category here,
    // unlike in AmbienceZone.
    if (handleEnter && musicPlayer && category == categoryId) {
        musicPlayer->Play(cue, nullptr);
    }
}

void MusicCategoryCue::Exit(std::string_view category) {
    if (handleExit && musicPlayer && category == categoryId) {
        musicPlayer->Pop(cue, nullptr, {});
    }
}

void MusicZoneSwitcher::DeclareFields(FieldList<MusicZoneSwitcher>& fields) {
    fields.Add("handleEnter", &MusicZoneSwitcher::handleEnter)
        .Add("handleExit", &MusicZoneSwitcher::handleExit)
        .Add("inverseState", &MusicZoneSwitcher::inverseState);
}

void MusicZoneSwitcher::Enter(std::string_view category) {
    if (!handleEnter || !musicZoneController) {
        return;
    }
    const std::string name(category);
    // With inverseState unset, entering enables the category's zones and leaving disables them;
    // with it set, entering "Cave" disables the "Cave" zones and leaving enables them again.
    inverseState ? musicZoneController->DisableZone(name) : musicZoneController->EnableZone(name);
}

void MusicZoneSwitcher::Exit(std::string_view category) {
    if (!handleExit || !musicZoneController) {
        return;
    }
    const std::string name(category);
    inverseState ? musicZoneController->EnableZone(name) : musicZoneController->DisableZone(name);
}

void AmbienceZone::DeclareFields(FieldList<AmbienceZone>& fields) {
    fields.Add("cue", &AmbienceZone::cue)
        .Add("spatialSettings", std::function<void(AmbienceZone&, const Kestrel::Engine::FieldValue&)>(
                                    [](AmbienceZone& zone, const Kestrel::Engine::FieldValue& value) {
                                        ReadSpatial(value, zone.spatialSettings);
                                    }))
        .Add("categoryId", &AmbienceZone::categoryId)
        .Add("requireExplicitAwake", &AmbienceZone::requireExplicitAwake);
}

void AmbienceZone::Construct(std::shared_ptr<IAmbienceController> controller) {
    ambienceController = std::move(controller);
    // Unlike a music zone, an ambience zone with requireExplicitAwake is not registered here even
    // when enabled; that is left to Enter.
    if (IsActiveAndEnabled() && !requireExplicitAwake && !registered && ambienceController) {
        ambienceController->RegisterZone(*this);
        registered = true;
    }
}

Kestrel::Engine::Vector2 AmbienceZone::Position() const {
    const auto position = GetTransform().Position();
    // Ambience works on the ground plane, so height is dropped and z becomes the second
    // coordinate: (3, 5, 7) gives (3, 7).
    return {position.x, position.z};
}

void AmbienceZone::Awake() { SetEnabled(!requireExplicitAwake); }

void AmbienceZone::OnEnable() {
    if (!requireExplicitAwake && ambienceController && !registered) {
        ambienceController->RegisterZone(*this);
        registered = true;
    }
}

void AmbienceZone::OnDisable() {
    if (registered && ambienceController) {
        ambienceController->UnregisterZone(*this);
    }
    // Cleared in every case, so the next OnEnable or Enter can register the zone again.
    registered = false;
}

void AmbienceZone::Enter(std::string_view category) {
    if (!Matches(category)) {
        return;
    }
    SetEnabled(true);
    // OnEnable skips zones with requireExplicitAwake, so they are registered here, after being
    // enabled. For other zones OnEnable does the work, and the flag prevents a second
    // registration.
    if (requireExplicitAwake && ambienceController && !registered) {
        ambienceController->RegisterZone(*this);
        registered = true;
    }
}

void AmbienceZone::Exit(std::string_view category) {
    if (Matches(category)) {
        // Disabling is enough, because OnDisable takes the zone off the controller.
        SetEnabled(false);
    }
}

void AudioListenerAnchor::Construct(std::shared_ptr<Kestrel::Engine::AudioListener> listener) {
    audioListener = std::move(listener);
    if (!audioListener) {
        return;
    }
    auto& holder = audioListener->GetGameObject();
    auto* found = holder.GetComponent<Kestrel::VCam::PositionConstraint>();
    // An existing constraint on the listener's object is reused, so several anchors can add their
    // sources to the same one.
    constraint = found != nullptr ? found : &holder.AddComponent<Kestrel::VCam::PositionConstraint>();
    if (IsActiveAndEnabled()) {
        // If the anchor was enabled before the listener arrived, OnEnable returned early for lack
        // of a constraint, so it is run again. The added flag makes a repeated call harmless.
        OnEnable();
    }
}

void AudioListenerAnchor::OnEnable() {
    auto* target = constraint.Get();
    if (target == nullptr || added) {
        return;
    }
    target->AddSource(Kestrel::VCam::ConstraintSource{&GetTransform(), 1});
    target->SetConstraintActive(true);
    added = true;
}

void AudioListenerAnchor::OnDisable() { Remove(); }

// Destruction may follow a disable that already removed the source; Remove then finds the flag
// cleared and does nothing.
void AudioListenerAnchor::OnDestroy() { Remove(); }

void AudioListenerAnchor::Remove() {
    if (!added) {
        return;
    }
    // Cleared before the constraint is looked up, so the anchor counts as detached even if the
    // constraint no longer exists.
    added = false;
    // By identity: another anchor removed first shifts the indices.
    if (auto* target = constraint.Get()) {
        target->RemoveSource(GetTransform());
    }
}

// The strings are the type names that scene data uses, so renaming one breaks the scenes that
// mention it.
void RegisterAudioCueComponents() {
    using Kestrel::Engine::RegisterComponent;
    RegisterComponent<AnimationCue>("AnimationCue");
    RegisterComponent<EventCue>("EventCue");
    RegisterComponent<SceneObjectCue>("SceneObjectCue");
    RegisterComponent<SfxCategoryCue>("SfxCategoryCue");
    RegisterComponent<FootstepsSurface>("FootstepsSurface");
    RegisterComponent<FootstepsCue>("FootstepsCue");
    RegisterComponent<MusicZone>("MusicZone");
    RegisterComponent<MusicCategoryCue>("MusicCategoryCue");
    RegisterComponent<MusicZoneSwitcher>("MusicZoneSwitcher");
    RegisterComponent<AmbienceZone>("AmbienceZone");
    RegisterComponent<AudioListenerAnchor>("AudioListenerAnchor");
    // Once: the event registry keeps every receiver it is given.
    static const bool events = [] {
        Kestrel::Engine::AnimationEventRegistry::Register<FootstepsCue>("Play_Footsteps", &FootstepsCue::Play_Footsteps);
        return true;
    }();
    (void)events;
}

}  // namespace Cobbleton::Audio
