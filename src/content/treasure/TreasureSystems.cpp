/*
 * Runs treasure hunts over ECS marks, with flag components as the state shared between the
 * systems. Discovery sorts marks into first and hidden ones and gives CurrentMarkFlag to the first
 * mark of the next treasure. Digging counts strokes in the mark's tick, requests pickups and, on
 * the last dig, passes the flag to the next mark or ends the hunt with a chest. Discovery then
 * reveals that next mark, and the animation system shows both discoveries and digs. The save
 * system clears a mark's dirty state after writing its record, and a dug mark's removal timer
 * waits for that.
 */
#include "content/treasure/TreasureSystems.h"

#include <fmt/format.h>

#include "content/records/TreasureMarkState.h"
#include "content/treasure/TreasureComponents.h"
#include "content/treasure/TreasureModels.h"
#include "items/components/ToolComponent.h"
#include "items/pickups/PickupComponents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/math/Random.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/AddObjectRequest.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/dynamic/DynamicObjects.h"
#include "units/collision/CollisionComponents.h"
#include "units/interaction/InteractableComponent.h"
#include "units/interaction/PerformAction.h"
#include "world/ControlledByPlayer.h"
#include "world/common/CommonTags.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"
#include "world/utilities/AnimatorConstants.h"
#include "world/utilities/AnimatorStateChanger.h"

namespace Cobbleton::Content {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using Ecs::Common::OneFrame::CleanupOrder;

namespace {

// A default vector stands in when the entity has no transform component or the component holds no
// transform.
Kestrel::Engine::Vector3 PositionOf(World& world, Entity entity) {
    const auto* transform = world.GetStash<Ecs::Common::TransformComponent>().TryGet(entity);
    return transform != nullptr && transform->Transform() != nullptr ? transform->Position()
                                                                     : Kestrel::Engine::Vector3{};
}

}  // namespace

// Does nothing when Get() returns null, as do the two methods below, so callers need only find the
// animator component. A newly discovered mark comes here with index 0.
void TreasureMarkAnimator::Show(int index) const {
    if (auto* changer = animatorStateChanger.Get()) {
        changer->SetTrigger(Utils::AnimatorConstants::ShowTrigger);
        changer->SetBool(Utils::AnimatorConstants::IsActiveBoolean, true);
        changer->SetInteger(Utils::AnimatorConstants::DigIndex, index);
    }
}

void TreasureMarkAnimator::Hide() const {
    if (auto* changer = animatorStateChanger.Get()) {
        changer->SetTrigger(Utils::AnimatorConstants::HideTrigger);
    }
}

void TreasureMarkAnimator::ShowDigProgress(int index) const {
    if (auto* changer = animatorStateChanger.Get()) {
        changer->SetTrigger(Utils::AnimatorConstants::ChangeDigIndex);
        changer->SetInteger(Utils::AnimatorConstants::DigIndex, index);
    }
}

// --- discovery

void TreasureDiscoverSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    loaded = &world.Filter().With<Ecs::Initialization::LoadingCompleteFlag>().Build();
    // Marks with none of these flags are not sorted yet. FirstMarkFlag or HiddenMarkFlag, set in
    // OnUpdate, takes a mark out of this filter; one that already carries CurrentMarkFlag or
    // DugTreasureMark is left as it is.
    newMarks = &world.Filter()
                    .With<TreasureMarkComponent>()
                    .With<Units::InteractableComponent>()
                    .Without<DugTreasureMark>()
                    .Without<HiddenMarkFlag>()
                    .Without<FirstMarkFlag>()
                    .Without<CurrentMarkFlag>()
                    .Build();
    current = &world.Filter().With<TreasureMarkComponent>().With<CurrentMarkFlag>().Build();
    orderedFirst = &world.Filter()
                        .With<TreasureMarkComponent>()
                        .With<FirstMarkFlag>()
                        .With<Ecs::Common::Activation::IsActive>()
                        .With<ActiveFirstMarkOrder>()
                        .Without<CurrentMarkFlag>()
                        .Without<DugTreasureMark>()
                        .Build();
    // Active first marks with no place in the queue yet; an ActiveFirstMarkOrder moves them over
    // to orderedFirst.
    unorderedFirst = &world.Filter()
                          .With<TreasureMarkComponent>()
                          .With<FirstMarkFlag>()
                          .With<Ecs::Common::Activation::IsActive>()
                          .Without<ActiveFirstMarkOrder>()
                          .Without<CurrentMarkFlag>()
                          .Without<DugTreasureMark>()
                          .Build();
    discovered = &world.GetEvent<TreasureMarkDiscoverEvent>();
}

void TreasureDiscoverSystem::OnUpdate(float) {
    if (loaded->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& interactables = world.GetStash<Units::InteractableComponent>();
    auto& marks = world.GetStash<TreasureMarkComponent>();
    auto& hiddenFlags = world.GetStash<HiddenMarkFlag>();
    if (!newMarks->IsEmpty()) {
        auto& firstFlags = world.GetStash<FirstMarkFlag>();
        for (const Entity mark : *newMarks) {
            // The dig system refuses strokes on the mark until Discover sets this to true.
            interactables.Get(mark).canInteractWith = false;
            if (HasFlag(marks.Get(mark).markType, MarkType::First)) {
                firstFlags.Set(mark, {});
            } else {
                hiddenFlags.Set(mark, {});
            }
        }
        // Commits before the filters below are read, so that first marks sorted just now can be
        // queued in this same update.
        world.Commit();
    }
    // A current mark that is still hidden has been handed the hunt but not shown, and it waits
    // here until its object is active. Removing HiddenMarkFlag keeps Discover from running again
    // on every update. While a mark is current the branch below is not reached, so no second
    // treasure starts.
    if (!current->IsEmpty()) {
        const Entity mark = current->First();
        if (hiddenFlags.Has(mark)) {
            const auto* transform = world.GetStash<Ecs::Common::TransformComponent>().TryGet(mark);
            const auto* object = transform != nullptr ? transform->Transform() : nullptr;
            if (object != nullptr && object->GetGameObject().ActiveInHierarchy()) {
                Discover(mark);
                hiddenFlags.Remove(mark);
            }
        }
    } else if (!orderedFirst->IsEmpty()) {
        auto& orders = world.GetStash<ActiveFirstMarkOrder>();
        // With first marks of orders 0 and 1 and currentTreasureIndex 0, the mark of order 0
        // becomes current and the index goes to 1; order 1 gets its turn once no mark is current.
        // The test is for equality, so order 2 cannot overtake order 1.
        for (const Entity mark : *orderedFirst) {
            if (orders.Get(mark).order == currentTreasureIndex) {
                world.GetStash<CurrentMarkFlag>().Set(mark, {});
                Discover(mark);
                ++currentTreasureIndex;
                break;
            }
        }
        world.Commit();
    }
    if (!unorderedFirst->IsEmpty()) {
        // Orders are given after orderedFirst has been read, so a mark queued here becomes current
        // in the next update at the earliest. Both counters start at 0, which is what makes the
        // orders given here match currentTreasureIndex.
        auto& orders = world.GetStash<ActiveFirstMarkOrder>();
        for (const Entity mark : *unorderedFirst) {
            orders.Set(mark, ActiveFirstMarkOrder{discoveredTreasureCount++});
        }
    }
}

// Opens the mark for digging at once, while the event that makes it visible is left for the next
// frame.
void TreasureDiscoverSystem::Discover(Entity mark) {
    Kestrel::Ecs::World& world = *World();
    if (auto* interactable = world.GetStash<Units::InteractableComponent>().TryGet(mark)) {
        interactable->canInteractWith = true;
    }
    discovered->NextFrame(TreasureMarkDiscoverEvent{mark, 0});
}

// --- digging

TreasureDigSystem::TreasureDigSystem(std::shared_ptr<TreasureSettings> settings) : settings(std::move(settings)) {}

void TreasureDigSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // Dig makes a new entity for each AnimateDigFlag and nothing here removes it, so the flag is
    // registered for one-frame cleanup.
    Ecs::Extensions::RegisterOneFrameFilter<AnimateDigFlag>(world, CleanupOrder::Cleanup);
    actions = &world.Filter().With<Units::PerformAction>().Build();
    players = &world.Filter().With<Units::ControlledByPlayer>().Build();
    current = &world.Filter().With<TreasureMarkComponent>().With<CurrentMarkFlag>().Build();
    // The only candidates for the next mark: first marks and marks not yet sorted by discovery
    // cannot take over a hunt.
    hidden = &world.Filter()
                  .With<TreasureMarkComponent>()
                  .With<HiddenMarkFlag>()
                  .Without<CurrentMarkFlag>()
                  .Build();
}

void TreasureDigSystem::OnUpdate(float) {
    if (actions->IsEmpty() || players->IsEmpty() || current->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& performs = world.GetStash<Units::PerformAction>();
    auto& marks = world.GetStash<TreasureMarkComponent>();
    auto& interactables = world.GetStash<Units::InteractableComponent>();
    auto& tools = world.GetStash<Items::ToolComponent>();
    auto& dug = world.GetStash<DugTreasureMark>();
    auto& targets = world.GetStash<Units::CollisionTarget>();
    for (const Entity action : *actions) {
        const Units::PerformAction& perform = performs.Get(action);
        // Targets that are dead or not marks are passed over. The first mark ends the search even
        // when it refuses the stroke, so one action digs at most one mark.
        for (const Entity target : perform.targets) {
            if (!world.IsAlive(target) || !marks.Has(target)) {
                continue;
            }
            // A dug-out or undiscovered mark ignores the stroke: the dig count never passes the
            // number of digs, even with a second stroke in the frame of the last dig.
            const auto* interactable = interactables.TryGet(target);
            // A tool entity that is no longer alive counts as no tool, and the stroke is ignored.
            const auto* tool = world.IsAlive(perform.tool) ? tools.TryGet(perform.tool) : nullptr;
            if (!dug.Has(target) && targets.Has(target) && interactable != nullptr &&
                interactable->canInteractWith && tool != nullptr &&
                tool->performType == interactable->requiredTool) {
                Dig(target);
            }
            break;
        }
    }
}

// Counts one dig and carries out what follows from it. The tick holds the number of digs done:
// with three digs and tick 1, this call raises it to 2, drops the rewards in ticks[1] and returns
// at the isFinalTick check; the next call raises it to 3, drops ticks[2] and goes on to the
// handover or the chest.
void TreasureDigSystem::Dig(Entity mark) {
    Kestrel::Ecs::World& world = *World();
    TreasureMarkComponent& component = world.GetStash<TreasureMarkComponent>().Get(mark);
    const int digs = component.DigCount();
    if (component.tick >= digs) {
        return;
    }
    ++component.tick;
    const Kestrel::Engine::Vector3 position = PositionOf(world, mark);
    const auto& rewards = component.ticks[static_cast<std::size_t>(component.tick - 1)];
    // A tick without rewards requests no pickup but is still saved and animated.
    if (rewards) {
        const Entity request = world.CreateEntity();
        world.GetStash<Items::SpawnPickup>().Set(
            request, Items::SpawnPickup{*rewards, Items::SpawnOrigin{position, 0},
                                        Items::SpawnOrigin{position, component.spawnDropRadius}, mark, false,
                                        Items::ItemSourceType::ResourceContainer, std::string()});
    }
    // Every dig reaches the record, so the saved dig count is always the digs done.
    Ecs::Extensions::SetDirty(mark);
    const bool isFinalTick = component.tick == digs;
    // The flag sits on its own entity and names the mark, so several digs in one frame each keep
    // their own tick value.
    const Entity animate = Ecs::Extensions::CreateOneFrameEntity(world);
    world.GetStash<AnimateDigFlag>().Set(animate, AnimateDigFlag{mark, component.tick, isFinalTick});
    if (!isFinalTick) {
        return;
    }
    // The type is a set of flags, so a mark may be First and Final at once and lead straight to
    // the chest.
    const bool isFinal = HasFlag(component.markType, MarkType::Final);
    auto& currentFlags = world.GetStash<CurrentMarkFlag>();
    if (isFinal) {
        DropChest(mark);
    } else {
        Entity next;
        auto& marks = world.GetStash<TreasureMarkComponent>();
        if (component.nextMarkId) {
            for (const Entity candidate : *hidden) {
                // The filter already excludes current marks, but a flag set earlier in this update
                // may not have reached it yet, so the stash is asked again.
                if (candidate != mark && !currentFlags.Has(candidate) && marks.Get(candidate).id == *component.nextMarkId) {
                    next = candidate;
                    break;
                }
            }
        }
        if (!next.IsNull()) {
            // The next mark still has HiddenMarkFlag, so CurrentMarkFlag is what lets
            // TreasureDiscoverSystem reveal it once its object is active. It is set dirty so that
            // its own record also shows the handover.
            DropNavigator(next, mark);
            currentFlags.Set(next, {});
            Ecs::Extensions::SetDirty(next);
        } else {
            // The chain stops here, but the mark still becomes dug and gives up CurrentMarkFlag
            // below, which leaves discovery free to start the next queued treasure.
            Kestrel::Engine::Debug::LogError(fmt::format(
                "Выкопана {}. Не найдена cледующая метка на локациис айди {} для сокровища.", component.id,
                component.nextMarkId.value_or(std::string())));
        }
        currentFlags.Remove(mark);
    }
    // The dug flag and the missing CollisionTarget each make OnUpdate refuse further strokes, even
    // later in this update, because it asks the stashes and not a filter.
    world.GetStash<DugTreasureMark>().Set(mark, DugTreasureMark{isFinal});
    world.GetStash<Units::CollisionTarget>().Remove(mark);
    Ecs::Extensions::SetDirty(mark);
}

// Ends the treasure. CurrentMarkFlag is removed here and not in Dig's final branch; with no
// current mark left, discovery can start the next queued treasure.
void TreasureDigSystem::DropChest(Entity mark) {
    Kestrel::Ecs::World& world = *World();
    TreasureMarkComponent& component = world.GetStash<TreasureMarkComponent>().Get(mark);
    component.isTreasureCollected = true;
    world.GetStash<CurrentMarkFlag>().Remove(mark);
    Ecs::Extensions::SetDirty(mark);
    const Entity request = world.CreateEntity();
    world.GetStash<Stages::AddObjectRequest>().Set(
        request, Stages::AddObjectRequest{mark, component.chestPrefab, component.prefabRef,
                                          Kestrel::Engine::Random::Range(0.0f, 360.0f)});
    // The settings are an optional dependency: without them the chest is still requested, but with
    // no drop animation attached.
    if (settings) {
        world.GetStash<Stages::AnimateDropDynamicObject>().Set(
            request, Stages::AnimateDropDynamicObject{settings->chestDropBehaviour, settings->chestDropRadius});
    }
}

// Draws on both marks: the item, the drop radius and the id come from the next mark, while the
// position is that of the mark just dug.
void TreasureDigSystem::DropNavigator(Entity next, Entity dug) {
    Kestrel::Ecs::World& world = *World();
    const TreasureMarkComponent& nextMark = world.GetStash<TreasureMarkComponent>().Get(next);
    const Entity item = nextMark.navigatorPrefab;
    // Without a living navigator entity there is no pickup; Dig makes the next mark current all
    // the same, so the hunt goes on.
    if (!world.IsAlive(item)) {
        return;
    }
    // Set before the pickup is requested, so the item already points to its mark when the request
    // is handled.
    world.GetStash<NavigatorPickup>().Set(item, NavigatorPickup{next});
    const Kestrel::Engine::Vector3 position = PositionOf(world, dug);
    const Entity request = world.CreateEntity();
    world.GetStash<Items::SpawnPickup>().Set(
        request, Items::SpawnPickup{{Items::CountedEntityItem(item, 1)}, Items::SpawnOrigin{position, 0},
                                    Items::SpawnOrigin{position, nextMark.spawnDropRadius}, next, true,
                                    Items::ItemSourceType::Treasure, nextMark.id});
}

// --- animation

void TreasureMarkAnimateSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    discovered = &world.GetEvent<TreasureMarkDiscoverEvent>();
    digs = &world.Filter().With<AnimateDigFlag>().Build();
}

void TreasureMarkAnimateSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& animators = world.GetStash<TreasureMarkAnimator>();
    // Discoveries come before digs, so if a mark has both in one update, DigIndex ends with the
    // dig's value.
    for (const TreasureMarkDiscoverEvent& event : discovered->Published()) {
        // The event arrives a frame after Discover, and the mark may be gone by then.
        if (world.IsAlive(event.discoveredMark)) {
            if (const auto* animator = animators.TryGet(event.discoveredMark)) {
                animator->Show(event.index);
            }
        }
    }
    if (digs->IsEmpty()) {
        return;
    }
    auto& flags = world.GetStash<AnimateDigFlag>();
    for (const Entity entity : *digs) {
        const AnimateDigFlag& dig = flags.Get(entity);
        if (!world.IsAlive(dig.entity)) {
            continue;
        }
        const auto* animator = animators.TryGet(dig.entity);
        if (animator == nullptr) {
            continue;
        }
        // With three digs, the first has tick 1 and shows index 2, the second shows index 3, and
        // the third is final and hides the mark.
        if (dig.isFinalTick) {
            animator->Hide();
        } else {
            animator->ShowDigProgress(dig.tick + 1);
        }
    }
}

// --- removal

void TreasureMarkDestroySystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    removed = &world.Filter()
                   .With<TreasureMarkComponent>()
                   .With<DugTreasureMark>()
                   .With<Ecs::Common::OneFrame::DestroyEntityFlag>()
                   .Without<CurrentMarkFlag>()
                   .Build();
    // Excluding IsDirtyFlag holds the timer back until the record has been handled by the save
    // system; excluding DestroyTimer keeps a running timer from being set back to 0.
    waiting = &world.Filter()
                   .With<TreasureMarkComponent>()
                   .With<DugTreasureMark>()
                   .Without<CurrentMarkFlag>()
                   .Without<Ecs::Common::OneFrame::DestroyEntityFlag>()
                   .Without<Ecs::Database::IsDirtyFlag>()
                   .Without<DestroyTimer>()
                   .Build();
    // IsDirtyFlag is not excluded here, so a timer once started runs on even if the mark becomes
    // dirty again.
    timed = &world.Filter()
                 .With<TreasureMarkComponent>()
                 .With<DugTreasureMark>()
                 .With<DestroyTimer>()
                 .Without<CurrentMarkFlag>()
                 .Without<Ecs::Common::OneFrame::DestroyEntityFlag>()
                 .Build();
}

void TreasureMarkDestroySystem::OnUpdate(float deltaTime) {
    Kestrel::Ecs::World& world = *World();
    auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
    if (!removed->IsEmpty()) {
        for (const Entity mark : *removed) {
            if (auto* transform = transforms.TryGet(mark)) {
                transform->Destroy();
            }
        }
    }
    auto& timers = world.GetStash<DestroyTimer>();
    if (!waiting->IsEmpty()) {
        for (const Entity mark : *waiting) {
            timers.Set(mark, DestroyTimer{0});
        }
    }
    if (timed->IsEmpty()) {
        return;
    }
    auto& marks = world.GetStash<TreasureMarkComponent>();
    for (const Entity mark : *timed) {
        DestroyTimer& timer = timers.Get(mark);
        timer.timer += deltaTime;
        // With timeBeforeDestroy 2 and updates of 0.5 seconds, the timer reads 0.5, 1, 1.5 and 2,
        // and the mark goes on the fourth. A value of 0 removes it on its first timed update.
        if (timer.timer >= marks.Get(mark).timeBeforeDestroy) {
            if (auto* transform = transforms.TryGet(mark)) {
                transform->Destroy();
            }
            // The scene object and the entity are released separately, so a mark without a
            // transform is still removed.
            Ecs::Extensions::MarkToRemove(mark);
        }
    }
}

// --- saving

TreasureMarkSerializationSystem::TreasureMarkSerializationSystem(
    std::shared_ptr<Stages::IStageStateRepository> repository, std::shared_ptr<Stages::CurrentStageProvider> stageProvider)
    : repository(std::move(repository)), stageProvider(std::move(stageProvider)) {}

// WorldObjectComponent supplies the model id and unique id that the record is stored under, so a
// mark without it is not saved.
void TreasureMarkSerializationSystem::OnAwake() {
    dirty = &World()
                 ->Filter()
                 .With<TreasureMarkComponent>()
                 .With<Stages::WorldObjectComponent>()
                 .With<Ecs::Database::IsDirtyFlag>()
                 .Build();
}

void TreasureMarkSerializationSystem::OnUpdate(float) {
    if (dirty->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    const std::string stageId = stageProvider->Id().value_or(std::string());
    auto& marks = world.GetStash<TreasureMarkComponent>();
    auto& objects = world.GetStash<Stages::WorldObjectComponent>();
    for (const Entity mark : *dirty) {
        const TreasureMarkComponent& component = marks.Get(mark);
        const Stages::WorldObjectComponent& object = objects.Get(mark);
        std::shared_ptr<Cobbleton::World::WorldObjectState> existing;
        TreasureMarkState* record = nullptr;
        // A record that already exists is changed in place and not added again.
        if (repository->TryGetObjectState(stageId, object.modelId, object.uniqueId, existing) && existing) {
            record = dynamic_cast<TreasureMarkState*>(existing.get());
            if (record == nullptr) {
                Kestrel::Engine::Debug::LogError(fmt::format(
                    "Stage \"{}\": the record under the unique id \"{}\" is \"{}\", not \"{}\"; it is left as it is",
                    stageId, object.uniqueId, existing->type, TreasureMarkState::TypeName));
                // Cleared although nothing was written: otherwise the error would be logged again
                // on each late update, and a dug mark would not get its destroy timer.
                Ecs::Extensions::RemoveDirty(mark);
                continue;
            }
        } else {
            auto created = std::make_shared<TreasureMarkState>(object.modelId, object.uniqueId);
            // Taken before the move, which gives up this function's ownership; from then on the
            // pointer relies on the repository keeping the record alive.
            record = created.get();
            repository->AddObjectState(stageId, std::move(created));
        }
        // The whole state is copied each time, with dug and current read from the presence of
        // their flags, so several changes since the last save need only one write.
        record->isTreasureCollected = component.isTreasureCollected;
        record->isDugMark = world.GetStash<DugTreasureMark>().Has(mark);
        record->isCurrentMark = world.GetStash<CurrentMarkFlag>().Has(mark);
        record->tick = component.tick;
        // Comes after the record is filled; for a dug mark this lets TreasureMarkDestroySystem
        // start its timer.
        Ecs::Extensions::RemoveDirty(mark);
    }
}

}  // namespace Cobbleton::Content
