/*
 * Adjusts a freshly made gun by swapping or adding components on it. CreateGun gives the gun its
 * default tags and then calls Attach on each attachment, which passes guns on to the AttachToGun
 * of the concrete class. The data classes read their fields from JSON and build the matching
 * attachment at once, as there is no asset to load.
 */
#include "combat/weapons/RangedAttachments.h"

#include "combat/weapons/GunComponents.h"
#include "platform/ecs/World.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

namespace {

// Wraps a finished attachment in a completed task, which lets these classes meet the asynchronous
// LoadAsync interface while ignoring the loader and the token.
Kestrel::Task<std::shared_ptr<IAttachment>> Ready(std::shared_ptr<IAttachment> attachment) {
    return Kestrel::Task<std::shared_ptr<IAttachment>>::FromResult(std::move(attachment));
}

}  // namespace

void RangedAttachment::Attach(World& world, Entity entity) {
    if (world.GetStash<Gun>().Has(entity)) {
        AttachToGun(world, entity);
    }
}

// Removes no tag, so it combines with a straight shot as well as with a spread.
void BuckshotAttachment::AttachToGun(World& world, Entity gun) const { world.GetStash<Buckshot>().Set(gun, {count}); }

// The straight tag from CreateGun has to go, or the gun would carry both firing patterns.
void UniformSpreadAttachment::AttachToGun(World& world, Entity gun) const {
    world.GetStash<StraightShot>().Remove(gun);
    world.GetStash<UniformSpreadShot>().Set(gun, {angle});
}

// Takes the place of OneShot, so the gun is not marked for a single volley and a burst together.
void RapidFireAttachment::AttachToGun(World& world, Entity gun) const {
    world.GetStash<OneShot>().Remove(gun);
    world.GetStash<RapidFire>().Set(gun, {interval, count, 0});
}

// Swaps only the one-hit tag; SingleTargetHit from CreateGun stays on the gun.
void PiercingAmmoAttachment::AttachToGun(World& world, Entity gun) const {
    world.GetStash<OneHitAmmo>().Remove(gun);
    world.GetStash<PiercingAmmo>().TryAdd(gun);
}

void AmmoHomingAttachment::AttachToGun(World& world, Entity gun) const {
    world.GetStash<HomingGun>().Set(gun, {overridedFlightRange, destroyOnTargetDeath});
}

Kestrel::Task<std::shared_ptr<IAttachment>> BuckshotAttachmentData::LoadAsync(std::shared_ptr<Kestrel::IAssetLoader>,
                                                                              Kestrel::CancellationToken) const {
    return Ready(std::make_shared<BuckshotAttachment>(count));
}

void BuckshotAttachmentData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("count", count);
}

Kestrel::Task<std::shared_ptr<IAttachment>> UniformSpreadAttachmentData::LoadAsync(
    std::shared_ptr<Kestrel::IAssetLoader>, Kestrel::CancellationToken) const {
    return Ready(std::make_shared<UniformSpreadAttachment>(angle));
}

void UniformSpreadAttachmentData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("angle", angle);
}

Kestrel::Task<std::shared_ptr<IAttachment>> RapidFireAttachmentData::LoadAsync(std::shared_ptr<Kestrel::IAssetLoader>,
                                                                               Kestrel::CancellationToken) const {
    return Ready(std::make_shared<RapidFireAttachment>(interval, count));
}

void RapidFireAttachmentData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("interval", interval);
    reader("count", count);
}

Kestrel::Task<std::shared_ptr<IAttachment>> PiercingAmmoAttachmentData::LoadAsync(
    std::shared_ptr<Kestrel::IAssetLoader>, Kestrel::CancellationToken) const {
    return Ready(std::make_shared<PiercingAmmoAttachment>());
}

void PiercingAmmoAttachmentData::ReadJson(const Kestrel::Json::Reader& reader) { reader("type", type); }

Kestrel::Task<std::shared_ptr<IAttachment>> AmmoHomingAttachmentData::LoadAsync(
    std::shared_ptr<Kestrel::IAssetLoader>, Kestrel::CancellationToken) const {
    // With the switch off, a stored range is ignored: flightRange 8 goes in as 0, the value that
    // means no override.
    return Ready(std::make_shared<AmmoHomingAttachment>(shouldOverrideFlightRange ? flightRange : 0.0f,
                                                        shouldDestroyOnTargetDeath));
}

void AmmoHomingAttachmentData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("shouldOverrideFlightRange", shouldOverrideFlightRange);
    reader("flightRange", flightRange);
    reader("shouldDestroyOnTargetDeath", shouldDestroyOnTargetDeath);
}

}  // namespace Cobbleton::Combat
