#pragma once

#include <string>
#include <vector>

#include "combat/modifications/IModification.h"
#include "items/components/CountedItems.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"

namespace Kestrel::Engine {
class ParticleSystem;
template <class T>
class FieldList;
}
namespace Cobbleton::Utils {
class AnimatorStateChanger;
}
namespace Cobbleton::Ui {
class TimedProgressBar;
}

namespace Cobbleton::Combat {

// A turret, by its model id, with the modifications its repair adds.
struct TurretComponent {
    std::string id;
    ModificationArray modifications;
};

// The turret is occupied by this operator.
struct TurretHasOperator {
    Kestrel::Ecs::Entity entity;
};

// World event: a unit got into the turret.
struct TurretSeatEvent {
    Kestrel::Ecs::Entity entity;
};

// The turret's firing animation: the "attackBool" parameter and the shell and muzzle particles.
struct TurretAnimator {
    Kestrel::Engine::Ref<Utils::AnimatorStateChanger> animator;
    Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem> shellsVfx;
    Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem> muzzleVfx;
    bool attacking = false;

    static int AttackingBool();
    static int ConstructTrigger();

    // Touches the animator and the particles only when the value changes.
    void SetAttacking(bool value);
    void PlayConstruct();
};

// The two looks of a turret until its repair completes.
struct BrokenTurretView {
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> broken;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> repaired;
};

// The clip: its size and the shots left.
struct TurretClipComponent {
    int shotsBeforeReload = 0;
    int remainShots = 0;
};

struct TurretTimeReloadComponent {
    float reloadTime = 0;
    float remainReloadTime = 0;
};

struct TurretTimeReloadView {
    Kestrel::Engine::Ref<Ui::TimedProgressBar> progressBar;
};

struct TurretPriceReloadComponent {
    std::vector<Items::CountedEntityItem> reloadPrice;
};

// Marks the payment zone entity of a turret.
struct TurretInputZone {};

// On the turret: the zone's scene object, shown while a price is to be paid.
struct TurretInputZoneView {
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> inputZone;
};

// The HUD's exit button pulsing while the player sits in a turret without firing.
struct TurretExitButtonView {
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> button;
    float timeToHighlight = 0;
    float size = 1;
    float duration = 0;
    float stopDuration = 0;
    bool isActive = false;
    float time = 0;
    bool isHighlighted = false;

    // "button", "timeToHighlight", "size", "duration", "stopDuration".
    static void DeclareFields(Kestrel::Engine::FieldList<TurretExitButtonView>& fields);
};

}  // namespace Cobbleton::Combat
