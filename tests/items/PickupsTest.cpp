/*
 * Takes pickups through their whole life: scatter, flight, landing, lifetime, collection, saving
 * and placing back after a reload. PickupRun wires the pickup systems in phase order around one
 * player, a counting object pool and recorders for texts and effects. A SpawnPickup request
 * becomes flying pickups, a landed one gains a CollisionTarget, and a touch or an auto pickup
 * turns into a collect request. Several components live for one frame, so tests that look at them
 * run the phases by hand and check before the cleanup. Counts of frames rest on a step of 0.02 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/models/ModelsRepository.h"
#include "fx/NullVFXPlayer.h"
#include "items/ItemsTestSupport.h"
#include "items/components/EquipmentComponents.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "items/loaders/ResourceLoaderDelegate.h"
#include "items/pickups/PickupAnimation.h"
#include "items/pickups/PickupFactory.h"
#include "items/pickups/PickupProvider.h"
#include "items/pickups/PickupSystemSettings.h"
#include "items/pickups/PickupSystems.h"
#include "items/storage/ItemStorageAspect.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/json/Json.h"
#include "platform/json/Reader.h"
#include "stages/CurrentStageProvider.h"
#include "stages/StageStateRepository.h"
#include "stages/StageTestSupport.h"
#include "stages/StageTokenSource.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/records/ExplorationStageState.h"
#include "audio/feedback/PlayFeedbackFrame.h"
#include "platform/tween/TweenManager.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "ui/common/IMessageDisplay.h"
#include "units/Unit.h"
#include "units/canvas/UnitCanvasView.h"
#include "units/collision/CollisionComponents.h"
#include "units/components/PlayerComponents.h"
#include "world/WorldReadyFlag.h"
#include "world/common/EffectsComponent.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/database/MemoryRuntimeDatabase.h"
#include "world/randomizer/PositionRandomizer.h"
#include "world/timers/TimerSystem.h"
#include "world/transition/TransitionAnimationSystem.h"

namespace Cobbleton::Items {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Transform;
using Kestrel::Engine::Vector3;

// Pickup objects made and reused as the real pool does, counted.
class CountingPickupPool final : public PickupFactory::IPickupPool {
public:
    // Prefers the object returned last and builds a new one when none is idle. Thus spawned -
    // created is the number of reuses.
    std::shared_ptr<PickupProvider> Spawn() override {
        std::shared_ptr<PickupProvider> provider;
        if (!idle.empty()) {
            provider = idle.back();
            idle.pop_back();
            provider->GetGameObject().SetActive(true);
        } else {
            GameObject& object = GameObject::Create("Pickup");
            // The object stays inactive until its collider and animation are wired into the
            // provider, so nothing becomes active half built.
            object.SetActive(false);
            auto& collider = object.AddComponent<Kestrel::Engine::SphereCollider>();
            auto& animation = object.AddComponent<PickupAnimation>();
            auto& made = object.AddComponent<PickupProvider>();
            made.GetData().collider = &collider;
            made.GetData().idleAnimation = &animation;
            object.SetActive(true);
            provider = std::static_pointer_cast<PickupProvider>(made.shared_from_this());
            ++created;
        }
        ++spawned;
        return provider;
    }
    void Despawn(const std::shared_ptr<PickupProvider>& provider) override {
        ++despawned;
        // Blanking the info leaves an empty id, which is how Pickups() in the run below tells a
        // returned object from one in play.
        provider->GetComponent().info = PickupInfo{};
        provider->GetGameObject().SetActive(false);
        // A provider must come back once per spawn; returned twice, it would sit in the list twice
        // and be handed to two pickups.
        idle.push_back(provider);
    }

    int created = 0;
    int spawned = 0;
    int despawned = 0;
    std::vector<std::shared_ptr<PickupProvider>> idle;
};

class RecordingMessages final : public Ui::IMessageDisplay {
public:
    // Amounts go through DisplayMessage, so both kinds of text end up in the one list, in order.
    void DisplayAmount(int amount, Transform& transform) override { DisplayMessage(std::to_string(amount), transform); }
    void DisplayMessage(std::string message, Transform& transform) override {
        shown.emplace_back(std::move(message), &transform);
    }
    std::vector<std::pair<std::string, Transform*>> shown;
};

class RecordingVfx final : public Fx::NullVFXPlayer {
public:
    using NullVFXPlayer::PlayVfx;
    // Keeps the effect, its root and its speed in that order; the tests read them by tuple index.
    void PlayVfx(GameObject& vfx, Transform& root, float speed, Kestrel::CancellationToken) override {
        played.emplace_back(&vfx, &root, speed);
    }
    std::vector<std::tuple<GameObject*, Transform*, float>> played;
};

// The numbers the tests count on: groups of three start 0.2 s apart and a pickup lasts 1 s after
// landing. Each mask has a single bit set, so resources go to layer 15, equipment to layer 16 and
// the rest to layer 12.
std::shared_ptr<PickupSystemSettings> DefaultSettings() {
    auto settings = std::make_shared<PickupSystemSettings>();
    settings->groupDivider = 3;
    settings->groupDelay = 0.2f;
    settings->pickupLifetime = 1.0f;
    settings->resourcePickupLayerMask = 1 << 15;
    settings->equipmentPickupLayerMask = 1 << 16;
    settings->defaultPickupLayerMask = 1 << 12;
    return settings;
}

// One run of an exploration stage over a save folder with every pickup system in its place.
struct PickupRun {
    // A test may pass its own loader to gate loads during the run; the parameter is moved into the
    // member of the same name.
    explicit PickupRun(Testing::SaveFolder& save, std::shared_ptr<Testing::NullAssetLoader> assets =
                                                      std::make_shared<Testing::NullAssetLoader>())
        : storage(save.OpenStorage()), assets(std::move(assets)) {
        // Wood expires and stone does not. The tests use stone where a pickup has to stay or be
        // saved.
        AddResource("RES_WOOD", true);
        AddResource("RES_STONE", false);
        if (!stages->HasStageState("LOC_1")) {
            stages->SetStageState(std::make_shared<Stages::ExplorationStageState>("LOC_1"));
        }
        currentStage->SetStage("LOC_1");
        // The spawn system is kept as a member so that a test can replace its id generator.
        spawn = std::make_shared<PickupSpawnSystem>(settings, std::make_shared<Ecs::Randomizer::PositionRandomizer>(),
                                                    stages, currentStage);
        // A request is spawned and instantiated ahead of the lifetime and collect systems. In the
        // late update the flights advance before landings and arrivals are settled, and
        // serialization comes last, so a frame's changes reach the stage state in that same frame.
        // Despawned objects go back to the pool in the cleanup, after the late systems have had
        // their say.
        items.cobble->PushSystems(
            Testing::GroupBuilder(Ecs::SystemGroupIds::Stage)
                .Update(std::make_shared<Ecs::Timers::TimerSystem>())
                .Update(std::make_shared<PickupLoadingSystem>(stages, currentStage, models, loader, token))
                .Update(spawn)
                .Update(std::make_shared<PickupInstantiateSystem>(factory))
                .Update(std::make_shared<PickupLifetimeSystem>())
                .Update(std::make_shared<PickupCollectTrackSystem>())
                .Update(std::make_shared<PickupCollectSystem>(settings))
                .Late(std::make_shared<Ecs::Transition::TransitionAnimationSystem>())
                .Late(std::make_shared<PickupDropFinalizeSystem>(settings))
                .Late(std::make_shared<PickupCollectFinalizeSystem>(messages))
                .Late(std::make_shared<PickupVFXSystem>(settings, vfx, nullptr))
                .Late(std::make_shared<PickupSerializationSystem>(stages, currentStage))
                .Cleanup(std::make_shared<PickupDespawnSystem>(factory))
                .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
                .Build());
        player = MakePlayer();
        items.Frame();
    }
    // The systems go first, while the world, the factory and the recorders they hold are still
    // alive.
    ~PickupRun() { items.cobble->PopSystems(); }

    void AddResource(const std::string& id, bool hasLifetime) {
        auto model = std::make_shared<ResourceDataModel>();
        model->SetName(id);
        model->hasLifetime = hasLifetime;
        models->AddModel(model);
    }
    // Starts the load, runs one frame and reads the result, so it is meant for a loader that is
    // not gated.
    Entity Template(const std::string& id) {
        auto task = loader->LoadAsync(models->GetModel<ItemDataModel>(id), {});
        items.Frame();
        return task.Result();
    }
    // The collect target, the text anchor and the body centre are separate children of the player
    // object. A test can therefore tell which of them a message or an effect was sent to, and they
    // move along when the player is moved.
    Entity MakePlayer() {
        auto& world = *items.world;
        const Entity entity = world.CreateEntity();
        playerObject = &GameObject::Create("Player");
        input = &GameObject::Create("Input", &playerObject->GetTransform()).GetTransform();
        input->SetLocalPosition({0, 1, 0});
        canvasPoint = &GameObject::Create("Canvas", &playerObject->GetTransform()).GetTransform();
        body = &GameObject::Create("Body", &playerObject->GetTransform()).GetTransform();
        world.GetStash<Units::PlayerUnitStateComponent>().Set(entity, Units::PlayerUnitStateComponent{"player"});
        world.GetStash<ItemStorage>().Set(entity, ItemStorage::Create(nullptr));
        world.GetStash<PickupTransformComponent>().Set(entity, PickupTransformComponent{input, input});
        world.GetStash<Units::UnitCanvasComponent>().Set(entity, Units::UnitCanvasComponent{{}, canvasPoint});
        Ecs::Common::EffectsComponent effects;
        effects.settings.Edit().points.bodyCenter = body;
        world.GetStash<Ecs::Common::EffectsComponent>().Set(entity, std::move(effects));
        return entity;
    }
    // Scatters the listed items from around (1, 0, 1) to around (5, 0, 5). Each list entry becomes
    // a pickup of its own with that entry's count. Without a source no entity is told of the
    // landing; TREE_1 is the origin that later shows up in the storage change.
    Entity Request(std::vector<CountedEntityItem> list, bool autoPickup = false, Entity source = {}) {
        const Entity entity = items.world->CreateEntity();
        items.world->GetStash<SpawnPickup>().Set(
            entity, SpawnPickup{std::move(list), {{1, 0, 1}, 2}, {{5, 0, 5}, 2}, source, autoPickup,
                                ItemSourceType::ResourceContainer, "TREE_1"});
        return entity;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            items.Frame();
        }
    }
    // The phases of one frame up to the late update; the cleanup is left to the caller.
    void UpToLate() {
        // Stopping here leaves one-frame components in place to be checked. The caller has to run
        // CleanupUpdate afterwards, or they stay on into the next frame.
        items.world->FixedUpdate(0.02f);
        items.world->Update(0.02f);
        items.world->LateUpdate(0.02f);
    }
    // Writes the collision result straight onto the player, so no physics contact or nearness is
    // needed for a touch.
    void Touch(const std::vector<Entity>& touched) {
        auto frame = Units::CollisionUpdateFrame::Create();
        *frame.activeCollision = touched;
        items.world->GetStash<Units::CollisionUpdateFrame>().Set(player, std::move(frame));
        items.world->GetStash<Units::CollisionDataReady>().Set(player, {});
    }
    std::vector<Entity> Pickups() {
        std::vector<Entity> found;
        auto& pickups = items.world->GetStash<Pickup>();
        // Changes made since the last phase are committed first, so that the filter sees them.
        items.world->Commit();
        for (Entity entity : items.world->Filter().With<Pickup>().Build()) {
            // Entities whose pickup info was blanked on return to the pool still have the
            // component and are left out here.
            if (!pickups.Get(entity).info.id.empty()) {
                found.push_back(entity);
            }
        }
        return found;
    }
    // A CollisionTarget is what makes a pickup touchable; it is absent during the flight and
    // removed again on collection.
    bool Lying(Entity pickup) { return items.world->GetStash<Units::CollisionTarget>().Has(pickup); }
    // Returns the live list, so tests can also push records into it to play an existing save.
    std::vector<std::shared_ptr<Stages::PickupState>>& Saved() {
        return stages->GetExplorationStageState("LOC_1")->pickups;
    }
    int Stored(const std::string& id) {
        return items.world->GetAspectFactory<ItemStorageAspect>().Get(player).GetItemCount(id);
    }
    void MarkReady() { items.world->GetStash<Ecs::WorldReadyFlag>().Set(items.world->CreateEntity(), {}); }

    // Declaration order is construction order: engine before tweens, storage before stages, assets
    // before loader, and settings and pool before factory.
    Kestrel::Testing::EngineHarness engine;
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    Testing::ItemWorld items;
    std::shared_ptr<Kestrel::DataStorage> storage;
    std::shared_ptr<Testing::NullAssetLoader> assets;
    std::shared_ptr<Stages::StageStateRepository> stages = std::make_shared<Stages::StageStateRepository>(storage);
    std::shared_ptr<Stages::CurrentStageProvider> currentStage = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<App::ModelsRepository> models = std::make_shared<App::ModelsRepository>();
    std::shared_ptr<ItemTemplateLoader> loader = std::make_shared<ItemTemplateLoader>(
        items.cobble, std::make_shared<Ecs::Database::MemoryRuntimeDatabase>(), assets,
        ItemTemplateLoader::Delegates{std::make_shared<ResourceLoaderDelegate>()});
    std::shared_ptr<Stages::StageTokenSource> token =
        std::make_shared<Stages::StageTokenSource>(Kestrel::CancellationToken{});
    std::shared_ptr<PickupSystemSettings> settings = DefaultSettings();
    std::shared_ptr<CountingPickupPool> pool = std::make_shared<CountingPickupPool>();
    std::shared_ptr<PickupFactory> factory = std::make_shared<PickupFactory>(pool, nullptr, settings);
    std::shared_ptr<RecordingMessages> messages = std::make_shared<RecordingMessages>();
    std::shared_ptr<RecordingVfx> vfx = std::make_shared<RecordingVfx>();
    std::shared_ptr<PickupSpawnSystem> spawn;
    GameObject* playerObject = nullptr;
    Transform* input = nullptr;
    Transform* canvasPoint = nullptr;
    Transform* body = nullptr;
    Entity player;
};

// Flight of 0.7 s at 0.02 s a frame, with a frame to spare.
constexpr int FlightFrames = 37;
// Collect flight of 0.2 s.
constexpr int CollectFrames = 11;

TEST(PickupScatterTest, TheGeneratorIsTheSeededXorshiftFromItsFirstDraw) {
    // Two generators made one after the other must yield the same draws, which shows that they
    // share no state and that the scatter is repeatable.
    PickupScatterRandom first;
    PickupScatterRandom second;
    // A 32-bit xorshift with shifts 13, 17 and 5 gives this from state 1: 1 becomes 8193, the
    // right shift changes nothing, and 8193 ^ 262176 is 270369.
    EXPECT_EQ(first.Next(), 270369u);
    EXPECT_EQ(second.Next(), 270369u);
    EXPECT_EQ(first.Next(), second.Next());
    PickupScatterRandom fresh;
    // The value fits the top 23 bits of the first draw: 270369 / 512 is 528 in whole numbers, and
    // 528 / 2^23 is about 6.29425e-05.
    EXPECT_NEAR(fresh.NextFloat(), 6.29425e-05f, 1e-9f);
    EXPECT_NEAR(fresh.NextFloat(), 0.0157474f, 1e-6f);
    EXPECT_NEAR(fresh.NextFloat(), 0.616404f, 1e-6f);
}

TEST(PickupScatterTest, RequestsFlyInGroupsFromOneStartPointToDistinctRingPoints) {
    struct Case {
        int divider;
        std::vector<float> delays;
    };
    // A pickup's delay is its index divided by the group size in whole numbers, times 0.2 s. With
    // 3, indexes 0 to 2 wait 0 s, 3 to 5 wait 0.2 s and 6 waits 0.4 s. A divider of 0 means one
    // group without delay and must not lead to a division by zero.
    const std::vector<Case> cases = {
        {3, {0, 0, 0, 0.2f, 0.2f, 0.2f, 0.4f}},
        {0, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The rig is built anew for each case, so the generator starts over and the same start
        // point is expected both times.
        Kestrel::Testing::EngineHarness engine;
        Testing::ItemWorld items;
        auto settings = DefaultSettings();
        settings->groupDivider = c.divider;
        auto spawn = std::make_shared<PickupSpawnSystem>(
            settings, std::make_shared<Ecs::Randomizer::PositionRandomizer>(), nullptr, nullptr);
        // No other system is pushed, so the InstantiatePickup entities stay in the world to be
        // read.
        items.cobble->PushSystems(Testing::GroupBuilder(Ecs::SystemGroupIds::Stage).Update(spawn).Build());
        const Entity wood = items.Template("RES_WOOD");
        const Entity request = items.world->CreateEntity();
        items.world->GetStash<SpawnPickup>().Set(
            request, SpawnPickup{std::vector<CountedEntityItem>(7, CountedEntityItem(wood, 1)), {{1, 0, 1}, 2},
                                 {{5, 0, 5}, 2}, {}, false, ItemSourceType::Chest, "CHEST"});
        items.world->Update(0.02f);
        // The commit makes the entities created during the update visible to the filter.
        items.world->Commit();

        std::vector<float> delays;
        std::set<std::tuple<float, float, float>> ends;
        std::set<std::string> ids;
        auto& instantiates = items.world->GetStash<InstantiatePickup>();
        for (Entity entity : items.world->Filter().With<InstantiatePickup>().Build()) {
            const InstantiatePickup& pickup = instantiates.Get(entity);
            // The delays are compared as a list, so this relies on the filter giving the entities
            // in the order they were created.
            delays.push_back(pickup.delay);
            // The offset's coordinates, drawn in turn from the fresh generator, each in [0.577, 1.155).
            EXPECT_NEAR(pickup.startPosition.x, 1 + 0.5773866f, 1e-4f);
            // The three offsets are 0.57735 * (1 + draw) for the generator's first three floats: y
            // is 0.57735 * 1.0157474 = 0.58644, and z adds 0.57735 * 1.616404 = 0.93323 to the
            // centre's 1.
            EXPECT_NEAR(pickup.startPosition.y, 0.5864420f, 1e-4f);
            EXPECT_NEAR(pickup.startPosition.z, 1 + 0.9332313f, 1e-4f);
            EXPECT_FLOAT_EQ(pickup.endPosition.y, 0.5f);
            ends.insert({pickup.endPosition.x, pickup.endPosition.y, pickup.endPosition.z});
            ids.insert(pickup.info.id);
            EXPECT_EQ(pickup.info.id.size(), 5u);
            EXPECT_EQ(pickup.info.sourceType, ItemSourceType::Chest);
            EXPECT_EQ(pickup.info.originId, "CHEST");
        }
        EXPECT_EQ(delays, c.delays) << "divider " << c.divider;
        // Sets drop duplicates, so seven entries mean that no two pickups share a landing point or
        // an id.
        EXPECT_EQ(ends.size(), 7u);
        EXPECT_EQ(ids.size(), 7u);
        // Spawning also asks for a save record for each pickup; without the serialization system
        // those requests remain and can be counted.
        EXPECT_EQ(items.world->GetStash<AddPickupSerialization>().Count(), 7u);
        // There is no run object here to pop the systems, so it is done before the world goes out
        // of scope.
        items.cobble->PopSystems();
    }
}

TEST(PickupScatterTest, ANewIdIsDrawnAgainWhileASavedOrLivePickupHasIt) {
    Testing::SaveFolder save;
    PickupRun run(save);
    auto saved = std::make_shared<Stages::PickupState>();
    saved->uniqueId = "aaaaa";
    saved->itemId = "RES_STONE";
    // The world is never marked ready, so this record is not placed as a pickup: aaaaa is taken
    // through the save alone.
    run.Saved().push_back(saved);
    // The first pickup draws aaaaa, which is saved, and then takes bbbbb. The second draws bbbbb,
    // which the first now has, and takes ccccc. The four draws are used up exactly; a fifth would
    // read past the end of the list.
    std::vector<std::string> draws = {"aaaaa", "bbbbb", "bbbbb", "ccccc"};
    std::size_t next = 0;
    run.spawn->newId = [&] { return draws[next++]; };
    const Entity stone = run.Template("RES_STONE");
    run.Request({{stone, 1}, {stone, 1}});
    run.Frames(1);
    std::set<std::string> ids;
    for (const auto& record : run.Saved()) {
        ids.insert(record->uniqueId);
    }
    EXPECT_EQ(ids, (std::set<std::string>{"aaaaa", "bbbbb", "ccccc"}));
    EXPECT_EQ(run.Saved().size(), 3u);
}

TEST(PickupDropTest, APickupLandsCollectableAfterItsFlightAndAutoPickupCollectsItWhereverThePlayerIs) {
    Testing::SaveFolder save;
    PickupRun run(save);
    const Entity stone = run.Template("RES_STONE");
    const Entity source = run.items.world->CreateEntity();
    // The landing points lie around (5, 0, 5), so a collection from here cannot come from the
    // player being near.
    run.playerObject->GetTransform().SetPosition({-50, 0, -50});
    run.Request({{stone, 2}, {stone, 3}}, true, source);
    run.Frames(2);
    const std::vector<Entity> flying = run.Pickups();
    ASSERT_EQ(flying.size(), 2u);
    for (Entity pickup : flying) {
        EXPECT_FALSE(run.Lying(pickup));
        // The collider is off during the flight as well, so physics cannot report the pickup
        // early.
        EXPECT_FALSE(run.items.world->GetStash<Pickup>().Get(pickup).collider->Enabled());
    }
    // Touching a flying pickup collects nothing.
    run.Touch(flying);
    run.Frames(1);
    EXPECT_EQ(run.items.world->GetStash<PickupCollectRequest>().Count(), 0u);

    bool dropped = false;
    for (int i = 0; i < FlightFrames && !dropped; ++i) {
        // The phases run by hand because PickupDroppedFrame is gone after the cleanup; whole
        // frames would hide it from the check.
        run.UpToLate();
        dropped = run.items.world->GetStash<PickupDroppedFrame>().Has(source);
        run.items.world->CleanupUpdate(0.02f);
    }
    ASSERT_TRUE(dropped);
    for (Entity pickup : flying) {
        EXPECT_TRUE(run.Lying(pickup));
        EXPECT_TRUE(run.items.world->GetStash<Pickup>().Get(pickup).collider->Enabled());
        EXPECT_FALSE(run.items.world->GetStash<PickupLifetime>().Has(pickup)) << "stone does not expire";
        // Auto pickup puts the collect request on at the landing itself, naming the player as
        // collector.
        EXPECT_EQ(run.items.world->GetStash<PickupCollectRequest>().Get(pickup).collector, run.player);
    }
    EXPECT_FALSE(run.items.world->GetStash<PickupDroppedFrame>().Has(source)) << "one frame only";
    // The request is carried out in the next frame's update, which brings 2 + 3 = 5 stone into the
    // storage.
    run.Frames(1);
    EXPECT_EQ(run.Stored("RES_STONE"), 5);
}

TEST(PickupDropTest, ASourceDestroyedBeforeTheLandingIsLeftAlone) {
    Testing::SaveFolder save;
    PickupRun run(save);
    const Entity stone = run.Template("RES_STONE");
    const Entity source = run.items.world->CreateEntity();
    run.Request({{stone, 1}}, false, source);
    run.Frames(2);
    run.items.world->DisposeEntity(source);
    // Creating an entity straight after the disposal gives the world a chance to reuse the freed
    // slot. The pickup still holds the old handle, and the newcomer must not receive the landing
    // mark meant for its predecessor.
    const Entity reused = run.items.world->CreateEntity();
    run.Frames(FlightFrames);
    ASSERT_EQ(run.Pickups().size(), 1u);
    EXPECT_TRUE(run.Lying(run.Pickups()[0]));
    EXPECT_FALSE(run.items.world->GetStash<PickupDroppedFrame>().Has(reused));
}

TEST(PickupLifetimeTest, OnlyPickupsOfExpiringItemsDisappearTheirLifetimeAfterLanding) {
    Testing::SaveFolder save;
    PickupRun run(save);
    const Entity wood = run.Template("RES_WOOD");
    const Entity stone = run.Template("RES_STONE");
    run.Request({{wood, 1}, {stone, 1}});
    run.Frames(FlightFrames + 1);
    ASSERT_EQ(run.Pickups().size(), 2u);
    // Nothing has expired yet: the lifetime counts from the landing, not from the spawn.
    EXPECT_EQ(run.pool->despawned, 0);
    // 50 frames of 0.02 s make up the 1 s, and the landing came before them, so the wood's time
    // has run out by the end.
    run.Frames(50);  // the lifetime of 1 s
    EXPECT_EQ(run.pool->despawned, 1);
    ASSERT_EQ(run.Pickups().size(), 1u);
    EXPECT_EQ(run.items.world->GetStash<Pickup>().Get(run.Pickups()[0]).info.item.Id(), "RES_STONE");
    // Another 4 s, four lifetimes over, shows that the stone has no timer rather than a late one.
    run.Frames(200);
    EXPECT_EQ(run.Pickups().size(), 1u);
}

TEST(PickupCollectTest, TouchingAResourceStoresItAtOnceForgetsItsRecordAndShowsTheCountOnArrival) {
    Testing::SaveFolder save;
    PickupRun run(save);
    const Entity stone = run.Template("RES_STONE");
    run.Request({{stone, 5}});
    run.Frames(FlightFrames + 1);
    ASSERT_EQ(run.Saved().size(), 1u);
    const Entity pickup = run.Pickups().at(0);

    run.Touch({pickup});
    // Stops after the update to show that the items are stored before the collect flight, which is
    // still to come, has been seen at all.
    run.items.world->FixedUpdate(0.02f);
    run.items.world->Update(0.02f);
    EXPECT_EQ(run.Stored("RES_STONE"), 5);
    // The change entry lasts one frame, so it is read before the cleanup. It carries the source
    // type and the origin from the request.
    const auto& storage = run.items.world->GetStash<ItemStorageChangedFrame>().Get(run.player);
    ASSERT_EQ(storage.input->size(), 1u);
    EXPECT_EQ(storage.input->front().type, ItemSourceType::ResourceContainer);
    EXPECT_EQ(storage.input->front().originId, std::optional<std::string>("TREE_1"));
    EXPECT_FALSE(run.Lying(pickup));
    run.items.world->LateUpdate(0.02f);
    // The record goes in the same frame in which the items are stored. Otherwise a save made
    // during the collect flight would hold them twice.
    EXPECT_TRUE(run.Saved().empty());
    run.items.world->CleanupUpdate(0.02f);

    // Nine more frames leave the 0.2 s flight unfinished, so no text may show yet; the two after
    // them bring the arrival.
    run.Frames(CollectFrames - 2);
    EXPECT_TRUE(run.messages->shown.empty());
    run.Frames(2);
    ASSERT_EQ(run.messages->shown.size(), 1u);
    EXPECT_EQ(run.messages->shown[0].first, "+5");
    EXPECT_EQ(run.messages->shown[0].second, run.canvasPoint);
    EXPECT_EQ(run.pool->despawned, 1);
}

TEST(PickupCollectTest, ThreeArrivalsInOneFrameGiveOneFeedbackThreeTextsAndThreeEffects) {
    Testing::SaveFolder save;
    PickupRun run(save);
    const Entity stone = run.Template("RES_STONE");
    auto& stoneTemplate = run.items.world->GetStash<ItemTemplate>().Get(stone);
    // The effect is put on the template by hand because the asset loader delivers none.
    stoneTemplate.collectVFX = std::static_pointer_cast<GameObject>(GameObject::Create("Collect").shared_from_this());
    // One group without delays makes the three land together, so one touch can collect them in the
    // same frame.
    run.settings->groupDivider = 0;
    run.Request({{stone, 1}, {stone, 2}, {stone, 3}});
    run.Frames(FlightFrames + 1);
    run.Touch(run.Pickups());
    int feedbacks = 0;
    for (int i = 0; i < CollectFrames + 1; ++i) {
        run.UpToLate();
        // Feedback lasts one frame, so it is counted before each cleanup and summed. Three
        // arrivals that each gave their own would make the sum 3.
        feedbacks += static_cast<int>(run.items.world->GetStash<Audio::PlayFeedbackFrame>().Count());
        run.items.world->CleanupUpdate(0.02f);
    }
    EXPECT_EQ(feedbacks, 1);
    EXPECT_EQ(run.messages->shown.size(), 3u);
    ASSERT_EQ(run.vfx->played.size(), 3u);
    EXPECT_EQ(std::get<0>(run.vfx->played[0]), stoneTemplate.collectVFX.get());
    EXPECT_EQ(std::get<1>(run.vfx->played[0]), run.body);
    EXPECT_EQ(run.Stored("RES_STONE"), 6);
}

TEST(PickupCollectTest, EquipmentIsAnnouncedNotStoredAndAGoneCollectorLeavesThePickupLying) {
    Testing::SaveFolder save;
    PickupRun run(save);
    const Entity helmet = run.items.world->CreateEntity();
    // The template is written by hand, as the run's loader has a delegate for resources only.
    run.items.world->GetStash<ItemTemplate>().Set(helmet, ItemTemplate{"EQ_HELMET", nullptr, nullptr, false});
    run.items.world->GetStash<EquipmentTemplate>().Set(helmet, EquipmentTemplate{"EQ_HELMET"});
    run.Request({{helmet, 1}, {helmet, 1}});
    run.Frames(FlightFrames + 1);
    const std::vector<Entity> lying = run.Pickups();
    ASSERT_EQ(lying.size(), 2u);
    EXPECT_EQ(run.Saved().size(), 2u);
    EXPECT_EQ(run.pool->idle.size(), 0u);
    // The equipment layer.
    EXPECT_EQ(run.items.world->GetStash<Pickup>().Get(lying[0]).transform->GetGameObject().Layer(), 16);

    // An entity disposed at once gives a handle that no longer refers to anything, like a
    // collector that vanished after the request was made.
    const Entity gone = run.items.world->CreateEntity();
    run.items.world->DisposeEntity(gone);
    run.items.world->GetStash<PickupCollectRequest>().Set(lying[1], PickupCollectRequest{gone});
    run.Touch({lying[0]});
    run.items.world->FixedUpdate(0.02f);
    run.items.world->Update(0.02f);
    // The commit lets the filter find the StoreItem made in the update, ahead of the late update
    // and the cleanup.
    run.items.world->Commit();
    std::vector<StoreItem> stored;
    for (Entity entity : run.items.world->Filter().With<StoreItem>().Build()) {
        stored.push_back(run.items.world->GetStash<StoreItem>().Get(entity));
    }
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].item.Id(), "EQ_HELMET");
    EXPECT_EQ(stored[0].collector, run.player);
    // Equipment does not go into the item storage; the StoreItem entity with its item and
    // collector is what announces it.
    EXPECT_EQ(run.Stored("EQ_HELMET"), 0);
    run.items.world->LateUpdate(0.02f);
    run.items.world->CleanupUpdate(0.02f);
    // The touched helmet has lost its record, while the other, whose collector is gone, keeps its
    // own.
    ASSERT_EQ(run.Saved().size(), 1u);
    EXPECT_TRUE(run.Lying(lying[1]));
    // The stale request is dropped but the pickup still lies there, so another collector can take
    // it later.
    EXPECT_FALSE(run.items.world->GetStash<PickupCollectRequest>().Has(lying[1]));
}

TEST(PickupSaveTest, APositionIsSavedInThousandthsAndPlacedBackLying) {
    Testing::SaveFolder save;
    {
        PickupRun run(save);
        const Entity stone = run.Template("RES_STONE");
        const Entity entity = run.items.world->CreateEntity();
        // The serialization request is made directly, without a pickup, to choose the exact
        // position that is written.
        run.items.world->GetStash<AddPickupSerialization>().Set(
            entity, AddPickupSerialization{PickupInfo{"12345", {stone, 4}, ItemSourceType::Chest, "CHEST"},
                                           Vector3{1.2345f, 0, -2.5f}});
        run.Frames(1);
        ASSERT_EQ(run.Saved().size(), 1u);
        // 1.2345 times 1000 is 1234.5 and is kept as 1234, so it comes back as 1.234 below. The
        // minus sign survives: -2.5 becomes -2500.
        EXPECT_EQ(run.Saved()[0]->position, (Kestrel::IntTriplet{1234, 0, -2500}));
        EXPECT_EQ(run.Saved()[0]->itemId, "RES_STONE");
        EXPECT_EQ(run.Saved()[0]->count, 4);
        run.stages->Save("LOC_1");
    }
    PickupRun next(save);
    next.MarkReady();
    next.Frames(3);
    const std::vector<Entity> placed = next.Pickups();
    ASSERT_EQ(placed.size(), 1u);
    const Pickup& pickup = next.items.world->GetStash<Pickup>().Get(placed[0]);
    // A placed pickup can be touched within these three frames; it does not repeat the flight it
    // made when it dropped.
    EXPECT_TRUE(next.Lying(placed[0]));
    EXPECT_EQ(pickup.info.id, "12345");
    EXPECT_EQ(pickup.info.item.count, 4);
    EXPECT_EQ(pickup.info.sourceType, ItemSourceType::Chest);
    const Vector3 at = pickup.transform->Position();
    EXPECT_FLOAT_EQ(at.x, 1.234f);
    EXPECT_FLOAT_EQ(at.z, -2.5f);
    EXPECT_EQ(next.Saved().size(), 1u) << "a placed pickup is not saved again";
    EXPECT_FALSE(next.items.world->GetStash<PickupLifetime>().Has(placed[0]));
}

TEST(PickupSaveTest, OnlyPickupsStillInTheWorldAtASaveComeBack) {
    Testing::SaveFolder save;
    {
        PickupRun run(save);
        const Entity stone = run.Template("RES_STONE");
        const Entity wood = run.Template("RES_WOOD");
        run.Request({{stone, 1}, {wood, 1}});
        run.Frames(FlightFrames + 1);
        run.Touch(run.Pickups());
        run.Frames(1);
        EXPECT_TRUE(run.Saved().empty()) << "collected, and expiring wood is never saved";
        run.Request({{stone, 7}});
        // Two frames are far less than the flight, so the pickup is saved in the air and yet comes
        // back lying in the next run.
        run.Frames(2);
        ASSERT_EQ(run.Saved().size(), 1u);
        run.stages->Save("LOC_1");
    }
    PickupRun next(save);
    next.MarkReady();
    next.Frames(3);
    const std::vector<Entity> placed = next.Pickups();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(next.items.world->GetStash<Pickup>().Get(placed[0]).info.item.count, 7);
    EXPECT_TRUE(next.Lying(placed[0]));
}

TEST(PickupLoadTest, SavedPickupsArePlacedOnceWhileTheirTemplatesTakeFramesAndUnknownItemsAreSkipped) {
    Testing::SaveFolder save;
    Kestrel::Testing::LogCapture log;
    // The test keeps its own pointer to the loader so that it can open the gate while the run goes
    // on.
    auto assets = std::make_shared<Testing::NullAssetLoader>();
    PickupRun run(save, assets);
    for (const char* id : {"p0001", "p0002", "p0003"}) {
        auto record = std::make_shared<Stages::PickupState>();
        record->uniqueId = id;
        // The unknown item sits between two good records, to show that it does not stop the one
        // after it.
        record->itemId = std::string(id) == "p0002" ? "RES_NOPE" : "RES_STONE";
        record->count = 1;
        run.Saved().push_back(record);
    }
    // The gate closes before the world is ready, so the template loads that the saved records
    // start are the ones held back.
    assets->gated = true;
    run.MarkReady();
    run.Frames(3);
    EXPECT_EQ(run.pool->spawned, 0);
    auto& world = *run.items.world;
    // One loading flag stands while the loads wait, and the loaded flag must not appear before
    // they are over.
    EXPECT_EQ(world.GetStash<Stages::IsLoadingFlag>().Count(), 1u);
    EXPECT_EQ(world.GetStash<PickupsLoadedFlag>().Count(), 0u);
    assets->Release();
    run.Frames(3);
    assets->Release();
    run.Frames(3);
    // One spawn for each stone record, although the systems ran several frames while the load was
    // pending; starting over each frame would give more.
    EXPECT_EQ(run.pool->spawned, 2);
    EXPECT_EQ(run.Pickups().size(), 2u);
    EXPECT_EQ(world.GetStash<Stages::IsLoadingFlag>().Count(), 0u);
    EXPECT_EQ(world.GetStash<PickupsLoadedFlag>().Count(), 1u);
    EXPECT_EQ(run.Saved().size(), 3u) << "the unknown item's record is kept";
    // The log has to name the stage, the pickup and the item, so that the bad record can be found
    // from it.
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "LOC_1"));
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "p0002"));
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "RES_NOPE"));
}

TEST(PickupLoadTest, AStageWithoutSavedPickupsIsLoadedInItsFirstReadyUpdate) {
    Testing::SaveFolder save;
    PickupRun run(save);
    run.Frames(2);
    EXPECT_EQ(run.items.world->GetStash<PickupsLoadedFlag>().Count(), 0u) << "not before the world is ready";
    run.MarkReady();
    // A single update is enough, as there is no template to wait for. Neither the late update nor
    // the cleanup has run when the flag is checked.
    run.items.world->Update(0.02f);
    EXPECT_EQ(run.items.world->GetStash<PickupsLoadedFlag>().Count(), 1u);
}

TEST(PickupSettingsTest, EachLayerMaskMustNameALayer) {
    for (const char* field : {"resourcePickupLayerMask", "equipmentPickupLayerMask", "defaultPickupLayerMask"}) {
        PickupSystemSettings settings;
        // The document sets a single mask to 0, which has no bit and so names no layer. The error
        // must then mention that very field.
        const auto document = Kestrel::Json::Parse(std::string("{\"") + field + "\": 0}");
        try {
            Kestrel::Json::Reader(document, Kestrel::Json::StorageSettings).Populate(settings);
            // Reached only if reading did not throw. ADD_FAILURE records the failure and goes on,
            // so the remaining fields are tried too.
            ADD_FAILURE() << field << " of 0 was read";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(field), std::string::npos) << error.what();
        }
    }
    // The layer is the index of the mask's set bit: 1 << 15 gives 15, and 1 gives 0, which is a
    // valid layer.
    EXPECT_EQ(PickupSystemSettings::LayerOf(1 << 15), 15);
    EXPECT_EQ(PickupSystemSettings::LayerOf(1), 0);
}

}  // namespace
}  // namespace Cobbleton::Items

namespace Cobbleton::Items {
namespace {

TEST(PickupPoolTest, AWarmPoolServesASecondDropOfFiftyWithoutNewObjects) {
    Testing::SaveFolder save;
    PickupRun run(save);
    // Without groups the fifty are in play together, so the first drop cannot get by with fewer
    // than 50 objects.
    run.settings->groupDivider = 0;
    const Entity stone = run.Template("RES_STONE");
    const std::vector<CountedEntityItem> fifty(50, CountedEntityItem(stone, 1));
    for (int drop = 0; drop < 2; ++drop) {
        run.Request(fifty, true);
        // 37 + 11 + 2 = 50 frames cover flight and collection, so the objects are back in the pool
        // before the next drop asks for them. Auto pickup collects them without a touch.
        run.Frames(FlightFrames + CollectFrames + 2);
        EXPECT_TRUE(run.Pickups().empty()) << "drop " << drop;
    }
    // Two drops spawn 2 * 50 = 100 times from 50 objects. An object not returned in time would
    // show as a 51st creation.
    EXPECT_EQ(run.pool->created, 50);
    EXPECT_EQ(run.pool->spawned, 100);
    EXPECT_EQ(run.pool->despawned, 100);
    EXPECT_EQ(run.Stored("RES_STONE"), 100);
}

}  // namespace
}  // namespace Cobbleton::Items
