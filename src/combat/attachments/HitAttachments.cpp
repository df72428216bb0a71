/*
 * Turns editor data for weapon extras into attachments, and lets those attachments mark ECS
 * entities. The data classes read their fields from JSON, and their LoadAsync builds the runtime
 * attachment, at once for plain values or after a telegraph template has loaded. Attach then
 * writes hit components onto a strike or gun, while the two telegraph attachments work on the unit
 * through OnAdd and OnRemove instead. Nothing here deals damage or draws: the components and
 * requests are the whole result.
 */
#include "combat/attachments/HitAttachments.h"

#include <exception>

#include "combat/AttackFillDrawer.h"
#include "combat/attack/AttackComponent.h"
#include "combat/telegraphs/AttackFillDrawers.h"
#include "combat/telegraphs/TelegraphComponents.h"
#include "core/assets/IAssetLoader.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/scenes/RecordJson.h"

#include "combat/effects/HitEffectMarkers.h"
#include "combat/modifications/ModificationDataTypes.h"
#include "combat/weapons/GunComponents.h"
#include "platform/ecs/World.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

namespace {

// Wraps an attachment that needs no assets in a finished task, so that it loads through the same
// interface as those that wait for a template.
Kestrel::Task<std::shared_ptr<IAttachment>> Ready(std::shared_ptr<IAttachment> attachment) {
    return Kestrel::Task<std::shared_ptr<IAttachment>>::FromResult(std::move(attachment));
}

// The drawer of a telegraph template; a template that does not load, or has no such drawer, fails
// the weapon's creation naming the key.
template <class TDrawer>
Kestrel::Task<std::shared_ptr<TDrawer>> LoadDrawer(Kestrel::Engine::AssetReference reference,
                                                   std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                                   Kestrel::CancellationToken token, const char* kind) {
    // The parameters are taken by value because this is a coroutine: the reference, loader and
    // token have to live in its frame across the wait. Only `kind` is a bare pointer, so pass a
    // string literal.
    if (!reference.RuntimeKeyIsValid()) {
        throw Kestrel::InvalidOperationException(std::string("The attachment's ") + kind + " template is not set");
    }
    if (!assetLoader) {
        throw Kestrel::InvalidOperationException("No asset loader for the attachment template \"" + reference.key + "\"");
    }
    std::shared_ptr<TDrawer> drawer;
    // Carries the error text out of the handler; empty means that the load raised nothing, and the
    // drawer is checked next.
    std::string failure;
    try {
        auto load = assetLoader->LoadAsync<TDrawer>(reference.key, token);
        drawer = co_await load;
    } catch (const Kestrel::OperationCanceledException&) {
        // Cancellation passes through unchanged. This handler has to come before the general one,
        // or a cancelled load could be reported as a broken template.
        throw;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!failure.empty()) {
        throw Kestrel::InvalidOperationException("The attachment template \"" + reference.key +
                                                 "\" failed to load: " + failure);
    }
    // The load ended without an error but gave no drawer, which gets its own message so that the
    // data's author can tell it from a failed load.
    if (!drawer) {
        throw Kestrel::InvalidOperationException("The attachment template \"" + reference.key + "\" has no " + kind);
    }
    co_return drawer;
}

// Takes the load as a task already created by the caller. If it fails or is cancelled, the
// co_await rethrows here and no attachment is made.
Kestrel::Task<std::shared_ptr<IAttachment>> MakeRadius(Kestrel::Task<std::shared_ptr<AttackAreaDrawer>> load) {
    std::shared_ptr<AttackAreaDrawer> drawer = co_await load;
    co_return std::make_shared<ShowAttackRadiusAttachment>(std::move(drawer));
}

Kestrel::Task<std::shared_ptr<IAttachment>> MakeDamageArea(Kestrel::Task<std::shared_ptr<AttackFillDrawer>> load) {
    std::shared_ptr<AttackFillDrawer> drawer = co_await load;
    co_return std::make_shared<ShowDamageAreaAttachment>(std::move(drawer));
}

}  // namespace

// Either component is enough: a gun passes without a hit request, and an entity with neither is
// refused.
bool BaseHitAttachment::CanAddAttachment(World& world, Entity entity) {
    return world.GetStash<CreateHitRequest>().Has(entity) || world.GetStash<Gun>().Has(entity);
}

// Subclasses put their marks in AddAttachment and rely on this check having passed. Classes that
// derive from IAttachment directly override Attach and do not get it.
void BaseHitAttachment::Attach(World& world, Entity entity) {
    if (CanAddAttachment(world, entity)) {
        AddAttachment(world, entity);
    }
}

// No check for a hit request or gun here, so whatever entity is passed gets the mark. The values
// follow the field order of ActionSlowHit.
void ActionSlowAttachment::Attach(World& world, Entity entity) {
    world.GetStash<ActionSlowHit>().Set(entity, {Duration, SlowPercentage, IsStackable, MaxStacks});
}

// Keeps the strike single-target, since the blast is centred on the nearest target.
// SplashHitAttachment removes that same tag, so the order of attaching matters: splash after area
// leaves AreaHit without SingleTargetHit, while area after splash puts the tag back beside
// SplashHit.
void AreaHitAttachment::AddAttachment(World& world, Entity entity) {
    world.GetStash<AreaHit>().Set(entity, {Radius});
    world.GetStash<SingleTargetHit>().TryAdd(entity);
    world.GetStash<HitVisuals>().Set(entity, {ShowHitVfxClosestOnly});
}

void ExplosiveDeathHitAttachment::AddAttachment(World& world, Entity entity) {
    world.GetStash<ExplosiveDeathHit>().TryAdd(entity);
}

void InjuryHitAttachment::AddAttachment(World& world, Entity entity) { world.GetStash<InjuryHit>().TryAdd(entity); }

// Removing SingleTargetHit is what lifts the limit to the nearest target. HitVisuals is also
// written by AreaHitAttachment, so with both on one entity the flag of the one attached last
// stands.
void SplashHitAttachment::Attach(World& world, Entity entity) {
    world.GetStash<SingleTargetHit>().Remove(entity);
    world.GetStash<SplashHit>().TryAdd(entity);
    world.GetStash<HitVisuals>().Set(entity, {ShowHitVfxClosestOnly});
}

// Writes the source onto the hit or gun itself, so later steps can read it there without knowing
// the attachment.
void UniqueModificationAttachment::AddAttachment(World& world, Entity entity) {
    world.GetStash<HitSource>().Set(entity, {SourceId, SourceType});
}

void ShowAttackRadiusAttachment::OnAdd(World& world, Entity unit) {
    // The range is read once, at this moment, so the weapon must have written it to the unit's
    // attack before OnAdd runs. A range of 3.5 gives a request with radius 3.5; a unit without an
    // AttackComponent gives radius 0.
    const AttackComponent* attack = world.GetStash<AttackComponent>().TryGet(unit);
    world.GetStash<AddAttackAreaRequest>().Set(unit, {attackAreaDrawer, attack != nullptr ? attack->range : 0.0f});
}

// Taking the circle away is a request too; this method does not touch the drawer.
void ShowAttackRadiusAttachment::OnRemove(World& world, Entity unit) {
    world.GetStash<RemoveAttackAreaRequest>().TryAdd(unit);
}

// Unlike the radius circle, this is a lasting component and not a request: it stays on the unit,
// sharing the loaded template, until OnRemove takes it off.
void ShowDamageAreaAttachment::OnAdd(World& world, Entity unit) {
    world.GetStash<ShowAttackFillDrawer>().Set(unit, {attackFillDrawer});
}

void ShowDamageAreaAttachment::OnRemove(World& world, Entity unit) {
    world.GetStash<ShowAttackFillDrawer>().Remove(unit);
}

Kestrel::Task<std::shared_ptr<IAttachment>> ActionSlowAttachmentData::LoadAsync(std::shared_ptr<Kestrel::IAssetLoader>,
                                                                                Kestrel::CancellationToken) const {
    // Data holds a whole percent and the attachment a fraction: 30 becomes 0.3. The cast comes
    // before the division because integer division would turn every value from 0 to 99 into 0.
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
    // The id is copied into the attachment, so the data object stays unchanged and can be loaded
    // again.
    return Ready(std::make_shared<UniqueModificationAttachment>(sourceId, sourceType));
}

void UniqueModificationAttachmentData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("sourceId", sourceId);
    reader("sourceType", sourceType);
}

Kestrel::Task<std::shared_ptr<IAttachment>> ShowAttackRadiusAttachmentData::LoadAsync(
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader, Kestrel::CancellationToken token) const {
    // LoadDrawer copies `attackArea` into its own frame, so the running load does not depend on
    // this data object staying alive. The loader and token are moved, as they are not needed here
    // afterwards.
    return MakeRadius(LoadDrawer<AttackAreaDrawer>(attackArea, std::move(assetLoader), std::move(token), "AttackAreaDrawer"));
}

void ShowAttackRadiusAttachmentData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    Kestrel::Engine::ReadReference(reader, "attackArea", attackArea);
}

Kestrel::Task<std::shared_ptr<IAttachment>> ShowDamageAreaAttachmentData::LoadAsync(
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader, Kestrel::CancellationToken token) const {
    // Same chain as for the radius, with the fill drawer: a missing key, failed load or absent
    // drawer comes out of the returned task.
    return MakeDamageArea(
        LoadDrawer<AttackFillDrawer>(attackFillDrawer, std::move(assetLoader), std::move(token), "AttackFillDrawer"));
}

void ShowDamageAreaAttachmentData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    Kestrel::Engine::ReadReference(reader, "attackFillDrawer", attackFillDrawer);
}

// Each string has to match the "type" value in the data. A new attachment data class needs a line
// here, or its name stays unknown to the registry.
void RegisterHitAttachments() {
    AttachmentDataTypes::Register<ShowAttackRadiusAttachmentData>("ShowAttackRadiusAttachmentData");
    AttachmentDataTypes::Register<ShowDamageAreaAttachmentData>("ShowDamageAreaAttachmentData");
    AttachmentDataTypes::Register<ActionSlowAttachmentData>("ActionSlowAttachmentData");
    AttachmentDataTypes::Register<AreaHitAttachmentData>("AreaHitAttachmentData");
    AttachmentDataTypes::Register<ExplosiveDeathHitAttachmentData>("ExplosiveDeathHitAttachmentData");
    AttachmentDataTypes::Register<InjuryHitAttachmentData>("InjuryHitAttachmentData");
    AttachmentDataTypes::Register<SplashHitAttachmentData>("SplashHitAttachmentData");
    AttachmentDataTypes::Register<UniqueModificationAttachmentData>("UniqueModificationAttachmentData");
}

}  // namespace Cobbleton::Combat
