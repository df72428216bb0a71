/*
 * Tests the path from a spawn request on a slot to a finished carriage, using a spawn system typed
 * for one test kind. A request makes the system load the model's template through the real loader,
 * whose delegate here can hold or fail the build. Once the template exists, the system creates the
 * runtime component, from a saved record if there is one, and issues a fill request with the
 * construction times. A test places requests, calls Update, reads the one-frame results and then
 * calls EndFrame. World, database, registry and loader are shared by the whole fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <functional>
#include <vector>

#include <fmt/format.h>

#include "buildings/repair/RepairComponents.h"
#include "home/carriages/CarriageSpawnSystem.h"
#include "items/ItemsTestSupport.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "platform/async/CompletionSource.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/spawn/CountedItemLoader.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "support/LogCapture.h"
#include "world/actions/UnlockComponents.h"
#include "world/database/IsDirtyFlag.h"
#include "world/database/MemoryRuntimeDatabase.h"

namespace Cobbleton::Testing {
namespace {

using namespace Home;

// A carriage kind of two levels (20 s and 40 s), and a second kind.
class TestCarriageModel : public Stages::CarriageDataModel {
public:
    explicit TestCarriageModel(const std::string& id) {
        SetName(id);
        // Sized before the pointers are taken: view points into levels, and a later resize could
        // move the elements away from under it.
        levels.resize(2);
        levels[0].constructionTime = 20;
        levels[1].constructionTime = 40;
        for (auto& level : levels) {
            view.push_back(&level);
        }
    }
    const std::vector<Level*>& Levels() override { return view; }
    std::vector<Level> levels;
    std::vector<Level*> view;
};
// A separate class, so neither the test spawn system nor the delegate takes it for its own kind.
class OtherCarriageModel final : public Stages::CarriageDataModel {
public:
    explicit OtherCarriageModel(const std::string& id) { SetName(id); }
    const std::vector<Level*>& Levels() override { return view; }
    std::vector<Level*> view;
};

struct TestTemplate {
    std::string id;
};
// restored tells which of the two CreateRuntimeComponent overloads made the carriage: false for a
// new one, true for one built from a record.
struct TestCarriage {
    bool restored = false;
};
class TestState final : public CarriageState {
public:
    TestState() : CarriageState("test") {}
};
// A valid record of the wrong class: its type is "other", while the spawn system expects
// TestState.
class OtherState final : public CarriageState {
public:
    OtherState() : CarriageState("other") {}
};

// The kind's own template, held until released.
class GatedDelegate final : public ICarriageLoaderDelegate {
public:
    bool CanHandle(const Stages::CarriageDataModel& model) const override {
        return dynamic_cast<const TestCarriageModel*>(&model) != nullptr;
    }
    // Every call adds a gate of its own, so gates[n] belongs to the n-th build. fail settles the
    // gate with an exception, whether or not gated is set; otherwise an ungated build finishes at
    // once. The parameters are taken by value and so live on in the coroutine while it waits.
    Kestrel::Task<> LoadTemplate(Entity entity, std::shared_ptr<Stages::CarriageDataModel> model,
                                 Kestrel::CancellationToken) override {
        ++loads;
        auto& gate = gates.emplace_back();
        if (fail) {
            gate.TrySetException(std::make_exception_ptr(Kestrel::InvalidOperationException("no skin")));
        } else if (!gated) {
            gate.TrySetResult();
        }
        // The task is taken as a local before waiting, and the gate reference is not used again:
        // another build may grow the vector and move its elements.
        auto wait = gate.Task();
        co_await wait;
        // Reached only after a successful gate; a failed one throws at the await, and the entity
        // never gets its TestTemplate.
        entity.World()->GetStash<TestTemplate>().Set(entity, {model->Id()});
    }
    int loads = 0;
    bool gated = false;
    bool fail = false;
    std::vector<Kestrel::CompletionSource<>> gates;
};

class TestSpawnSystem final : public CarriageSpawnSystem<TestCarriageModel, TestTemplate, TestCarriage, TestState> {
public:
    std::vector<Entity> created;

protected:
    void CreateRuntimeComponent(TestCarriageModel&, const TestTemplate&, Entity entity) override {
        // Only new carriages are listed; the overload with a record adds nothing, so the size
        // counts creations from plain requests.
        created.push_back(entity);
        World()->GetStash<TestCarriage>().Set(entity, {false});
    }
    void CreateRuntimeComponent(TestCarriageModel&, const TestTemplate&, const TestState&, Entity entity) override {
        World()->GetStash<TestCarriage>().Set(entity, {true});
    }
};

class LinePool final : public CarriageLineProvider::Pool {
public:
    explicit LinePool(World& world) : world(world) {}
    Entity Spawn(Kestrel::Engine::Transform*, int lineIndex) override {
        const Entity line = world.CreateEntity();
        CarriageLine component{{}, lineIndex};
        for (int index = 0; index < 2; ++index) {
            const Entity slot = world.CreateEntity();
            world.GetStash<CarriageSlotComponent>().Set(slot, {lineIndex, index, {}});
            // Each slot has an id before any carriage stands in it. A new carriage takes it over,
            // for example "SLOT_0_1", while a restored one brings the id of its record.
            world.GetStash<Ecs::UniqueId::UniqueIdComponent>().Set(slot, {fmt::format("SLOT_{}_{}", lineIndex, index)});
            component.carriageSlots.push_back(slot);
        }
        world.GetStash<CarriageLine>().Set(line, std::move(component));
        return line;
    }
    World& world;
};

// Returns a time chosen by the test and ignores duration and clock. left = 12 gives 12 with
// reminder 0; left = -300 gives 0 with reminder 300, which is how the system learns by how much a
// construction is overdue.
class FixedUtility final : public CarriageUtility {
public:
    int CalculateRepairTimeInSeconds(float, Kestrel::Json::UtcDateTime, int& reminder) const override {
        reminder = left < 0 ? -left : 0;
        return left > 0 ? left : 0;
    }
    int left = 0;
};

// A locomotive at level 0 whose layout offers the test kind unreserved, reserves line 1 slot 0
// for the other kind and line 2 slot 0 for the test kind.
class CarriageSpawnSystemTest : public ::testing::Test {
protected:
    CarriageSpawnSystemTest() {
        World& world = *items.world;
        LocomotiveTemplate layout;
        layout.levels.push_back({{CarriageDataModelInfo(model, nullptr),
                                  CarriageDataModelInfo(other, nullptr, SlotInfo::FromPlace(3)),
                                  CarriageDataModelInfo(model, nullptr, SlotInfo::FromPlace(5))}});
        const Entity layoutEntity = world.CreateEntity();
        world.GetStash<LocomotiveTemplate>().Set(layoutEntity, layout);
        world.GetStash<CarriageTemplate>().Set(layoutEntity, {});
        world.GetStash<LocomotiveComponent>().Set(locomotive, {});
        world.GetStash<BaseCarriageComponent>().Set(locomotive, {layoutEntity, 0});
        // The system gets its collaborators before it is pushed, as the frame below may already
        // run it.
        system->Construct(pool, registry, database, loader, utility, {});
        items.cobble->PushSystems(GroupBuilder(Ecs::SystemGroupIds::Stage).Update(system).Build());
        items.Frame();
    }
    // The group holds the system, which holds the loaders, which hold the world.
    ~CarriageSpawnSystemTest() override { items.cobble->PopSystems(); }
    LocomotiveAspect Aspect() { return items.world->GetAspectFactory<LocomotiveAspect>().Get(locomotive); }
    Entity Slot(int line, int index) { return Aspect().GetCarriageLine(*pool, line).carriageSlots[static_cast<std::size_t>(index)]; }
    // Only stores the request; nothing loads until Update. Without a state it asks for a new
    // carriage, with one for a restored carriage.
    Entity Request(int line, int index, std::shared_ptr<Stages::CarriageDataModel> of, bool prebuilt = false,
                   std::shared_ptr<CarriageState> state = nullptr) {
        const Entity slot = Slot(line, index);
        CarriageSpawnRequest request(std::move(of), prebuilt);
        request.state = std::move(state);
        items.world->GetStash<CarriageSpawnRequest>().Set(slot, request);
        return slot;
    }
    // The id follows the place, so Saved(0, 0, ...) is "SAVED_0_0". The level is not checked here,
    // which lets a test build a record with a level the model lacks.
    std::shared_ptr<TestState> Saved(int line, int index, int level, bool locked) {
        auto state = std::make_shared<TestState>();
        state->modelId = model->Id();
        state->uniqueId = fmt::format("SAVED_{}_{}", line, index);
        state->lineIndex = line;
        state->carriageIndex = index;
        state->levelIndex = level;
        state->isLocked = locked;
        return state;
    }
    template <class T>
    bool Has(Entity entity) {
        return items.world->GetStash<T>().Has(entity);
    }
    // The fill requests of this update, in order.
    std::vector<CarriageFillSlotFrame> Fills() {
        std::vector<CarriageFillSlotFrame> fills;
        for (const Entity entity : items.world->Filter().With<CarriageFillSlotFrame>().Build()) {
            fills.push_back(items.world->GetStash<CarriageFillSlotFrame>().Get(entity));
        }
        return fills;
    }
    // The commit makes added and removed components visible to the checks and filters that follow.
    void Update() {
        items.world->Update(0.1f);
        items.world->Commit();
    }
    // Finishes the frame so that one-frame components are cleaned up. Without it, fill requests of
    // one step would be counted again in the next.
    void EndFrame() {
        items.world->LateUpdate(0.1f);
        items.world->CleanupUpdate(0.1f);
    }

    // Members are built in this order: pool, loader and locomotive use items, and the loader also
    // uses database, assets and kind, so those have to stay above them.
    ItemWorld items;
    std::shared_ptr<TestCarriageModel> model = std::make_shared<TestCarriageModel>("CAR_TEST");
    std::shared_ptr<OtherCarriageModel> other = std::make_shared<OtherCarriageModel>("CAR_OTHER");
    std::shared_ptr<NullAssetLoader> assets = std::make_shared<NullAssetLoader>();
    std::shared_ptr<Ecs::Database::MemoryRuntimeDatabase> database = std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    std::shared_ptr<GatedDelegate> kind = std::make_shared<GatedDelegate>();
    // Both loaders share one database and one asset source; only the outer one knows the test
    // kind's delegate.
    std::shared_ptr<CarriageTemplateLoader> loader = std::make_shared<CarriageTemplateLoader>(
        std::make_shared<Stages::CountedItemLoader>(std::make_shared<Items::ItemTemplateLoader>(
            items.cobble, database, assets, Items::ItemTemplateLoader::Delegates{})),
        items.cobble, database, assets, CarriageTemplateLoader::Delegates{kind});
    std::shared_ptr<LinePool> pool = std::make_shared<LinePool>(*items.world);
    std::shared_ptr<Stages::WorldObjectRegistry> registry = std::make_shared<Stages::WorldObjectRegistry>();
    std::shared_ptr<FixedUtility> utility = std::make_shared<FixedUtility>();
    std::shared_ptr<TestSpawnSystem> system = std::make_shared<TestSpawnSystem>();
    Entity locomotive = items.world->CreateEntity();
};

TEST_F(CarriageSpawnSystemTest, TwoCarriagesOfOneModelShareOneTemplateAndAreCreatedTogetherOnceItIsBuilt) {
    kind->gated = true;
    const Entity first = Request(0, 0, model);
    const Entity second = Request(0, 1, model);
    Update();
    EXPECT_EQ(kind->loads, 1) << "one template build";
    EXPECT_TRUE(Has<Stages::IsLoadingFlag>(first));
    EXPECT_FALSE(Has<TestCarriage>(first));
    EndFrame();
    // Released after a full frame has passed, so the requests have to survive on their slots until
    // the template is there.
    kind->gates[0].TrySetResult();
    Update();
    ASSERT_TRUE(Has<TestCarriage>(first));
    ASSERT_TRUE(Has<TestCarriage>(second));
    EXPECT_EQ(system->created.size(), 2u) << "each once";
    const auto fills = Fills();
    ASSERT_EQ(fills.size(), 2u);
    // The template entity is shared, but builtTemplates gets an entry for each carriage placed:
    // one build, two entries.
    EXPECT_EQ(fills[0].templateEntity, fills[1].templateEntity);
    EXPECT_EQ(Aspect().Locomotive().builtTemplates.size(), 2u);
    EXPECT_EQ(items.world->GetStash<Stages::WorldObjectComponent>().Get(second).uniqueId, "SLOT_0_1");
    EXPECT_FALSE(Has<CarriageSpawnRequest>(first));
    EXPECT_FALSE(Has<Stages::IsLoadingFlag>(second));
    EndFrame();
}

TEST_F(CarriageSpawnSystemTest, ANewPrebuiltOrRestoredCarriageIsFilledWithItsTimeLeft) {
    struct Case {
        const char* name;
        bool prebuilt;
        bool saved, locked;
        // utilityLeft is what FixedUtility answers; timeUntil is what the fill request has to
        // carry. They differ for a new carriage, whose time comes from its level: 20 with the
        // utility at 0.
        int utilityLeft;
        float timeUntil;
        bool built;       // CarriageBuildFrame and dirty
        bool waitsToOpen; // completion frame, lock and repair effect
    };
    // Saved rows use levelIndex 1, so their total is 40, against 20 for the first level. Overdue
    // time stays negative, -300, instead of being cut to 0. Only an overdue carriage that is still
    // locked gets the completion frame, the lock and the effect; one still building gets none of
    // them yet.
    const Case cases[] = {
        {"new: the whole first level", false, false, false, 0, 20, true, false},
        {"prebuilt: done at once", true, false, false, 0, 0, true, false},
        {"saved, still building", false, true, true, 12, 12, false, false},
        {"saved, overdue and locked", false, true, true, -300, -300, false, true},
        {"saved, overdue and opened", false, true, false, -300, -300, false, false},
    };
    // Each row takes the first slot of the next line, since the slots of earlier rows are already
    // occupied.
    int line = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        utility->left = c.utilityLeft;
        const Entity slot = Request(line, 0, model, c.prebuilt, c.saved ? Saved(line, 0, 1, c.locked) : nullptr);
        Update();
        ASSERT_TRUE(Has<TestCarriage>(slot));
        EXPECT_EQ(items.world->GetStash<TestCarriage>().Get(slot).restored, c.saved);
        const auto fills = Fills();
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].slotEntity, slot);
        EXPECT_FLOAT_EQ(fills[0].timeUntilConstruction, c.timeUntil);
        EXPECT_EQ(fills[0].levelIndex, c.saved ? 1 : 0);
        EXPECT_FLOAT_EQ(fills[0].totalConstructionTime, c.saved ? 40 : 20);
        EXPECT_EQ(Has<CarriageBuildFrame>(slot), c.built);
        // Only a new or prebuilt carriage is marked for saving; restoring one leaves its record as
        // it is.
        EXPECT_EQ(Has<Ecs::Database::IsDirtyFlag>(slot), c.built);
        EXPECT_EQ(Has<Buildings::RepairCompleteFrame>(slot), c.waitsToOpen);
        EXPECT_EQ(Has<Ecs::Actions::IsLocked>(slot), c.waitsToOpen);
        EXPECT_EQ(Has<PlayRepairVfxRequest>(slot), c.waitsToOpen);
        EXPECT_EQ(items.world->GetStash<Stages::WorldObjectComponent>().Get(slot).uniqueId,
                  c.saved ? fmt::format("SAVED_{}_0", line) : fmt::format("SLOT_{}_0", line));
        EndFrame();
        ++line;
    }
}

TEST_F(CarriageSpawnSystemTest, APlaceReservedForAnotherKindLeavesTheChoiceToTheFreeEntries) {
    const Entity slot = Request(1, 0, model, false, Saved(1, 0, 0, false));
    Update();
    ASSERT_EQ(Aspect().Locomotive().builtTemplates.size(), 1u);
    EXPECT_FALSE(Aspect().Locomotive().builtTemplates[0].isReserved()) << "the free warehouse entry";
    EXPECT_EQ(Fills().at(0).slotEntity, slot);
    EndFrame();
    // Its own reserved place is found first.
    Request(2, 0, model, false, Saved(2, 0, 0, false));
    Update();
    ASSERT_EQ(Aspect().Locomotive().builtTemplates.size(), 2u);
    EXPECT_TRUE(Aspect().Locomotive().builtTemplates[1].isReserved());
    EndFrame();
}

TEST_F(CarriageSpawnSystemTest, AnotherKindsRequestIsLeftUntouched) {
    const Entity slot = Request(0, 0, other);
    Update();
    EXPECT_FALSE(Has<Stages::IsLoadingFlag>(slot));
    // The request stays on the slot so that the spawn system of that kind can still pick it up.
    EXPECT_TRUE(Has<CarriageSpawnRequest>(slot));
    EXPECT_EQ(kind->loads, 0);
    EndFrame();
}

TEST_F(CarriageSpawnSystemTest, ACarriageTheLayoutDoesNotOfferIsCreatedButNotPlaced) {
    Kestrel::Testing::LogCapture log;
    auto unknown = std::make_shared<TestCarriageModel>("CAR_GONE");
    // The class matches, so the template is built and the carriage created; only the search in the
    // locomotive's layout fails. Nothing is then filled or added to builtTemplates.
    const Entity slot = Request(0, 0, unknown);
    Update();
    EXPECT_TRUE(Has<TestCarriage>(slot));
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error,
                             "Локомотиву не доступна модель вагона: CAR_GONE. Невозможно восстановить стейт"));
    EXPECT_TRUE(Aspect().Locomotive().builtTemplates.empty());
    EXPECT_TRUE(Fills().empty());
    EndFrame();
}

TEST_F(CarriageSpawnSystemTest, UnusableInputIsLoggedAndLetsTheStageBecomeReady) {
    struct Case {
        const char* name;
        // A function rather than a ready record, so each row builds its own just before it is
        // used.
        std::function<std::shared_ptr<CarriageState>()> state;
        bool failTemplate;
        const char* log;
    };
    const Case cases[] = {
        {"a failed template", [] { return nullptr; }, true, "CAR_TEST"},
        {"a record of another class",
         [] {
             auto state = std::make_shared<OtherState>();
             // The id is set because the expected message starts with it.
             state->uniqueId = "SAVED_X";
             return state;
         },
         false, "SAVED_X: запись \"type\" \"other\""},
        {"a level outside the model", [this] { return Saved(0, 0, 2, false); }, false, "SAVED_0_0: \"levelIndex\" 2"},
        {"a slot index of 2", [this] {
             auto state = Saved(0, 0, 0, false);
             // A line has two slots, so index 2 is one past the end. The request itself still sits
             // on slot 0: only the record is wrong.
             state->carriageIndex = 2;
             return state;
         },
         false, "SAVED_0_0: \"carriageIndex\" 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kestrel::Testing::LogCapture log;
        // Set for every row, so the failure of the first does not reach the rows after it.
        kind->fail = c.failTemplate;
        auto state = c.state();
        // Remembered beforehand because the system works on this same object; a value corrected in
        // place would otherwise go unnoticed.
        const int levelBefore = state ? state->levelIndex : 0;
        const int indexBefore = state ? state->carriageIndex : 0;
        const Entity slot = Request(0, 0, model, false, state);
        Update();
        EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, c.log));
        EXPECT_FALSE(Has<TestCarriage>(slot));
        // A flag left behind would keep the stage loading for good, and a request left behind
        // would be tried again. Both have to go even though no carriage was made, which also frees
        // the slot for the next row.
        EXPECT_FALSE(Has<Stages::IsLoadingFlag>(slot));
        EXPECT_FALSE(Has<CarriageSpawnRequest>(slot));
        if (state) {
            EXPECT_EQ(state->levelIndex, levelBefore) << "the record is kept as it was";
            EXPECT_EQ(state->carriageIndex, indexBefore);
        }
        EndFrame();
    }
}

TEST_F(CarriageSpawnSystemTest, DisposalRemovesTheTemplatesTheRegistryEntriesAndTheCarriages) {
    const Entity slot = Request(0, 0, model);
    Update();
    // Shows that the template was registered in the first place; without this, the check after
    // disposal would prove nothing.
    ASSERT_TRUE(database->Has("CAR_TEST"));
    EndFrame();
    system->Dispose();
    // Applies the removals made by Dispose before the world is asked about the slot.
    items.world->Commit();
    EXPECT_FALSE(database->Has("CAR_TEST"));
    const std::vector<Entity>* listed = nullptr;
    // Either no list or an empty one is accepted; what matters is that no carriage of this model
    // stays listed.
    EXPECT_FALSE(registry->TryGet("CAR_TEST", listed) && !listed->empty());
    // The carriage lives on the slot entity itself, so removing it removes the slot as well.
    EXPECT_FALSE(items.world->IsAlive(slot));
}

}  // namespace
}  // namespace Cobbleton::Testing
