/*
 * Takes a chest from payment to removal through systems that hand it on by components and
 * one-frame flags. A filled price asks for the unlock; a touch or an interaction adds
 * ChestOpeningProcess; when that runs out, the reward is requested and OpenedChestFlag set; after
 * the drop, a chest meant to go waits out ChestRemoveProcess. Animation follows the one-frame
 * flags, so it has to run before their cleanup, and saving follows the dirty flag. Cleanup acts
 * last, on chests already flagged for destruction.
 */
#include "content/chest/ChestSystems.h"

#include <fmt/format.h>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/interfaces/ILogger.h"
#include "audio/feedback/PlayFeedbackEvent.h"
#include "content/chest/ChestComponents.h"
#include "content/records/ChestState.h"
#include "items/components/ItemStorage.h"
#include "items/pickups/PickupComponents.h"
#include "items/receivers/ItemReceiver.h"
#include "items/receivers/ItemReceiverView.h"
#include "items/receivers/views/ItemReceiverBalloon.h"
#include "platform/engine/Debug.h"
#include "platform/engine/animation/AnimatorStateInfo.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/WorldObjectComponent.h"
#include "units/collision/CollisionComponents.h"
#include "units/interaction/InteractionComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/actions/UnlockComponents.h"
#include "world/common/TransformComponent.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"
#include "world/utilities/AnimatorStateChanger.h"

namespace Cobbleton::Content {

using Kestrel::Ecs::Entity;
using Ecs::Common::OneFrame::CleanupOrder;

void ChestUnlockSystem::OnAwake() {
    // Matches a chest only while it is locked and only when its storage has just changed, so the
    // price is not checked again in quiet frames.
    paid = &World()
                ->Filter()
                .With<ChestComponent>()
                .With<Ecs::Actions::IsLocked>()
                .With<Items::ItemReceiver>()
                .With<Items::ItemStorageChangedFrame>()
                .Build();
}

void ChestUnlockSystem::OnUpdate(float) {
    if (paid->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& receivers = world.GetAspectFactory<Items::ItemReceiverAspect>();
    auto& requests = world.GetStash<Ecs::Actions::UnlockRequest>();
    for (const Entity chest : *paid) {
        // This only asks for the unlock. IsLocked is left in place here, and ChestTrackSystem
        // refuses the chest for as long as it stays.
        if (receivers.Get(chest).IsFilled()) {
            requests.Set(chest, {});
        }
        // Outside the test on purpose, so that part payments are saved too: with 30 of 100 paid no
        // unlock is requested, but the 30 still reaches the record.
        Ecs::Extensions::SetDirty(chest);
    }
}

void ChestTrackSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<StartChestOpeningFrame>(world, CleanupOrder::Cleanup);
    // Leaves out players at any stage of an interaction, so brushing against another chest cannot
    // begin a second one.
    players = &world.Filter()
                   .With<Units::CollisionUpdateFrame>()
                   .With<Units::CollisionDataReady>()
                   .With<Units::ControlledByPlayer>()
                   .Without<Units::InteractBlockFlag>()
                   .Without<Units::InteractProcess>()
                   .Without<Units::InteractFinishFlag>()
                   .Build();
    // Locked and opened chests are kept out by the filter here. The touch loop gets its entities
    // from a collision list instead and must test the same conditions itself.
    interacted = &world.Filter()
                      .With<ChestComponent>()
                      .With<Units::InteractedWithObjectFrame>()
                      .Without<Ecs::Actions::IsLocked>()
                      .Without<OpenedChestFlag>()
                      .Build();
}

void ChestTrackSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& chests = world.GetStash<ChestComponent>();
    auto& locked = world.GetStash<Ecs::Actions::IsLocked>();
    auto& opened = world.GetStash<OpenedChestFlag>();
    auto& opening = world.GetStash<ChestOpeningProcess>();
    auto& clips = world.GetStash<Units::InteractClipHolder>();
    auto& starts = world.GetStash<Units::InteractStartFlag>();
    if (!players->IsEmpty()) {
        auto& collisions = world.GetStash<Units::CollisionUpdateFrame>();
        for (const Entity player : *players) {
            const auto& frame = collisions.Get(player);
            if (!frame.activeCollision) {
                continue;
            }
            // The list can hold entities that are dead or are no chests. The alive test comes
            // first so that the stashes are not asked about a dead entity.
            for (const Entity chest : *frame.activeCollision) {
                // An opening or opened chest is touched no more, even in the frame it started.
                if (!Units::IsAliveEntity(chest) || !chests.Has(chest) || locked.Has(chest) || opened.Has(chest) ||
                    opening.Has(chest)) {
                    continue;
                }
                if (!clips.Has(chest)) {
                    StartOpeningProcess(chest);
                } else if (!starts.Has(player)) {
                    // The first chest with a clip wins: when a player touches two in one frame,
                    // the flag is already there for the second, and the target is not overwritten.
                    starts.Set(player, Units::InteractStartFlag{chest});
                }
            }
        }
    }
    if (!interacted->IsEmpty()) {
        for (const Entity chest : *interacted) {
            // A second start would put the timer back to the full dropDelay and raise the start
            // flag again, so a chest already opening, perhaps from the touch loop above, is passed
            // over.
            if (!opening.Has(chest)) {
                StartOpeningProcess(chest);
            }
        }
    }
}

// Both ways of opening end here. The caller must have checked that the chest is not opening yet,
// since an existing process would be replaced.
void ChestTrackSystem::StartOpeningProcess(Entity chest) {
    Kestrel::Ecs::World& world = *World();
    world.GetStash<StartChestOpeningFrame>().Set(chest, {});
    world.GetStash<Units::CollisionTarget>().Remove(chest);
    // A chest without a view has no delay to read and gets 0, which lets the reward drop the first
    // time ChestRewardSystem handles it.
    const auto* view = world.GetStash<ChestView>().TryGet(chest);
    world.GetStash<ChestOpeningProcess>().Set(
        chest, ChestOpeningProcess{view != nullptr ? view->animationSettings.dropDelay : 0.0f});
}

ChestRewardSystem::ChestRewardSystem(std::shared_ptr<Quest::QuestEventHandler> questEvents,
                                     std::shared_ptr<Analytics::IAnalyticEventsSender> analytics,
                                     std::shared_ptr<App::ILogger> logger)
    : questEvents(std::move(questEvents)), analytics(std::move(analytics)), logger(std::move(logger)) {}

void ChestRewardSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<CompleteChestOpeningFrame>(world, CleanupOrder::Cleanup);
    opening = &world.Filter().With<ChestOpeningProcess>().Build();
}

void ChestRewardSystem::OnUpdate(float deltaTime) {
    if (opening->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& processes = world.GetStash<ChestOpeningProcess>();
    for (const Entity chest : *opening) {
        ChestOpeningProcess& process = processes.Get(chest);
        // With a dropDelay of 0.5 and steps of 0.2 the time left goes 0.3, 0.1, -0.1, so the
        // reward drops on the third update. A delay of 0 ends on the first.
        process.timeLeft -= deltaTime;
        if (process.timeLeft > 0) {
            continue;
        }
        // This call removes ChestOpeningProcess, which keeps the reward from being given twice.
        // The process reference must not be used after it.
        SpawnReward(chest);
        world.GetStash<CompleteChestOpeningFrame>().Set(chest, {});
        // SpawnReward has marked the chest dirty and the opened flag follows in the same pass, so
        // the next save finds both and writes the chest as opened.
        world.GetStash<OpenedChestFlag>().Set(chest, {});
    }
}

void ChestRewardSystem::SpawnReward(Entity chest) {
    Kestrel::Ecs::World& world = *World();
    const ChestComponent& component = world.GetStash<ChestComponent>().Get(chest);
    const auto* transform = world.GetStash<Ecs::Common::TransformComponent>().TryGet(chest);
    // Without a transform the reward, and the position sent to analytics, fall back to the zero
    // vector.
    const Kestrel::Engine::Vector3 position =
        transform != nullptr && transform->Transform() != nullptr ? transform->Position() : Kestrel::Engine::Vector3{};
    // The request gets an entity of its own and carries the chest along with it, so the chest's
    // own components are not used for it.
    const Entity request = world.CreateEntity();
    // Both origins lie at the chest: the first has radius 0, the second the chest's dropRadius.
    world.GetStash<Items::SpawnPickup>().Set(
        request, Items::SpawnPickup{component.reward,
                                    Items::SpawnOrigin{position, 0}, Items::SpawnOrigin{position, component.dropRadius},
                                    chest, false, Items::ItemSourceType::Chest, component.id});
    Ecs::Extensions::SetDirty(chest);
    world.GetStash<ChestOpeningProcess>().Remove(chest);
    // Quest events, analytics and logger may each be null; the missing one is skipped and the
    // reward is still given.
    if (questEvents) {
        questEvents->FireEvent(Quest::OpenChestEvent{component.id});
    }
    world.GetEvent<Audio::PlayFeedbackEvent>().NextFrame({Audio::FeedbackActionType::OpenChest});
    if (analytics) {
        analytics->SendChestOpen(component.id, position);
    }
    if (logger) {
        logger->LogOpenChest(component.id, component.reward);
    }
}

void ChestRemoveSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<ChestRemoveFrame>(world, CleanupOrder::Cleanup);
    // Removal waits for PickupDroppedFrame on the chest itself, not for the end of the opening, so
    // the chest stays until its reward has dropped.
    landed = &world.Filter().With<ChestComponent>().With<Items::PickupDroppedFrame>().Build();
    removing = &world.Filter().With<ChestRemoveProcess>().Build();
}

void ChestRemoveSystem::OnUpdate(float deltaTime) {
    Kestrel::Ecs::World& world = *World();
    auto& processes = world.GetStash<ChestRemoveProcess>();
    if (!landed->IsEmpty()) {
        auto& views = world.GetStash<ChestView>();
        for (const Entity chest : *landed) {
            const ChestView* view = views.TryGet(chest);
            // Chests that are not set to go, or have no view to say so, stay in the world opened.
            if (view == nullptr || !view->animationSettings.shouldRemove) {
                continue;
            }
            // Starts the Remove animation through ChestAnimationSystem, while destroyDelay gives
            // it time to play before the chest is marked.
            world.GetStash<ChestRemoveFrame>().Set(chest, {});
            processes.Set(chest, ChestRemoveProcess{view->animationSettings.destroyDelay});
        }
    }
    if (removing->IsEmpty()) {
        return;
    }
    for (const Entity chest : *removing) {
        ChestRemoveProcess& process = processes.Get(chest);
        process.timeLeft -= deltaTime;
        if (process.timeLeft <= 0) {
            // Taken off before the chest is marked, so that it is not marked again if it is still
            // around in a later update. The process reference ends here.
            processes.Remove(chest);
            Ecs::Extensions::MarkToRemove(chest);
        }
    }
}

int ChestAnimationSystem::OpenTrigger() {
    // A static local, so the name is hashed once, on the first call. The text has to match the
    // trigger's name in the animator; the same goes for the two functions below.
    static const int hash = Kestrel::Engine::AnimatorStringToHash("Open");
    return hash;
}

int ChestAnimationSystem::ForceOpenedTrigger() {
    static const int hash = Kestrel::Engine::AnimatorStringToHash("ForceOpened");
    return hash;
}

int ChestAnimationSystem::RemoveTrigger() {
    static const int hash = Kestrel::Engine::AnimatorStringToHash("Remove");
    return hash;
}

void ChestAnimationSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<ChestForceOpenFrame>(world, CleanupOrder::Cleanup);
    started = &world.Filter().With<ChestView>().With<StartChestOpeningFrame>().Build();
    forced = &world.Filter().With<ChestView>().With<ChestForceOpenFrame>().Build();
    removed = &world.Filter().With<ChestView>().With<ChestRemoveFrame>().Build();
    completed = &world.Filter().With<ChestView>().With<CompleteChestOpeningFrame>().Build();
    // Called only to fill their static hashes now, so the first chest to open does not pay for it.
    OpenTrigger();
    ForceOpenedTrigger();
    RemoveTrigger();
}

void ChestAnimationSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& views = world.GetStash<ChestView>();
    // Shared by the three triggers below. A chest with a view but no animator is passed over and
    // still goes through its other steps.
    const auto trigger = [&](Kestrel::Ecs::Filter& filter, int id) {
        if (filter.IsEmpty()) {
            return;
        }
        for (const Entity chest : filter) {
            if (auto* animator = views.Get(chest).animator.Get()) {
                animator->SetTrigger(id);
            }
        }
    };
    trigger(*started, OpenTrigger());
    trigger(*forced, ForceOpenedTrigger());
    trigger(*removed, RemoveTrigger());
    if (completed->IsEmpty()) {
        return;
    }
    // The effects change when the opening ends, not when it starts: the idle effect runs on
    // through dropDelay, and the open effect begins in the frame the reward is requested.
    for (const Entity chest : *completed) {
        const ChestView& view = views.Get(chest);
        if (auto* idle = view.idleVfx.Get()) {
            idle->Stop(true);
        }
        if (auto* open = view.openVfx.Get()) {
            open->Play(true);
        }
        if (auto* zone = view.interactZone.Get()) {
            zone->SetActive(false);
        }
    }
}

// Both are used without a null test, unlike the services of ChestRewardSystem, so they must be
// provided.
ChestSerializationSystem::ChestSerializationSystem(std::shared_ptr<Stages::IStageStateRepository> repository,
                                                   std::shared_ptr<Stages::CurrentStageProvider> stageProvider)
    : repository(std::move(repository)), stageProvider(std::move(stageProvider)) {}

void ChestSerializationSystem::OnAwake() {
    // WorldObjectComponent is required because its modelId and uniqueId, with the stage id, form
    // the key of the saved record.
    dirty = &World()
                 ->Filter()
                 .With<ChestComponent>()
                 .With<Stages::WorldObjectComponent>()
                 .With<Ecs::Database::IsDirtyFlag>()
                 .Build();
}

void ChestSerializationSystem::OnUpdate(float) {
    if (dirty->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    const std::string stageId = stageProvider->Id().value_or(std::string());
    auto& storages = world.GetStash<Items::ItemStorage>();
    for (const Entity chest : *dirty) {
        const auto& worldObject = world.GetStash<Stages::WorldObjectComponent>().Get(chest);
        const bool isOpened = world.GetStash<OpenedChestFlag>().Has(chest);
        // Built anew from the storage on each save and put in place of the record's old map, so
        // the record holds the current amounts, not sums. A chest without a storage saves an empty
        // map.
        Kestrel::OrderedDictionary<std::string, int> pricePaid;
        // The item collection can have been released while the storage component remains, so this
        // is tested before it is read.
        if (const auto* storage = storages.TryGet(chest); storage != nullptr && !storage->items.IsReleased()) {
            for (const auto& [id, item] : *storage->items) {
                pricePaid[id] = item.count;
            }
        }
        std::shared_ptr<World::WorldObjectState> existing;
        // There are three outcomes: a chest record is updated in place, a record of another type
        // is left alone, and a missing or null one is replaced by a new record.
        if (repository->TryGetObjectState(stageId, worldObject.modelId, worldObject.uniqueId, existing) && existing) {
            if (auto* record = dynamic_cast<ChestState*>(existing.get())) {
                record->pricePaid = std::move(pricePaid);
                record->isOpened = isOpened;
            } else if (loggedClashes.emplace(stageId, worldObject.uniqueId).second) {
                // The emplace succeeds only the first time for a stage and unique id, so a chest
                // that keeps becoming dirty reports its clash once and not on each save.
                Kestrel::Engine::Debug::LogError(fmt::format(
                    "Stage \"{}\": the record under the unique id \"{}\" is \"{}\", not \"{}\"; it is left as it is",
                    stageId, worldObject.uniqueId, existing->type, ChestState::TypeName));
            }
        } else {
            auto record = std::make_shared<ChestState>(worldObject.modelId, worldObject.uniqueId);
            record->pricePaid = std::move(pricePaid);
            record->isOpened = isOpened;
            repository->AddObjectState(stageId, std::move(record));
        }
        // Cleared after a clash as well; otherwise that chest would be tried again on every
        // update.
        Ecs::Extensions::RemoveDirty(chest);
    }
}

ChestCleanupSystem::ChestCleanupSystem(std::shared_ptr<BalloonPool> balloons) : balloons(std::move(balloons)) {}

void ChestCleanupSystem::OnAwake() {
    destroyed = &World()->Filter().With<Ecs::Common::OneFrame::DestroyEntityFlag>().With<OpenedChestFlag>().Build();
    // Does not ask for OpenedChestFlag, because a chest destroyed while still locked can have a
    // balloon to give back.
    withBalloons = &World()
                        ->Filter()
                        .With<Ecs::Common::OneFrame::DestroyEntityFlag>()
                        .With<ChestComponent>()
                        .With<Items::ItemReceiverView>()
                        .Build();
}

void ChestCleanupSystem::OnUpdate(float) {
    if (balloons && !withBalloons->IsEmpty()) {
        auto& views = World()->GetStash<Items::ItemReceiverView>();
        for (const Entity chest : *withBalloons) {
            Items::ItemReceiverView& view = views.Get(chest);
            if (view.balloon) {
                balloons->Despawn(view.balloon);
                // Drops the view's hold on the balloon, so that a further pass over the same
                // entity cannot return it to the pool twice.
                view.balloon.reset();
            }
        }
    }
    if (destroyed->IsEmpty()) {
        return;
    }
    auto& transforms = World()->GetStash<Ecs::Common::TransformComponent>();
    // Covers chests removed after opening in play and those restored as opened with shouldRemove,
    // as both carry OpenedChestFlag. The filter does not demand a transform, hence the lookup that
    // may find none.
    for (const Entity chest : *destroyed) {
        if (auto* transform = transforms.TryGet(chest)) {
            transform->Destroy();
        }
    }
}

}  // namespace Cobbleton::Content
