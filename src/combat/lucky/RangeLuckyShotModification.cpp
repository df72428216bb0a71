/*
 * Builds the ranged lucky shot from its data and applies it to a unit. ReadJson fills the data
 * object, and CreateAsync loads the attachments and the projectile and hands both to a new
 * modification. Once added, the modification publishes the chance and reach that
 * LuckyAttackPreparationSystem rolls with. When that roll has set LuckyAttackFlag and the strike
 * frame comes, Modify creates the gun.
 */
#include "combat/lucky/RangeLuckyShotModification.h"

#include "combat/attack/AttackProcess.h"
#include "combat/battle/HitComponents.h"
#include "combat/weapons/GunComponents.h"
#include "core/assets/IAssetLoader.h"
#include "platform/ecs/World.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

namespace {

// The values are taken by value, so the editor data may go while the loads run.
Kestrel::Task<std::shared_ptr<IModification>> CreateLuckyShot(int chance, std::string projectileKey,
                                                              int bossDamagePercent, float speed, float radius,
                                                              float flightRange,
                                                              std::shared_ptr<ShootPointData> shootPoint,
                                                              AttachmentDataList data,
                                                              std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                                              Kestrel::CancellationToken cancellation) {
    // The loads run one after the other: the projectile is not requested until the attachments are
    // in. The key and the loader are used again after this wait, which is why the coroutine needs
    // its own copies.
    auto load = LoadAttachmentsAsync(std::move(data), assetLoader, cancellation);
    AttachmentList attachments = co_await load;
    auto projectileLoad = assetLoader->LoadAsync<Kestrel::Engine::GameObject>(projectileKey, cancellation);
    std::shared_ptr<Kestrel::Engine::GameObject> projectile = co_await projectileLoad;
    // The constructor takes radius before speed, while this function takes speed before radius.
    // Both are floats, so a swap would compile without complaint. The layer has no field in the
    // data and is set here.
    co_return std::make_shared<RangeLuckyShotModification>(chance, std::move(projectile), bossDamagePercent, radius,
                                                           speed, Hit::DefaultHitLayer(), flightRange,
                                                           std::move(shootPoint), std::move(attachments));
}

}  // namespace

void RangeLuckyShotModification::OnAdd(World& world, Entity unit) {
    // The flight range doubles as the lucky radius, to which IsInLuckyRadius adds both bodies: a
    // range of 5 with radii of 0.5 accepts targets up to 6 away.
    world.GetStash<LuckyAttackChanceComponent>().Set(unit, {chance, flightRange});
}

void RangeLuckyShotModification::OnRemove(World& world, Entity unit) {
    // Without this component the unit no longer matches the preparation filter, so its later
    // cycles are not rolled.
    world.GetStash<LuckyAttackChanceComponent>().Remove(unit);
}

void RangeLuckyShotModification::Modify(World& world, Entity unit) {
    // Both marks are needed: DoAttackFrame alone is an ordinary strike, and LuckyAttackFlag alone
    // is a lucky cycle that has not reached its hit moment.
    if (!world.GetStash<DoAttackFrame>().Has(unit) || !world.GetStash<LuckyAttackFlag>().Has(unit)) {
        return;
    }
    const Entity gun = RangeWeaponModification::CreateGun(luckyProjectile, radius, speed, flightRange, layer,
                                                          *shootPoint, attachments, world, unit);
    // The boss share goes on the gun entity and not on the unit, so it stays with this shot.
    world.GetStash<LuckyGun>().Set(gun, {bossDamagePercent, luckyProjectile});
}

// Attachments are copied one by one, so the copy has its own. The projectile and the shoot point
// are shared pointers to the same objects, so a change made through one modification shows in the
// other.
std::shared_ptr<IModification> RangeLuckyShotModification::Copy() const {
    AttachmentList copies;
    copies.reserve(attachments.size());
    for (const auto& attachment : attachments) {
        copies.push_back(attachment->Copy());
    }
    return std::make_shared<RangeLuckyShotModification>(chance, luckyProjectile, bossDamagePercent, radius, speed, layer,
                                                        flightRange, shootPoint, std::move(copies));
}

Kestrel::Task<std::shared_ptr<IModification>> RangeLuckyShotModificationData::CreateAsync(
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader, Kestrel::CancellationToken cancellation) const {
    // Passing the fields as by-value arguments copies them before this call returns. For
    // shootPoint only the pointer is copied, so the modification shares the point with this data
    // object.
    return CreateLuckyShot(chance, luckyProjectile.key, bossDamagePercent, speed, radius, flightRange, shootPoint,
                           attachments, std::move(assetLoader), std::move(cancellation));
}

void RangeLuckyShotModificationData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("chance", chance);
    reader("luckyProjectile", luckyProjectile.key);
    reader("bossDamagePercent", bossDamagePercent);
    reader("speed", speed);
    reader("radius", radius);
    reader("flightRange", flightRange);
    // Without the key the current point stays. With it a new object is made instead of overwriting
    // the old one, so modifications already created from this data keep the point they hold.
    if (reader.Find("shootPoint") != nullptr) {
        ShootPointData point;
        reader("shootPoint", point);
        shootPoint = std::make_shared<ShootPointData>(point);
    }
    reader("attachments", attachments);
}

}  // namespace Cobbleton::Combat
