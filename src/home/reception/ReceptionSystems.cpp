/*
 * Sets up the reception carriage and shares the home's inhabitants out over the workplace
 * carriages. The loader delegate marks the template entity, the spawn system needs that mark to
 * give the slot entity its inhabitant list and places, and the serialization system recognises a
 * reception by the same mark. The assignment system runs in late update and rebuilds the whole
 * distribution from the reception's list whenever one of its triggers appears. Nothing carries
 * over from the previous distribution, so a repeated pass over unchanged data gives the same
 * result.
 */
#include "home/reception/ReceptionSystems.h"

#include <algorithm>
#include <string>

#include "buildings/repair/RepairCompleteFrame.h"
#include "buildings/repair/RepairComponents.h"
#include "home/inhabitants/InhabitantHomeComponents.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "home/workshop/WorkshopCarriageComponent.h"
#include "platform/engine/Debug.h"
#include "stages/components/WorldObjectComponent.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Home {

namespace {
using Kestrel::Ecs::Entity;
}  // namespace

// Decides by the model's runtime type, so a class derived from ReceptionDataModel is accepted too.
bool ReceptionLoaderDelegate::CanHandle(const Stages::CarriageDataModel& model) const {
    return dynamic_cast<const Stages::ReceptionDataModel*>(&model) != nullptr;
}

Kestrel::Task<> ReceptionLoaderDelegate::LoadTemplate(Entity entity, std::shared_ptr<Stages::CarriageDataModel>,
                                                      Kestrel::CancellationToken) {
    // The entity may have no world or be dead by now; then no mark is set and the task still
    // completes normally.
    if (Kestrel::Ecs::World* world = entity.World(); world != nullptr && world->IsAlive(entity)) {
        world->GetStash<ReceptionTemplate>().Set(entity, {});
    }
    co_return;
}

// Any role is accepted here, because the reception holds whoever finds no work, whatever their
// trade.
void ReceptionSpawnSystem::CreateRuntimeComponent(Stages::ReceptionDataModel&, const ReceptionTemplate&, Entity entity) {
    Kestrel::Ecs::World& world = *World();
    world.GetStash<ReceptionComponent>().Set(entity, ReceptionComponent::Create());
    world.GetStash<WorkerPlacementComponent>().Set(entity, WorkerPlacementComponent::Create(Places, InhabitantRole::Any));
}

// The saved state is not read: the inhabitant list starts empty and the workers are worked out
// again by the assignment system.
void ReceptionSpawnSystem::CreateRuntimeComponent(Stages::ReceptionDataModel& data, const ReceptionTemplate& carriageTemplate,
                                                  const ReceptionState&, Entity entity) {
    CreateRuntimeComponent(data, carriageTemplate, entity);
}

ReceptionAssignmentSystem::ReceptionAssignmentSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates)
    : stageStates(std::move(stageStates)) {}

void ReceptionAssignmentSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<AssignmentChangedFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    spawned = &world.Filter().With<InhabitantHomeComponent>().With<InhabitantHomeSpawnFrame>().Build();
    loadingCompleted = &world.Filter().With<InhabitantHomeLoadingCompleteFrame>().Build();
    loadingComplete = &world.Filter().With<InhabitantHomeLoadedFlag>().With<InhabitantHomeLoadingCompleteFlag>().Build();
    pendingSpawns = &world.Filter().With<InhabitantHomeSpawnRequest>().Build();
    upgraded = &world.Filter().With<InhabitantHomeComponent>().With<InhabitantHomeUpgradeFrame>().Build();
    receptions = &world.Filter().With<ReceptionComponent>().Build();
    // The reception has a worker placement as well; leaving it out keeps those waiting there from
    // being counted as employed.
    workplaces = &world.Filter()
                      .With<WorkerPlacementComponent>()
                      .Without<ReceptionComponent>()
                      .Without<LocomotiveComponent>()
                      .Without<WorkshopCarriageComponent>()
                      .Build();
    // Must exclude the same carriages as the workplaces filter, or a finished repair elsewhere
    // would trigger a pass that cannot give that carriage workers.
    finishedWorkplaces = &world.Filter()
                              .With<WorkerPlacementComponent>()
                              .With<Buildings::RepairCompleteFrame>()
                              .Without<ReceptionComponent>()
                              .Without<LocomotiveComponent>()
                              .Without<WorkshopCarriageComponent>()
                              .Build();
}

void ReceptionAssignmentSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    // Every saved inhabitant is here once the loading has asked for all records (skipping the
    // unusable ones and repeated unique ids) and no spawn is pending.
    if ((!spawned->IsEmpty() || !loadingCompleted->IsEmpty()) && !loadingComplete->IsEmpty() &&
        pendingSpawns->IsEmpty()) {
        // The mark sits on an entity of its own, so the change can be seen even when there is no
        // carriage to mark.
        world.GetStash<AssignmentChangedFrame>().Set(Ecs::Extensions::CreateOneFrameEntity(world), {});
        Reassign();
    }
    if (!finishedWorkplaces->IsEmpty()) {
        Reassign();
    }
    if (!upgraded->IsEmpty()) {
        for (const Entity inhabitant : *upgraded) {
            (void)inhabitant;
            Reassign();
        }
    }
}

void ReceptionAssignmentSystem::Reassign() {
    if (receptions->IsEmpty()) {
        // No one can arrive: the workplace carriages still stop waiting for their workers.
        AssignWorkers({});
        return;
    }
    auto& stash = World()->GetStash<ReceptionComponent>();
    for (const Entity reception : *receptions) {
        AssignWorkers(stash.Get(reception).inhabitants);
    }
}

void ReceptionAssignmentSystem::AssignWorkers(const std::vector<Entity>& inhabitants) {
    Kestrel::Ecs::World& world = *World();
    auto& homes = world.GetStash<InhabitantHomeComponent>();
    auto& placements = world.GetStash<WorkerPlacementComponent>();
    auto& baseStash = world.GetStash<BaseCarriageComponent>();
    auto& broken = world.GetStash<Buildings::BrokenObjectComponent>();
    auto& changed = world.GetStash<AssignmentChangedFrame>();
    auto& waiting = world.GetStash<WaitingForAssignmentFlag>();
    auto& working = world.GetStash<IsWorkingFlag>();
    auto& aspects = world.GetAspectFactory<InhabitantHomeAspect>();

    // Only living inhabitants with a home component get through, which the sort and the aspect
    // lookup below rely on.
    ordered.clear();
    for (const Entity inhabitant : inhabitants) {
        if (world.IsAlive(inhabitant) && homes.Has(inhabitant)) {
            ordered.push_back(inhabitant);
        }
    }
    // Highest level first; the stable sort keeps the reception's order among equals, so levels 1,
    // 3, 3 become 3, 3, 1 with the two threes in their old order.
    std::stable_sort(ordered.begin(), ordered.end(), [&homes](Entity left, Entity right) {
        return homes.Get(left).levelIndex > homes.Get(right).levelIndex;
    });

    carriages.clear();
    for (const Entity carriage : *workplaces) {
        const BaseCarriageComponent* base = baseStash.TryGet(carriage);
        // A broken carriage at level index 0, or without a base component, is still being built
        // for the first time. One at index 1 or above keeps taking workers while broken.
        const bool firstConstruction = broken.Has(carriage) && (base == nullptr || base->currentLevelIndex == 0);
        if (!firstConstruction) {
            carriages.push_back(carriage);
        }
    }
    // Lists are emptied before anyone is placed, so the places start free. A carriage left out
    // above keeps its list and its waiting flag.
    for (const Entity carriage : carriages) {
        placements.Get(carriage).workers.clear();
        changed.TryAdd(carriage);
        waiting.Remove(carriage);
    }

    unemployed.clear();
    // Carries on from one inhabitant to the next, which spreads workers in turn. With carriages A
    // and B, two free places each and matching roles, levels 5, 3, 1 go to A, B, A.
    std::size_t index = 0;
    for (const Entity inhabitant : ordered) {
        bool taken = false;
        const InhabitantRole role = aspects.Get(inhabitant).Role();
        // Tries each carriage at most once per inhabitant. With no carriages the body never runs,
        // so the modulo below never divides by zero.
        for (std::size_t tried = 0; tried < carriages.size() && !taken; ++tried) {
            WorkerPlacementComponent& placement = placements.Get(carriages[index]);
            if (placement.HasEmptySlot() && IsRoleMatching(placement.inhabitantRole, role)) {
                taken = placement.TryAdd(inhabitant);
            }
            // Moves on after a refusal as well as a success, so the next inhabitant starts behind
            // the last carriage tried.
            index = (index + 1) % carriages.size();
        }
        if (taken) {
            working.TryAdd(inhabitant);
        } else {
            // Someone who worked before this pass may have lost the place, so the old flag has to
            // go.
            working.Remove(inhabitant);
            unemployed.push_back(inhabitant);
        }
    }

    // The unemployed are still in level order, so the strongest are offered the reception's places
    // first. One it turns down stays in the inhabitant list only.
    for (const Entity reception : *receptions) {
        if (WorkerPlacementComponent* placement = placements.TryGet(reception)) {
            placement->workers.clear();
            for (const Entity inhabitant : unemployed) {
                placement->TryAdd(inhabitant);
            }
        }
    }
    for (const Entity carriage : carriages) {
        LogWorkers(world, carriage);
    }
}

// The carriage must have a worker placement, which the workplaces filter guarantees; a carriage
// without a world object is logged as "?".
void ReceptionAssignmentSystem::LogWorkers(Kestrel::Ecs::World& world, Entity carriage) {
    const auto* object = world.GetStash<Stages::WorldObjectComponent>().TryGet(carriage);
    std::string line = "Работники " + (object != nullptr ? object->uniqueId : std::string("?")) + ":";
    auto& homes = world.GetStash<InhabitantHomeComponent>();
    for (const Entity worker : world.GetStash<WorkerPlacementComponent>().Get(carriage).workers) {
        if (const auto* inhabitant = homes.TryGet(worker)) {
            line += " " + inhabitant->uniqueId;
        }
    }
    Kestrel::Engine::Debug::Log(line);
}

bool ReceptionSerializationSystem::HasTemplate(Entity templateEntity) {
    return World()->GetStash<ReceptionTemplate>().Has(templateEntity);
}

}  // namespace Cobbleton::Home
