/*
 * Steps the teleport systems of a stage frame by frame over a world that the fixture builds by
 * hand, with engine objects for the trigger zone and a stage repository over a temporary save
 * folder. Load() registers the systems, places one teleport and runs a frame; a test then flips a
 * condition or sets an enter, exit or arrive component, runs another frame, and reads the outcome
 * from the stashes, the repository or the analytics double. Conditions are switched through shared
 * pointers, so a test can still reach them after the systems have taken them over. Unload()
 * followed by Load(true) plays a reload on the same repository.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/assets/IAssetLoader.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "stages/CurrentStageProvider.h"
#include "stages/StageFakes.h"
#include "stages/StageStateRepository.h"
#include "stages/StageTestSupport.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/teleports/TeleportArrivalSystem.h"
#include "stages/teleports/TeleportDepartureSystem.h"
#include "stages/teleports/TeleportSerializationSystem.h"
#include "stages/teleports/TeleportSpawnSystem.h"
#include "stages/teleports/TeleportUnlockSystem.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "support/EngineHarness.h"
#include "support/QuietAnalyticEventsSender.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/actions/ActionComponent.h"
#include "world/actions/UnlockSystem.h"
#include "world/common/EntityRegistry.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/destroy/DestroyOnDisposeSystem.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/database/MemoryRuntimeDatabase.h"
#include "world/extensions/EntityExtensions.h"
#include "world/handlers/HandlerComponents.h"

namespace Cobbleton::Testing {
namespace {

using Ecs::Actions::IsLocked;
using Ecs::Handlers::HandlerComponent;
using Ecs::Handlers::HandlerPerformedFlag;
using Stages::TeleportComponent;

// A condition met when the test says; it counts its OnAdd calls.
class SwitchCondition final : public Ecs::Conditions::ICondition {
public:
    // Both values are shared with the blueprint that created the condition. The test holds the
    // blueprint, so writing to its met pointer changes the answer of conditions that already sit
    // on an entity.
    explicit SwitchCondition(std::shared_ptr<bool> met, std::shared_ptr<int> added)
        : met(std::move(met)), added(std::move(added)) {}
    bool IsMet() const override { return *met; }
    // The hint stays a null pointer, since nothing assigns it; these conditions have no hint to
    // show.
    const std::shared_ptr<const Ecs::Conditions::HintData>& HintData() const override { return hint; }
    void OnAdd(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override { ++*added; }
    void OnUpdate(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    void OnRemove(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    // A clone takes the same two pointers, not copies of their values. It follows the same switch,
    // and its OnAdd raises the same counter, so the count covers the original and its clones
    // together.
    std::shared_ptr<ICondition> Clone() const override {
        return std::make_shared<SwitchCondition>(met, added);
    }

    std::shared_ptr<bool> met;
    std::shared_ptr<int> added;
    std::shared_ptr<const Ecs::Conditions::HintData> hint;
};

// Owns the switch and the counter. Conditions created from one blueprint share them, whichever
// load created them, so a test that loads the stage twice needs only this one handle.
class SwitchBlueprint final : public Ecs::Conditions::IConditionSpecification {
public:
    std::shared_ptr<Ecs::Conditions::ICondition> Create(
        const std::string&, const Ecs::Conditions::IConditionStateProvider&) const override {
        return std::make_shared<SwitchCondition>(met, added);
    }
    std::shared_ptr<bool> met = std::make_shared<bool>(false);
    std::shared_ptr<int> added = std::make_shared<int>(0);
};

class SwitchConditionData final : public Ecs::Conditions::BaseConditionData {
public:
    explicit SwitchConditionData(std::shared_ptr<SwitchBlueprint> blueprint)
        : blueprint(std::move(blueprint)) {}
    Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator>, Kestrel::CancellationToken) const override {
        // Hands out the very blueprint the test holds. A new one made here would carry its own
        // switch, and setting met in the test would then open nothing.
        co_return blueprint;
    }
    std::shared_ptr<SwitchBlueprint> blueprint;
};

// The handler framework as far as teleports rely on it: a handler whose conditions are all met
// runs its actions once, is marked performed, and its owner is to be saved again.
class HandlerFrameworkDouble final : public Ecs::Systems::SimpleUpdateSystem<HandlerComponent> {
protected:
    // The flag set at the end of Process takes the handler out of this filter, which is what
    // limits its actions to a single run.
    Kestrel::Ecs::FilterBuilder& OnPrepareMainFilter(Kestrel::Ecs::FilterBuilder& builder) override {
        return builder.Without<HandlerPerformedFlag>();
    }
    void Process(Kestrel::Ecs::Entity entity, HandlerComponent& handler, float) override {
        Kestrel::Ecs::World& world = *World();
        // A handler without a ConditionComponent skips the check and counts as met. This is the
        // path of a teleport whose model lists no conditions.
        if (const auto* component = world.GetStash<Ecs::Conditions::ConditionComponent>().TryGet(entity)) {
            for (const auto& condition : component->conditions) {
                // One unmet condition ends the call before the flag is set, so the handler stays
                // in the filter and is asked again on the next update.
                if (!condition->IsMet()) {
                    return;
                }
            }
        }
        // Two targets are in use: the actions work on the target of the ActionComponent, while the
        // target of the HandlerComponent is the one marked dirty below.
        const auto& actions = world.GetStash<Ecs::Actions::ActionComponent>().Get(entity);
        for (const auto& action : actions.actions) {
            action->DoAction(world, actions.target);
        }
        world.GetStash<HandlerPerformedFlag>().Set(entity, {});
        // The dirty mark is what lets the performed state reach the save. The first test expects
        // the teleport's record in the repository after the same frame that ran the actions.
        Ecs::Extensions::SetDirty(handler.target);
    }
};

// Keeps the reported ids in call order, duplicates included, so a test can check both how often a
// departure was reported and with which id.
class DepartureAnalytics final : public QuietAnalyticEventsSender {
public:
    void SendTeleportUse(std::string teleportId) override { uses.push_back(std::move(teleportId)); }
    std::vector<std::string> uses;
};

class NoAssets final : public Kestrel::IAssetLoader {
protected:
    Kestrel::Task<std::any> LoadContentAsync(std::string, Kestrel::AssetType,
                                             Kestrel::CancellationToken) override {
        // The load succeeds with an empty any, so there is no content in it to cast to an asset
        // type.
        co_return std::any();
    }
};

class TeleportTest : public ::testing::Test {
protected:
    TeleportTest() {
        // Frames come from Frame() alone, so a test decides exactly how many updates lie between
        // two checks.
        ecs->SetDrivenByEngine(false);
        stageProvider->SetStage("LOC_1");
        // This name and the entry point below come back in the departure test, where the request
        // must hold StageEntry("LOC_2", Point1).
        destination->SetName("LOC_2");
        model->SetName("TELEPORT_GATE");
        model->destinationLocation =
            App::ModelLink<Stages::StageDataModel>(std::shared_ptr<Stages::StageDataModel>(destination));
        model->entry = Stages::EntryPoint::Point1;
    }
    ~TeleportTest() override {
        // The token given to the spawn system is cancelled before the world is disposed, so work
        // that watches it is told to stop while the world still exists.
        session.Cancel();
        ecs->Dispose();
    }

    // Loads the stage: the teleport systems in their phases, and one placed teleport.
    void Load(bool withSaveOfFirstLoad = false) {
        // By default LOC_1 starts with an empty state, which replaces whatever the repository held
        // for it. Pass true to keep the present state, either from an earlier Load() or put there
        // by the test; the records in it then decide how the teleport starts.
        if (!withSaveOfFirstLoad) {
            repository->SetStageState(std::make_shared<Stages::ExplorationStageState>("LOC_1"));
        }
        auto spawn = std::make_shared<Stages::TeleportSpawnSystem>(conditions, assets, comics);
        spawn->Construct(database, registry, repository, stageProvider, session.Token());
        auto serialization = std::make_shared<Stages::TeleportSerializationSystem>();
        serialization->Construct(repository, stageProvider);
        // The order follows a change through one frame: the spawn system, the handler double that
        // performs the handler, the unlock systems that react to it, then serialization in the
        // late phase. Arrival is added ahead of departure, and a unit that arrives and enters in
        // one frame must not be sent away.
        group = GroupBuilder(Ecs::SystemGroupIds::Stage)
                    .Initializer(std::make_shared<Ecs::Common::Destroy::DestroyOnDisposeSystem>())
                    .Update(spawn)
                    .Update(std::make_shared<HandlerFrameworkDouble>())
                    .Update(std::make_shared<Ecs::Actions::UnlockSystem>())
                    .Update(std::make_shared<Stages::TeleportUnlockSystem>())
                    .Late(serialization)
                    .Late(std::make_shared<Stages::TeleportArrivalSystem>())
                    .Late(std::make_shared<Stages::TeleportDepartureSystem>(analytics))
                    .Build();
        cobble.PushSystems(group);

        auto& root = Kestrel::Engine::GameObject::Create("Teleport");
        auto& zone = Kestrel::Engine::GameObject::Create("Zone", &root.GetTransform());
        auto& balloons = Kestrel::Engine::GameObject::Create("Balloons", &root.GetTransform());
        // Kept for ZoneOn(). Each Load() builds new objects and points this at the new zone, so a
        // check after a reload does not read the zone of the first load.
        zoneObject = &zone;
        teleport = ecs->CreateEntity();
        Stages::Teleport data;
        data.model = model;
        data.transform = &root.GetTransform();
        data.triggerZone = &zone.AddComponent<Kestrel::Engine::BoxCollider>();
        data.balloonParent = &balloons.GetTransform();
        balloonParent = &balloons.GetTransform();
        ecs->GetStash<Stages::Teleport>().Set(teleport, data);
        // The stage name, the model name and this id together find the saved record. The id is the
        // same on each load, which is how the second teleport entity picks up the record of the
        // first.
        ecs->GetStash<Ecs::UniqueId::UniqueIdComponent>().Set(teleport, {"gate-1"});
        // The first frame runs here, so tests start with a teleport the systems have already seen
        // once. A condition that is met before Load() would therefore be seen met from the start.
        Frame();
    }

    // The systems go first, so the stage's systems are no longer in the world when the teleport is
    // disposed and the last frame runs. The repository is left alone, and its records stay for
    // Load(true).
    void Unload() {
        cobble.RemoveSystems(group);
        ecs->DisposeEntity(teleport);
        Frame();
    }

    void Frame() { RunFrame(*ecs); }

    // Returns a null entity when there is no handler. The filter does not leave out performed
    // handlers, so null means that no handler entity exists, not merely that none is waiting. With
    // several, the last one visited would be returned.
    Entity Handler() {
        Entity found;
        for (Entity entity : ecs->Filter().With<HandlerComponent>().Build()) {
            found = entity;
        }
        return found;
    }

    // False before the first Load() as well, when no zone exists yet.
    bool ZoneOn() { return zoneObject != nullptr && zoneObject->ActiveSelf(); }

    // Members are built in this order and destroyed in reverse, and later ones use earlier ones:
    // the repository opens its storage in the save folder, the world facade takes the world, and
    // the comics fake writes to the journal. Keep a member below those its initializer uses.
    Kestrel::Testing::EngineHarness engine;
    SaveFolder save;
    Journal journal;
    Kestrel::CancellationTokenSource session;
    std::shared_ptr<World> ecs = MakeWorld();
    Ecs::CobbleWorld cobble{ecs};
    std::shared_ptr<Ecs::Database::MemoryRuntimeDatabase> database =
        std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    std::shared_ptr<Stages::WorldObjectRegistry> registry = std::make_shared<Stages::WorldObjectRegistry>();
    // The storage is opened once per test and the repository lives through both loads, so a reload
    // here reads the state this repository holds and not a newly opened storage.
    std::shared_ptr<Stages::StageStateRepository> repository =
        std::make_shared<Stages::StageStateRepository>(save.OpenStorage());
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider =
        std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditions =
        std::make_shared<Ecs::Conditions::ConditionsFactory>(nullptr);
    std::shared_ptr<NoAssets> assets = std::make_shared<NoAssets>();
    std::shared_ptr<FakeComics> comics = std::make_shared<FakeComics>(journal);
    std::shared_ptr<DepartureAnalytics> analytics = std::make_shared<DepartureAnalytics>();
    std::shared_ptr<Stages::ExplorationStageDataModel> destination =
        std::make_shared<Stages::ExplorationStageDataModel>();
    std::shared_ptr<Stages::TeleportDataModel> model = std::make_shared<Stages::TeleportDataModel>();
    std::shared_ptr<Ecs::Systems::WorldSystemGroup> group;
    Kestrel::Engine::GameObject* zoneObject = nullptr;
    Kestrel::Engine::Transform* balloonParent = nullptr;
    Entity teleport;
};

TEST_F(TeleportTest, ALockedTeleportOpensWhenItsConditionsAreMetAndStaysOpenAfterAReload) {
    auto blueprint = std::make_shared<SwitchBlueprint>();
    model->conditions.push_back(std::make_shared<SwitchConditionData>(blueprint));
    Load();

    ASSERT_TRUE(ecs->GetStash<TeleportComponent>().Has(teleport));
    EXPECT_FALSE(ZoneOn());
    EXPECT_TRUE(ecs->GetStash<IsLocked>().Has(teleport));
    const Entity handler = Handler();
    ASSERT_FALSE(handler.IsNull());
    EXPECT_EQ(ecs->GetStash<HandlerComponent>().Get(handler).id, "activation_handler");
    EXPECT_TRUE(ecs->GetStash<Ecs::Common::Activation::IsActive>().Has(handler));
    // One OnAdd for one placed teleport. The counter is shared with clones, so an add on a copy
    // besides the original would show as 2.
    EXPECT_EQ(*blueprint->added, 1);
    const auto& balloons = ecs->GetStash<Ecs::Handlers::BalloonParentComponent>().Get(teleport).transforms;
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].Get(), balloonParent);
    Frame();
    EXPECT_FALSE(ZoneOn()) << "nothing opens it before its conditions are met";

    *blueprint->met = true;
    // A single frame must carry the whole chain: the condition reads as met, the handler runs, the
    // lock goes, the zone turns on and the record is written.
    Frame();
    EXPECT_TRUE(ZoneOn());
    EXPECT_FALSE(ecs->GetStash<IsLocked>().Has(teleport));
    std::shared_ptr<Cobbleton::World::WorldObjectState> saved;
    ASSERT_TRUE(repository->TryGetObjectState("LOC_1", "TELEPORT_GATE", "gate-1", saved));
    auto record = std::dynamic_pointer_cast<Stages::TeleportState>(saved);
    ASSERT_NE(record, nullptr);
    // One handler marked as performed is what the reload below depends on to open the teleport.
    ASSERT_EQ(record->handlers.size(), 1u);
    EXPECT_EQ(record->handlers[0]->id, "activation_handler");
    EXPECT_TRUE(record->handlers[0]->isPerformed);

    Unload();
    EXPECT_FALSE(ecs->IsAlive(handler)) << "the handler goes with its teleport";
    *blueprint->met = false;
    // The switch is off again, so only the saved record can open the teleport. Were the record
    // ignored, the zone would stay off and a new handler would wait, as after the first load.
    Load(true);
    EXPECT_TRUE(ZoneOn()) << "a performed handler leaves the zone on at once";
    EXPECT_FALSE(ecs->GetStash<IsLocked>().Has(teleport));
    EXPECT_TRUE(Handler().IsNull());
}

TEST_F(TeleportTest, ASavedRecordWithoutHandlersCountsAsUnlocked) {
    model->conditions.push_back(
        std::make_shared<SwitchConditionData>(std::make_shared<SwitchBlueprint>()));
    // The state is put in place by hand and Load(true) keeps it. A plain Load() would replace it
    // with an empty one, and the teleport would start locked behind its condition, which is never
    // met here.
    repository->SetStageState(std::make_shared<Stages::ExplorationStageState>("LOC_1"));
    // The record exists but its handler list is empty. That differs from having no record at all,
    // the case in which the first test finds the teleport locked.
    repository->AddObjectState("LOC_1", std::make_shared<Stages::TeleportState>("TELEPORT_GATE", "gate-1"));
    Load(true);
    EXPECT_TRUE(ZoneOn());
    EXPECT_FALSE(ecs->GetStash<IsLocked>().Has(teleport));
    EXPECT_TRUE(Handler().IsNull());
}

TEST_F(TeleportTest, ATeleportWithoutConditionsWaitsLockedOnlyForTheHandlerToRun) {
    Load();
    const Entity handler = Handler();
    ASSERT_FALSE(handler.IsNull());
    // Neither component is added for an empty condition list: the handler has nothing to check,
    // and there is no condition that would need a place for balloons.
    EXPECT_FALSE(ecs->GetStash<Ecs::Conditions::ConditionComponent>().Has(handler));
    EXPECT_FALSE(ecs->GetStash<Ecs::Handlers::BalloonParentComponent>().Has(teleport));
    // With no ConditionComponent the double goes straight to the actions, so one more frame is
    // enough to open the zone.
    Frame();
    EXPECT_TRUE(ZoneOn());
}

TEST_F(TeleportTest, AUnitArrivingAtATeleportIsSentAwayOnlyAfterLeavingAndEnteringAgain) {
    Load();
    // The model has no conditions, so this second frame opens the teleport before units come into
    // play.
    Frame();
    const Entity unit = ecs->CreateEntity();
    auto& requests = ecs->GetStash<Stages::TeleportUnitRequest>();

    // Both events are set before one frame, as for a unit that appears inside the zone. The
    // arrival puts the unit in the teleport's registry, and while it is there its enter must not
    // become a request; otherwise it would be sent off again on landing.
    ecs->GetStash<Stages::TeleportArriveFrame>().Set(teleport, {unit});
    ecs->GetStash<Stages::TeleportEnterFrame>().Set(teleport, {unit});
    Frame();
    EXPECT_FALSE(requests.Has(unit)) << "the enter of the arrival frame does not send it away";
    EXPECT_TRUE(Ecs::Extensions::HasInRegistry(teleport, unit));

    // Leaving removes the unit from the registry, and only that makes its next enter count as a
    // departure.
    ecs->GetStash<Stages::TeleportExitFrame>().Set(teleport, {unit});
    Frame();
    EXPECT_FALSE(Ecs::Extensions::HasInRegistry(teleport, unit));
    EXPECT_FALSE(ecs->GetStash<Ecs::Common::EntityRegistry>().Has(teleport)) << "an empty registry goes";
    ecs->GetStash<Stages::TeleportEnterFrame>().Set(teleport, {unit});
    Frame();
    // The request sits on the unit, while the teleport it used is named inside the request.
    ASSERT_TRUE(requests.Has(unit));
    const auto& request = requests.Get(unit);
    EXPECT_EQ(request.destination, Stages::StageEntry("LOC_2", Stages::EntryPoint::Point1));
    EXPECT_EQ(request.teleportEntity, teleport);
    EXPECT_EQ(request.comicsAwaiter, nullptr) << "no comics data, no awaiter";
}

TEST_F(TeleportTest, EveryDepartureReportsTheModelId) {
    Load();
    Frame();
    for (int i = 0; i < 2; ++i) {
        // A new unit each time has no request and no registry entry left from the turn before, so
        // both enters are plain departures.
        const Entity unit = ecs->CreateEntity();
        ecs->GetStash<Stages::TeleportEnterFrame>().Set(teleport, {unit});
        Frame();
    }
    // The id is the model's name, not the unique id "gate-1" or the destination "LOC_2", and the
    // second use is reported like the first.
    EXPECT_EQ(analytics->uses, (std::vector<std::string>{"TELEPORT_GATE", "TELEPORT_GATE"}));
}

}  // namespace
}  // namespace Cobbleton::Testing
