#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/interfaces/ILogger.h"
#include "fx/PointedVFX.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/TagsAndLayers.h"

namespace Cobbleton::Combat {

// What struck.
enum class HitSourceType : std::int32_t {
    Default = 0,
    Bat = 1,
    Shotgun = 2,
    Turret = 3,
    Bow = 4,
    ThorHammer = 5,
    Pistol = 6,
    CryoGun = 7,
};

// Request on a hit entity: build its Hit; `attacker` is the striking unit, the firing unit of a
// gun, or the turret.
struct CreateHitRequest {
    Kestrel::Ecs::Entity attacker;
};

// A strike, fixed when it is created; also copied onto every damage entity.
struct Hit {
    Kestrel::Ecs::EntityId entityId;
    // The striker's model id, interned (Kestrel::Intern): a hit a frame copies no text.
    std::string_view modelId;
    Kestrel::Ecs::Entity team;
    std::string sourceId;
    HitSourceType sourceType = HitSourceType::Default;
    int attackDamage = 0;

    // The layer every hit detector and ammo detects: the project's layer "Unit". Throws
    // InvalidOperationException naming the layer when the project has none of that name.
    static Kestrel::Engine::LayerMask DefaultHitLayer();
};

// Optional on a hit entity: what struck (copied into the Hit).
struct HitSource {
    std::string sourceId;
    HitSourceType sourceType = HitSourceType::Default;
};

// Every damage entity of this hit takes this value instead of Hit.attackDamage.
struct OverrideDamageHit {
    int damage = 0;
};

// The hit entity goes once its detector has reported: a one-shot overlap test.
struct DestroyOnHitFlag {};
// Of the damage entities of one frame only the one nearest the attacker keeps its damage.
struct SingleTargetHit {};
// With HitVisuals: only the nearest damaged unit shows the hit effect.
struct SplashHit {};

// On a hit: its visuals; on a damage entity: whether its hit effect is suppressed.
struct HitVisuals {
    bool shouldDisableRepeatedHitVfx = false;
};

// The effect played on the damaged unit.
struct AttackerHitEffect {
    Fx::PointedVFX hitVfx;
};

// The attacker's id, the tile it stands on and its position, refreshed while it lives.
struct AttackerPositionInfo {
    Kestrel::Ecs::EntityId entityId;
    std::string tileId;
    Kestrel::Engine::Vector3 position;
};

// Only when an enemy struck: its kind and how it fights.
struct EnemyHit {
    std::string modelId;
    App::EnemyLogType enemyType = App::EnemyLogType::Melee;
};

// The hit is a lucky strike: a boss takes this share of the damage, any other unit dies.
struct LuckyHit {
    int bossDamagePercent = 0;
};

// A unit killed by this hit may explode.
struct ExplosiveDeathHit {};

// The hit comes from a boomerang thrown by `owner`.
struct Boomerang {
    Kestrel::Ecs::Entity owner;
};

// On an attacking unit: its chance of a lucky attack (percent) and the extra reach within which
// one can happen.
struct LuckyAttackChanceComponent {
    int chance = 0;
    float radius = 0;
};

}  // namespace Cobbleton::Combat
