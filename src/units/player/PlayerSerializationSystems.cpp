/*
 * Keeps the saved player record in step with the live player. One system copies units marked dirty
 * into the record in place and clears the mark; the other starts path searches for moving units on
 * a timer and stores the nearest stage point as the current entry. Such a search is a coroutine
 * that can outlast the update, so it shares a Checks object with the system: numbers in it tell
 * which search is the newest of a unit, and ended searches hand their buffers back through it.
 */
#include "units/player/PlayerSerializationSystems.h"

#include <algorithm>
#include <vector>

#include "combat/health/IsDeadFlag.h"
#include "items/components/CountedItems.h"
#include "items/components/EquipmentComponents.h"
#include "items/components/ToolStateComponent.h"
#include "items/equipment/EquipmentComponent.h"
#include "items/tools/ToolComponents.h"
#include "platform/async/Task.h"
#include "stages/entries/StagePoint.h"
#include "stages/records/StageEntry.h"
#include "units/ShouldDestroyUnitFlag.h"
#include "units/components/PlayerComponents.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/interaction/PerformComponent.h"
#include "units/player/IPlayerStateRepository.h"
#include "units/player/PlayerComponents.h"
#include "units/player/PlayerSkin.h"
#include "units/records/PlayerUnitState.h"
#include "world/common/UnitAgent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/EntityExtensions.h"
#include "world/utilities/PathCalculateUtility.h"

namespace Cobbleton::Units {

using Kestrel::Ecs::Entity;

namespace {

// The template id of an owned item, read from its template entity (empty when it is gone).
std::string ModelId(Entity templateEntity) {
    return Items::CountedEntityItem{templateEntity, 1}.Id();
}

bool Contains(const std::vector<Entity>& list, Entity entity) {
    return std::find(list.begin(), list.end(), entity) != list.end();
}

}  // namespace

// --- Serialization ---

PlayerSerializationSystem::PlayerSerializationSystem(std::shared_ptr<IPlayerStateRepository> repository)
    : repository_(std::move(repository)) {}

void PlayerSerializationSystem::OnAwake() {
    dirty_ = &World()->Filter().With<PlayerUnitStateComponent>().With<Ecs::Database::IsDirtyFlag>().Build();
}

void PlayerSerializationSystem::OnUpdate(float) {
    if (dirty_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& states = world.GetStash<PlayerUnitStateComponent>();
    for (const Entity entity : *dirty_) {
        const PlayerUnitStateComponent* component = states.TryGet(entity);
        // Skipping leaves IsDirtyFlag on the unit, as it is cleared only at the end of the loop
        // body.
        if (component == nullptr || world.GetStash<Combat::IsDeadFlag>().Has(entity)) {
            continue;
        }
        const std::shared_ptr<PlayerUnitState> unit = repository_->GetPlayerUnitState();
        unit->id = component->id;
        unit->level = component->level;

        if (const auto* equipment = world.GetStash<UnitEquipmentComponent>().TryGet(entity)) {
            const auto* pending = world.GetStash<PendingEquipRequests>().TryGet(entity);
            const auto* request = world.GetStash<EquipRequest>().TryGet(entity);
            auto& itemStates = world.GetStash<Items::EquipmentStateComponent>();
            // Rebuilt from the storage list, so an item no longer stored drops out of the record.
            // A unit without UnitEquipmentComponent skips this block and keeps the saved list.
            unit->equipment.clear();
            for (const Entity item : equipment->equipmentStorage) {
                const auto* itemState = world.IsAlive(item) ? itemStates.TryGet(item) : nullptr;
                if (itemState == nullptr) {
                    continue;
                }
                // An item counts as worn in a slot, in the current EquipRequest or in the pending
                // queue. PlayerSpawnSystem moves items from queue to request one at a time: with A
                // in a slot, B requested and C queued, all three save as worn. Looking at slots
                // alone would save B and C as taken off.
                bool worn = false;
                for (const auto& [slot, held] : equipment->equipment) {
                    worn = worn || held == item;
                }
                // Still waiting for its turn to be worn.
                worn = worn || (request != nullptr && request->equipment == item) ||
                       (pending != nullptr && Contains(pending->items, item));
                Items::EquipmentState saved;
                saved.id = itemState->id;
                saved.level = itemState->level;
                saved.model = ModelId(itemState->templateEntity);
                saved.worn = worn;
                saved.visual.isNew = world.GetStash<Items::IsNewEquipmentFlag>().Has(item);
                saved.visual.isNewInWorkshop = world.GetStash<Items::IsNewEquipmentInWorkshopFlag>().Has(item);
                unit->equipment.push_back(std::move(saved));
            }
            unit->previouslyAddedEquipmentIds.assign(equipment->previouslyAddedEquipmentIds.begin(),
                                                     equipment->previouslyAddedEquipmentIds.end());
        }

        if (const auto* perform = world.GetStash<PerformComponent>().TryGet(entity)) {
            auto& toolStates = world.GetStash<Items::ToolStateComponent>();
            unit->tools.clear();
            // One tool per map entry is saved, and the one equal to perform->tool is the worn one.
            // A tool that is dead or has no state is left out.
            for (const auto& [type, tool] : perform->availableTools) {
                const auto* toolState = world.IsAlive(tool) ? toolStates.TryGet(tool) : nullptr;
                if (toolState == nullptr) {
                    continue;
                }
                Items::ToolState saved;
                saved.id = toolState->id;
                saved.level = toolState->level;
                saved.model = ModelId(toolState->templateEntity);
                saved.worn = tool == perform->tool;
                unit->tools.push_back(std::move(saved));
            }
        }

        // A skin still being restored keeps the saved id.
        if (const auto* wearer = world.GetStash<SkinWearerComponent>().TryGet(entity);
            wearer != nullptr && !world.GetStash<RestoreSkinRequest>().Has(entity)) {
            const PlayerSkin* skin = wearer->skin.Get();
            const std::string guid = skin != nullptr ? skin->CurrentSkinGuid() : std::string();
            // A missing skin object and a model without an override both give an empty id, stored
            // as nullopt.
            unit->skinGuid = guid.empty() ? std::nullopt : std::optional<std::string>(guid);
        }
        Ecs::Extensions::RemoveDirty(entity);
    }
}

// --- Stage position ---

namespace {

// Gives a check's buffers back to the checks when the check ends, however it ends.
struct BuffersReturn {
    std::shared_ptr<PlayerStagePositionSystem::Checks> checks;
    std::unique_ptr<PlayerStagePositionSystem::CheckBuffers> buffers;
    ~BuffersReturn() {
        if (checks && buffers) {
            checks->spare.push_back(std::move(buffers));
        }
    }
};

// Waits for the path search, then stores its answer only if it still applies. All arguments are
// taken by value, so they live in the coroutine frame and no pointer to the system is needed after
// the wait. The tests after co_await run against the state of that moment: cancellation, newer
// check, known point, same stage, changed entry.
Kestrel::Task<> CheckNearestPoint(std::shared_ptr<PlayerStagePositionSystem::Checks> checks,
                                  std::shared_ptr<Utils::PathCalculateUtility> paths,
                                  Kestrel::Engine::Ref<Kestrel::Nav::PathSeekerComponent> seeker,
                                  std::unique_ptr<PlayerStagePositionSystem::CheckBuffers> buffers,
                                  std::uint64_t unitKey, std::uint64_t number, std::string stageId,
                                  Kestrel::CancellationToken token) {
    const BuffersReturn held{checks, std::move(buffers)};
    // The buffers stay in this frame until the search over them has ended.
    auto search = paths->GetNearestPath(std::move(seeker), held.buffers->targets, token);
    const Kestrel::Engine::Ref<Kestrel::Engine::Transform> nearest = co_await search;
    if (token.IsCancellationRequested()) {
        co_return;
    }
    // A later check of the unit supersedes this one.
    const auto latest = checks->latest.find(unitKey);
    // StartCheck writes the newest number when a check begins. If check 4 returns after check 5 of
    // the same unit started, 4 differs from 5 and stops here, even when 5 ends up storing nothing.
    if (latest == checks->latest.end() || latest->second != number) {
        co_return;
    }
    const auto& points = held.buffers->points;
    const auto found = std::find_if(points.begin(), points.end(),
                                    [&](const auto& point) { return point.first == nearest.Get(); });
    if (nearest.Get() == nullptr || found == points.end()) {
        co_return;
    }
    const std::shared_ptr<Stages::StageEntry> current = checks->repository->GetCurrentStageEntry();
    // The player may have left for another stage meanwhile.
    if (!current || current->id != stageId || current->entry == found->second) {
        co_return;
    }
    // Reached only for a changed entry, so walking around near one point does not cause repeated
    // saves.
    current->entry = found->second;
    checks->repository->Save();
}

}  // namespace

PlayerStagePositionSystem::PlayerStagePositionSystem(std::shared_ptr<IPlayerStateRepository> repository,
                                                     std::shared_ptr<Utils::PathCalculateUtility> paths,
                                                     float timeToUpdateSpawnPoint, Kestrel::CancellationToken stageToken)
    : checks_(std::make_shared<Checks>()),
      paths_(std::move(paths)),
      timeToUpdateSpawnPoint_(timeToUpdateSpawnPoint),
      stageToken_(std::move(stageToken)) {
    checks_->repository = std::move(repository);
}

void PlayerStagePositionSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    units_ = &world.Filter()
                  .With<Ecs::Common::UnitAgent>()
                  .With<PlayerStageDataComponent>()
                  .Without<ShouldDestroyUnitFlag>()
                  .Without<Combat::IsDeadFlag>()
                  .Build();
    points_ = &world.Filter().With<Stages::StagePoint>().With<Ecs::Common::Activation::IsActive>().Build();
}

void PlayerStagePositionSystem::OnUpdate(float deltaTime) {
    Kestrel::Ecs::World& world = *World();
    auto& data = world.GetStash<PlayerStageDataComponent>();
    auto& agents = world.GetStash<Ecs::Common::UnitAgent>();
    for (const Entity unit : *units_) {
        PlayerStageDataComponent* stageData = data.TryGet(unit);
        const Ecs::Common::UnitAgent* agent = agents.TryGet(unit);
        if (stageData == nullptr || agent == nullptr) {
            continue;
        }
        // Counts down while standing too, and may go far below zero. With an interval of 2 and 0.5
        // left, 3 seconds of standing give -2.5, so the first moving update starts a check at
        // once. The timer is then set to the full 2, so the missed time brings no burst of checks.
        stageData->remainTime -= deltaTime;
        if (agent->IsMoving() && stageData->remainTime <= 0) {
            stageData->remainTime = timeToUpdateSpawnPoint_;
            StartCheck(unit);
        }
    }
}

void PlayerStagePositionSystem::StartCheck(Entity unit) {
    Kestrel::Ecs::World& world = *World();
    const std::shared_ptr<Stages::StageEntry> current = checks_->repository->GetCurrentStageEntry();
    // Returning before a number is issued leaves a check already running as the newest one.
    if (!current || !paths_) {
        return;
    }
    std::unique_ptr<CheckBuffers> buffers;
    // Searches may overlap, for instance when one takes longer than the interval, so each owns its
    // buffers. Only ended checks put theirs into spare, and a new set is made when none is waiting
    // there.
    if (checks_->spare.empty()) {
        buffers = std::make_unique<CheckBuffers>();
    } else {
        buffers = std::move(checks_->spare.back());
        checks_->spare.pop_back();
    }
    auto& points = buffers->points;
    auto& targets = buffers->targets;
    points.clear();
    targets.clear();
    auto& stagePoints = world.GetStash<Stages::StagePoint>();
    for (const Entity entity : *points_) {
        const Stages::StagePoint* point = stagePoints.TryGet(entity);
        if (point == nullptr || point->point.Get() == nullptr) {
            continue;
        }
        // One entry per point object: the first stage point naming it.
        const Kestrel::Engine::Transform* at = point->point.Get();
        if (std::none_of(points.begin(), points.end(),
                         [&](const auto& known) { return known.first == at; })) {
            // points keeps the address with its entry for the lookup after the wait, targets the
            // references the search works on. Both get one element per point object.
            points.emplace_back(at, point->entry);
            targets.push_back(point->point);
        }
    }
    // Taken from one counter shared by all units; the first number is 1.
    const std::uint64_t number = ++checks_->next;
    const std::uint64_t key = unit.Id().Value();
    // Overwriting the unit's number makes its older checks stop after their wait.
    checks_->latest[key] = number;
    const Ecs::Common::UnitAgent& agent = world.GetStash<Ecs::Common::UnitAgent>().Get(unit);
    // The task is not awaited, so the update does not wait for the search to end. The stage id is
    // handed over for comparison with the stage that is current when the search ends.
    CheckNearestPoint(checks_, paths_, agent.settings.seeker, std::move(buffers), key, number, current->id,
                      stageToken_)
        .Forget();
}

}  // namespace Cobbleton::Units
