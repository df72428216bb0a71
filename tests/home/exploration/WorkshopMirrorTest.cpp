/*
 * Checks the workshop carriage's mirror in a stage: the rescue of its master is saved into the
 * home record, and the home workshop button follows that state. The rig runs loading, conditions
 * and handlers in Update, then the button view, serialization and saving in Late. A mirror starts
 * with a create frame that carries model and record; loading turns it into a workshop with a
 * rescue handler, and performing that handler marks the master as saved. Popups and window events
 * are recorded, so a press is judged by what was kept.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/components/BuildingComponents.h"
#include "buildings/workshop/WorkshopComponents.h"
#include "buildings/workshop/WorkshopWindow.h"
#include "home/exploration/CarriageMirrorComponents.h"
#include "home/exploration/CarriageMirrorSystems.h"
#include "home/exploration/HomeExplorationTestSupport.h"
#include "home/exploration/WorkshopMirrorSystems.h"
#include "home/records/WorkshopCarriageState.h"
#include "home/settings/HomeSettings.h"
#include "home/workshop/WorkshopCarriageComponent.h"
#include "platform/engine/objects/GameObject.h"
#include "quests/hints/IPopupMessage.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/components/WorldObjectComponent.h"
#include "support/EngineHarness.h"
#include "support/QuietAnalyticEventsSender.h"
#include "units/components/PlayerComponents.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/actions/UnlockComponents.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/conditions/ConditionsMetSystem.h"
#include "world/database/MemoryRuntimeDatabase.h"
#include "world/extensions/WorldExtensions.h"
#include "world/database/IsDirtyFlag.h"
#include "world/handlers/HandlerComponents.h"
#include "world/handlers/HandlerPerformSystem.h"
#include "world/handlers/HandlerSerializationSystem.h"
#include "world/systems/WorldSystemGroup.h"
#include "world/timers/Timer.h"

namespace Cobbleton::Testing {
namespace {

using namespace Home;

// The workshop mirror's data without the item and figure loads: one level with the bat's recipe.
class ReadyWorkshopMirrorLoadingSystem final : public WorkshopMirrorLoadingSystem {
public:
    ReadyWorkshopMirrorLoadingSystem()
        : WorkshopMirrorLoadingSystem(std::make_shared<Ecs::Conditions::ConditionsFactory>(nullptr), nullptr) {}

protected:
    // Returns a task that is already complete, so the mirror does not wait for any asset. The
    // arguments are ignored, and each mirror gets the same data.
    Kestrel::Task<WorkshopHomeTemplate> LoadTemplateAsync(std::shared_ptr<WorkshopCarriageDataModel>, Entity,
                                                          Kestrel::CancellationToken) override {
        WorkshopTemplate workshop;
        Buildings::WorkshopRecipe bat;
        bat.itemId = "EQ_BAT";
        // The nesting is a list of levels, a level, its recipes: one level with one recipe. The
        // first test counts that level on the mirror.
        workshop.levels = {{{bat}}};
        return Kestrel::Task<WorkshopHomeTemplate>::FromResult(WorkshopHomeTemplate({}, workshop));
    }
};

// Keeps each opening as id and trigger in call order, so a test can check how many there were and
// what caused them. Other events are left to the base class.
class OpenedWindows final : public QuietAnalyticEventsSender {
public:
    void SendWindowOpen(std::string windowId, Kestrel::Ui::WindowTrigger trigger) override {
        opened.emplace_back(std::move(windowId), trigger);
    }
    std::vector<std::pair<std::string, Kestrel::Ui::WindowTrigger>> opened;
};

class WorkshopMirrorRig {
public:
    WorkshopMirrorRig() {
        model->SetName("CARRIAGE_WORKSHOP");
        settings->unavailableHint = {"Train", "WORKSHOP_UNAVAILABLE"};
        // loader and writer get their dependencies before they join the group, so no frame runs
        // with them unset. writer shares the HomeStateStore that Mirror fills, which is how a
        // rescue reaches the record.
        loader->Construct(database, Kestrel::CancellationToken{});
        writer->Construct(states, nullptr);
        // The create frame has to be gone after one frame; if it stayed, the loader could take the
        // same mirror for a new one again.
        Ecs::Extensions::RegisterOneFrameFilter<CarriageMirrorCreateFrame>(*world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
        // The order in Late decides what a test sees: the view runs before the save system, so a
        // master saved in one frame changes the button only in the next. Handlers are serialized
        // before writer, the last Late system, puts them into the carriage record.
        cobble->PushSystems(GroupBuilder(Ecs::SystemGroupIds::Stage)
                                .Update(loader)
                                .Update(std::make_shared<Ecs::Conditions::ConditionsMetSystem>())
                                .Update(std::make_shared<Ecs::Handlers::HandlerPerformSystem>())
                                .Late(std::make_shared<WorkshopExplorationViewSystem>(nullptr, popup, settings, analytics))
                                .Late(std::make_shared<Ecs::Handlers::HandlerSerializationSystem>())
                                .Late(std::make_shared<WorkshopCarriageMasterSaveSystem>())
                                .Late(writer)
                                .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
                                .Build());
        button = world->CreateEntity();
        Buildings::WorkshopButtonView view;
        view.active = &Kestrel::Engine::GameObject::Create("Active");
        view.inactive = &Kestrel::Engine::GameObject::Create("Inactive");
        world->GetStash<Buildings::WorkshopButtonView>().Set(button, view);
        world->GetStash<Units::PlayerUnitStateComponent>().Set(world->CreateEntity(), {});
        world->Commit();
    }
    ~WorkshopMirrorRig() {
        // Systems are taken out before the world they work on is disposed.
        cobble->PopSystems();
        world->Dispose();
    }

    // A saved workshop carriage and its mirror, as the mirror spawn leaves it.
    Entity Mirror(bool performed) {
        state = std::make_shared<WorkshopCarriageState>("CARRIAGE_WORKSHOP", "WS1");
        // A performed handler in the record means the master was rescued earlier. It carries
        // RescueHandlerId, the id the mirror's own rescue handler uses. Without it the record
        // starts with no handlers at all.
        if (performed) {
            auto handler = std::make_shared<Cobbleton::World::HandlerState>();
            handler->id = WorkshopMirrorLoadingSystem::RescueHandlerId;
            handler->isPerformed = true;
            state->handlers.push_back(handler);
        }
        // One record object is shared by the home state, the create frame and this rig, so a test
        // can read through state what the systems wrote.
        states->FetchHomeState()->carriages.push_back(state);
        const Entity mirror = world->CreateEntity();
        world->GetStash<CarriageMirror>().Set(mirror, {});
        world->GetStash<Ecs::Common::Activation::IsActive>().Set(mirror, {});
        world->GetStash<Stages::WorldObjectComponent>().Set(mirror, Stages::WorldObjectComponent{"CARRIAGE_WORKSHOP", "WS1"});
        world->GetStash<CarriageMirrorCreateFrame>().Set(mirror, CarriageMirrorCreateFrame{model, state});
        world->Commit();
        return mirror;
    }
    // The request is put on the button's own entity and is handled in the next Frame.
    void Press() {
        world->GetStash<Buildings::OpenHomeWorkshopWindowRequest>().Set(button, {});
        world->Commit();
    }
    void Frame() { RunFrame(*world, 0.1f); }
    bool ButtonActive() { return world->GetStash<Buildings::WorkshopButtonView>().Get(button).active->ActiveSelf(); }
    // Reads a component that is there only after the mirror has loaded or the test has set it, so
    // call it no earlier.
    bool Saved(Entity mirror) { return world->GetStash<WorkshopCarriageComponent>().Get(mirror).isMasterSaved; }

    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Kestrel::Ecs::World> world = MakeWorld("Workshop");
    std::shared_ptr<Ecs::CobbleWorld> cobble = std::make_shared<Ecs::CobbleWorld>(world);
    std::shared_ptr<WorkshopCarriageDataModel> model = std::make_shared<WorkshopCarriageDataModel>();
    std::shared_ptr<HomeStateStore> states = std::make_shared<HomeStateStore>();
    std::shared_ptr<HomeSettings> settings = std::make_shared<HomeSettings>();
    std::shared_ptr<Quest::KeptPopupMessages> popup = std::make_shared<Quest::KeptPopupMessages>();
    std::shared_ptr<OpenedWindows> analytics = std::make_shared<OpenedWindows>();
    std::shared_ptr<Ecs::Database::MemoryRuntimeDatabase> database = std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    std::shared_ptr<ReadyWorkshopMirrorLoadingSystem> loader = std::make_shared<ReadyWorkshopMirrorLoadingSystem>();
    std::shared_ptr<CarriageHandlerSerializationSystem> writer = std::make_shared<CarriageHandlerSerializationSystem>();
    std::shared_ptr<WorkshopCarriageState> state;
    Entity button;
};

// The record starts without handlers, so the one found at the end was written during these frames.
TEST(WorkshopMirrorTest, AMasterRescuedInTheStageIsSavedAndWrittenBackIntoTheHomeRecord) {
    WorkshopMirrorRig rig;
    const Entity mirror = rig.Mirror(false);
    rig.Frame();
    rig.Frame();
    ASSERT_TRUE(rig.world->GetStash<WorkshopCarriageComponent>().Has(mirror));
    const auto& workshop = rig.world->GetStash<Buildings::WorkshopComponent>().Get(mirror);
    EXPECT_EQ(workshop.id, "TypeName");
    ASSERT_EQ(workshop.levels.size(), 1u);
    EXPECT_TRUE(rig.world->GetStash<Buildings::EquipmentWorkshopComponent>().Has(mirror));
    // The owner lists handler entities, not their data, so the id is read from the first listed
    // entity's HandlerComponent. The same id must turn up in the record later.
    const auto* owner = rig.world->GetStash<Ecs::Handlers::HandlerOwnerComponent>().TryGet(mirror);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(rig.world->GetStash<Ecs::Handlers::HandlerComponent>().Get(owner->handlers.front()).id, "RescueCondition");

    // No conditions: the handler framework performs the rescue within the next frames.
    for (int i = 0; i < 4 && !rig.Saved(mirror); ++i) {
        rig.Frame();
    }
    EXPECT_TRUE(rig.Saved(mirror));
    // This assertion ends the test on an empty list, because front() below needs at least one
    // element.
    ASSERT_FALSE(rig.state->handlers.empty());
    EXPECT_EQ(rig.state->handlers.front()->id, "RescueCondition");
    EXPECT_TRUE(rig.state->handlers.front()->isPerformed);
    rig.Frame();
    EXPECT_TRUE(rig.ButtonActive()) << "the button follows from the next late update";
}

// The entities are set up by hand and without a create frame, so the loader has no part in this
// and the save rule is tested on its own.
TEST(WorkshopMirrorTest, ProgressAloneDoesNotSaveTheMasterOnlyThePerformedRescue) {
    WorkshopMirrorRig rig;
    Kestrel::Ecs::World& world = *rig.world;
    const Entity workshop = world.CreateEntity();
    world.GetStash<WorkshopCarriageComponent>().Set(workshop, WorkshopCarriageComponent{false});
    const Entity handler = world.CreateEntity();
    world.GetStash<Ecs::Handlers::HandlerOwnerComponent>().Set(workshop, Ecs::Handlers::HandlerOwnerComponent{{handler}});
    // The dirty flag says only that something changed. Saving the master also needs
    // HandlerPerformedFlag on one of the handlers listed by the owner.
    world.GetStash<Ecs::Database::IsDirtyFlag>().Set(workshop, {});
    world.Commit();
    rig.Frame();
    EXPECT_FALSE(rig.Saved(workshop)) << "dirty by progress only";

    world.GetStash<Ecs::Handlers::HandlerPerformedFlag>().Set(handler, {});
    // TryAdd fits both cases: the earlier dirty flag may have been removed during the frame or may
    // still be there.
    world.GetStash<Ecs::Database::IsDirtyFlag>().TryAdd(workshop);
    world.Commit();
    rig.Frame();
    EXPECT_TRUE(rig.Saved(workshop));
}

// With mirror false, the fields saved, timer and locked are not read. name becomes the suffix of
// the test's name, where GoogleTest accepts only letters, digits and underscores, and it must be
// unique among the rows.
struct ButtonCase {
    const char* name;
    bool mirror;
    bool saved;
    bool timer;
    bool locked;
    bool active;
};

class WorkshopButtonTest : public ::testing::TestWithParam<ButtonCase> {};

// The button opens the home's equipment workshop only for a rescued master with no construction
// or lock holding the carriage; otherwise it shows inactive and a press pops the hint.
TEST_P(WorkshopButtonTest, APressOpensTheWindowOnlyForAnActiveMirror) {
    const ButtonCase& row = GetParam();
    WorkshopMirrorRig rig;
    if (row.mirror) {
        // saved decides whether the record already holds a performed rescue. The assertion below
        // confirms that the mirror took it over before a timer or lock is added, so an inactive
        // button can be put down to those alone.
        const Entity mirror = rig.Mirror(row.saved);
        rig.Frame();
        rig.Frame();
        ASSERT_EQ(rig.Saved(mirror), row.saved);
        if (row.timer) {
            // A default timer is enough, as its presence alone keeps the button inactive. The
            // rig's group has no TimerSystem, so it does not run out during the test.
            rig.world->GetStash<Ecs::Timers::Timer>().Set(mirror, {});
        }
        if (row.locked) {
            rig.world->GetStash<Ecs::Actions::IsLocked>().Set(mirror, {});
        }
        rig.world->Commit();
    }
    // This frame lets the view catch up before the press. Without a mirror it is the first frame
    // of the test, and the button must come out inactive.
    rig.Frame();
    EXPECT_EQ(rig.ButtonActive(), row.active);
    rig.Press();
    rig.Frame();
    // The press is used up within one frame on both paths; a request left behind could act again
    // in the next frame.
    EXPECT_FALSE(rig.world->GetStash<Buildings::OpenHomeWorkshopWindowRequest>().Has(rig.button));
    // One outcome excludes the other: either a single window event and no hint, or a single hint
    // and no event.
    if (row.active) {
        EXPECT_TRUE(rig.popup->shown.empty());
        ASSERT_EQ(rig.analytics->opened.size(), 1u);
        EXPECT_EQ(rig.analytics->opened[0].first, "EquipmentWorkshopWindow");
        EXPECT_EQ(rig.analytics->opened[0].second, Kestrel::Ui::WindowTrigger::OpenButton);
    } else {
        ASSERT_EQ(rig.popup->shown.size(), 1u);
        EXPECT_EQ(rig.popup->shown[0], rig.settings->unavailableHint);
        EXPECT_TRUE(rig.analytics->opened.empty());
    }
}

// The last two rows differ from RescuedMaster in one input each, which shows that a timer or a
// lock is enough by itself.
INSTANTIATE_TEST_SUITE_P(Cases, WorkshopButtonTest,
                         ::testing::Values(ButtonCase{"NoWorkshopCarriage", false, false, false, false, false},
                                           ButtonCase{"RescuedMaster", true, true, false, false, true},
                                           ButtonCase{"UnderConstruction", true, true, true, false, false},
                                           ButtonCase{"WaitingToBeOpenedAtHome", true, true, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Cobbleton::Testing
