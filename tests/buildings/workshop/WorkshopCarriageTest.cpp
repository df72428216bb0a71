/*
 * Checks that a workshop carriage becomes an equipment workshop and that its master is placed
 * there only once rescued. The fixture prepares the spawn system and a template with one filled
 * and one empty level. Each case then calls one of the two creation overloads, for a new or a
 * restored carriage, and reads the components straight away. A last test covers which data model
 * the loader delegate accepts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "home/carriages/CarriageComponents.h"
#include "home/workshop/WorkshopCarriage.h"
#include "platform/engine/objects/GameObject.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "support/EngineHarness.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "platform/async/Task.h"
#include "world/conditions/IConditionData.h"
#include "world/database/MemoryRuntimeDatabase.h"
#include "world/records/HandlerState.h"

namespace Cobbleton::Testing {
namespace {

using namespace Home;

class OpenWorkshopCarriageSpawn final : public WorkshopCarriageSpawnSystem {
public:
    using WorkshopCarriageSpawnSystem::CreateRuntimeComponent;
};

// The cases need a condition to be present in the model, not to be evaluated, so the specification
// it creates is null.
class AnyCondition final : public Ecs::Conditions::BaseConditionData {
public:
    Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator>, Kestrel::CancellationToken) const override {
        co_return nullptr;
    }
};

// The flags build on each other: hasHandler is read only for a restored carriage, and performed
// only when there is a handler.
struct MasterCase {
    const char* name;
    bool hasConditions;
    bool restored;
    bool hasHandler;
    bool performed;
    bool master;
};

class WorkshopCarriageTest : public ::testing::TestWithParam<MasterCase> {
protected:
    WorkshopCarriageTest() {
        // The registry and the database are real objects, while the other collaborators are null,
        // so a test added here cannot rely on those.
        spawn->Construct(nullptr, std::make_shared<Stages::WorldObjectRegistry>(),
                         std::make_shared<Ecs::Database::MemoryRuntimeDatabase>(), nullptr, nullptr, {});
        cobble.PushSystems(GroupBuilder(Ecs::SystemGroupIds::Stage).Update(spawn).Build());
        RunFrame(*ecs, 0);
        // Two levels, the first with one recipe and the second with none, let the test see that an
        // empty level is kept rather than dropped.
        workshopTemplate.levels = {{{Buildings::WorkshopRecipe{"EQ_BAT", ecs->CreateEntity(), {}}}}, {}};
        // The deleter does nothing because Create hands back a reference and not ownership. With
        // the default deleter the shared pointer would delete an object it does not own.
        workshopTemplate.masterPrefab = std::shared_ptr<Kestrel::Engine::GameObject>(
            &Kestrel::Engine::GameObject::Create("Master"), [](Kestrel::Engine::GameObject*) {});
    }
    ~WorkshopCarriageTest() override { ecs->Dispose(); }

    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<World> ecs = MakeWorld();
    Ecs::CobbleWorld cobble{ecs};
    std::shared_ptr<OpenWorkshopCarriageSpawn> spawn = std::make_shared<OpenWorkshopCarriageSpawn>();
    WorkshopTemplate workshopTemplate;
};

// No frame runs between creation and the assertions, so AssignmentChangedFrame can still be
// observed on the carriage.
TEST_P(WorkshopCarriageTest, AnEquipmentWorkshopWithItsMasterOnlyOnceRescued) {
    const MasterCase& row = GetParam();
    WorkshopCarriageDataModel model;
    if (row.hasConditions) {
        model.activateConditions.push_back(std::make_shared<AnyCondition>());
    }
    const Entity carriage = ecs->CreateEntity();
    if (row.restored) {
        WorkshopCarriageState state("CARRIAGE_WORKSHOP", "WORKSHOP_1");
        if (row.hasHandler) {
            auto handler = std::make_shared<Cobbleton::World::HandlerState>();
            handler->isPerformed = row.performed;
            state.handlers.push_back(handler);
        }
        spawn->CreateRuntimeComponent(model, workshopTemplate, state, carriage);
    } else {
        spawn->CreateRuntimeComponent(model, workshopTemplate, carriage);
    }
    EXPECT_EQ(ecs->GetStash<WorkshopCarriageComponent>().Get(carriage).isMasterSaved, row.master);
    EXPECT_TRUE(ecs->GetStash<Buildings::EquipmentWorkshopComponent>().Has(carriage));
    const auto& workshop = ecs->GetStash<Buildings::WorkshopComponent>().Get(carriage);
    // New and restored carriages are expected to have the same id, so the names in the saved state
    // do not flow into it.
    EXPECT_EQ(workshop.id, "TypeName");
    ASSERT_EQ(workshop.levels.size(), 2u);
    EXPECT_TRUE(workshop.levels[1].recipes.empty()) << "a level without recipes stays empty";
    // Asserted rather than expected, because the block below reads this component when the master
    // is there.
    ASSERT_EQ(ecs->GetStash<WorkerPlacementComponent>().Has(carriage), row.master);
    EXPECT_EQ(ecs->GetStash<AssignmentChangedFrame>().Has(carriage), row.master);
    if (row.master) {
        const auto& placement = ecs->GetStash<WorkerPlacementComponent>().Get(carriage);
        ASSERT_EQ(placement.workers.size(), 1u);
        EXPECT_EQ(placement.maxCount, 1);
        // Comparing the pointers shows that the worker uses the template's own prefab.
        EXPECT_EQ(ecs->GetStash<InhabitantHomeView>().Get(placement.workers[0]).skinPrefab,
                  workshopTemplate.masterPrefab);
    }
}

// The master is there when the model has no conditions, or when the restored handler has been
// performed. A restored carriage with conditions but no handler counts as not rescued, while one
// without conditions needs no handler.
INSTANTIATE_TEST_SUITE_P(Cases, WorkshopCarriageTest,
                         ::testing::Values(MasterCase{"NewWithoutConditions", false, false, false, false, true},
                                           MasterCase{"NewWithConditions", true, false, false, false, false},
                                           MasterCase{"RestoredPerformed", true, true, true, true, true},
                                           MasterCase{"RestoredNotPerformed", true, true, true, false, false},
                                           MasterCase{"RestoredWithoutHandler", true, true, false, false, false},
                                           MasterCase{"RestoredWithoutConditions", false, true, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The decision rests on the type of the model passed in, so the delegate can be built with null
// collaborators here.
TEST(WorkshopLoaderDelegateTest, HandlesOnlyTheWorkshopCarriage) {
    const WorkshopLoaderDelegate delegate(nullptr, nullptr, nullptr, {});
    EXPECT_TRUE(delegate.CanHandle(WorkshopCarriageDataModel()));
    EXPECT_FALSE(delegate.CanHandle(Stages::ReceptionDataModel()));
}

}  // namespace
}  // namespace Cobbleton::Testing
