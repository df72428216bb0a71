/*
 * Binds authored turret data to field names, turns it into an ECS component and keeps a firing
 * sound in step with its particles. The field lists hold the keys under which scene data reaches
 * the members, and the registration function ties the provider types to the type names scenes use.
 * TurretProvider then places a copy of its data in the entity's stash. TurretFireSound works
 * beside that on its own object: Start finds the audio source once and Update follows the particle
 * system.
 */
#include "combat/turrets/Turret.h"

#include <fmt/format.h>

#include "core/assets/DataAssetFields.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/entities/EntityProvider.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "ui/common/CommonControls.h"
#include "world/utilities/AnimatorStateChanger.h"

namespace Cobbleton::Combat {

// The strings are the keys authored scenes use, so a member can be renamed here without touching
// the scenes, but a changed string needs the scene data changed with it.
void Turret::DeclareFields(Kestrel::Engine::FieldList<Turret>& fields) {
    fields.Add("model", &Turret::model)
        .Add("transform", &Turret::transform)
        .Add("broken", &Turret::broken)
        .Add("repairTime", &Turret::repairTime)
        .Add("repaired", &Turret::repaired)
        .Add("animator", &Turret::animator)
        .Add("physics", &Turret::physics)
        .Add("reloadProgressBar", &Turret::reloadProgressBar)
        .Add("clipTimings", &Turret::clipTimings)
        .Add("effects", &Turret::effects)
        .Add("priceInputZone", &Turret::priceInputZone)
        .Add("receivePriceTarget", &Turret::receivePriceTarget)
        .Add("balloonParent", &Turret::balloonParent)
        .Add("jumpInZone", &Turret::jumpInZone)
        .Add("jumpOutZone", &Turret::jumpOutZone)
        .Add("seatProgressFiller", &Turret::seatProgressFiller)
        .Add("seatPoint", &Turret::seatPoint)
        .Add("getInAnimation", &Turret::getInAnimation)
        .Add("getOutAnimation", &Turret::getOutAnimation)
        .Add("preparationTime", &Turret::preparationTime)
        .Add("shellsVfx", &Turret::shellsVfx)
        .Add("muzzleVfx", &Turret::muzzleVfx)
        .Add("camera", &Turret::camera)
        .Add("cameraSettings", &Turret::cameraSettings);
}

void TurretCameraSettings::DeclareFields(Kestrel::Engine::FieldList<TurretCameraSettings>& fields) {
    fields.Add("delay", &TurretCameraSettings::delay)
        .Add("velocity", &TurretCameraSettings::velocity)
        .Add("moveCurve", &TurretCameraSettings::moveCurve)
        .Add("defaultPosition", &TurretCameraSettings::defaultPosition)
        .Add("leftPos", &TurretCameraSettings::leftPos)
        .Add("rightPos", &TurretCameraSettings::rightPos)
        .Add("topPos", &TurretCameraSettings::topPos)
        .Add("bottomPos", &TurretCameraSettings::bottomPos);
}

void TurretProvider::AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) {
    // Works on a copy, so the fallback transform reaches only the entity's component and the
    // provider's authored data keeps its unset one.
    Turret turret = GetData();
    if (!turret.transform) {
        turret.transform = &GetTransform();
    }
    world.GetStash<Turret>().Set(entity, std::move(turret));
}

void TurretFireSound::DeclareFields(Kestrel::Engine::FieldList<TurretFireSound>& fields) {
    fields.Add("particleSystem", &TurretFireSound::particleSystem);
}

void TurretFireSound::Start() {
    // The audio source must sit on the same object as this component, while the particle system is
    // a field the scene points anywhere.
    audioSource = GetGameObject().GetComponent<Kestrel::Engine::AudioSource>();
    // With both missing, the message names the audio source, because the conditional tests that
    // one first.
    if (!audioSource || !particleSystem) {
        broken = true;
        Kestrel::Engine::Debug::LogError(fmt::format("TurretFireSound on \"{}\": {} missing; it stays silent",
                                                     GetGameObject().Name(),
                                                     audioSource ? "the particle system is" : "the audio source is"));
    }
}

void TurretFireSound::Update() {
    if (broken) {
        return;
    }
    // Both refs are resolved again on every update, since either can become empty after Start has
    // checked it; the update then does nothing.
    auto* source = audioSource.Get();
    auto* particles = particleSystem.Get();
    if (source == nullptr || particles == nullptr) {
        return;
    }
    if (!particles->IsPlaying()) {
        // Play is called only on a source that is not playing, so a running clip is not started
        // anew each frame. A clip that ends while the particles still play is started again by the
        // same test.
        source->Stop();
    } else if (!source->IsPlaying()) {
        source->Play();
    }
}

// The members isActive, time and isHighlighted are left out: they are running state, not authored
// values.
void TurretExitButtonView::DeclareFields(Kestrel::Engine::FieldList<TurretExitButtonView>& fields) {
    fields.Add("button", &TurretExitButtonView::button)
        .Add("timeToHighlight", &TurretExitButtonView::timeToHighlight)
        .Add("size", &TurretExitButtonView::size)
        .Add("duration", &TurretExitButtonView::duration)
        .Add("stopDuration", &TurretExitButtonView::stopDuration);
}

void TurretOperatorPanel::DeclareFields(Kestrel::Engine::FieldList<TurretOperatorPanel>& fields) {
    fields.Add("exitTurretButton", &TurretOperatorPanel::exitTurretButton);
}

void RegisterTurretComponents() {
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    registry.Register<TurretProvider>("TurretProvider");
    registry.Register<TurretFireSound>("TurretFireSound");
    registry.Register<TurretExitButtonProvider>("TurretExitButtonProvider");
    registry.Register<TurretOperatorPanelProvider>("TurretOperatorPanelProvider");
}

}  // namespace Cobbleton::Combat
