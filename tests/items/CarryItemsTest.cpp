/*
 * Runs the carry-item systems on a small stage and checks what they leave in the components and in
 * the saved stage state. CarryStage owns the world, the state repository and the registry, and
 * builds crates and carriers. A test pushes a group of systems, writes request or contact
 * components into the stashes, advances with Frame and reads the result back. CarryFlowTest pushes
 * the whole chain from contact to saving and cleanup; the other tests push just the systems they
 * look at.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/ItemsTestSupport.h"
#include "items/carry/CarryItem.h"
#include "items/carry/CarryItemSystems.h"
#include "items/pickups/PickupComponents.h"
#include "items/storage/ItemStorageAspect.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/objects/GameObject.h"
#include "stages/CurrentStageProvider.h"
#include "stages/StageStateRepository.h"
#include "stages/StageTestSupport.h"
#include "stages/components/AddObjectRequest.h"
#include "stages/components/TileComponents.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/dynamic/DynamicObjects.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/tiles/Tile.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "units/collision/CollisionComponents.h"
#include "units/components/TeleportUnitRequest.h"
#include "world/ControlledByPlayer.h"
#include "world/common/GameObjectActivationSystem.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "audio/feedback/UnitFeedback.h"
#include "world/common/GameObjectDestroyFlag.h"
#include "world/common/TransformComponent.h"
#include "world/common/animations/AnimatorClipTimings.h"
#include "world/database/IsDirtyFlag.h"
#include "world/timers/Timer.h"
#include "world/timers/TimerSystem.h"

namespace Cobbleton::Items {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Quaternion;
using Kestrel::Engine::Vector3;

// A stage "LOC_1" with its saved state, a world-object registry and the systems a test pushes.
struct CarryStage {
    // The storage is opened from save, which is declared before it, and the stages repository
    // declared after it is built on it; reordering these fields would break the set-up.
    CarryStage() : storage(save.OpenStorage()) {
        // The state and the current stage must carry the same id, since the serialization systems
        // get both the repository and the provider.
        stages->SetStageState(std::make_shared<Stages::ExplorationStageState>("LOC_1"));
        currentStage->SetStage("LOC_1");
    }
    ~CarryStage() {
        // A stage that was not pushed has no group to pop.
        if (pushed) {
            items.cobble->PopSystems();
        }
    }
    // One frame runs right here, so a test continues with systems that have already updated once.
    // Whatever must be seen by the first update has to be set before the push. The destructor pops
    // once, so push one group per stage.
    void Push(Testing::GroupBuilder group) {
        items.cobble->PushSystems(group.Build());
        pushed = true;
        items.Frame();
    }
    // The pointer is dereferenced unchecked; it relies on the constructor having stored a state
    // for LOC_1.
    Stages::ExplorationStageState& State() { return *stages->GetExplorationStageState("LOC_1"); }

    // A lying crate of item CIT_CRATE_ITEM, registered under its unique id.
    Entity Crate(const std::string& uniqueId, Audio::AudioFeedback cues = {}) {
        GameObject& object = GameObject::Create(uniqueId);
        // The visual is a child of its own because carrying separates the two: the crate's object
        // is deactivated while the visual moves under the carrier's hands.
        GameObject& visual = GameObject::Create("Visual", &object.GetTransform());
        const Entity entity = items.world->CreateEntity();
        items.world->GetStash<CarryItemComponent>().Set(
            entity, CarryItemComponent{"CIT_CRATE", CountedEntityItem(crateItem, 1), true, &object, &visual, cues});
        // The unique id doubles as the key of the saved record: the tests look the crate up in the
        // stage state by it.
        items.world->GetStash<Stages::WorldObjectComponent>().Set(entity, {"CIT_CRATE", uniqueId});
        items.world->GetStash<Ecs::Common::TransformComponent>().Set(entity, {&object.GetTransform()});
        // A restore request names a crate by its id alone, and the registry is where such an id
        // leads to an entity.
        registry->Add("CIT_CRATE", uniqueId, entity);
        return entity;
    }
    // A carried object's cue of its pickup.
    static Audio::AudioFeedback Lift(const std::string& name) {
        auto cue = std::make_shared<Audio::SfxCue>();
        cue->SetName(name);
        Audio::AudioFeedback feedback;
        feedback.feedbacks.push_back({cue, {}, Audio::FeedbackActionType::CarryItemPickup});
        return feedback;
    }
    // The player's unit: a carrier with a storage, clip timings and a cooldown of 0.5 s.
    Entity Carrier() {
        // The unit needs all of these components before a flow test can use it: Held reads the
        // storage, and the forced drop and the placing depend on the cooldown and the clip timings
        // set here.
        GameObject& body = GameObject::Create("Player");
        const Entity unit = items.world->CreateEntity();
        auto& world = *items.world;
        world.GetStash<Units::ControlledByPlayer>().Set(unit, {});
        world.GetStash<Ecs::Common::TransformComponent>().Set(unit, {&body.GetTransform()});
        ItemCarrier carrier;
        carrier.hands = &GameObject::Create("Hands", &body.GetTransform()).GetTransform();
        carrier.backpack = &GameObject::Create("Back", &body.GetTransform()).GetTransform();
        carrier.cooldownDuration = 0.5f;
        world.GetStash<ItemCarrier>().Set(unit, carrier);
        world.GetStash<ItemStorage>().Set(unit, ItemStorage::Create(&body.GetTransform()));
        Ecs::Common::Animations::AnimatorClipTimings timings;
        // Hands and back each have a drop and a place clip, so whichever way the unit carries, its
        // timing is found under one of these keys.
        for (const char* key : {"dropItemInHands", "dropItemOnBack", "placeItemInHands", "placeItemOnBack"}) {
            timings.baseTimings[key] = {key, 0.1f, 0.5f};
        }
        world.GetStash<Ecs::Common::Animations::AnimatorClipTimings>().Set(unit, timings);
        // Left empty on purpose of the checks: a pickup cue found on the unit later can have come
        // from the crate alone.
        world.GetStash<Audio::UnitFeedback>().Set(unit, {});
        return unit;
    }
    // The detector's contacts of this frame.
    void Touch(Entity unit, const std::vector<Entity>& contacts) {
        auto frame = Units::CollisionUpdateFrame::Create();
        frame.SetCollisions(contacts);
        items.world->GetStash<Units::CollisionUpdateFrame>().Set(unit, std::move(frame));
        items.world->GetStash<Units::CollisionDataReady>().Set(unit, {});
    }
    // Counts by the item's id, not by the crate's, and needs a unit that has a storage.
    int Held(Entity unit) { return items.world->GetStash<ItemStorage>().Get(unit).GetItemCount("CIT_CRATE_ITEM"); }
    bool Carrying(Entity unit) { return items.world->GetStash<IsCarryingItem>().Has(unit); }

    // Fields are built from top to bottom: the engine comes before anything that creates game
    // objects, and items before the crate template made in its world.
    Kestrel::Testing::EngineHarness engine;
    Testing::SaveFolder save;
    Testing::ItemWorld items;
    std::shared_ptr<Kestrel::DataStorage> storage;
    std::shared_ptr<Stages::StageStateRepository> stages = std::make_shared<Stages::StageStateRepository>(storage);
    std::shared_ptr<Stages::CurrentStageProvider> currentStage = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<Stages::WorldObjectRegistry> registry = std::make_shared<Stages::WorldObjectRegistry>();
    Entity crateItem = items.Template("CIT_CRATE_ITEM", true, true, true);
    bool pushed = false;
};

// Positions in thousandths, angles in whole degrees for a dynamic object and in thousandths (made
// positive) for a carried one; a delivered object is saved as placed.
TEST(CarryItemSaveTest, RecordsKeepThousandthsAndTheirAngles) {
    CarryStage stage;
    stage.Push(Testing::GroupBuilder(Ecs::SystemGroupIds::Stage)
                   .Late(std::make_shared<Stages::DynamicObjectSerializationSystem>(stage.stages, stage.currentStage))
                   .Late(std::make_shared<CarryItemSerializationSystem>(stage.stages, stage.currentStage)));
    auto& world = *stage.items.world;
    // The digits beyond the kept precision are cut, not rounded: 1.23456 becomes 1234 rather than
    // 1235, and 359.9 degrees become 359.
    world.GetStash<Stages::SerializeDynamicObjectFrame>().Set(
        world.CreateEntity(), {Vector3{1.23456f, 0, -2.5f}, 359.9f, "Items/CIT_CRATE", "Tile_2", "RUNTIME_RC_X_00001"});

    struct Case {
        const char* id;
        Vector3 position;
        float angle;
        bool placed;
        Kestrel::IntTriplet saved;
        int rotation;
    };
    // Carried angles are brought into the range from 0 up before scaling: 45 gives 45000, while
    // -90 turns into 270 and gives 270000.
    const std::vector<Case> cases = {
        {"lying", {10.5f, 0, -3.25f}, 45, false, {10500, 0, -3250}, 45000},
        {"turned back", {0, 0, 0}, -90, false, {0, 0, 0}, 270000},
        {"delivered", {1, 2, 3}, 0, true, {1000, 2000, 3000}, 0},
    };
    for (const Case& c : cases) {
        const Entity crate = stage.Crate(c.id);
        auto& transform = world.GetStash<Ecs::Common::TransformComponent>().Get(crate);
        transform.SetPosition(c.position);
        transform.SetRotation(Quaternion::Euler(0, c.angle, 0));
        // The dirty mark is what gets a crate written; the second frame below shows that it does
        // not outlast the writing.
        world.GetStash<Ecs::Database::IsDirtyFlag>().Set(crate, {});
        // A crate marked for destruction counts as delivered, which is where isPlaced in its
        // record comes from. No cleanup system is pushed here, so the entities stay.
        if (c.placed) {
            world.GetStash<Ecs::Common::GameObjectDestroyFlag>().Set(crate, {});
        }
    }
    stage.items.Frame();

    // Stops the test before the first element is read from an empty list.
    ASSERT_EQ(stage.State().dynamicObjects.size(), 1u);
    const auto& dynamic = *stage.State().dynamicObjects[0];
    EXPECT_EQ(dynamic.position.x, 1234);
    EXPECT_EQ(dynamic.position.y, 0);
    EXPECT_EQ(dynamic.position.z, -2500);
    EXPECT_EQ(dynamic.rotationY, 359);
    EXPECT_EQ(dynamic.tileParentId, "Tile_2");
    for (const Case& c : cases) {
        std::shared_ptr<World::WorldObjectState> record;
        ASSERT_TRUE(stage.State().TryGetObjectState(c.id, record)) << c.id;
        const auto* crate = dynamic_cast<const CarryItemState*>(record.get());
        ASSERT_NE(crate, nullptr) << c.id;
        EXPECT_EQ(crate->position.x, c.saved.x) << c.id;
        EXPECT_EQ(crate->position.y, c.saved.y) << c.id;
        EXPECT_EQ(crate->position.z, c.saved.z) << c.id;
        // The angle has been through a float quaternion and back, so one thousandth of a degree of
        // error is allowed; positions must match exactly.
        EXPECT_NEAR(crate->rotation, c.rotation, 1) << c.id;
        EXPECT_EQ(crate->isPlaced, c.placed) << c.id;
    }
    // Written once: the dirty marks are gone, and a second frame appends no second dynamic record.
    stage.items.Frame();
    EXPECT_EQ(stage.State().dynamicObjects.size(), 1u);
    // Three crates give three records, and the dynamic object is not among them: it has its own
    // list.
    EXPECT_EQ(stage.State().worldObjectStates.size(), cases.size());
}

// Loot of three crates and two resources: one object falls in place of the crates, the resources
// stay pickups.
TEST(CarryItemLootTest, ACarriedItemInTheLootBecomesOneFallingObjectAndTheRestStayPickups) {
    CarryStage stage;
    auto settings = std::make_shared<CarryItemSettings>();
    settings->dropRadius = 2;
    stage.Push(Testing::GroupBuilder(Ecs::SystemGroupIds::Stage).Update(std::make_shared<CarryItemPickupSystem>(settings)));
    auto& world = *stage.items.world;
    // This component on the item's template is what sets the crate apart from the loot that stays;
    // wood and stone have none.
    world.GetStash<CarryItemPickupTemplate>().Set(stage.crateItem, {"Items/CIT_CRATE", nullptr});
    const Entity wood = stage.items.Template("RES_WOOD");
    const Entity stone = stage.items.Template("RES_STONE");
    const Entity source = world.CreateEntity();
    const Entity loot = world.CreateEntity();
    SpawnPickup request;
    // The crates sit between the two resources, so taking them out must close the gap and keep the
    // order: wood, then stone.
    request.items = {CountedEntityItem(wood, 2), CountedEntityItem(stage.crateItem, 3), CountedEntityItem(stone, 1)};
    request.source = source;
    world.GetStash<SpawnPickup>().Set(loot, request);
    stage.items.Frame();

    // The request itself is edited in place, so the remaining loot is read from the same entity.
    const auto& left = world.GetStash<SpawnPickup>().Get(loot).items;
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].Id(), "RES_WOOD");
    EXPECT_EQ(left[1].Id(), "RES_STONE");
    // Counts requests over the whole world: a stack of three crates must yield one falling object,
    // not three.
    int requests = 0;
    for (const Entity entity : world.Filter().With<Stages::AddObjectRequest>().Build()) {
        ++requests;
        const auto& add = world.GetStash<Stages::AddObjectRequest>().Get(entity);
        EXPECT_EQ(add.from, source);
        EXPECT_EQ(add.prefabRef, "Items/CIT_CRATE");
        EXPECT_EQ(add.rotationY, 0);
        ASSERT_TRUE(world.GetStash<Stages::AnimateDropDynamicObject>().Has(entity));
        // The radius from the settings is handed on unchanged to the drop animation.
        EXPECT_EQ(world.GetStash<Stages::AnimateDropDynamicObject>().Get(entity).dropRadius, 2);
    }
    EXPECT_EQ(requests, 1);
}

// The unit is created by a member initializer, so it already exists when the constructor body
// pushes the systems and their first frame runs. Saving is a Late system and destruction a Cleanup
// one, which lets a delivered crate be recorded before its entity is gone.
struct CarryFlowTest : ::testing::Test {
    CarryFlowTest() {
        stage.Push(Testing::GroupBuilder(Ecs::SystemGroupIds::Stage)
                       .Update(std::make_shared<Ecs::Timers::TimerSystem>())
                       .Update(std::make_shared<CarryItemDropSystem>())
                       .Update(std::make_shared<CarryItemRequestSystem>(nullptr))
                       .Update(std::make_shared<CarryItemSystem>(stage.registry, nullptr, nullptr))
                       .Update(std::make_shared<CarryItemPlacementSystem>())
                       .Late(std::make_shared<CarryItemSerializationSystem>(stage.stages, stage.currentStage))
                       .Cleanup(std::make_shared<Ecs::Common::GameObjectActivationSystem>())
                       .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>()));
    }
    CarryStage stage;
    Kestrel::Ecs::World& world = *stage.items.world;
    Entity unit = stage.Carrier();
};

// Of two crates in contact the first is carried: hidden from the world, its item in the storage,
// its cue in the unit's sounds.
TEST_F(CarryFlowTest, WalkingIntoTwoCratesCarriesTheFirstOfTheContacts) {
    // Just this crate brings a cue, so finding CrateLift on the unit proves that the carried crate
    // supplied it.
    const Entity first = stage.Crate("crate-1", CarryStage::Lift("CrateLift"));
    const Entity second = stage.Crate("crate-2");
    stage.Touch(unit, {first, second});
    stage.items.Frame();
    ASSERT_TRUE(stage.Carrying(unit));
    EXPECT_EQ(world.GetStash<ItemCarrier>().Get(unit).carriedItem, first);
    EXPECT_EQ(stage.Held(unit), 1);
    EXPECT_FALSE(world.GetStash<CarryItemComponent>().Get(first).gameObject->ActiveSelf());
    EXPECT_TRUE(world.GetStash<CarryItemComponent>().Get(second).gameObject->ActiveSelf());
    // The object is inactive, so the visual has to hang under the hands to remain part of the
    // carrier.
    EXPECT_EQ(world.GetStash<CarryItemComponent>().Get(first).visual->GetTransform().Parent(),
              world.GetStash<ItemCarrier>().Get(unit).hands.Get());
    const auto* lift = world.GetStash<Audio::UnitFeedback>().Get(unit).Override(Audio::FeedbackActionType::CarryItemPickup);
    ASSERT_NE(lift, nullptr);
    ASSERT_TRUE(lift->HasSound());
    EXPECT_EQ(lift->sfx->ID(), "CrateLift");
    // Carrying, the second stays where it is.
    stage.Touch(unit, {second});
    stage.items.Frame();
    EXPECT_EQ(world.GetStash<ItemCarrier>().Get(unit).carriedItem, first);
    EXPECT_EQ(stage.Held(unit), 1);
}

// A teleport drops at once; during the cooldown the unit walks through lying crates; after it, it
// picks up again. The cue goes when the cooldown starts.
TEST_F(CarryFlowTest, AForcedDropIsImmediateAndTheCooldownThenLetsTheUnitWalkThroughCrates) {
    const Entity crate = stage.Crate("crate-1", CarryStage::Lift("CrateLift"));
    stage.Touch(unit, {crate});
    stage.items.Frame();
    ASSERT_TRUE(stage.Carrying(unit));

    world.GetStash<Units::TeleportUnitRequest>().Set(unit, {});
    stage.items.Frame();
    // Taken off by hand, so that the frames below show the cooldown without a teleport still
    // requested.
    world.GetStash<Units::TeleportUnitRequest>().Remove(unit);
    EXPECT_FALSE(stage.Carrying(unit)) << "no drop clip when teleporting";
    EXPECT_EQ(stage.Held(unit), 0);
    EXPECT_TRUE(world.GetStash<CarryItemComponent>().Get(crate).gameObject->ActiveSelf());
    EXPECT_TRUE(world.GetStash<Ecs::Timers::Timer>().Has(unit)) << "the cooldown runs";
    Audio::AudioFeedback::Cue lift;
    // The result is ignored because lift starts out empty: whether nothing is found or a silent
    // default is, HasSound is false.
    world.GetStash<Audio::UnitFeedback>().Get(unit).TryGetCue(Audio::FeedbackActionType::CarryItemPickup, lift);
    EXPECT_FALSE(lift.HasSound()) << "the unit's default has no pickup cue";

    // 0.5 s of cooldown at 0.02 s a frame: the crate in contact all along is not taken meanwhile.
    int frames = 0;
    // 0.5 / 0.02 is 25 frames, and the bounds of 24 to 28 leave room for float error and the frame
    // of the pickup itself. The limit of 100 ends the loop if the crate is not picked up again.
    while (!stage.Carrying(unit) && frames < 100) {
        stage.Touch(unit, {crate});
        stage.items.Frame();
        ++frames;
    }
    EXPECT_GE(frames, 24);
    EXPECT_LE(frames, 28);
    EXPECT_TRUE(stage.Carrying(unit));
}

// A receiver taking the carried item starts the placing in the next frame; when its clip ends the
// crate goes for good, saved as placed.
TEST_F(CarryFlowTest, GivingTheCarriedItemAwayPlacesTheCrateAfterThePlaceClip) {
    const Entity crate = stage.Crate("crate-1");
    stage.Touch(unit, {crate});
    stage.items.Frame();
    // Takes the item out through the storage, not through a carry request: the carry systems have
    // to notice by themselves that the carried item has been given away.
    world.GetAspectFactory<ItemStorageAspect>().Get(unit).RemoveItem(CountedEntityItem(stage.crateItem, 1),
                                                                      SpendResourceType::Build, std::string("site-1"));
    stage.items.Frame();
    // Either sign will do: the request may still be waiting, or it may already have become the
    // running timer of the clip.
    EXPECT_TRUE(world.GetStash<PlaceCarryItemRequest>().Has(unit) || world.GetStash<Ecs::Timers::Timer>().Has(unit));
    // Ten frames are 0.2 s, enough for the placing to end; the loop leaves as soon as the unit's
    // hands are free.
    for (int frame = 0; frame < 10 && stage.Carrying(unit); ++frame) {
        stage.items.Frame();
    }
    EXPECT_FALSE(stage.Carrying(unit));
    EXPECT_FALSE(world.IsAlive(crate));
    std::shared_ptr<World::WorldObjectState> record;
    ASSERT_TRUE(stage.State().TryGetObjectState("crate-1", record));
    // The reference cast throws on a record of another type, so a wrong type fails the test too.
    EXPECT_TRUE(dynamic_cast<const CarryItemState&>(*record).isPlaced);
}

// A restore after loading carries the saved crate without a second item; an unknown id is logged
// once the stage has loaded, and the unit stays empty-handed.
TEST_F(CarryFlowTest, ARestoreCarriesTheSavedCrateWithoutASecondItemAndAnUnknownOneIsLogged) {
    const Entity crate = stage.Crate("crate-1");
    // Rebuilds what a load leaves behind: the item is already in the storage, and the crate is
    // known just by its id. An ordinary pickup on top of that would make the count 2.
    world.GetAspectFactory<ItemStorageAspect>().Get(unit).AddItem(CountedEntityItem(stage.crateItem, 1),
                                                                   ItemSourceType::CarryItem, std::string("crate-1"));
    world.GetStash<RestoreCarryItemRequest>().Set(unit, {"crate-1"});
    stage.items.Frame();
    EXPECT_TRUE(stage.Carrying(unit));
    EXPECT_EQ(world.GetStash<ItemCarrier>().Get(unit).carriedItem, crate);
    EXPECT_EQ(stage.Held(unit), 1);

    Kestrel::Testing::LogCapture log;
    // A second carrier is used because the first has its hands full.
    const Entity other = stage.Carrier();
    world.GetStash<RestoreCarryItemRequest>().Set(other, {"crate-9"});
    stage.items.Frame();
    EXPECT_FALSE(stage.Carrying(other));
    // The request is used up even though it failed, so it does not come back in the next frame.
    EXPECT_FALSE(world.GetStash<RestoreCarryItemRequest>().Has(other));
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "Не найден crate-9 на локации"));
}

// The saved dynamic objects load once per stage load, as soon as tiles exist; a record whose tile
// is missing is logged and kept.
TEST(DynamicObjectsLoadingTest, WaitsForTilesMarksTheLoadOnceAndLogsARecordWithoutItsTile) {
    CarryStage stage;
    auto record = std::make_shared<Stages::DynamicObjectState>();
    record->id = "RUNTIME_RC_CRATES_00001";
    record->tileParentId = "Tile_9";
    record->prefabRef = "Items/CIT_CRATE";
    // Stored before the push, so the record is already waiting during the frames without tiles and
    // nothing but the missing tiles holds the load back.
    stage.State().AddDynamicObjectState(record);
    auto assets = std::make_shared<Testing::NullAssetLoader>();
    stage.Push(Testing::GroupBuilder(Ecs::SystemGroupIds::Stage)
                   .Update(std::make_shared<Stages::DynamicObjectsLoadingSystem>(stage.stages, assets, nullptr,
                                                                                 stage.currentStage, nullptr)));
    auto& world = *stage.items.world;
    stage.items.Frame();
    EXPECT_EQ(world.GetStash<Stages::DynamicObjectsLoadedFlag>().Count(), 0u) << "no tiles yet";

    // Capturing starts after the frames without tiles, so the single entry expected below belongs
    // to the load itself.
    Kestrel::Testing::LogCapture log;
    // A default tile is enough to start the load, yet it is not the Tile_9 the record asks for.
    world.GetStash<Stages::Tile>().Set(world.CreateEntity(), {});
    stage.items.Frame();
    // A load that ran again in this frame would log the missing tile a second time.
    stage.items.Frame();
    EXPECT_EQ(world.GetStash<Stages::DynamicObjectsLoadedFlag>().Count(), 1u);
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error,
                             "не найден тайл Tile_9 из стейта объекта RUNTIME_RC_CRATES_00001"));
    EXPECT_EQ(log.Entries().size(), 1u) << "the restore runs once";
    // Without its tile the record is given up before its prefab is requested from the loader.
    EXPECT_TRUE(assets->asked.empty());
    EXPECT_EQ(stage.State().dynamicObjects.size(), 1u);
}

}  // namespace
}  // namespace Cobbleton::Items
