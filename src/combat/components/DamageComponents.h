#pragma once

#include "platform/ecs/Entity.h"

namespace Cobbleton::Combat {

// On a damage entity: the damaged unit and the amount still to apply.
struct Damage {
    Kestrel::Ecs::Entity applier;
    int value = 0;
};

// On a damage entity once applied: what was actually subtracted and the health before it.
struct InflictedDamage {
    int value = 0;
    int previousHealth = 0;
};

// One-frame, on the damaged unit: it took damage this frame from this attacker (the last
// damage entity applied wins).
struct DamageTakenFrame {
    Kestrel::Ecs::Entity attacker;
};

// On a damage entity: the damage kills (a lucky hit, or health reached 0).
struct IsLethalDamageFlag {};
// On a damage entity: it was evaded.
struct IsEvadedDamageFlag {};
// On a hit and its damage entities: a critical strike.
struct IsCriticalDamageFlag {};

// On an enemy: time left during which a hit enemy chases its attacker.
struct AggressionEffectComponent {
    float remainTime = 0;
};

// Debug console requests; nothing in the world reads them.
struct KillAllRequest {};
struct GodModeRequest {
    bool isActive = false;
};
struct ActivateEnemySpawnRequest {
    bool isSpawnActive = false;
};

}  // namespace Cobbleton::Combat
