/*
 * Implements the stats, skill and explosive death modifications and the editor data that create
 * them. Stats and skills act through requests on new entities, while explosive death sets a
 * component on the unit itself. OnRemove works from the same settings as OnAdd, so these have to
 * stay unchanged while the modification is stored. Data that load nothing wrap the new object in a
 * task at once; skills are first looked up, then created together and awaited.
 */
#include "combat/modifications/StatsModifications.h"

#include <utility>

#include "combat/death/DeathComponents.h"
#include "platform/async/WhenAll.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/json/Reader.h"
#include "units/stats/StatsComponents.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

// The bonus requests are ordinary entities: the stats system serves them next frame and removes them.
void StatsModification::OnAdd(World& world, Entity unit) {
    world.GetStash<Units::AddUnitStatsBonus>().Set(world.CreateEntity(), Units::AddUnitStatsBonus{unit, stats});
}

// Nothing from OnAdd is kept to refer back to, as the object serves many units; the request names
// the unit and the stats again.
void StatsModification::OnRemove(World& world, Entity unit) {
    world.GetStash<Units::RemoveUnitStatsBonus>().Set(world.CreateEntity(),
                                                      Units::RemoveUnitStatsBonus{unit, stats});
}

void SkillModification::OnAdd(World& world, Entity unit) {
    // The creation data are shared by every holder, so the flag is written at each addition.
    for (const auto& skill : allowedSkills) {
        skill->ShouldReadyOnStart = IsConditional;
    }
    // The request lists the same skill objects that were flagged above, so the flag must be
    // written before anyone serves it.
    world.GetStash<AddSkillsRequest>().Set(Ecs::Extensions::CreateOneFrameEntity(world),
                                           AddSkillsRequest{unit, allowedSkills});
}

void SkillModification::OnRemove(World& world, Entity unit) {
    world.GetStash<RemoveSkillsRequest>().Set(Ecs::Extensions::CreateOneFrameEntity(world),
                                              RemoveSkillsRequest{unit, allowedSkills});
}

void ExplosiveDeathModification::OnAdd(World& world, Entity unit) {
    ExplosiveDeathKeys keys;
    // With no list the component is still set, only without keys. The list is assigned and not
    // moved out, because other units receive this same modification.
    if (explosiveKeys != nullptr) {
        keys.explosiveKeys = *explosiveKeys;
    }
    world.GetStash<ExplosiveDeathKeys>().Set(unit, std::move(keys));
}

void ExplosiveDeathModification::OnRemove(World& world, Entity unit) {
    world.GetStash<ExplosiveDeathKeys>().Remove(unit);
}

namespace {

Kestrel::Task<std::shared_ptr<IModification>> Ready(std::shared_ptr<IModification> modification) {
    co_return modification;
}

Kestrel::Task<std::shared_ptr<IModification>> Failed(std::string message) {
    throw Kestrel::InvalidOperationException(std::move(message));
    // Never reached, but its keyword makes the function a coroutine; without it the exception
    // would leave the call itself instead of ending up in the task.
    co_return nullptr;
}

}  // namespace

Kestrel::Task<std::shared_ptr<IModification>> StatsModificationData::CreateAsync(
    std::shared_ptr<Kestrel::IAssetLoader>, Kestrel::CancellationToken) const {
    return Ready(std::make_shared<StatsModification>(stats));
}

void StatsModificationData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("stats", stats);
}

namespace {

// Needs only the tasks it is given, so it does not refer to the editor data while it waits.
Kestrel::Task<std::shared_ptr<IModification>> CreateSkills(std::vector<Kestrel::Task<std::shared_ptr<SkillCreationData>>> tasks) {
    auto all = Kestrel::WhenAll(std::move(tasks));
    SkillCreationList skills = co_await all;
    co_return std::make_shared<SkillModification>(std::move(skills));
}

}  // namespace

Kestrel::Task<std::shared_ptr<IModification>> SkillsModificationData::CreateAsync(
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader, Kestrel::CancellationToken cancellation) const {
    // Every model is looked up before any starts loading, so a missing one fails naming itself.
    for (const auto& link : allowedSkills) {
        // With two links of which the second is missing, the failed task is returned before Create
        // is called for the first.
        if (link.Get() == nullptr) {
            return Failed("SkillsModificationData: the skill \"" + link.Id() + "\" is not a loaded skill model");
        }
    }
    std::vector<Kestrel::Task<std::shared_ptr<SkillCreationData>>> tasks;
    tasks.reserve(allowedSkills.size());
    for (const auto& link : allowedSkills) {
        // Get is not checked again, since the loop above has returned for a null one.
        tasks.push_back(link.Get()->Create(assetLoader, cancellation));
    }
    return CreateSkills(std::move(tasks));
}

void SkillsModificationData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("allowedSkills", allowedSkills);
}

Kestrel::Task<std::shared_ptr<IModification>> ExplosiveDeathModificationData::CreateAsync(
    std::shared_ptr<Kestrel::IAssetLoader>, Kestrel::CancellationToken) const {
    return Ready(std::make_shared<ExplosiveDeathModification>(explosiveKeys));
}

void ExplosiveDeathModificationData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    // Reads into the list that the pointer already holds, so the pointer must not be null here,
    // whereas OnAdd accepts null.
    reader("explosiveKeys", *explosiveKeys);
}

}  // namespace Cobbleton::Combat
