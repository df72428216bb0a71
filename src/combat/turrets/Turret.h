#pragma once

#include <memory>
#include <vector>

#include "combat/turrets/TurretComponents.h"
#include "combat/turrets/TurretModel.h"
#include "combat/turrets/TurretSeat.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/spawn/IDataComponent.h"
#include "world/common/EffectsComponent.h"
#include "world/common/ProcessorComponent.h"
#include "world/common/animations/AnimatorClipTimings.h"

namespace Kestrel::Engine {
class AudioSource;
class Image;
class ParticleSystem;
}  // namespace Kestrel::Engine
namespace Kestrel::Ecs {
class EntityProvider;
}
namespace Cobbleton::Utils {
class AnimatorStateChanger;
}
namespace Cobbleton::Ui {
class TimedProgressBar;
}

namespace Cobbleton::Combat {

// A placed turret as the scene authors it: its model, both looks, its body, animator, effects,
// the payment zone and the seat.
struct Turret final : Stages::IDataComponent, Stages::IPhysicalComponent {
    static void DeclareFields(Kestrel::Engine::FieldList<Turret>& fields);

    std::shared_ptr<App::BaseDataModel> Model() const override { return model; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> Transform() const override { return transform; }
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> Physics() const override { return physics; }
    bool HasCamera() const { return static_cast<bool>(camera); }

    std::shared_ptr<TurretModel> model;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> broken;
    float repairTime = 0;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> repaired;
    Kestrel::Engine::Ref<Utils::AnimatorStateChanger> animator;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> physics;
    Kestrel::Engine::Ref<Ui::TimedProgressBar> reloadProgressBar;
    std::vector<Ecs::Common::Animations::ClipTiming> clipTimings;
    Ecs::Common::EffectsComponent::Settings effects;
    Kestrel::Engine::Ref<Kestrel::Ecs::EntityProvider> priceInputZone;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> receivePriceTarget;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> balloonParent;
    Kestrel::Engine::Ref<Kestrel::Ecs::EntityProvider> jumpInZone;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> jumpOutZone;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> seatProgressFiller;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> seatPoint;
    Ecs::Common::CurvedAnimation getInAnimation;
    Ecs::Common::CurvedAnimation getOutAnimation;
    float preparationTime = 0;
    Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem> shellsVfx;
    Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem> muzzleVfx;
    // Optional: the turret's own virtual camera.
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> camera;
    TurretCameraSettings cameraSettings;
};

// Scene side of Turret ({"type": "TurretProvider", "fields": {"model": "TURRET_1", ...}}); a
// transform left unset is the provider's own.
class TurretProvider final : public Kestrel::Ecs::ComponentProvider<Turret> {
private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

// Plays its audio source exactly while its particle system plays. Without either it logs once,
// naming its object, and stays silent.
class TurretFireSound final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<TurretFireSound>& fields);

    void Start() override;
    void Update() override;

    Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem> particleSystem;

private:
    Kestrel::Engine::Ref<Kestrel::Engine::AudioSource> audioSource;
    bool broken = false;
};

// The HUD's exit button pulse ({"type": "TurretExitButtonProvider", "fields": {"button": {"ref": N},
// "timeToHighlight": 3, "size": 1.2, "duration": 0.4, "stopDuration": 0.2}}).
class TurretExitButtonProvider final : public Kestrel::Ecs::ComponentProvider<TurretExitButtonView> {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<TurretExitButtonProvider>& fields) {
        ComponentProvider::DeclareFields(fields);
    }
};

// The HUD's operator panel ({"type": "TurretOperatorPanelProvider", "fields": {"exitTurretButton": {"ref": N}}}).
class TurretOperatorPanelProvider final : public Kestrel::Ecs::ComponentProvider<TurretOperatorPanel> {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<TurretOperatorPanelProvider>& fields) {
        ComponentProvider::DeclareFields(fields);
    }
};

void RegisterTurretComponents();

}  // namespace Cobbleton::Combat
