/*
 * Carries a pickup through its life with systems that hand over by adding and removing components.
 * A SpawnPickup becomes one InstantiatePickup per item; that becomes a pooled pickup in flight,
 * which lands when its timer ends, is requested by touch or at once on auto pickup, flies to the
 * collector and is marked for despawn. Flights out and in both use TransitionAnimation and a
 * timer, and are told apart by PickupDrop and PickupCollect. Saving and loading run beside this:
 * pickups without a lifetime are recorded when spawned, forgotten when collected, and placed again
 * straight at their end position.
 */
#include "items/pickups/PickupSystems.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/models/IModelsRepository.h"
#include "audio/feedback/PlayFeedbackFrame.h"
#include "core/assets/IAssetLoader.h"
#include "core/storage/DataFormatter.h"
#include "fx/IVFXPlayer.h"
#include "items/components/EquipmentComponents.h"
#include "items/components/ItemTemplate.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "items/pickups/PickupAnimation.h"
#include "items/pickups/PickupFactory.h"
#include "items/pickups/PickupProvider.h"
#include "items/pickups/PickupSystemSettings.h"
#include "items/storage/ItemStorageAspect.h"
#include "items/tools/ToolComponents.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/bytes/Guid.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/StageTokenSource.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/records/ExplorationStageState.h"
#include "ui/common/IMessageDisplay.h"
#include "units/Unit.h"
#include "units/canvas/UnitCanvasView.h"
#include "units/collision/CollisionComponents.h"
#include "units/components/PlayerComponents.h"
#include "world/WorldReadyFlag.h"
#include "world/common/EffectsComponent.h"
#include "world/common/NavigationScanInProgress.h"
#include "world/common/TransformComponent.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"
#include "world/randomizer/PositionRandomizer.h"
#include "world/timers/TimerAspect.h"

namespace Cobbleton::Items {

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Vector3;
using Ecs::Common::OneFrame::CleanupOrder;
using Ecs::Transition::AnchorFollowTransition;
using Ecs::Transition::TransitionAnimation;

// Null stands for both no current stage and a repository that threw; just the second is logged.
// Callers take null as nothing to save, load or compare.
std::shared_ptr<Stages::ExplorationStageState> CurrentExplorationState(Stages::IStageStateRepository& stages,
                                                                       const Stages::CurrentStageProvider& current) {
    if (!current.Id()) {
        return nullptr;
    }
    try {
        return stages.GetExplorationStageState(*current.Id());
    } catch (const std::exception& error) {
        Kestrel::Engine::Debug::LogError(std::string("Pickup: no exploration state of the current stage: ") +
                                         error.what());
        return nullptr;
    }
}

bool HasLifetime(const CountedEntityItem& item) {
    // An item without a template counts as one that expires, so it is not saved when spawned and
    // gets a lifetime when it lands.
    const ItemTemplate* itemTemplate = item.Template();
    return itemTemplate == nullptr || itemTemplate->hasLifetime;
}

void SetCollider(const Pickup& pickup, bool enabled) {
    if (Kestrel::Engine::Collider* collider = pickup.collider.Get()) {
        collider->SetEnabled(enabled);
    }
}

void StopAnimation(const Pickup& pickup) {
    if (PickupAnimation* animation = pickup.idleAnimation.Get()) {
        animation->StopAnimation();
    }
}

// Euler degrees in [0, 360).
Vector3 PositiveAngles(Vector3 euler) {
    const auto positive = [](float angle) {
        // fmod keeps the sign of the angle: 725 gives 5, while -30 stays -30 and is lifted to 330.
        float value = std::fmod(angle, 360.0f);
        return value < 0 ? value + 360.0f : value;
    };
    return Vector3{positive(euler.x), positive(euler.y), positive(euler.z)};
}

}  // namespace

// --- generator

std::uint32_t PickupScatterRandom::Next() {
    // Returns the state from before the step, so the first draw is the seed itself. The xor shifts
    // map zero to zero, so the state must start as something else.
    const std::uint32_t drawn = state;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return drawn;
}

float PickupScatterRandom::NextFloat() {
    // Puts the top 23 bits of the draw under the exponent of 1.0, giving a float in [1, 2), and
    // the subtraction moves it to [0, 1). A draw of 0x80000000 becomes 0x3FC00000, which is 1.5,
    // and returns 0.5.
    const std::uint32_t bits = 0x3F800000u | (Next() >> 9);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value - 1.0f;
}

// --- scatter

PickupSpawnSystem::PickupSpawnSystem(std::shared_ptr<PickupSystemSettings> settings,
                                     std::shared_ptr<Ecs::Randomizer::PositionRandomizer> randomizer,
                                     std::shared_ptr<Stages::IStageStateRepository> stages,
                                     std::shared_ptr<Stages::CurrentStageProvider> currentStage)
    : settings(std::move(settings)),
      randomizer(std::move(randomizer)),
      stages(std::move(stages)),
      currentStage(std::move(currentStage)) {}

void PickupSpawnSystem::OnAwake() {
    SimpleUpdateSystem::OnAwake();
    livePickups = &World()->Filter().With<Pickup>().Build();
    waitingPickups = &World()->Filter().With<InstantiatePickup>().Build();
}

void PickupSpawnSystem::OnUpdate(float deltaTime) {
    // The list is needed just for ids of the current run; earlier ones are found through
    // waitingPickups or livePickups by now.
    drawnThisRun.clear();
    SimpleUpdateSystem::OnUpdate(deltaTime);
}

// One start point is drawn for the whole request, then each item gets its own end point, id, delay
// and pair of entities: one to save it, one to create it.
void PickupSpawnSystem::Process(Entity entity, SpawnPickup& request, float) {
    Kestrel::Ecs::World& world = *World();
    const float r = request.sourceOrigin.radius;
    // Bounds per axis: three offsets of a make a vector of length r / 2 and three of b one of
    // length r, so the start lies between those distances. For r = 2 they are about 0.577 and
    // 1.155. Neither is negative, so the start is shifted toward positive x, y and z.
    const float a = std::sqrt((0.5f * r) * (0.5f * r) / 3.0f);
    const float b = std::sqrt(r * r / 3.0f);
    const float offsetX = random.Range(a, b);
    const float offsetY = random.Range(a, b);
    const float offsetZ = random.Range(a, b);
    const Vector3 start = request.sourceOrigin.origin + Vector3{offsetX, offsetY, offsetZ};
    const float radius = request.targetOrigin.radius;
    for (std::size_t i = 0; i < request.items.size(); ++i) {
        Vector3 end = randomizer ? randomizer->GetRandomPosition(request.targetOrigin.origin, 0.5f * radius, radius)
                                 : request.targetOrigin.origin;
        end = end + Vector3::Up() * 0.5f;
        PickupInfo info{FreshId(), request.items[i], request.sourceType, request.originId};
        const Entity serialization = Ecs::Extensions::CreateOneFrameEntity(world);
        // Sent before the flight starts and with the end point, so a pickup saved in mid-air comes
        // back where it would have landed. It copies info, which the InstantiatePickup then moves
        // from.
        world.GetStash<AddPickupSerialization>().Set(serialization, AddPickupSerialization{info, end});
        // Integer division sorts the items into groups: with a divider of 3 and a delay of 0.1,
        // items 0 to 2 wait 0, items 3 to 5 wait 0.1 and items 6 to 8 wait 0.2. A divider of zero
        // or less turns the waiting off and avoids dividing by zero.
        const float delay = settings->groupDivider > 0
                                ? settings->groupDelay * static_cast<float>(static_cast<int>(i) / settings->groupDivider)
                                : 0.0f;
        const Entity instantiate = world.CreateEntity();
        world.GetStash<InstantiatePickup>().Set(
            instantiate,
            InstantiatePickup{std::move(info), request.source, false, start, end, delay, request.autoPickup});
        Ecs::Extensions::DestroyWithSystems(instantiate);
    }
    Ecs::Extensions::MarkToRemove(entity);
}

// Draws until an id is free, so a newId set from outside has to come up with a fresh value at some
// point or the loop does not end.
std::string PickupSpawnSystem::FreshId() {
    for (;;) {
        std::string id = newId ? newId() : Kestrel::Guid::NewGuid().ToStringN().substr(0, 5);
        if (!IsTaken(id)) {
            drawnThisRun.push_back(id);
            return id;
        }
    }
}

// The id is the key by which a saved record is removed, so a repeat would tie two pickups to one
// record. It is looked for among pickups in the world, requests waiting to become one, ids of this
// run and saved records.
bool PickupSpawnSystem::IsTaken(const std::string& id) const {
    Kestrel::Ecs::World& world = *World();
    auto& pickups = world.GetStash<Pickup>();
    for (const Entity entity : *livePickups) {
        if (pickups.Get(entity).info.id == id) {
            return true;
        }
    }
    auto& waiting = world.GetStash<InstantiatePickup>();
    for (const Entity entity : *waitingPickups) {
        if (waiting.Get(entity).info.id == id) {
            return true;
        }
    }
    // Drawn in this run, before the filters see the new requests.
    for (const std::string& drawn : drawnThisRun) {
        if (drawn == id) {
            return true;
        }
    }
    if (stages && currentStage) {
        if (const auto state = CurrentExplorationState(*stages, *currentStage)) {
            // Saved records matter by themselves: PlaceSavedPickups may still be loading them or
            // may have skipped one whose item failed, so they need not have an entity.
            for (const auto& saved : state->pickups) {
                if (saved && saved->uniqueId == id) {
                    return true;
                }
            }
        }
    }
    return false;
}

// --- place or fly

PickupInstantiateSystem::PickupInstantiateSystem(std::shared_ptr<PickupFactory> factory) : factory(std::move(factory)) {}

// Handles a request in one of two ways. An immediate one, as made for saved pickups, is finished
// here: placed at its end, made touchable and left without a lifetime. Others wait out their delay
// and then start a flight that PickupDropFinalizeSystem completes.
void PickupInstantiateSystem::Process(Entity entity, InstantiatePickup& request, float deltaTime) {
    Kestrel::Ecs::World& world = *World();
    if (request.immediate) {
        const std::shared_ptr<PickupProvider> provider = factory->Create(request.info);
        const Entity pickupEntity = provider->GetEntity();
        Pickup& pickup = world.GetStash<Pickup>().Get(pickupEntity);
        if (Kestrel::Engine::Transform* transform = pickup.transform.Get()) {
            transform->SetPosition(request.endPosition);
        }
        // PickupCollectTrackSystem ignores a pickup without this component, so setting it is what
        // makes the pickup collectable by touch.
        world.GetStash<Units::CollisionTarget>().Set(pickupEntity, {});
        if (PickupAnimation* animation = pickup.idleAnimation.Get()) {
            animation->PlayIdleAnimation();
        }
        SetCollider(pickup, true);
        Ecs::Extensions::MarkToRemove(entity);
        return;
    }
    // The frame that uses up the delay still returns, and the pickup appears on the next one: a
    // delay of 0.1 at 0.04 a frame goes 0.06, 0.02, -0.02 and spawns on the fourth update.
    if (request.delay > 0) {
        request.delay -= deltaTime;
        return;
    }
    const std::shared_ptr<PickupProvider> provider = factory->Create(request.info);
    const Entity pickupEntity = provider->GetEntity();
    Pickup& pickup = world.GetStash<Pickup>().Get(pickupEntity);
    if (Kestrel::Engine::Transform* transform = pickup.transform.Get()) {
        transform->SetPosition(request.startPosition);
        world.GetStash<TransitionAnimation>().Set(
            pickupEntity, TransitionAnimation::CreateWithRandomRotation(factory->Settings().spawnPickupSettings,
                                                                        *transform, request.startPosition,
                                                                        request.endPosition));
    }
    // The timer, not the distance covered, decides the landing: PickupDropFinalizeSystem waits for
    // its finished frame.
    world.GetAspectFactory<Ecs::Timers::TimerAspect>().Get(pickupEntity).StartTimer(factory->Settings().spawnPickupTime);
    // Marks this flight as the one out of the source, and keeps what the landing needs after the
    // request entity is gone.
    world.GetStash<PickupDrop>().Set(pickupEntity, PickupDrop{request.source, request.autoPickup});
    Ecs::Extensions::MarkToRemove(entity);
}

// --- expiry

Kestrel::Ecs::FilterBuilder& PickupLifetimeSystem::OnPrepareMainFilter(Kestrel::Ecs::FilterBuilder& builder) {
    return builder.Without<DespawnPickup>();
}

void PickupLifetimeSystem::Process(Entity entity, PickupLifetime& lifetime, float deltaTime) {
    lifetime.timeLeft -= deltaTime;
    // The component is removed before the mark is set, so lifetime must not be read after this
    // test. A lifetime of zero ends on the first update that sees it.
    if (lifetime.timeLeft <= 0) {
        World()->GetStash<PickupLifetime>().Remove(entity);
        World()->GetStash<DespawnPickup>().Set(entity, {});
    }
}

// --- landing

PickupDropFinalizeSystem::PickupDropFinalizeSystem(std::shared_ptr<PickupSystemSettings> settings)
    : settings(std::move(settings)) {}

void PickupDropFinalizeSystem::OnAwake() {
    SimpleLateUpdateSystem::OnAwake();
    players = &World()->Filter().With<Units::PlayerUnitStateComponent>().Build();
    // Registered for removal at cleanup; the mark would otherwise stay on the source, and the Has
    // check in Process would hide later landings.
    Ecs::Extensions::RegisterOneFrameFilter<PickupDroppedFrame>(*World(), CleanupOrder::Cleanup);
}

// Runs when the timer of an outward flight ends, and turns the flying pickup into a lying one.
// PickupDrop in the signature keeps collection flights out.
void PickupDropFinalizeSystem::Process(Entity entity, Pickup& pickup, TransitionAnimation&,
                                       Ecs::Timers::TimerFinishedFrame&, PickupDrop& drop, float) {
    Kestrel::Ecs::World& world = *World();
    if (PickupAnimation* animation = pickup.idleAnimation.Get()) {
        animation->PlayDropAnimation();
        animation->PlayIdleAnimation();
    }
    SetCollider(pickup, true);
    world.GetAspectFactory<Ecs::Timers::TimerAspect>().Get(entity).Remove();
    if (HasLifetime(pickup.info.item)) {
        world.GetStash<PickupLifetime>().Set(entity, PickupLifetime{settings->pickupLifetime});
    }
    // The source may have died during the flight. Several of its pickups can land in one frame and
    // share a single mark.
    if (world.IsAlive(drop.source)) {
        auto& dropped = world.GetStash<PickupDroppedFrame>();
        if (!dropped.Has(drop.source)) {
            dropped.Set(drop.source, {});
        }
    }
    // Auto pickup skips the touch and asks for collection right at landing, for the first player
    // the filter yields; with no player the pickup just lies there.
    if (drop.autoPickup && !players->IsEmpty()) {
        for (const Entity player : *players) {
            world.GetStash<PickupCollectRequest>().Set(entity, PickupCollectRequest{player});
            break;
        }
    }
    // From here the pickup can be touched. Removing the transition and the drop takes it out of
    // this system, and the drop reference must not be used afterwards.
    world.GetStash<Units::CollisionTarget>().Set(entity, {});
    world.GetStash<TransitionAnimation>().Remove(entity);
    world.GetStash<PickupDrop>().Remove(entity);
}

// --- despawn

PickupDespawnSystem::PickupDespawnSystem(std::shared_ptr<PickupFactory> factory) : factory(std::move(factory)) {}

void PickupDespawnSystem::OnAwake() {
    SimpleCleanupSystem::OnAwake();
    allPickups = &World()->Filter().With<Pickup>().Build();
}

void PickupDespawnSystem::Process(Entity entity, Pickup&, DespawnPickup&, float) { Despawn(entity); }

// Shared by Process and Dispose. The entity stays with its pooled object, so a mark left on it
// would act on the next pickup: a remaining DespawnPickup would send that one straight back.
void PickupDespawnSystem::Despawn(Entity entity) {
    Kestrel::Ecs::World& world = *World();
    world.GetStash<DespawnPickup>().Remove(entity);
    world.GetStash<PickupLifetime>().Remove(entity);
    world.GetStash<Units::CollisionTarget>().Remove(entity);
    world.GetStash<PickupDrop>().Remove(entity);
    world.GetStash<PickupCollect>().Remove(entity);
    const Pickup* pickup = world.GetStash<Pickup>().TryGet(entity);
    // Location items are no pooled pickups.
    if (pickup != nullptr && pickup->provider) {
        factory->Destroy(pickup->provider);
    }
}

void PickupDespawnSystem::Dispose() {
    if (World() == nullptr || World()->IsDisposed() || allPickups == nullptr) {
        return;
    }
    // Collected first, so that Despawn does not change pickups while the filter is being walked.
    std::vector<Entity> remaining;
    auto& pickups = World()->GetStash<Pickup>();
    for (const Entity entity : *allPickups) {
        // Idle pooled pickups have no info; location items no provider.
        if (pickups.Get(entity).provider && !pickups.Get(entity).info.id.empty()) {
            remaining.push_back(entity);
        }
    }
    for (const Entity entity : remaining) {
        // Caught for each pickup, so one failure does not keep the others from going back to the
        // pool.
        try {
            Despawn(entity);
        } catch (const std::exception& error) {
            Kestrel::Engine::Debug::LogException(error);
        }
    }
}

// --- touch

void PickupCollectTrackSystem::OnAwake() {
    players = &World()
                   ->Filter()
                   .With<Units::PlayerUnitStateComponent>()
                   .With<Units::CollisionUpdateFrame>()
                   .With<Units::CollisionDataReady>()
                   .Build();
}

void PickupCollectTrackSystem::OnUpdate(float) {
    if (players->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& frames = world.GetStash<Units::CollisionUpdateFrame>();
    auto& pickups = world.GetStash<Pickup>();
    auto& requests = world.GetStash<PickupCollectRequest>();
    auto& collecting = world.GetStash<PickupCollect>();
    auto& findable = world.GetStash<Units::CollisionTarget>();
    for (const Entity player : *players) {
        const Units::CollisionUpdateFrame& frame = frames.Get(player);
        if (!frame.activeCollision) {
            continue;
        }
        for (const Entity touched : *frame.activeCollision) {
            // Only lying pickups are findable; a stale contact with a flying one counts for nothing.
            if (world.IsAlive(touched) && pickups.Has(touched) && findable.Has(touched) && !requests.Has(touched) &&
                !collecting.Has(touched)) {
                // Seen by the Has check right away, so when two players touch a pickup in one run,
                // the first one in the filter gets it.
                requests.Set(touched, PickupCollectRequest{player});
            }
        }
    }
}

// --- collect

PickupCollectSystem::PickupCollectSystem(std::shared_ptr<PickupSystemSettings> settings)
    : settings(std::move(settings)) {}

void PickupCollectSystem::OnAwake() {
    SimpleUpdateSystem::OnAwake();
    Ecs::Extensions::RegisterOneFrameFilter<PickupCollectionStartFrame>(*World(), CleanupOrder::Cleanup);
}

// Settles the item at once and lets the flight be mere show: storage, store request and forgetting
// happen here, while PickupCollectFinalizeSystem adds the message, the effects and the despawn
// mark.
void PickupCollectSystem::Process(Entity entity, Pickup& pickup, PickupCollectRequest& request, float) {
    Kestrel::Ecs::World& world = *World();
    const Entity collector = request.collector;
    world.GetStash<PickupCollectRequest>().Remove(entity);
    // Apart from the request nothing has changed yet, so the pickup goes on lying there and can be
    // touched again.
    if (!world.IsAlive(collector)) {
        return;
    }
    // A copy, and Pickup is looked up again further down, so nothing depends on the reference
    // holding through the storage and entity calls between.
    const PickupInfo info = pickup.info;
    // Resources are added straight to the collector's storage if it has one; the StoreItem that
    // follows is raised for every item, resource or not.
    if (world.GetStash<ResourceTemplate>().Has(info.item.item)) {
        if (world.GetStash<ItemStorage>().Has(collector)) {
            world.GetAspectFactory<ItemStorageAspect>().Get(collector).AddItem(info.item, info.sourceType,
                                                                               info.originId);
        }
    }
    const Entity store = Ecs::Extensions::CreateOneFrameEntity(world);
    world.GetStash<StoreItem>().Set(store, StoreItem{info.item, collector, info.sourceType, info.originId});
    const Entity forget = Ecs::Extensions::CreateOneFrameEntity(world);
    // Sent at the start of the flight, so a stage saved before the pickup arrives does not bring
    // back an item already handed over.
    world.GetStash<RemovePickupSerialization>().Set(forget, RemovePickupSerialization{info.id, info.item.item});

    Pickup& lying = world.GetStash<Pickup>().Get(entity);
    StopAnimation(lying);
    SetCollider(lying, false);
    world.GetStash<Units::CollisionTarget>().Remove(entity);
    world.GetStash<PickupCollectionStartFrame>().Set(entity, {});
    world.GetStash<PickupCollect>().Set(entity, PickupCollect{collector});

    Kestrel::Engine::Transform* transform = lying.transform.Get();
    Kestrel::Engine::Transform* target = nullptr;
    if (const auto* points = world.GetStash<PickupTransformComponent>().TryGet(collector)) {
        target = points->inputTransform.Get();
    }
    if (target == nullptr) {
        if (const auto* own = world.GetStash<Ecs::Common::TransformComponent>().TryGet(collector)) {
            target = own->Transform();
        }
    }
    if (transform != nullptr) {
        // With no target the flight ends where it starts, and the pickup stays in place until the
        // timer runs out.
        const Vector3 end = target != nullptr ? target->Position() : transform->Position();
        world.GetStash<TransitionAnimation>().Set(
            entity, TransitionAnimation::Create(settings->collectPickupSettings, *transform, transform->Position(), end,
                                                PositiveAngles(transform->EulerAngles()), Vector3::Zero()));
        // The end given above is the target's position at this moment; this component carries the
        // target itself, which may move.
        if (target != nullptr) {
            world.GetStash<AnchorFollowTransition>().Set(
                entity, AnchorFollowTransition{Kestrel::Engine::Ref<Kestrel::Engine::Transform>(target)});
        }
    }
    world.GetAspectFactory<Ecs::Timers::TimerAspect>().Get(entity).StartTimer(settings->collectPickupTime);
}

// --- arrival

PickupCollectFinalizeSystem::PickupCollectFinalizeSystem(std::shared_ptr<Ui::IMessageDisplay> messages)
    : messages(std::move(messages)) {}

void PickupCollectFinalizeSystem::OnAwake() {
    arrived = &World()
                   ->Filter()
                   .With<Pickup>()
                   .With<TransitionAnimation>()
                   .With<Ecs::Timers::TimerFinishedFrame>()
                   .With<PickupCollect>()
                   .Build();
    Ecs::Extensions::RegisterOneFrameFilter<PickupCollectionCompleteFrame>(*World(), CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<Audio::PlayFeedbackFrame>(*World(), CleanupOrder::Cleanup);
}

void PickupCollectFinalizeSystem::OnUpdate(float) {
    if (arrived->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    // One feedback for the whole frame, however many pickups arrive in it.
    const Entity feedback = Ecs::Extensions::CreateOneFrameEntity(world);
    world.GetStash<Audio::PlayFeedbackFrame>().Set(feedback, Audio::PlayFeedbackFrame{Audio::FeedbackActionType::PickupItem});
    auto& pickups = world.GetStash<Pickup>();
    auto& collects = world.GetStash<PickupCollect>();
    auto& canvases = world.GetStash<Units::UnitCanvasComponent>();
    for (const Entity entity : *arrived) {
        const Entity collector = collects.Get(entity).collector;
        const CountedEntityItem item = pickups.Get(entity).info.item;
        // A collector that died during the flight gets no message or effect, but the pickup is
        // still cleaned up and sent back.
        if (world.IsAlive(collector)) {
            if (const auto* canvas = canvases.TryGet(collector); canvas != nullptr && messages) {
                if (Kestrel::Engine::Transform* point = canvas->canvasPoint.Get()) {
                    messages->DisplayMessage("+" + std::to_string(item.count), *point);
                }
            }
            const Entity vfx = Ecs::Extensions::CreateOneFrameEntity(world);
            world.GetStash<PlayCollectedVFXRequest>().Set(vfx, PlayCollectedVFXRequest{collector, item.item});
        }
        world.GetAspectFactory<Ecs::Timers::TimerAspect>().Get(entity).Remove();
        world.GetStash<TransitionAnimation>().Remove(entity);
        world.GetStash<AnchorFollowTransition>().Remove(entity);
        world.GetStash<DespawnPickup>().Set(entity, {});
        world.GetStash<PickupCollectionCompleteFrame>().Set(entity, {});
        collects.Remove(entity);
    }
}

// --- effect

PickupVFXSystem::PickupVFXSystem(std::shared_ptr<PickupSystemSettings> settings,
                                 std::shared_ptr<Fx::IVFXPlayer> vfxPlayer,
                                 std::shared_ptr<Kestrel::IAssetLoader> assetLoader)
    : settings(std::move(settings)), vfxPlayer(std::move(vfxPlayer)), assetLoader(std::move(assetLoader)) {}

void PickupVFXSystem::OnAwake() {
    SimpleLateUpdateSystem::OnAwake();
    if (assetLoader) {
        // Runs on in the background. Until an effect has loaded its slot is null, and Process
        // plays nothing for that kind unless the item has its own effect.
        LoadEffects(settings, assetLoader, effects, loading.Token()).Forget();
    }
}

void PickupVFXSystem::Dispose() { loading.Cancel(); }

// Takes shared pointers by value, so settings and effects outlive the system if it goes away
// during a load. The references load one after another; one that fails is logged and the next is
// tried.
Kestrel::Task<> PickupVFXSystem::LoadEffects(std::shared_ptr<PickupSystemSettings> settings,
                                             std::shared_ptr<Kestrel::IAssetLoader> loader,
                                             std::shared_ptr<KindEffects> effects, Kestrel::CancellationToken token) {
    const std::pair<const Kestrel::Engine::AssetReference*, std::shared_ptr<Kestrel::Engine::GameObject>*> wanted[] = {
        {&settings->collectResourceVFX, &effects->resource},
        {&settings->collectEquipmentVFX, &effects->equipment},
        {&settings->collectToolVFX, &effects->tool},
    };
    for (const auto& [reference, slot] : wanted) {
        if (!reference->RuntimeKeyIsValid()) {
            continue;
        }
        std::shared_ptr<Kestrel::Engine::GameObject> loaded;
        try {
            auto load = loader->LoadAsync<Kestrel::Engine::GameObject>(reference->key, token);
            loaded = co_await load;
        } catch (const Kestrel::OperationCanceledException&) {
            // Cancelling ends the whole sequence, unlike a failed load, which leaves an empty slot
            // and goes on.
            co_return;
        } catch (const std::exception& error) {
            Kestrel::Engine::Debug::LogError("Pickup: collect effect " + reference->key + ": " + error.what());
        }
        *slot = std::move(loaded);
    }
}

// The item's own effect wins over that of its kind. Kinds are tested as resource, equipment, then
// tool, and an item of none of them gets null.
Kestrel::Engine::GameObject* PickupVFXSystem::EffectOf(Entity item) const {
    Kestrel::Ecs::World& world = *World();
    if (const ItemTemplate* itemTemplate = world.GetStash<ItemTemplate>().TryGet(item);
        itemTemplate != nullptr && itemTemplate->collectVFX) {
        return itemTemplate->collectVFX.get();
    }
    if (world.GetStash<ResourceTemplate>().Has(item)) {
        return effects->resource.get();
    }
    if (world.GetStash<EquipmentTemplate>().Has(item)) {
        return effects->equipment.get();
    }
    if (world.GetStash<ToolTemplate>().Has(item)) {
        return effects->tool.get();
    }
    return nullptr;
}

void PickupVFXSystem::Process(Entity entity, PlayCollectedVFXRequest& request, float) {
    Kestrel::Ecs::World& world = *World();
    const PlayCollectedVFXRequest served = request;
    world.GetStash<PlayCollectedVFXRequest>().Remove(entity);
    if (!world.IsAlive(served.collector) || !vfxPlayer) {
        return;
    }
    const auto* effectsComponent = world.GetStash<Ecs::Common::EffectsComponent>().TryGet(served.collector);
    if (effectsComponent == nullptr) {
        return;
    }
    Kestrel::Engine::Transform* point = effectsComponent->settings->points.GetPoint(settings->collectPoint);
    if (point == nullptr) {
        return;
    }
    Kestrel::Engine::GameObject* effect = EffectOf(served.resourceEntity);
    if (effect == nullptr) {
        return;
    }
    // Without lifecycle tokens the effect plays with an empty token; otherwise it gets the
    // collector's destroyToken.
    Kestrel::CancellationToken token;
    if (const auto* tokens = world.GetStash<Units::UnitLifecycleTokens>().TryGet(served.collector)) {
        token = tokens->destroyToken;
    }
    vfxPlayer->PlayVfx(*effect, *point, 1.0f, token);
}

// --- saving

PickupSerializationSystem::PickupSerializationSystem(std::shared_ptr<Stages::IStageStateRepository> stages,
                                                     std::shared_ptr<Stages::CurrentStageProvider> currentStage)
    : stages(std::move(stages)), currentStage(std::move(currentStage)) {}

void PickupSerializationSystem::OnAwake() {
    additions = &World()->Filter().With<AddPickupSerialization>().Build();
    removals = &World()->Filter().With<RemovePickupSerialization>().Build();
}

void PickupSerializationSystem::OnUpdate(float) {
    if (additions->IsEmpty() && removals->IsEmpty()) {
        return;
    }
    const std::shared_ptr<Stages::ExplorationStageState> state = CurrentExplorationState(*stages, *currentStage);
    if (!state) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    const Kestrel::DataFormatter formatter;
    auto& added = world.GetStash<AddPickupSerialization>();
    for (const Entity entity : *additions) {
        const AddPickupSerialization& addition = added.Get(entity);
        if (HasLifetime(addition.info.item)) {
            continue;
        }
        auto record = std::make_shared<Stages::PickupState>();
        record->uniqueId = addition.info.id;
        record->itemId = addition.info.item.Id();
        record->count = addition.info.item.count;
        record->position = formatter.Serialize(addition.position);
        record->sourceType = addition.info.sourceType;
        record->originId = addition.info.originId;
        state->AddPickupState(std::move(record));
    }
    auto& removed = world.GetStash<RemovePickupSerialization>();
    auto& templates = world.GetStash<ItemTemplate>();
    // Removals come after additions, so a pickup spawned and collected in the same frame leaves no
    // record.
    for (const Entity entity : *removals) {
        const RemovePickupSerialization& removal = removed.Get(entity);
        const ItemTemplate* itemTemplate = templates.TryGet(removal.item);
        // Unlike in HasLifetime, a missing template does not count as expiring here: with the
        // template gone, the record still has to be removed by its id.
        if (itemTemplate != nullptr && itemTemplate->hasLifetime) {
            continue;
        }
        state->RemovePickupState(removal.id);
    }
}

// --- loading

namespace {

// Goes through the saved records one at a time and waits for each template. The list is a copy, so
// pickups saved or removed meanwhile do not disturb the loop. A record that is null, unknown or
// fails to load is passed over and the rest still appear.
Kestrel::Task<> PlaceSavedPickups(Kestrel::Ecs::World* world, Entity loading, std::string stageId,
                                  std::vector<std::shared_ptr<Stages::PickupState>> saved,
                                  std::shared_ptr<App::IModelsRepository> models,
                                  std::shared_ptr<ItemTemplateLoader> loader, Kestrel::CancellationToken token) {
    const Kestrel::DataFormatter formatter;
    for (const auto& record : saved) {
        if (!record) {
            continue;
        }
        std::shared_ptr<ItemDataModel> model;
        try {
            model = models->GetModel<ItemDataModel>(record->itemId);
        } catch (const std::exception& error) {
            Kestrel::Engine::Debug::LogError(fmt::format("Pickup: stage {}, saved pickup {}: unknown item {}: {}",
                                                         stageId, record->uniqueId, record->itemId, error.what()));
            continue;
        }
        Entity itemTemplate;
        try {
            auto load = loader->LoadAsync(model, token);
            itemTemplate = co_await load;
        } catch (const Kestrel::OperationCanceledException&) {
            // Leaves the loop but not the method, so the loading flag is still cleared if the
            // entity is alive.
            break;
        } catch (const std::exception& error) {
            Kestrel::Engine::Debug::LogError(fmt::format("Pickup: stage {}, saved pickup {}: item {} did not load: {}",
                                                         stageId, record->uniqueId, record->itemId, error.what()));
            continue;
        }
        // The wait may have outlasted the loading entity, which tells whether there is still
        // something to place pickups for.
        if (!world->IsAlive(loading)) {
            co_return;
        }
        const Entity request = world->CreateEntity();
        // Keeps the saved id, so collecting the pickup finds its record. No AddPickupSerialization
        // is sent, as the record is already there.
        PickupInfo info{record->uniqueId, CountedEntityItem(itemTemplate, record->count), record->sourceType,
                        record->originId.value_or(std::string())};
        world->GetStash<InstantiatePickup>().Set(
            request, InstantiatePickup{std::move(info), Entity{}, true, Vector3::Zero(),
                                       formatter.DeserializeVector3<Vector3>(record->position), 0, false});
        Ecs::Extensions::DestroyWithSystems(request);
    }
    // Reached after failed records too, so loading counts as done even if nothing was placed.
    if (world->IsAlive(loading)) {
        world->GetStash<Stages::IsLoadingFlag>().Remove(loading);
        world->GetStash<PickupsLoadedFlag>().Set(loading, {});
    }
}

}  // namespace

PickupLoadingSystem::PickupLoadingSystem(std::shared_ptr<Stages::IStageStateRepository> stages,
                                         std::shared_ptr<Stages::CurrentStageProvider> currentStage,
                                         std::shared_ptr<App::IModelsRepository> models,
                                         std::shared_ptr<ItemTemplateLoader> loader,
                                         std::shared_ptr<Stages::IStageTokenProvider> stageToken)
    : stages(std::move(stages)),
      currentStage(std::move(currentStage)),
      models(std::move(models)),
      loader(std::move(loader)),
      stageToken(std::move(stageToken)) {}

void PickupLoadingSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    ready = &world.Filter().With<Ecs::WorldReadyFlag>().Build();
    scanning = &world.Filter().With<Ecs::Common::NavigationScanInProgress>().Build();
    started = &world.Filter().With<PickupLoadingMarker>().Build();
}

// Starts loading once the world is ready and no navigation scan is running. The marker is set
// before the saved state is read and blocks a second start, even while the first is still waiting
// for templates.
void PickupLoadingSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    // The marker's stash, not only the filter: the entity made this frame is not committed yet.
    if (ready->IsEmpty() || !scanning->IsEmpty() || !started->IsEmpty() ||
        world.GetStash<PickupLoadingMarker>().Count() > 0 || world.GetStash<PickupsLoadedFlag>().Count() > 0) {
        return;
    }
    const Entity loading = world.CreateEntity();
    world.GetStash<PickupLoadingMarker>().Set(loading, {});
    Ecs::Extensions::DestroyWithSystems(loading);
    const std::shared_ptr<Stages::ExplorationStageState> state = CurrentExplorationState(*stages, *currentStage);
    // Nothing saved, or no state to read: loading is complete at once and IsLoadingFlag is not
    // raised.
    if (!state || state->pickups.empty()) {
        world.GetStash<PickupsLoadedFlag>().Set(loading, {});
        return;
    }
    world.GetStash<Stages::IsLoadingFlag>().Set(loading, {});
    PlaceSavedPickups(&world, loading, currentStage->Id().value_or(std::string()), state->pickups, models, loader,
                      stageToken ? stageToken->Token() : Kestrel::CancellationToken{})
        .Forget();
}

}  // namespace Cobbleton::Items
