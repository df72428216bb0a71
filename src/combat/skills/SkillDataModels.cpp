/*
 * Turns the editor models of the skill kinds into creation data with their assets loaded. Each
 * Create copies the model's plain values into a new data object, then hands that object and the
 * asset keys to a coroutine, which fills in the loaded templates and returns it. The shared values
 * come from BaseOf, and every asset goes through SkillDataModel::LoadGO, so an empty key leaves a
 * null and a failed load fails the returned task. RegisterSkillDataAssets makes the concrete kinds
 * known to the registry.
 */
#include "combat/skills/SkillDataModels.h"

#include <utility>

#include "combat/skills/SkillKinds.h"
#include "combat/telegraphs/AttackFillDrawers.h"
#include "core/assets/DataAssetRegistry.h"
#include "platform/async/WhenAll.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Combat {

using Kestrel::CancellationToken;
using Kestrel::IAssetLoader;
using Kestrel::Engine::GameObject;

namespace {

// What every kind's creation data shares, from the model (read before the first wait: the
// coroutines keep no pointer to the model).
struct BaseValues final : SkillCreationData {
    using SkillCreationData::SkillCreationData;
    // Builds no skill: this type only carries the shared values into a kind's own creation data.
    std::shared_ptr<BaseSkill> Create() override { return nullptr; }
};

// Passes the played length and speed, not the raw clip length: a 2 second clip sped up to 1 second
// gives duration 1 and multiplier 2. The effect moment stays a fraction here, because BaseSkill
// multiplies it by that duration.
BaseValues BaseOf(const SkillDataModel& model, std::shared_ptr<AttackFillDrawer> drawer) {
    return BaseValues(model.Id(), model.priority, model.cooldown, model.ClipDuration(), model.SkillSpeedMultiplier(),
                 model.invokeEffectPointer, model.slot, std::move(drawer));
}

// Takes its parameters by value because a coroutine outlives the call: a reference to the caller's
// list entry could dangle after the first wait.
Kestrel::Task<ProjectileCreationData> LoadProjectile(ProjectileData data, std::shared_ptr<IAssetLoader> loader,
                                                     CancellationToken cancellation) {
    ProjectileCreationData loaded;
    loaded.delayOnInvoke = data.delayOnInvoke;
    loaded.damage = data.damage;
    loaded.hitVFXPointType = data.hitVFXPointType;
    auto projectile = SkillDataModel::LoadGO<GameObject>(data.projectile, loader, cancellation);
    loaded.projectileTemplate = co_await projectile;
    auto hit = SkillDataModel::LoadGO<GameObject>(data.hitVFX, loader, cancellation);
    loaded.hitVFX = co_await hit;
    auto destroy = SkillDataModel::LoadGO<GameObject>(data.destroyVFX, loader, cancellation);
    loaded.destroyVFX = co_await destroy;
    co_return loaded;
}

// Waits for the whole volley before it asks for the drawer, so a failed projectile ends the task
// without loading the telegraph.
Kestrel::Task<std::shared_ptr<SkillCreationData>> CreateProjectile(
    std::shared_ptr<ProjectileDamageSkillCreationData> data, std::vector<Kestrel::Task<ProjectileCreationData>> entries,
    Kestrel::Engine::AssetReference drawerKey, std::shared_ptr<IAssetLoader> loader, CancellationToken cancellation) {
    auto all = Kestrel::WhenAll(std::move(entries));
    data->projectileCreationData = co_await all;
    // The template must carry the stripe drawer; one with only a sprite drawer fails the load.
    auto drawer = SkillDataModel::LoadGO<StripeAttackFillDrawer>(drawerKey, loader, cancellation);
    data->drawerTemplate = co_await drawer;
    co_return data;
}

// The two keys have the same type, so swapping them at the call would compile and load each asset
// as the wrong thing.
Kestrel::Task<std::shared_ptr<SkillCreationData>> CreateMelee(std::shared_ptr<MeleeAttackSkillCreationData> data,
                                                              Kestrel::Engine::AssetReference drawerKey,
                                                              Kestrel::Engine::AssetReference hitKey,
                                                              std::shared_ptr<IAssetLoader> loader,
                                                              CancellationToken cancellation) {
    auto drawer = SkillDataModel::LoadGO<SpriteAttackFillDrawer>(drawerKey, loader, cancellation);
    data->drawerTemplate = co_await drawer;
    auto hit = SkillDataModel::LoadGO<GameObject>(hitKey, loader, cancellation);
    data->hitVfx = co_await hit;
    co_return data;
}

Kestrel::Task<std::shared_ptr<SkillCreationData>> CreateArea(std::shared_ptr<AreaDamageSkillCreationData> data,
                                                             Kestrel::Engine::AssetReference drawerKey,
                                                             std::shared_ptr<IAssetLoader> loader,
                                                             CancellationToken cancellation) {
    auto drawer = SkillDataModel::LoadGO<SpriteAttackFillDrawer>(drawerKey, loader, cancellation);
    data->drawerTemplate = co_await drawer;
    co_return data;
}

// Loads the drawer, the cast effect and the invoke effect one after another; the data is returned
// only when all three are done.
Kestrel::Task<std::shared_ptr<SkillCreationData>> CreateAreaOnTarget(
    std::shared_ptr<AreaDamageOnTargetSkillCreationData> data, Kestrel::Engine::AssetReference drawerKey,
    Kestrel::Engine::AssetReference castKey, Kestrel::Engine::AssetReference invokeKey,
    std::shared_ptr<IAssetLoader> loader, CancellationToken cancellation) {
    auto drawer = SkillDataModel::LoadGO<SpriteAttackFillDrawer>(drawerKey, loader, cancellation);
    data->drawerTemplate = co_await drawer;
    auto cast = SkillDataModel::LoadGO<GameObject>(castKey, loader, cancellation);
    data->castVfx = co_await cast;
    auto invoke = SkillDataModel::LoadGO<GameObject>(invokeKey, loader, cancellation);
    data->invokeVfx = co_await invoke;
    co_return data;
}

}  // namespace

// Stores asset keys only; LoadProjectile loads what they name.
void ProjectileData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("delayOnInvoke", delayOnInvoke);
    reader("damage", damage);
    reader("projectile", projectile.key);
    reader("hitVFXPointType", hitVFXPointType);
    reader("hitVFX", hitVFX.key);
    reader("destroyVFX", destroyVFX.key);
}

// Not a coroutine itself: it reads all it needs from the model before returning, so the model need
// not outlive the loading.
Kestrel::Task<std::shared_ptr<SkillCreationData>> ProjectileDamageDataModel::Create(
    std::shared_ptr<IAssetLoader> assetLoader, CancellationToken cancellation) {
    // The four floats are passed by position and in another order than the class declares them, so
    // a swapped pair would still compile. The empty list is replaced once the entries have loaded.
    auto data = std::make_shared<ProjectileDamageSkillCreationData>(BaseOf(*this, nullptr),
                                                                    std::vector<ProjectileCreationData>{}, range, speed,
                                                                    width, triggerRadius, shootPoint);
    // The entries load side by side; each loads its template, then its hit and destroy effects.
    std::vector<Kestrel::Task<ProjectileCreationData>> entries;
    entries.reserve(projectiles.size());
    for (const ProjectileData& projectile : projectiles) {
        entries.push_back(LoadProjectile(projectile, assetLoader, cancellation));
    }
    // The loader and the token are moved only here, after the loop has copied them for each entry;
    // moving them earlier would leave later entries with a null loader.
    return CreateProjectile(std::move(data), std::move(entries), areaDamageDrawer, std::move(assetLoader),
                            std::move(cancellation));
}

void ProjectileDamageDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    SkillDataModel::ReadJson(reader);
    reader("projectiles", projectiles);
    reader("triggerRadius", triggerRadius);
    reader("range", range);
    reader("width", width);
    reader("speed", speed);
    reader("shootPoint", shootPoint);
}

Kestrel::Task<std::shared_ptr<SkillCreationData>> MeleeAttackSkillDataModel::Create(
    std::shared_ptr<IAssetLoader> assetLoader, CancellationToken cancellation) {
    // The null stands in for the hit effect until CreateMelee has loaded it; radius and angle are
    // both floats, so their order matters.
    auto data = std::make_shared<MeleeAttackSkillCreationData>(BaseOf(*this, nullptr), attackRadius, attackAngle,
                                                               damage, nullptr, hitPointType);
    return CreateMelee(std::move(data), areaDamageDrawer, hitSkillVfx, std::move(assetLoader),
                       std::move(cancellation));
}

void MeleeAttackSkillDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    SkillDataModel::ReadJson(reader);
    reader("attackRadius", attackRadius);
    reader("attackAngle", attackAngle);
    reader("damage", damage);
    reader("hitSkillVfx", hitSkillVfx.key);
    reader("hitPointType", hitPointType);
}

// Serves both area kinds. AreaDamageDataModel adds no fields and uses it as it is, while
// AreaDamageOnTargetDataModel calls it before reading its effects.
void BaseAreaDamageDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    SkillDataModel::ReadJson(reader);
    reader("triggerRadius", triggerRadius);
    reader("damageRadius", damageRadius);
    reader("damage", damage);
}

Kestrel::Task<std::shared_ptr<SkillCreationData>> AreaDamageDataModel::Create(std::shared_ptr<IAssetLoader> assetLoader,
                                                                               CancellationToken cancellation) {
    // Trigger radius comes before damage radius; both are floats, so the compiler would not notice
    // a swap.
    auto data =
        std::make_shared<AreaDamageSkillCreationData>(BaseOf(*this, nullptr), triggerRadius, damageRadius, damage);
    return CreateArea(std::move(data), areaDamageDrawer, std::move(assetLoader), std::move(cancellation));
}

Kestrel::Task<std::shared_ptr<SkillCreationData>> AreaDamageOnTargetDataModel::Create(
    std::shared_ptr<IAssetLoader> assetLoader, CancellationToken cancellation) {
    // Builds the plain area data first and wraps it; the two nulls are the cast and invoke
    // effects, in that order, filled in by CreateAreaOnTarget.
    auto data = std::make_shared<AreaDamageOnTargetSkillCreationData>(
        AreaDamageSkillCreationData(BaseOf(*this, nullptr), triggerRadius, damageRadius, damage), nullptr, nullptr);
    return CreateAreaOnTarget(std::move(data), areaDamageDrawer, castSkillVfx, invokeSkillVfx, std::move(assetLoader),
                              std::move(cancellation));
}

void AreaDamageOnTargetDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseAreaDamageDataModel::ReadJson(reader);
    reader("castSkillVfx", castSkillVfx.key);
    reader("invokeSkillVfx", invokeSkillVfx.key);
}

// A new kind has to be added here as well. BaseAreaDamageDataModel is absent because it leaves
// Create pure virtual and cannot be instantiated.
void RegisterSkillDataAssets(Kestrel::DataAssetRegistry& registry) {
    registry.Register<ProjectileDamageDataModel>();
    registry.Register<MeleeAttackSkillDataModel>();
    registry.Register<AreaDamageDataModel>();
    registry.Register<AreaDamageOnTargetDataModel>();
}

}  // namespace Cobbleton::Combat
