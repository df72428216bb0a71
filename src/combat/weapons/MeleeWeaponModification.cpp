/*
 * Implements two melee modifications, the ordinary strike and its lucky counterpart, and the
 * editor data that builds them. Adding one writes its values to components on the unit. On a frame
 * with DoAttackFrame, Modify of one or the other calls the shared CreateHit, with LuckyAttackFlag
 * deciding which, and the result is a separate hit entity for the collision and hit code. On the
 * loading side, ReadJson fills a data object, CreateAsync waits for its attachments to load, and
 * the finished modification takes them over.
 */
#include "combat/weapons/MeleeWeaponModification.h"

#include <cstddef>
#include <new>
#include <utility>

#include "combat/attack/AttackComponent.h"
#include "combat/attack/AttackProcess.h"
#include "combat/battle/HitComponents.h"
#include "platform/async/WhenAll.h"
#include "platform/ecs/World.h"
#include "platform/json/Reader.h"
#include "units/collision/CollisionComponents.h"
#include "units/collision/RecyclingAllocator.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/TransformComponent.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

namespace {

// Calls Copy on each attachment instead of sharing the pointers. Entries must not be null. The
// modifications' operator== compares these pointers, so a copy equals its source only where the
// pointers are the same.
AttachmentList CopyAttachments(const AttachmentList& attachments) {
    AttachmentList copies;
    copies.reserve(attachments.size());
    for (const auto& attachment : attachments) {
        copies.push_back(attachment->Copy());
    }
    return copies;
}

}  // namespace

// Overwrites the unit's attack values, whoever set them. When swapping weapons, remove the old one
// first: its OnRemove run later would wipe the new weapon's values.
void MeleeWeaponModification::OnAdd(World& world, Entity unit) {
    AttackComponent& attack = world.GetStash<AttackComponent>().TryAdd(unit);
    attack.range = radius;
    attack.speed = attackSpeed;
    attack.spread = static_cast<float>(angle);
    attack.damage = damage;
    for (const auto& attachment : attachments) {
        attachment->OnAdd(world, unit);
    }
}

void MeleeWeaponModification::OnRemove(World& world, Entity unit) {
    // The component is reset to its defaults and stays on the unit. If it is absent the reset is
    // skipped, but the attachments are still told.
    if (AttackComponent* attack = world.GetStash<AttackComponent>().TryGet(unit)) {
        *attack = AttackComponent{};
    }
    for (const auto& attachment : attachments) {
        attachment->OnRemove(world, unit);
    }
}

void MeleeWeaponModification::Modify(World& world, Entity unit) {
    // The flag test is the exact opposite of the one in MeleeLuckyShotModification::Modify, so a
    // unit with both modifications makes one hit per call round, not two. With the flag set and no
    // lucky modification, no hit is made.
    if (world.GetStash<DoAttackFrame>().Has(unit) && !world.GetStash<LuckyAttackFlag>().Has(unit)) {
        CreateHit(radius, static_cast<float>(angle), attachments, world, unit);
    }
}

std::shared_ptr<IModification> MeleeWeaponModification::Copy() const {
    return std::make_shared<MeleeWeaponModification>(damage, attackSpeed, radius, angle,
                                                     CopyAttachments(attachments));
}

// The unit must have a TransformComponent, while PhysicsComponent is optional. The hit is an
// entity of its own, and its pose is taken from the unit only once.
Entity MeleeWeaponModification::CreateHit(float radius, float angle, const AttachmentList& attachments,
                                          World& world, Entity unit) {
    const auto* physics = world.GetStash<Ecs::Common::PhysicsComponent>().TryGet(unit);
    const Ecs::Common::TransformComponent& transform =
        world.GetStash<Ecs::Common::TransformComponent>().Get(unit);
    const Entity hit = world.CreateEntity();
    world.GetStash<CreateHitRequest>().Set(hit, {unit});
    world.GetStash<DestroyOnHitFlag>().TryAdd(hit);
    // Reach is counted from the edge of the unit's body: a collider radius of 0.5 and a weapon
    // radius of 2 give 2.5. Without physics the body counts as 0 and the reach is 2.
    const float colliderRadius = physics != nullptr ? physics->radius : 0.0f;
    const Units::CollisionDetectorSettings area(Units::CollisionDetection::RestrictedBox,
                                                colliderRadius + radius, Hit::DefaultHitLayer(), angle);
    // The pose now: turning or moving afterwards does not move the sector.
    const auto position = transform.Position();
    // allocate_shared puts the caster and its reference count in one block from the recycling
    // allocator, as a caster is needed for every strike.
    auto caster = std::allocate_shared<Units::StaticCaster>(
        Units::RecyclingAllocator<Units::StaticCaster>(), transform.Forward(), position, transform.Rotation());
    Units::CollisionDetector detector = Units::CollisionDetector::Create(std::move(caster), {}, position);
    detector.collisionAreas->push_back(area);
    world.GetStash<Units::CollisionDetector>().Set(hit, std::move(detector));
    world.GetStash<SingleTargetHit>().TryAdd(hit);
    // Attachments come last, so each of them finds the hit with its request, detector and flags
    // already set.
    for (const auto& attachment : attachments) {
        attachment->Attach(world, hit);
    }
    return hit;
}

// The radius is published next to the chance as well as being used for the sector in Modify, so
// both come from the same field. Attachments are not called here; they act through CreateHit.
void MeleeLuckyShotModification::OnAdd(World& world, Entity unit) {
    world.GetStash<LuckyAttackChanceComponent>().Set(unit, {chance, radius});
}

void MeleeLuckyShotModification::OnRemove(World& world, Entity unit) {
    world.GetStash<LuckyAttackChanceComponent>().Remove(unit);
}

void MeleeLuckyShotModification::Modify(World& world, Entity unit) {
    if (world.GetStash<DoAttackFrame>().Has(unit) && world.GetStash<LuckyAttackFlag>().Has(unit)) {
        const Entity hit = MeleeWeaponModification::CreateHit(radius, angle, attachments, world, unit);
        // Added to the hit that CreateHit returns, so a lucky strike has everything an ordinary
        // one has, plus the boss damage percent.
        world.GetStash<LuckyHit>().Set(hit, {bossDamagePercent});
    }
}

// chance and bossDamagePercent are neighbouring ints in the constructor, so swapping them would
// still compile.
std::shared_ptr<IModification> MeleeLuckyShotModification::Copy() const {
    return std::make_shared<MeleeLuckyShotModification>(chance, bossDamagePercent, radius, angle,
                                                        CopyAttachments(attachments));
}

// The parameters are taken by value so that they live in the coroutine's frame until the loads
// finish. References could dangle once the caller returns.
Kestrel::Task<AttachmentList> LoadAttachmentsAsync(AttachmentDataList data,
                                                   std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                                   Kestrel::CancellationToken cancellation) {
    std::vector<Kestrel::Task<std::shared_ptr<IAttachment>>> loads;
    loads.reserve(data.size());
    for (const auto& element : data) {
        // The loader and token are copied, not moved, because every element needs them. Nothing is
        // awaited inside the loop, so no load has to wait for the one before it.
        loads.push_back(element->LoadAsync(assetLoader, cancellation));
    }
    auto all = Kestrel::WhenAll(std::move(loads));
    AttachmentList attachments = co_await all;
    co_return attachments;
}

namespace {

// The values are taken by value, so the editor data may go while the attachments load.
Kestrel::Task<std::shared_ptr<IModification>> CreateWeapon(int damage, float attackSpeed, float radius,
                                                           int angle, AttachmentDataList data,
                                                           std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                                           Kestrel::CancellationToken cancellation) {
    auto load = LoadAttachmentsAsync(std::move(data), std::move(assetLoader), std::move(cancellation));
    AttachmentList attachments = co_await load;
    co_return std::make_shared<MeleeWeaponModification>(damage, attackSpeed, radius, angle,
                                                        std::move(attachments));
}

// Works as CreateWeapon does, but keeps the angle as a float, where the weapon's is an int.
Kestrel::Task<std::shared_ptr<IModification>> CreateLuckyShot(
    int chance, int bossDamagePercent, float radius, float angle, AttachmentDataList data,
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader, Kestrel::CancellationToken cancellation) {
    auto load = LoadAttachmentsAsync(std::move(data), std::move(assetLoader), std::move(cancellation));
    AttachmentList attachments = co_await load;
    co_return std::make_shared<MeleeLuckyShotModification>(chance, bossDamagePercent, radius, angle,
                                                           std::move(attachments));
}

}  // namespace

// Not a coroutine itself: it copies the fields into CreateWeapon's parameters and returns that
// task. Using co_await here would tie the task to `this`, which may be gone before the load ends.
Kestrel::Task<std::shared_ptr<IModification>> MeleeWeaponModificationData::CreateAsync(
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader, Kestrel::CancellationToken cancellation) const {
    return CreateWeapon(damage, attackSpeed, radius, angle, attachments, std::move(assetLoader),
                        std::move(cancellation));
}

// `type` is inherited, and the other keys are the fields that CreateAsync passes on. A new field
// also has to go through CreateAsync, CreateWeapon, the constructor, Copy and operator==.
void MeleeWeaponModificationData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("damage", damage);
    reader("attackSpeed", attackSpeed);
    reader("radius", radius);
    reader("angle", angle);
    reader("attachments", attachments);
}

// Passes copies for the same reason as the weapon data's CreateAsync, so the task does not depend
// on this object.
Kestrel::Task<std::shared_ptr<IModification>> MeleeLuckyShotModificationData::CreateAsync(
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader, Kestrel::CancellationToken cancellation) const {
    return CreateLuckyShot(chance, bossDamagePercent, radius, angle, attachments, std::move(assetLoader),
                           std::move(cancellation));
}

void MeleeLuckyShotModificationData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("chance", chance);
    reader("bossDamagePercent", bossDamagePercent);
    reader("radius", radius);
    reader("angle", angle);
    reader("attachments", attachments);
}

}  // namespace Cobbleton::Combat
