#include "combat/attachments/HitAttachments.h"

#include "combat/effects/HitEffectMarkers.h"
#include "combat/modifications/ModificationDataTypes.h"
#include "combat/weapons/GunComponents.h"
#include "platform/ecs/World.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

namespace {

Kestrel::Task<std::shared_ptr<IAttachment>> Ready(std::shared_ptr<IAttachment> attachment) {
    return Kestrel::Task<std::shared_ptr<IAttachment>>::FromResult(std::move(attachment));
}

}  // namespace

bool BaseHitAttachment::CanAddAttachment(World& world, Entity entity) {
    return world.GetStash<CreateHitRequest>().Has(entity) || world.GetStash<Gun>().Has(entity);
}

void BaseHitAttachment::Attach(World& world, Entity entity) {
    if (CanAddAttachment(world, entity)) {
        AddAttachment(world, entity);
    }
}

void ActionSlowAttachment::Attach(World& world, Entity entity) {
    world.GetStash<ActionSlowHit>().Set(entity, {Duration, SlowPercentage, IsStackable, MaxStacks});
}

void AreaHitAttachment::AddAttachment(World& world, Entity entity) {
    world.GetStash<AreaHit>().Set(entity, {Radius});
    world.GetStash<SingleTargetHit>().TryAdd(entity);
    world.GetStash<HitVisuals>().Set(entity, {ShowHitVfxClosestOnly});
}

void ExplosiveDeathHitAttachment::AddAttachment(World& world, Entity entity) {
    world.GetStash<ExplosiveDeathHit>().TryAdd(entity);
}

void InjuryHitAttachment::AddAttachment(World& world, Entity entity) { world.GetStash<InjuryHit>().TryAdd(entity); }

void SplashHitAttachment::Attach(World& world, Entity entity) {
    world.GetStash<SingleTargetHit>().Remove(entity);
    world.GetStash<SplashHit>().TryAdd(entity);
    world.GetStash<HitVisuals>().Set(entity, {ShowHitVfxClosestOnly});
}

void UniqueModificationAttachment::AddAttachment(World& world, Entity entity) {
    world.GetStash<HitSource>().Set(entity, {SourceId, SourceType});
}

Kestrel::Task<std::shared_ptr<IAttachment>> ActionSlowAttachmentData::LoadAsync(std::shared_ptr<Kestrel::IAssetLoader>,
                                                                                Kestrel::CancellationToken) const {
    return Ready(std::make_shared<ActionSlowAttachment>(duration, static_cast<float>(slowPercentage) / 100.0f,
                                                        isStackable, maxStacks));
}

void ActionSlowAttachmentData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("duration", duration);
    reader("slowPercentage", slowPercentage);
    reader("isStackable", isStackable);
    reader("maxStacks", maxStacks);
}

Kestrel::Task<std::shared_ptr<IAttachment>> AreaHitAttachmentData::LoadAsync(std::shared_ptr<Kestrel::IAssetLoader>,
                                                                             Kestrel::CancellationToken) const {
    return Ready(std::make_shared<AreaHitAttachment>(radius, showHitVfxClosestOnly));
}

void AreaHitAttachmentData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("radius", radius);
    reader("showHitVfxClosestOnly", showHitVfxClosestOnly);
}

Kestrel::Task<std::shared_ptr<IAttachment>> ExplosiveDeathHitAttachmentData::LoadAsync(
    std::shared_ptr<Kestrel::IAssetLoader>, Kestrel::CancellationToken) const {
    return Ready(std::make_shared<ExplosiveDeathHitAttachment>());
}

void ExplosiveDeathHitAttachmentData::ReadJson(const Kestrel::Json::Reader& reader) { reader("type", type); }

Kestrel::Task<std::shared_ptr<IAttachment>> InjuryHitAttachmentData::LoadAsync(std::shared_ptr<Kestrel::IAssetLoader>,
                                                                               Kestrel::CancellationToken) const {
    return Ready(std::make_shared<InjuryHitAttachment>());
}

void InjuryHitAttachmentData::ReadJson(const Kestrel::Json::Reader& reader) { reader("type", type); }

Kestrel::Task<std::shared_ptr<IAttachment>> SplashHitAttachmentData::LoadAsync(std::shared_ptr<Kestrel::IAssetLoader>,
                                                                               Kestrel::CancellationToken) const {
    return Ready(std::make_shared<SplashHitAttachment>(showHitVfxClosestOnly));
}

void SplashHitAttachmentData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("showHitVfxClosestOnly", showHitVfxClosestOnly);
}

Kestrel::Task<std::shared_ptr<IAttachment>> UniqueModificationAttachmentData::LoadAsync(
    std::shared_ptr<Kestrel::IAssetLoader>, Kestrel::CancellationToken) const {
    return Ready(std::make_shared<UniqueModificationAttachment>(sourceId, sourceType));
}

void UniqueModificationAttachmentData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("sourceId", sourceId);
    reader("sourceType", sourceType);
}

void RegisterHitAttachments() {
    AttachmentDataTypes::Register<ActionSlowAttachmentData>("ActionSlowAttachmentData");
    AttachmentDataTypes::Register<AreaHitAttachmentData>("AreaHitAttachmentData");
    AttachmentDataTypes::Register<ExplosiveDeathHitAttachmentData>("ExplosiveDeathHitAttachmentData");
    AttachmentDataTypes::Register<InjuryHitAttachmentData>("InjuryHitAttachmentData");
    AttachmentDataTypes::Register<SplashHitAttachmentData>("SplashHitAttachmentData");
    AttachmentDataTypes::Register<UniqueModificationAttachmentData>("UniqueModificationAttachmentData");
}

}  // namespace Cobbleton::Combat
