#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "buildings/repair/RepairComponents.h"
#include "home/carriages/BaseCarriageSerializationSystem.h"
#include "home/carriages/CarriageSystems.h"
#include "items/ItemsTestSupport.h"
#include "items/components/ItemStorage.h"
#include "items/storage/ItemStorageDisposeSystem.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "stages/IStageStateRepository.h"
#include "stages/records/HomeStageState.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "support/FrameHarness.h"
#include "support/LogCapture.h"
#include "units/components/PlayerComponents.h"
#include "world/actions/UnlockComponents.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/uniqueid/UniqueIdComponent.h"

namespace Cobbleton::Testing {
namespace {

using namespace Home;
using Buildings::BrokenObjectComponent;
using Ecs::Actions::IsLocked;

// The id becomes the model's name, which is what the build event reports and what the runtime id
// contains. The level list stays empty here, since the levels that matter to these tests sit in
// the CarriageTemplate components.
class KindModel final : public Stages::CarriageDataModel {
public:
    explicit KindModel(const std::string& id) { SetName(id); }
    const std::vector<Level*>& Levels() override { return view; }
    std::vector<Level*> view;
};
// Empty tags that tell the two templates apart. The serialization below accepts only this one, so
// a carriage on a template tagged with the other counts as another kind's.
struct KindTemplate {};
struct OtherTemplate {};
class KindState final : public CarriageState {
public:
    KindState() : CarriageState("kind") {}
};

class KindSerialization final : public BaseCarriageSerializationSystem<KindState> {
public:
    using BaseCarriageSerializationSystem::BaseCarriageSerializationSystem;

protected:
    // The tag is looked up on the template entity, not on the slot. It holds for kindTemplate and
    // fails for otherTemplate, and this answer decides whose record the system may write.
    bool HasTemplate(Entity templateEntity) override {
        return World()->GetStash<KindTemplate>().Has(templateEntity);
    }
};

// Only the home state can be fetched. The other calls throw, so a system that starts to use stage
// or object state shows up as a failure instead of working on made-up data.
class HomeStates final : public Stages::IStageStateRepository {
public:
    bool HasStageState(const std::string&) override { throw std::logic_error("unused"); }
    std::shared_ptr<Stages::ExplorationStageState> GetExplorationStageState(const std::string&) override {
        throw std::logic_error("unused");
    }
    // Reports the state as already existing, and returns the same object as the overload without
    // the flag, so a write through either one is visible to the test.
    std::shared_ptr<Stages::HomeStageState> FetchHomeState(bool& isNew) override {
        isNew = false;
        return home;
    }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState() override { return home; }
    std::shared_ptr<Stages::StageState> GetStageState(const std::string&) override { throw std::logic_error("unused"); }
    void SetStageState(std::shared_ptr<Stages::StageState>) override { throw std::logic_error("unused"); }
    bool TryGetObjectState(const std::string&, const std::string&, const std::string&,
                           std::shared_ptr<Cobbleton::World::WorldObjectState>&) override {
        throw std::logic_error("unused");
    }
    bool HasObjectState(const std::string&, const std::string&, const std::string&) override {
        throw std::logic_error("unused");
    }
    void AddObjectState(const std::string&, std::shared_ptr<Cobbleton::World::WorldObjectState>) override {
        throw std::logic_error("unused");
    }
    void Save(const std::string&) override { throw std::logic_error("unused"); }

    std::shared_ptr<Stages::HomeStageState> home = std::make_shared<Stages::HomeStageState>();
};

class RecordingQuests final : public Quest::QuestEventHandler {
public:
    std::vector<std::string> built;

protected:
    void Publish(const Quest::QuestEvent& event) override {
        // Events of other types are passed over. Ids are kept in order of arrival and with
        // duplicates, so two builds of one model give two entries.
        if (const auto* build = dynamic_cast<const Quest::BuildCarriageEvent*>(&event)) {
            built.push_back(build->CarriageId);
        }
    }
};

// Stands in for the pool that supplies carriage lines: a spawned line is a bare entity with two
// slot entities and no scene objects.
class LinePool final : public CarriageLineProvider::Pool {
public:
    explicit LinePool(World& world) : world(world) {}
    Entity Spawn(Kestrel::Engine::Transform*, int lineIndex) override {
        const Entity line = world.CreateEntity();
        CarriageLine component{{}, lineIndex};
        for (int index = 0; index < 2; ++index) {
            const Entity slot = world.CreateEntity();
            world.GetStash<CarriageSlotComponent>().Set(slot, {lineIndex, index, {}, {}});
            component.carriageSlots.push_back(slot);
        }
        // The component is moved into the stash, so the slots have to be in its list before this
        // step; the local must not be read afterwards.
        world.GetStash<CarriageLine>().Set(line, std::move(component));
        return line;
    }
    World& world;
};

// A locomotive whose layout reserves place 1 (line 0, slot 0) for the kind at its second level
// and offers the other model unreserved; the kind has three levels (its second costs 3 wood and
// builds 60 s, its third is free and instant); the player holds 10 wood.
class CarriageSystemsTest : public ::testing::Test {
public:
    CarriageSystemsTest() {
        // The time is set by hand, so a start date written by a system can be compared for exact
        // equality with CarriageUtility::Now().
        harness.clock->SetUtcNow(std::chrono::system_clock::time_point{std::chrono::seconds{1767225600}});
        World& world = *items.world;
        LocomotiveTemplate layout;
        layout.levels.push_back({{CarriageDataModelInfo(other, nullptr)}});
        layout.levels.push_back({{CarriageDataModelInfo(kind, nullptr, SlotInfo::FromPlace(1))}});
        const Entity layoutEntity = world.CreateEntity();
        world.GetStash<LocomotiveTemplate>().Set(layoutEntity, layout);
        world.GetStash<CarriageTemplate>().Set(layoutEntity, {});
        world.GetStash<LocomotiveComponent>().Set(locomotive, {});
        // The locomotive stands at level index 0 while the reservation is in the layout's index 1.
        // The free-slot cases still expect the reserved place, so the search must not stop at the
        // current level.
        world.GetStash<BaseCarriageComponent>().Set(locomotive, {layoutEntity, 0});

        CarriageTemplate levels;
        levels.levels.resize(3);
        levels.levels[0].constructionTime = 20;
        // Index 1 is the paid step: 3 wood and 60 seconds. Index 2 keeps its defaults and serves
        // as the free, instant one.
        levels.levels[1] = {{{wood, 3}}, 60, nullptr, {}, 0};
        world.GetStash<CarriageTemplate>().Set(kindTemplate, levels);
        world.GetStash<KindTemplate>().Set(kindTemplate, {});
        // Both templates get the same levels, so a difference in behaviour between them can come
        // only from their tags.
        world.GetStash<CarriageTemplate>().Set(otherTemplate, levels);
        world.GetStash<OtherTemplate>().Set(otherTemplate, {});

        player = world.CreateEntity();
        world.GetStash<Units::PlayerUnitStateComponent>().Set(player, {"PLAYER", 0, {}});
        Items::ItemStorage storage = Items::ItemStorage::Create(nullptr);
        storage.AddItem({wood, 10});
        world.GetStash<Items::ItemStorage>().Set(player, std::move(storage));

        // Kept as a member as well as pushed, because the free-slot cases call GetFreeSlot on it
        // directly.
        build = std::make_shared<CarriageBuildSystem>(pool, registry, quests);
        items.cobble->PushSystems(GroupBuilder(Ecs::SystemGroupIds::Stage)
                                      .Initializer(std::make_shared<Items::ItemStorageDisposeSystem>())
                                      .Update(build)
                                      .Update(std::make_shared<CarriageUpgradeSystem>())
                                      .Update(std::make_shared<CarriageFillSlotSystem>())
                                      .Late(std::make_shared<KindSerialization>(states))
                                      .Build());
        items.Frame();
    }
    // Takes off the group pushed by the constructor. A destructor's body runs before its members
    // are destroyed, so the world, pool and states still exist at this point.
    ~CarriageSystemsTest() override { items.cobble->PopSystems(); }

    LocomotiveAspect Aspect() { return items.world->GetAspectFactory<LocomotiveAspect>().Get(locomotive); }
    Entity Slot(int line, int index) {
        return Aspect().GetCarriageLine(*pool, line).carriageSlots[static_cast<std::size_t>(index)];
    }
    // A carriage standing in the slot, as the kind's spawn leaves it.
    void Stand(Entity slot, Entity templateEntity, int level, bool reservedPlace1 = false) {
        items.world->GetStash<BaseCarriageComponent>().Set(slot, {templateEntity, level});
        items.world->GetStash<IsBuilt>().Set(slot, {});
        const auto& place = items.world->GetStash<CarriageSlotComponent>().Get(slot);
        items.world->GetStash<Stages::WorldObjectComponent>().Set(
            slot, {"M", "U_" + std::to_string(place.lineIndex) + "_" + std::to_string(place.index)});
        // Adding the model with its place to the built templates marks the reservation as used.
        // Without it the locomotive would not list the reserved carriage as built, although the
        // slot is occupied.
        if (reservedPlace1) {
            Aspect().Locomotive().builtTemplates.push_back(CarriageDataModelInfo(kind, nullptr, SlotInfo::FromPlace(1)));
        }
        items.world->Commit();
    }
    int Wood() { return items.world->GetStash<Items::ItemStorage>().Get(player).GetItemCount("RES_WOOD"); }
    template <class T>
    bool Has(Entity entity) {
        return items.world->GetStash<T>().Has(entity);
    }
    void Update() {
        // Runs the update phase only and commits what the systems changed, so one-frame components
        // can still be checked before EndFrame.
        items.world->Update(0.1f);
        items.world->Commit();
    }
    void EndFrame() {
        items.world->LateUpdate(0.1f);
        items.world->CleanupUpdate(0.1f);
    }
    std::shared_ptr<KindState> Record(const std::string& uniqueId) {
        // Gives null when no record of this id exists. Otherwise the pointer is to the live
        // record, so one fetched earlier shows later writes too.
        return states->home->TryGetCarriageState<KindState>(uniqueId);
    }

    Kestrel::Testing::FrameHarness harness;
    // Must stay above the members whose initialisers use items.world or items.Template, since
    // members are initialised in the order of their declaration.
    ItemWorld items;
    Entity wood = items.Template("RES_WOOD");
    std::shared_ptr<KindModel> kind = std::make_shared<KindModel>("CAR_KIND");
    std::shared_ptr<KindModel> other = std::make_shared<KindModel>("CAR_OTHER");
    Entity kindTemplate = items.world->CreateEntity();
    Entity otherTemplate = items.world->CreateEntity();
    Entity locomotive = items.world->CreateEntity();
    Entity player;
    std::shared_ptr<LinePool> pool = std::make_shared<LinePool>(*items.world);
    std::shared_ptr<Stages::WorldObjectRegistry> registry = std::make_shared<Stages::WorldObjectRegistry>();
    std::shared_ptr<RecordingQuests> quests = std::make_shared<RecordingQuests>();
    std::shared_ptr<HomeStates> states = std::make_shared<HomeStates>();
    std::shared_ptr<CarriageBuildSystem> build;
};

// A fresh train per case.
struct Train final : CarriageSystemsTest {
    // GoogleTest leaves TestBody pure virtual, so this empty override is what lets a fixture be
    // created as a local object. Its setup is complete because it is done in the constructor and
    // not in SetUp, which nobody calls here.
    void TestBody() override {}
};

TEST(CarriageFreeSlotTest, AFreeSlotIsTheReservedPlaceThenTheLastLineThenANewLine) {
    struct Place {
        int line, index;
    };
    struct Case {
        const char* name;
        // True asks for a place for the model with the reservation, false for the one without.
        bool ofKind;
        std::vector<Place> standing;  // carriages already in slots (line 0 slot 0 is the reserved place)
        std::vector<Place> pending;   // slots waiting for their spawn
        Place expected;
    };
    const Case cases[] = {
        {"the reserved place wins, even in line 0 with line 1 there", true, {{1, 0}}, {}, {0, 0}},
        {"the reserved place taken: the last line", true, {{0, 0}, {1, 0}}, {}, {1, 1}},
        {"lines 0 and 1 full at the end: a new line; line 0's gap is not used", false, {{0, 0}, {1, 0}, {1, 1}}, {},
         {2, 0}},
        {"a reserved place waiting for its spawn is taken", true, {{1, 0}}, {{0, 0}}, {1, 1}},
        {"a last-line slot waiting for its spawn is taken", false, {{0, 0}}, {{0, 1}}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Train fresh;
        for (const Place& p : c.standing) {
            fresh.Stand(fresh.Slot(p.line, p.index), fresh.kindTemplate, 0, p.line == 0 && p.index == 0);
        }
        for (const Place& p : c.pending) {
            // A pending slot has a spawn request but no carriage component and no IsBuilt, so a
            // search that looked only at standing carriages would hand it out twice.
            fresh.items.world->GetStash<CarriageSpawnRequest>().Set(fresh.Slot(p.line, p.index), {});
        }
        fresh.items.world->Commit();
        const Entity slot = fresh.build->GetFreeSlot(fresh.Aspect(), c.ofKind ? *fresh.kind : *fresh.other);
        const auto& place = fresh.items.world->GetStash<CarriageSlotComponent>().Get(slot);
        EXPECT_EQ(place.lineIndex, c.expected.line);
        EXPECT_EQ(place.index, c.expected.index);
    }
}

TEST_F(CarriageSystemsTest, ABuildPaysTakesAnIdAndFiresItsEventInOneFrameAndTwoBuildsNeverShareASlot) {
    auto info = CarriageDataModelInfo(other, std::make_shared<CarriageBuildInfo>());
    // The price comes from the build info in the request, not from the template's levels. At 4
    // wood each, a stock of 10 covers two builds and leaves 2, too little for a third.
    info.buildInfo()->price = {{wood, 4}};
    for (int i = 0; i < 2; ++i) {
        const Entity request = items.world->CreateEntity();
        items.world->GetStash<CarriageBuildRequest>().Set(request, {info});
    }
    items.world->Commit();
    Update();
    EXPECT_EQ(Wood(), 2);
    EXPECT_EQ(quests->built, (std::vector<std::string>{"CAR_OTHER", "CAR_OTHER"}));
    const Entity first = Slot(0, 0);
    const Entity second = Slot(0, 1);
    for (const Entity slot : {first, second}) {
        ASSERT_TRUE(Has<CarriageSpawnRequest>(slot));
        EXPECT_EQ(items.world->GetStash<CarriageSpawnRequest>().Get(slot).model, other);
        EXPECT_FALSE(items.world->GetStash<CarriageSpawnRequest>().Get(slot).isPrebuilt);
        // rfind with position 0 can match only at the start, so this checks the prefix and leaves
        // the rest of the id open.
        EXPECT_EQ(items.world->GetStash<Ecs::UniqueId::UniqueIdComponent>().Get(slot).id.rfind("RUNTIME_CAR_OTHER_", 0), 0u);
        EXPECT_TRUE(Has<PlayRepairVfxRequest>(slot));
        EXPECT_FALSE(Has<BaseCarriageComponent>(slot)) << "the carriage comes with its kind's spawn";
    }

    // Capture starts after the two paid builds, so the error found below belongs to the third
    // request.
    Kestrel::Testing::LogCapture log;
    const Entity poor = items.world->CreateEntity();
    items.world->GetStash<CarriageBuildRequest>().Set(poor, {info});
    items.world->Commit();
    Update();
    EXPECT_EQ(Wood(), 2) << "short: nothing paid";
    EXPECT_EQ(quests->built.size(), 2u);
    // Matches a fragment of the Russian message about insufficient resources; rewording that
    // message means changing this line too.
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "Недостаточно ресурсов"));
    EXPECT_TRUE(Has<Ecs::Common::OneFrame::DestroyEntityFlag>(poor)) << "the request goes either way";
}

TEST_F(CarriageSystemsTest, AFirstConstructionIsSavedLockedAndNotBuilt) {
    // Line and index are both 1, so a record that left them at zero could not pass the checks
    // below.
    const Entity slot = Slot(1, 1);
    items.world->GetStash<Stages::WorldObjectComponent>().Set(slot, {"CAR_KIND", "NEW"});
    items.world->GetStash<CarriageBuildFrame>().Set(slot, {});
    // The writing system works from the dirty mark, so the slot is marked by hand, as no build
    // request has gone through here.
    Ecs::Extensions::SetDirty(slot);
    const Entity fill = items.world->CreateEntity();
    // The fill component sits on an entity of its own and points at the slot. It names level index
    // 0, whose construction time in the template is also 20 seconds.
    items.world->GetStash<CarriageFillSlotFrame>().Set(fill, {kindTemplate, slot, 0, 20, 20});
    items.world->Commit();
    Update();
    EXPECT_TRUE(Has<IsLocked>(slot));
    EXPECT_FALSE(Has<IsBuilt>(slot));
    EXPECT_FLOAT_EQ(items.world->GetStash<BrokenObjectComponent>().Get(slot).remainTime, 20);
    EndFrame();
    const auto record = Record("NEW");
    ASSERT_NE(record, nullptr) << "created on the first write";
    EXPECT_EQ(record->modelId, "CAR_KIND");
    EXPECT_FALSE(record->isBuilt);
    EXPECT_TRUE(record->isLocked);
    EXPECT_EQ(record->lineIndex, 1);
    EXPECT_EQ(record->carriageIndex, 1);
    EXPECT_EQ(record->constructionStartTimeDate, CarriageUtility::Now());
}

TEST_F(CarriageSystemsTest, UpgradesRaiseTheLevelOnPaymentAndOnlyTheKindsSystemWritesTheRecord) {
    const Entity slot = Slot(0, 1);
    Stand(slot, kindTemplate, 0);
    items.world->GetStash<CarriageUpgradeRequest>().Set(slot, {});
    items.world->Commit();
    Update();
    // Moving from level index 0 to 1 costs 3 of the 10 wood. The level rises at payment, while the
    // lock shows that the 60 seconds of work are still to come.
    EXPECT_EQ(Wood(), 7);
    EXPECT_EQ(items.world->GetStash<BaseCarriageComponent>().Get(slot).currentLevelIndex, 1);
    EXPECT_TRUE(Has<IsLocked>(slot));
    EXPECT_TRUE(Has<IsBuilt>(slot)) << "an upgrade keeps the carriage built";
    EXPECT_TRUE(Has<WaitingForAssignmentFlag>(slot));
    EXPECT_FALSE(Has<CarriageUpgradeRequest>(slot));
    EndFrame();
    const auto record = Record("U_0_1");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->levelIndex, 1);
    EXPECT_TRUE(record->isLocked);
    EXPECT_TRUE(record->isBuilt);
    const auto paidAt = CarriageUtility::Now();
    EXPECT_EQ(record->constructionStartTimeDate, paidAt);

    // Level 2 takes no time: done at once, the date kept.
    harness.clock->SetUtcNow(harness.clock->UtcNow() + std::chrono::seconds{100});
    // The test removes the lock and the broken state itself to put the slot where a finished
    // construction leaves it. The clock has moved 100 seconds, so a start date written anew would
    // differ from paidAt.
    items.world->GetStash<IsLocked>().Remove(slot);
    items.world->GetStash<BrokenObjectComponent>().Remove(slot);
    items.world->GetStash<CarriageUpgradeRequest>().Set(slot, {});
    items.world->Commit();
    Update();
    EXPECT_EQ(items.world->GetStash<BaseCarriageComponent>().Get(slot).currentLevelIndex, 2);
    EXPECT_FALSE(Has<IsLocked>(slot));
    EXPECT_FALSE(Has<BrokenObjectComponent>(slot));
    EndFrame();
    // The record was fetched before this upgrade, so seeing the new level through the old pointer
    // also shows that it is updated in place and not replaced.
    EXPECT_EQ(record->levelIndex, 2);
    EXPECT_FALSE(record->isLocked);
    EXPECT_EQ(record->constructionStartTimeDate, paidAt);

    // At the last level: refused, nothing paid, the request gone.
    Kestrel::Testing::LogCapture log;
    // The template has three levels, so index 2 is the last and there is no next level to pay for.
    items.world->GetStash<CarriageUpgradeRequest>().Set(slot, {});
    items.world->Commit();
    Update();
    EXPECT_EQ(Wood(), 7);
    EXPECT_EQ(items.world->GetStash<BaseCarriageComponent>().Get(slot).currentLevelIndex, 2);
    EXPECT_FALSE(Has<CarriageUpgradeRequest>(slot));
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "последнем уровне"));
    EndFrame();

    // Another kind's carriage stays dirty for its own system.
    const Entity foreign = Slot(1, 0);
    Stand(foreign, otherTemplate, 0);
    // Marked dirty so that the kind's system has a reason to look at it; the template's tag is
    // then the only ground for leaving it alone.
    Ecs::Extensions::SetDirty(foreign);
    items.world->Commit();
    Update();
    EndFrame();
    EXPECT_EQ(Record("U_1_0"), nullptr);
    // The mark has to outlive the whole frame, cleanup included. If it were cleared here, the
    // system of the other kind would not learn that the carriage needs saving.
    EXPECT_TRUE(Has<Ecs::Database::IsDirtyFlag>(foreign));
}

TEST(CarriageAspectTest, TheRunningNumberCountsTwoSlotsPerLine) {
    ItemWorld items;
    const Entity slot = items.world->CreateEntity();
    items.world->GetStash<CarriageSlotComponent>().Set(slot, {2, 1, {}, {}});
    items.world->Commit();
    EXPECT_EQ(items.world->GetAspectFactory<CarriageAspect>().Get(slot).TotalLinesIndex(), 5);
}

}  // namespace
}  // namespace Cobbleton::Testing
