/*
 * Runs the chest systems through whole stage frames and checks opening, payment, saving and
 * removal. `Spawn` builds a chest through the factory, if asked from a saved record, and the test
 * then sets fields of the fixture as a script. `Act` turns these into contacts, finished clips and
 * payments ahead of the chest systems, and `Land` reports landed rewards ahead of the removal.
 * Results are read from the components, from an in-memory repository and from receivers that note
 * what they are told. The marks last one frame, so the order of the steps decides whether a system
 * reacts in the same frame or the next.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/chest/Chest.h"
#include "content/chest/ChestComponents.h"
#include "content/chest/ChestSpawnSystem.h"
#include "content/chest/ChestSystems.h"
#include "content/records/ChestState.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "items/pickups/PickupComponents.h"
#include "items/receivers/ItemReceiver.h"
#include "items/storage/ItemStorageComponents.h"
#include "platform/engine/objects/GameObject.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/WorldObjectComponent.h"
#include "support/EngineHarness.h"
#include "support/QuietAnalyticEventsSender.h"
#include "support/QuietGameLogger.h"
#include "units/collision/CollisionComponents.h"
#include "units/interaction/InteractionComponents.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"
#include "world/WorldTestSupport.h"
#include "world/actions/UnlockComponents.h"
#include "world/actions/UnlockSystem.h"
#include "world/common/TransformComponent.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/database/IsDirtyFlag.h"

namespace Cobbleton::Testing {
namespace {

using namespace Content;

// Keeps object records in a map by unique id alone; the stage id and object id are ignored, so two
// objects with the same unique id share one record. The calls about whole stages return null or do
// nothing.
class RecordsRepository final : public Stages::IStageStateRepository {
public:
    bool HasStageState(const std::string&) override { return true; }
    std::shared_ptr<Stages::ExplorationStageState> GetExplorationStageState(const std::string&) override {
        return nullptr;
    }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState(bool&) override { return nullptr; }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState() override { return nullptr; }
    std::shared_ptr<Stages::StageState> GetStageState(const std::string&) override { return nullptr; }
    void SetStageState(std::shared_ptr<Stages::StageState>) override {}
    bool TryGetObjectState(const std::string&, const std::string&, const std::string& uniqueId,
                           std::shared_ptr<Cobbleton::World::WorldObjectState>& state) override {
        const auto found = records.find(uniqueId);
        if (found == records.end()) {
            // On a miss `state` is left as the caller passed it, so the result has to be checked
            // first.
            return false;
        }
        state = found->second;
        return true;
    }
    bool HasObjectState(const std::string&, const std::string&, const std::string& uniqueId) override {
        return records.contains(uniqueId);
    }
    void AddObjectState(const std::string&, std::shared_ptr<Cobbleton::World::WorldObjectState> state) override {
        // A later record with the same unique id replaces the earlier one. `std::move` is only a
        // cast here, so the key can still be read through `state`; the pointer changes hands in
        // the assignment itself. `state` must not be null.
        records[state->uniqueId] = std::move(state);
    }
    void Save(const std::string&) override {}

    // Gives null both when there is no record and when the record is of another type. The map owns
    // the object, so the pointer is good only until the record is replaced; the tests fetch it
    // anew for each check.
    ChestState* Chest(const std::string& uniqueId) {
        const auto found = records.find(uniqueId);
        return found == records.end() ? nullptr : dynamic_cast<ChestState*>(found->second.get());
    }

    std::map<std::string, std::shared_ptr<Cobbleton::World::WorldObjectState>> records;
};

// Keeps only chest openings and drops other quest events, so the size of `opened` is the number of
// openings announced.
class RecordingQuestEvents final : public Quest::QuestEventHandler {
public:
    std::vector<std::string> opened;

protected:
    void Publish(const Quest::QuestEvent& event) override {
        if (const auto* chest = dynamic_cast<const Quest::OpenChestEvent*>(&event)) {
            opened.push_back(chest->chestId);
        }
    }
};

class RecordingAnalytics final : public QuietAnalyticEventsSender {
public:
    void SendChestOpen(std::string chestId, Kestrel::Engine::Vector3) override { opened.push_back(chestId); }
    std::vector<std::string> opened;
};

class RecordingLogger final : public QuietGameLogger {
public:
    void LogOpenChest(std::string_view chestId, const std::vector<Items::CountedEntityItem>& reward) override {
        opened.emplace_back(chestId);
        // Counts the entries of the reward, not the units in them: two entries of 5 wood give 2.
        // Each call overwrites the last size.
        rewardSize = reward.size();
    }
    std::vector<std::string> opened;
    std::size_t rewardSize = 0;
};

// The chest systems in the stage's order, with a scripted player: while `touching` is set the
// player stands still at it; `interacted` ends a clip on it once; `pay` items land in its storage.
class ChestTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = MakeWorld();
        gold = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(gold, Items::ItemTemplate{"RES_GOLD"});
        wood = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(wood, Items::ItemTemplate{"RES_WOOD"});
        player = world->CreateEntity();
        world->GetStash<Units::ControlledByPlayer>().Set(player, {});
        stage->SetStage("LOC_1");

        GroupBuilder builder(Ecs::SystemGroupIds::Stage);
        // `Act` comes first so that the tracking sees its marks in the same frame. The tracking
        // runs before the unlocking, so a chest paid off in one frame can open in the next at the
        // earliest. `Land` precedes the removal for the same reason as `Act`, and the
        // serialization closes the late phase, after the frame's payments and openings.
        builder.Update(std::make_shared<UpdateStep>(events, "player", [this](World& w) { Act(w); }))
            .Update(std::make_shared<ChestTrackSystem>())
            .Update(std::make_shared<ChestRewardSystem>(quests, analytics, logger))
            .Update(std::make_shared<ChestUnlockSystem>())
            .Update(std::make_shared<Ecs::Actions::UnlockSystem>())
            .Late(std::make_shared<LateStep>(events, "land", [this](World& w) { Land(w); }))
            .Late(std::make_shared<ChestRemoveSystem>())
            .Late(std::make_shared<ChestAnimationSystem>())
            .Late(std::make_shared<ChestSerializationSystem>(repository, stage))
            .Cleanup(std::make_shared<ChestCleanupSystem>())
            .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
            .Cleanup(std::make_shared<CleanupStep>(events, "cleanup", [](World& w) {
                // The scripted marks must end with their frame. A landing mark that stayed, for
                // instance, would restart the removal delay in every frame, and the chest would
                // never go.
                w.GetStash<Items::ItemStorageChangedFrame>().RemoveAll();
                w.GetStash<Units::InteractedWithObjectFrame>().RemoveAll();
                w.GetStash<Items::PickupDroppedFrame>().RemoveAll();
                w.GetStash<Units::CollisionDataReady>().RemoveAll();
                w.GetStash<Units::CollisionUpdateFrame>().RemoveAll();
            }));
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        cobble->PushSystems(builder.Build());
        RunFrame(*world, 0);
    }
    void TearDown() override { world->Dispose(); }

    // The defaults describe a free chest with two rewards and no clip. In frames of 0.25 s the
    // drop delay of 0.5 s takes two frames and the destroy delay of 1 s takes four.
    struct Model {
        int price = 0;
        int rewards = 2;
        bool clip = false;
        bool shouldRemove = true;
        float dropDelay = 0.5f;
        float destroyDelay = 1;
    };

    // Each call points `chestObject` and `interactZone` at the newest chest, so a test with two
    // chests has to keep its own reference to the first. All chests get the same unique id and
    // thus share one record. A null `state` means nothing was saved.
    Entity Spawn(const Model& model, const ChestState* state = nullptr) {
        Content::Chest data;
        chestObject = &Kestrel::Engine::GameObject::Create("Chest");
        data.transform = &chestObject->GetTransform();
        // The z of 4 comes back in the tests as the centre of the ring in which the reward lands.
        data.transform->SetPosition({3, 0, 4});
        data.dropRadius = 2;
        data.animationSettings = {model.dropDelay, model.shouldRemove, model.destroyDelay};
        interactZone = &Kestrel::Engine::GameObject::Create("Zone");
        data.interactZone = interactZone;
        data.showInteractZone = true;
        if (model.clip) {
            data.interactClip = {0, 1};
        }
        ChestTemplate objectTemplate;
        objectTemplate.id = "CHS_CAMP";
        // A price of 0 makes the chest free, and the price item is then left unset.
        objectTemplate.hasPrice = model.price > 0;
        if (model.price > 0) {
            objectTemplate.price = Items::CountedEntityItem(gold, model.price);
        }
        for (int i = 0; i < model.rewards; ++i) {
            // Equal stacks stay separate entries, so two rewards arrive as two items and are not
            // merged into one of 10 wood.
            objectTemplate.reward.emplace_back(wood, 5);
        }
        const Entity chest = world->CreateEntity();
        // The unique id is not among the factory's arguments; this component carries it, so it
        // must be on the entity before the factory runs.
        world->GetStash<Stages::WorldObjectComponent>().Set(chest, {"CHS_CAMP", "CHS_CAMP_36600"});
        ChestFactory::Create(*world, data, objectTemplate, state, chest);
        world->Commit();
        return chest;
    }

    void Act(World& w) {
        // A chest removed during a test would leave a dead entity here, so the contact is dropped
        // instead of being reported again.
        if (touching.IsNull() || !w.IsAlive(touching)) {
            touching = {};
        } else {
            auto frame = Units::CollisionUpdateFrame::Create();
            frame.SetCollisions({touching});
            // Contact is reported anew in each frame while `touching` is set, as for a player who
            // stays put. The finished clip and the payment below are used up at once.
            w.GetStash<Units::CollisionUpdateFrame>().Set(player, std::move(frame));
            w.GetStash<Units::CollisionDataReady>().Set(player, {});
        }
        if (!interacted.IsNull()) {
            w.GetStash<Units::InteractedWithObjectFrame>().Set(interacted, {player});
            interacted = {};
        }
        if (pay > 0) {
            // `payee` must be set along with `pay` and must own a storage, which a free chest does
            // not. The changed mark goes with the new items, since the storage is filled directly
            // here.
            w.GetStash<Items::ItemStorage>().Get(payee).AddItem(gold, pay);
            w.GetStash<Items::ItemStorageChangedFrame>().Set(payee, Items::ItemStorageChangedFrame::Create());
            pay = 0;
        }
    }
    void Land(World& w) {
        if (!landing.IsNull()) {
            // The mark goes on the chest the reward came from, not on a pickup.
            w.GetStash<Items::PickupDroppedFrame>().Set(landing, {});
            landing = {};
        }
    }
    static bool Destroyed(const Kestrel::Engine::Ref<Kestrel::Engine::GameObject>& object) {
        // The null check has to come first, since the other two calls go through the reference. An
        // object only queued for destruction already counts as destroyed.
        return object.Get() == nullptr || object->IsDestroyPending() || object->IsDestroyed();
    }
    template <class T>
    bool Has(Entity entity) {
        // A removed entity simply has no component, so tests can ask about a chest that may be
        // gone without touching the stash for it.
        return world->IsAlive(entity) && world->GetStash<T>().Has(entity);
    }
    std::vector<Items::SpawnPickup> Drops() {
        std::vector<Items::SpawnPickup> drops;
        for (const Entity entity : world->Filter().With<Items::SpawnPickup>().Build()) {
            drops.push_back(world->GetStash<Items::SpawnPickup>().Get(entity));
        }
        return drops;
    }
    void Frames(int count, float deltaTime = 0.25f) {
        for (int i = 0; i < count; ++i) {
            RunFrame(*world, deltaTime);
        }
    }

    // Members are destroyed in reverse order, so the engine, declared first, outlives the world
    // and the references to scene objects below.
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<World> world;
    std::unique_ptr<Ecs::CobbleWorld> cobble;
    std::shared_ptr<RecordsRepository> repository = std::make_shared<RecordsRepository>();
    std::shared_ptr<Stages::CurrentStageProvider> stage = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<RecordingQuestEvents> quests = std::make_shared<RecordingQuestEvents>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    Events events;
    // A null entity means that nothing is scripted; only `touching` keeps its value from frame to
    // frame.
    Entity gold, wood, player, touching, interacted, payee, landing;
    int pay = 0;
    Kestrel::Engine::GameObject* interactZone = nullptr;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> chestObject;
};

TEST_F(ChestTest, WithoutAPriceItOpensOnContactDropsItsRewardAfterTheDelayAndTellsEveryone) {
    const Entity chest = Spawn({});
    EXPECT_FALSE(Has<Ecs::Actions::IsLocked>(chest));
    EXPECT_FALSE(Has<Items::ItemStorage>(chest));

    touching = chest;
    RunFrame(*world, 0.25f);
    EXPECT_TRUE(Has<ChestOpeningProcess>(chest));
    EXPECT_FALSE(Has<Units::CollisionTarget>(chest)) << "the player touches it no more";
    EXPECT_TRUE(Drops().empty()) << "the drop waits for dropDelay";

    // The frame of the touch counts towards the delay: 0.25 + 0.25 reaches the 0.5 s of
    // `dropDelay`, so the reward drops in this second frame.
    RunFrame(*world, 0.25f);
    const std::vector<Items::SpawnPickup> drops = Drops();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].items.size(), 2u);
    EXPECT_EQ(drops[0].source, chest);
    EXPECT_EQ(drops[0].sourceType, Items::ItemSourceType::Chest);
    EXPECT_EQ(drops[0].originId, "CHS_CAMP");
    EXPECT_FLOAT_EQ(drops[0].sourceOrigin.radius, 0);
    EXPECT_FLOAT_EQ(drops[0].targetOrigin.radius, 2) << "the ring of dropRadius";
    EXPECT_FLOAT_EQ(drops[0].targetOrigin.origin.z, 4);
    EXPECT_FALSE(drops[0].autoPickup);
    EXPECT_TRUE(Has<OpenedChestFlag>(chest));
    EXPECT_FALSE(Has<ChestOpeningProcess>(chest));
    EXPECT_EQ(quests->opened, std::vector<std::string>{"CHS_CAMP"});
    EXPECT_EQ(analytics->opened, std::vector<std::string>{"CHS_CAMP"});
    EXPECT_EQ(logger->opened, std::vector<std::string>{"CHS_CAMP"});
    EXPECT_EQ(logger->rewardSize, 2u);
    EXPECT_FALSE(interactZone->ActiveSelf()) << "hidden once opened";
    ASSERT_NE(repository->Chest("CHS_CAMP_36600"), nullptr);
    EXPECT_TRUE(repository->Chest("CHS_CAMP_36600")->isOpened);
    EXPECT_TRUE(repository->Chest("CHS_CAMP_36600")->pricePaid.empty()) << "no price, nothing paid";

    // The script still reports the contact for another second, so it is the chest's own state that
    // prevents a second opening.
    Frames(4);
    EXPECT_EQ(quests->opened.size(), 1u) << "opened once";
}

TEST_F(ChestTest, WithAClipTheTouchStartsTheInteractionAndTheChestOpensWhenItEnds) {
    const Entity chest = Spawn({.clip = true});
    ASSERT_TRUE(Has<Units::InteractClipHolder>(chest));
    EXPECT_EQ(world->GetStash<Units::InteractClipHolder>().Get(chest).interactMoveTarget.Get(),
              &interactZone->GetTransform());

    touching = chest;
    // The phases are called one by one so that the start flag is read right after the update,
    // before a later phase could clear it. The last two phases are still needed to finish the
    // frame and drop its marks.
    world->FixedUpdate(0.25f);
    world->Update(0.25f);
    ASSERT_TRUE(Has<Units::InteractStartFlag>(player));
    EXPECT_EQ(world->GetStash<Units::InteractStartFlag>().Get(player).clipHolder, chest);
    EXPECT_FALSE(Has<ChestOpeningProcess>(chest)) << "the clip comes first";
    world->LateUpdate(0.25f);
    world->CleanupUpdate(0.25f);

    // With the contact gone, the end of the clip alone has to open the chest.
    touching = {};
    interacted = chest;
    RunFrame(*world, 0.25f);
    EXPECT_TRUE(Has<ChestOpeningProcess>(chest));
    RunFrame(*world, 0.25f);
    EXPECT_TRUE(Has<OpenedChestFlag>(chest));
    EXPECT_EQ(Drops().size(), 1u);
}

TEST_F(ChestTest, ALockedChestIgnoresThePlayerUntilItsPriceIsPaidThenOpensFromTheNextFrame) {
    const Entity chest = Spawn({.price = 3});
    ASSERT_TRUE(Has<Ecs::Actions::IsLocked>(chest));
    const auto& receiver = world->GetStash<Items::ItemReceiver>().Get(chest);
    EXPECT_EQ(receiver.type, Items::SpendResourceType::ChestPrice);
    EXPECT_EQ(receiver.id, "CHS_CAMP");
    EXPECT_EQ(world->GetStash<Items::ItemStorageZoneOwner>().Get(chest).storageZone, chest);
    // The contact lasts from the first frame on, so it is the lock that keeps the chest shut, and
    // no new touch is needed after the payment.
    touching = chest;
    payee = chest;

    pay = 2;
    RunFrame(*world, 0.25f);
    EXPECT_TRUE(Has<Ecs::Actions::IsLocked>(chest));
    EXPECT_FALSE(Has<ChestOpeningProcess>(chest));
    ASSERT_NE(repository->Chest("CHS_CAMP_36600"), nullptr) << "every payment is saved";
    EXPECT_EQ(repository->Chest("CHS_CAMP_36600")->pricePaid.at("RES_GOLD"), 2);

    pay = 1;
    RunFrame(*world, 0.25f);
    EXPECT_FALSE(Has<Ecs::Actions::IsLocked>(chest)) << "unlocked in the paying frame";
    EXPECT_FALSE(Has<ChestOpeningProcess>(chest)) << "the track ran before the unlock";
    // The record holds the running total, 2 + 1 = 3, not the last payment.
    EXPECT_EQ(repository->Chest("CHS_CAMP_36600")->pricePaid.at("RES_GOLD"), 3);

    RunFrame(*world, 0.25f);
    EXPECT_TRUE(Has<ChestOpeningProcess>(chest));
}

TEST_F(ChestTest, ARecordRestoresTheLockAndThePaymentSoFar) {
    struct Case {
        const char* name;
        int paid;
        bool locked;
        int stored;
    };
    // The lock depends on the saved count reaching the price: 4 of 10 stays locked with 4 in the
    // storage, 10 of 10 starts unlocked. A negative count is treated as nothing paid, so -3 must
    // not raise what is still owed.
    for (const Case& c : {Case{"nothing saved", 0, true, 0}, Case{"4 of 10", 4, true, 4},
                          Case{"10 of 10", 10, false, 10}, Case{"a negative count", -3, true, 0}}) {
        SCOPED_TRACE(c.name);
        ChestState state("CHS_CAMP", "CHS_CAMP_36600");
        // For 0 the map stays empty, so the first case covers a missing entry and not an entry of
        // zero.
        if (c.paid != 0) {
            state.pricePaid["RES_GOLD"] = c.paid;
        }
        // No frame is run in this test: lock and storage must be right as soon as the factory
        // returns.
        const Entity chest = Spawn({.price = 10}, &state);
        EXPECT_EQ(Has<Ecs::Actions::IsLocked>(chest), c.locked);
        EXPECT_EQ(world->GetStash<Items::ItemStorage>().Get(chest).GetItemCount("RES_GOLD"), c.stored);
        EXPECT_TRUE(Has<Units::CollisionTarget>(chest));
        world->DisposeEntity(chest);
    }
}

TEST_F(ChestTest, AnOpenedRecordRemovesTheChestOrShowsItOpenedForGood) {
    ChestState state("CHS_CAMP", "CHS_CAMP_36600");
    state.isOpened = true;

    const Entity removed = Spawn({.shouldRemove = true}, &state);
    // The next `Spawn` overwrites `chestObject`, so the first chest's object is remembered here.
    const Kestrel::Engine::Ref<Kestrel::Engine::GameObject> removedObject = chestObject;
    EXPECT_TRUE(Has<Ecs::Common::OneFrame::DestroyEntityFlag>(removed));
    EXPECT_TRUE(world->GetStash<ChestComponent>().Get(removed).id.empty());

    const Entity kept = Spawn({.shouldRemove = false}, &state);
    EXPECT_TRUE(Has<ChestForceOpenFrame>(kept));
    EXPECT_TRUE(Has<OpenedChestFlag>(kept));
    EXPECT_FALSE(Has<Units::CollisionTarget>(kept)) << "never opened again";
    EXPECT_FALSE(interactZone->ActiveSelf());

    // Both ways of opening are tried at once. The chest already counts as opened, so neither may
    // drop a second reward or announce a quest event.
    touching = kept;
    interacted = kept;
    Frames(3);
    EXPECT_TRUE(Has<OpenedChestFlag>(kept));
    EXPECT_FALSE(world->IsAlive(removed)) << "removed at once";
    EXPECT_TRUE(Destroyed(removedObject)) << "with its scene object";
    EXPECT_FALSE(Destroyed(chestObject));
    EXPECT_FALSE(Has<ChestOpeningProcess>(kept));
    EXPECT_TRUE(Drops().empty());
    EXPECT_TRUE(quests->opened.empty());
}

TEST_F(ChestTest, ALandedRewardStartsTheRemovalAndEachLandingRestartsIt) {
    // With no delay the opening starts and ends in the frame of the touch.
    const Entity chest = Spawn({.dropDelay = 0});
    touching = chest;
    RunFrame(*world, 0.25f);
    ASSERT_TRUE(Has<OpenedChestFlag>(chest));
    touching = {};

    landing = chest;
    RunFrame(*world, 0.25f);
    EXPECT_TRUE(Has<ChestRemoveProcess>(chest));
    Frames(2);  // 0.5 of 1 s
    landing = chest;
    Frames(3);  // restarted: 0.75 of 1 s
    // Six frames, 1.5 s, have run since the first landing, more than the delay of 1 s, so the
    // chest is alive only because the second landing restarted it. That landing's own frame
    // counts, and the fourth frame below completes the second.
    ASSERT_TRUE(world->IsAlive(chest));
    EXPECT_TRUE(Has<ChestRemoveProcess>(chest));
    Frames(1);
    EXPECT_FALSE(world->IsAlive(chest)) << "removed destroyDelay after the last landing";
    EXPECT_TRUE(Destroyed(chestObject));
}

TEST_F(ChestTest, AnEmptyRewardOpensAndStays) {
    const Entity chest = Spawn({.rewards = 0, .dropDelay = 0});
    touching = chest;
    // Six frames make 1.5 s, longer than `destroyDelay`. Removal is started by a landing, not by
    // the opening, and nothing was dropped that could land.
    Frames(6);
    EXPECT_TRUE(Has<OpenedChestFlag>(chest));
    EXPECT_EQ(quests->opened.size(), 1u);
    EXPECT_FALSE(Has<ChestRemoveProcess>(chest));
    EXPECT_TRUE(world->IsAlive(chest));
}

TEST_F(ChestTest, AChestThatKeepsItselfIgnoresLandings) {
    const Entity chest = Spawn({.shouldRemove = false, .dropDelay = 0});
    touching = chest;
    RunFrame(*world, 0.25f);
    landing = chest;
    // The landing falls in the first of these frames; the eight together last 2 s, twice the delay
    // after which a removable chest would be gone.
    Frames(8);
    EXPECT_TRUE(world->IsAlive(chest));
    EXPECT_FALSE(Has<ChestRemoveProcess>(chest));
}

}  // namespace
}  // namespace Cobbleton::Testing
