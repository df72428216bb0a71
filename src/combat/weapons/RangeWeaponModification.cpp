/*
 * Turns editor data for ranged weapons into modifications that arm a unit. ReadJson fills a data
 * object, and CreateAsync starts a chain of coroutines that loads the attachments and the
 * projectile and hands back a shared modification. Once added to a unit, the modification writes
 * its numbers into the unit's AttackComponent; on an attack frame Modify spawns a separate gun
 * entity, which the attachments then adjust. Boomerangs take the same path and also put a
 * BoomerangWeaponWearer on the unit.
 */
#include "combat/weapons/RangeWeaponModification.h"

#include <fmt/format.h>

#include <utility>

#include "combat/attack/AttackComponent.h"
#include "combat/attack/AttackProcess.h"
#include "combat/battle/HitComponents.h"
#include "combat/weapons/BoomerangWeaponWearer.h"
#include "core/assets/IAssetLoader.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/json/Reader.h"
#include "world/common/EffectsComponent.h"
#include "world/common/EntityRegistry.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/TransformComponent.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

namespace {

// Stands between the JSON reader and the engine's Vector3, giving the reader a ReadJson to call.
struct JsonVector {
    float x = 0;
    float y = 0;
    float z = 0;

    void ReadJson(const Kestrel::Json::Reader& reader) {
        reader("x", x);
        reader("y", y);
        reader("z", z);
    }
};

// An absent name leaves value untouched, so the caller's default stands.
void ReadVector(const Kestrel::Json::Reader& reader, std::string_view name, Kestrel::Engine::Vector3& value) {
    if (reader.Find(name) == nullptr) {
        return;
    }
    // Seeded from the current value, so an axis that the reader leaves alone keeps what it had.
    JsonVector read{value.x, value.y, value.z};
    reader(name, read);
    value = {read.x, read.y, read.z};
}

// Clones through the virtual Copy, so each clone keeps its concrete type and the list keeps its
// order. Entries must not be null.
AttachmentList CopyAttachments(const AttachmentList& attachments) {
    AttachmentList copies;
    copies.reserve(attachments.size());
    for (const auto& attachment : attachments) {
        copies.push_back(attachment->Copy());
    }
    return copies;
}

// The values are taken by value, so the editor data may go while the loads run. Attachments first,
// all at once, then the projectile; either failing fails the weapon.
Kestrel::Task<RangeWeaponModification> CreateRanged(std::string projectileKey, int damage, float attackSpeed,
                                                    float speed, float radius, float flightRange,
                                                    std::shared_ptr<ShootPointData> shootPoint, AttachmentDataList data,
                                                    std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                                    Kestrel::CancellationToken cancellation) {
    // The loader and the token are passed without a move because the projectile load below needs
    // them again; data has no later use.
    auto load = LoadAttachmentsAsync(std::move(data), assetLoader, cancellation);
    AttachmentList attachments = co_await load;
    auto projectileLoad = assetLoader->LoadAsync<Kestrel::Engine::GameObject>(projectileKey, cancellation);
    std::shared_ptr<Kestrel::Engine::GameObject> projectile = co_await projectileLoad;
    // The hit layer does not come from the editor data: a weapon loaded here gets the default one.
    co_return RangeWeaponModification(std::move(projectile), damage, attackSpeed, speed, radius, flightRange,
                                      Hit::DefaultHitLayer(), std::move(shootPoint), std::move(attachments));
}

// Taking the task by value keeps it alive in this coroutine's frame while it is awaited. The
// finished weapon is then moved to the heap as the shared interface type that CreateAsync
// promises.
Kestrel::Task<std::shared_ptr<IModification>> CreateRangedWeapon(Kestrel::Task<RangeWeaponModification> ranged) {
    RangeWeaponModification weapon = co_await ranged;
    co_return std::make_shared<RangeWeaponModification>(std::move(weapon));
}

Kestrel::Task<std::shared_ptr<IModification>> CreateBoomerang(Kestrel::Task<RangeWeaponModification> ranged,
                                                              float returnDelayAfterHit, float returnClipDuration,
                                                              float returnClipSpedUpDuration, std::string hitVfxKey) {
    RangeWeaponModification weapon = co_await ranged;
    // A clip with no sped-up length plays at its own pace.
    const bool spedUp = returnClipSpedUpDuration > 0;
    co_return std::make_shared<BoomerangModification>(
        std::move(weapon), returnDelayAfterHit, spedUp ? returnClipSpedUpDuration : returnClipDuration,
        spedUp ? returnClipDuration / returnClipSpedUpDuration : 1.0f, std::move(hitVfxKey));
}

}  // namespace

// Both vectors are optional; without "direction" the shot keeps Forward(). The direction is stored
// as read, with no normalising here.
void ShootPointData::ReadJson(const Kestrel::Json::Reader& reader) {
    ReadVector(reader, "point", point);
    ReadVector(reader, "direction", direction);
}

// Sets four fields of the AttackComponent and leaves its others as they are. Attachments are told
// last, when the unit already carries the attack values and the flag.
void RangeWeaponModification::OnAdd(World& world, Entity unit) {
    AttackComponent& attack = world.GetStash<AttackComponent>().TryAdd(unit);
    attack.speed = attackSpeed;
    // This is flightRange alone, while CreateGun adds the collider radius to the range of the
    // ammo.
    attack.range = flightRange;
    attack.spread = radius;
    attack.damage = damage;
    world.GetStash<HasRangeWeaponFlag>().TryAdd(unit);
    for (const auto& attachment : attachments) {
        attachment->OnAdd(world, unit);
    }
}

// Zeroes the attack values rather than removing the component, so the AttackComponent stays on the
// unit. A unit without one is tolerated, and the flag and the attachments are still dealt with.
void RangeWeaponModification::OnRemove(World& world, Entity unit) {
    if (AttackComponent* attack = world.GetStash<AttackComponent>().TryGet(unit)) {
        attack->range = 0;
        attack->speed = 0;
        attack->spread = 0;
        attack->damage = 0;
    }
    world.GetStash<HasRangeWeaponFlag>().Remove(unit);
    for (const auto& attachment : attachments) {
        attachment->OnRemove(world, unit);
    }
}

// A lucky attack makes no gun here. The damage is not handed over either: OnAdd has put it in the
// unit's AttackComponent. shootPoint is dereferenced, so it must not be null.
void RangeWeaponModification::Modify(World& world, Entity unit) {
    if (world.GetStash<DoAttackFrame>().Has(unit) && !world.GetStash<LuckyAttackFlag>().Has(unit)) {
        CreateGun(projectile, radius, speed, flightRange, layer, *shootPoint, attachments, world, unit);
    }
}

// The copy shares the projectile and the ShootPointData object with the original, so a change
// inside either is seen by both; only the attachments are cloned.
std::shared_ptr<IModification> RangeWeaponModification::Copy() const {
    return std::make_shared<RangeWeaponModification>(projectile, damage, attackSpeed, speed, radius, flightRange, layer,
                                                     shootPoint, CopyAttachments(attachments));
}

Entity RangeWeaponModification::CreateGun(const std::shared_ptr<Kestrel::Engine::GameObject>& projectile, float radius,
                                          float speed, float flightRange, Kestrel::Engine::LayerMask layer,
                                          const ShootPointData& shootPoint, const AttachmentList& attachments,
                                          World& world, Entity unit) {
    // The unit is expected to have a TransformComponent, whereas physics is optional: without it
    // the collider radius counts as 0.
    const Ecs::Common::TransformComponent& transform = world.GetStash<Ecs::Common::TransformComponent>().Get(unit);
    const auto* physics = world.GetStash<Ecs::Common::PhysicsComponent>().TryGet(unit);
    const float colliderRadius = physics != nullptr ? physics->radius : 0.0f;
    const Entity gun = world.CreateEntity();
    // Filled by position: speed, radius and range are all floats, so swapping two would still
    // compile. With a collider radius of 0.5 and a flightRange of 5 the ammo gets a range of 5.5.
    // The shoot point holds the unit's transform, not a position worked out now.
    world.GetStash<Gun>().Set(gun, {unit,
                                    {projectile, speed, radius, colliderRadius + flightRange, layer},
                                    1,
                                    shootPoint.Build(transform.Transform())});
    world.GetStash<GunClip>().Set(gun, GunClip{});
    world.GetStash<Ecs::Common::EntityRegistry>().Set(gun, Ecs::Common::EntityRegistry::Create());
    // These tags are the defaults that attachments may take away again: rapid fire drops OneShot,
    // piercing drops OneHitAmmo and a uniform spread drops StraightShot.
    world.GetStash<OneShot>().TryAdd(gun);
    world.GetStash<OneHitAmmo>().TryAdd(gun);
    world.GetStash<SingleTargetHit>().TryAdd(gun);
    world.GetStash<StraightShot>().TryAdd(gun);
    // A unit without effects yields a gun without them, which ShootingAnimationSystem's filter
    // then passes over.
    if (const auto* effects = world.GetStash<Ecs::Common::EffectsComponent>().TryGet(unit)) {
        world.GetStash<Ecs::Common::EffectsComponent>().Set(gun, *effects);
    }
    // Must come after the default tags; run earlier, an attachment's removal would be undone by
    // the TryAdd calls above.
    for (const auto& attachment : attachments) {
        attachment->Attach(world, gun);
    }
    return gun;
}

// The key and the numbers are copied, but shootPoint is shared: the weapon refers to the same
// ShootPointData object as this data.
Kestrel::Task<std::shared_ptr<IModification>> RangeWeaponModificationData::CreateAsync(
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader, Kestrel::CancellationToken cancellation) const {
    return CreateRangedWeapon(CreateRanged(projectile.key, damage, attackSpeed, speed, radius, flightRange, shootPoint,
                                           attachments, std::move(assetLoader), std::move(cancellation)));
}

void RangeWeaponModificationData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("projectile", projectile.key);
    reader("damage", damage);
    reader("attackSpeed", attackSpeed);
    reader("speed", speed);
    reader("radius", radius);
    reader("flightRange", flightRange);
    // A new object replaces the pointer instead of the old one being edited, so weapons created
    // earlier keep the point they share. An absent entry keeps the present one.
    if (reader.Find("shootPoint") != nullptr) {
        ShootPointData point;
        reader("shootPoint", point);
        shootPoint = std::make_shared<ShootPointData>(point);
    }
    reader("attachments", attachments);
    // Only a warning: the value is kept and reading goes on. An empty type falls back to the class
    // name in the message.
    if (speed <= 0) {
        Kestrel::Engine::Debug::LogWarning(
            fmt::format("{} at {}: the field speed is {}, its projectile would not fly",
                        type.empty() ? "RangeWeaponModificationData" : type, reader.Path(), speed));
    }
}

void BoomerangModification::OnAdd(World& world, Entity unit) {
    RangeWeaponModification::OnAdd(world, unit);
    BoomerangWeaponWearer wearer;
    wearer.returnDelayAfterHit = returnDelayAfterHit;
    wearer.returnClipDuration = returnClipDuration;
    wearer.returnClipSpeedMultiplier = returnClipSpeedMultiplier;
    wearer.hitVfxKey = hitVfxKey;
    world.GetStash<BoomerangWeaponWearer>().Set(unit, std::move(wearer));
}

// Also clears HasReturningBoomerangWeapon, which OnAdd does not set, so that a weapon removed in
// mid-return leaves no such state on the unit.
void BoomerangModification::OnRemove(World& world, Entity unit) {
    RangeWeaponModification::OnRemove(world, unit);
    world.GetStash<BoomerangWeaponWearer>().Remove(unit);
    world.GetStash<HasReturningBoomerangWeapon>().Remove(unit);
}

// The cast relies on operator== comparing the typeids first and stopping there if they differ.
// Call it only with another BoomerangModification. The floats are compared exactly.
bool BoomerangModification::ExtraEquals(const RangeWeaponModification& other) const {
    const auto& boomerang = static_cast<const BoomerangModification&>(other);
    return returnDelayAfterHit == boomerang.returnDelayAfterHit && returnClipDuration == boomerang.returnClipDuration &&
           returnClipSpeedMultiplier == boomerang.returnClipSpeedMultiplier && hitVfxKey == boomerang.hitVfxKey;
}

// Uses the same loading as a plain ranged weapon and passes both clip lengths on raw;
// CreateBoomerang works out which one counts.
Kestrel::Task<std::shared_ptr<IModification>> BoomerangModificationData::CreateAsync(
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader, Kestrel::CancellationToken cancellation) const {
    return CreateBoomerang(CreateRanged(projectile.key, damage, attackSpeed, speed, radius, flightRange, shootPoint,
                                        attachments, std::move(assetLoader), std::move(cancellation)),
                           returnDelayAfterHit, returnClipDuration, returnClipSpedUpDuration, hitVfxKey);
}

// The base reads first, so its speed check covers boomerangs too. hitVfxKey remains a plain key:
// creating the weapon does not load an asset for it.
void BoomerangModificationData::ReadJson(const Kestrel::Json::Reader& reader) {
    RangeWeaponModificationData::ReadJson(reader);
    reader("returnDelayAfterHit", returnDelayAfterHit);
    reader("returnClipDuration", returnClipDuration);
    reader("returnClipSpedUpDuration", returnClipSpedUpDuration);
    reader("hitVfxKey", hitVfxKey);
}

}  // namespace Cobbleton::Combat
