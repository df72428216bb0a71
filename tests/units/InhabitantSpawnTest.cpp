/*
 * Checks what the spawn system makes of one placed inhabitant and how the conditions, animation,
 * saving and cleanup systems then treat it, frame by frame. A test first changes the shared model,
 * the saved records or the fly-to point, then calls Load, which builds the systems around those
 * and creates the entity. After that it steps time with Frames and reads components, scene objects
 * and the stage repository. Load has to come after the changes that the spawn is meant to see. One
 * frame is 0.1 s for both the world and the engine, so the frame counts in the tests translate
 * directly into seconds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/enemies/KillEnemyCondition.h"
#include "combat/records/KillEnemyConditionState.h"
#include "combat/records/SpawnPointState.h"
#include "platform/async/Task.h"
#include "platform/di/Container.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/tween/TweenManager.h"
#include "stages/CurrentStageProvider.h"
#include "stages/StageStateRepository.h"
#include "stages/StageTestSupport.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "support/EngineHarness.h"
#include "units/inhabitants/Inhabitant.h"
#include "units/inhabitants/InhabitantCanvas.h"
#include "units/inhabitants/InhabitantComponents.h"
#include "units/inhabitants/InhabitantSystems.h"
#include "units/inhabitants/Registration.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/actions/ActionComponent.h"
#include "world/actions/ActionsFactory.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/destroy/DestroyOnDisposeSystem.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/conditions/ConditionsMetSystem.h"
#include "world/conditions/IConditionSpecification.h"
#include "world/database/IsDirtyFlag.h"
#include "world/database/MemoryRuntimeDatabase.h"
#include "world/extensions/WorldExtensions.h"
#include "world/uniqueid/UniqueIdComponent.h"

namespace Cobbleton::Units {
namespace {

namespace Engine = Kestrel::Engine;
using Ecs::Conditions::ConditionsMetFlag;
using Kestrel::Ecs::Entity;

// A condition without a tracker, switched by the test through its data.
class SwitchCondition final : public Ecs::Conditions::ICondition {
public:
    // The flag is shared, not copied: the test keeps the other pointer and can flip the condition
    // long after the spawn has built it.
    explicit SwitchCondition(std::shared_ptr<bool> met) : met_(std::move(met)) {}
    bool IsMet() const override { return *met_; }
    const std::shared_ptr<const Ecs::Conditions::HintData>& HintData() const override { return hint_; }
    void OnAdd(Kestrel::Ecs::World&, Entity) override {}
    void OnUpdate(Kestrel::Ecs::World&, Entity) override {}
    void OnRemove(Kestrel::Ecs::World&, Entity) override {}
    // A clone shares the same flag, so a copy held by a component still follows the test's switch.
    std::shared_ptr<ICondition> Clone() const override { return std::make_shared<SwitchCondition>(met_); }

private:
    std::shared_ptr<bool> met_;
    // Stays null, meaning no hint; HintData returns a reference, so it needs a member to refer to.
    std::shared_ptr<const Ecs::Conditions::HintData> hint_;
};

// Passes its flag along the chain a model's condition takes: CreateAsync puts it into a Blueprint,
// and Create hands it from there to a SwitchCondition. One bool is thereby reached from the data,
// the blueprint and the running condition.
class SwitchConditionData final : public Ecs::Conditions::BaseConditionData {
public:
    struct Blueprint final : Ecs::Conditions::IConditionSpecification {
        std::shared_ptr<bool> met;
        std::shared_ptr<Ecs::Conditions::ICondition> Create(
            const std::string&, const Ecs::Conditions::IConditionStateProvider&) const override {
            return std::make_shared<SwitchCondition>(met);
        }
    };
    // Returns a task that is already complete, so this condition adds no waiting to the spawn.
    Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator>, Kestrel::CancellationToken) const override {
        auto blueprint = std::make_shared<Blueprint>();
        blueprint->met = met;
        return Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>>::FromResult(
            std::move(blueprint));
    }
    // Starts unmet; a test that wants the condition met writes true through this pointer.
    std::shared_ptr<bool> met = std::make_shared<bool>(false);
};

// A name listed twice asks for two kills of that enemy. The type is filled in by hand because no
// JSON is read here, and it is the same text that the test of two conditions of one kind looks for
// in the log.
std::shared_ptr<Ecs::Conditions::IConditionData> Kills(std::vector<std::string> enemies) {
    auto kill = std::make_shared<Ecs::Enemies::Conditions::KillEnemyConditionData>();
    kill->type = "KillEnemyConditionData";
    kill->enemies = std::move(enemies);
    return kill;
}

// Saved progress of a kill condition, in the form a record stores it: the count is kept by enemy
// id.
std::shared_ptr<Combat::KillEnemyConditionState> KillState(int goblins) {
    auto state = std::make_shared<Combat::KillEnemyConditionState>();
    state->killed["ENM_GOBLIN"] = goblins;
    return state;
}

// One placed inhabitant ("inh-1" of model "INH_T") and the inhabitant systems in the stage's order,
// the conditions evaluated by the conditions system between spawn and late phase.
class InhabitantSpawn : public ::testing::Test {
protected:
    InhabitantSpawn() {
        RegisterInhabitantComponents();
        // Frames steps the world itself; the engine's loop must not step it as well, or the frame
        // counts below would no longer hold.
        ecs->SetDrivenByEngine(false);
        // The rescue system's one-frame mark, set here by hand.
        Ecs::Extensions::RegisterOneFrameFilter<InhabitantLiftFrame>(*ecs,
                                                                     Ecs::Common::OneFrame::CleanupOrder::Cleanup);
        // The same stage id is used for the state put into the repository and for the lookups in
        // Record, so all three have to agree.
        stageProvider->SetStage("LOC_1");
        repository->SetStageState(std::make_shared<Stages::ExplorationStageState>("LOC_1"));
        model->SetName("INH_T");
        // The 3 and 2 are the message's duration and cooldown, which the first test reads back
        // from the entity.
        model->conditionNotCompleteMessage = {Engine::LocalizedString(Engine::TableReference("Inhabitants"),
                                                                      Engine::TableEntryReference("INH_T_help")),
                                              3, 2};
        model->performDuration = 2;

        canvasTemplate = &Engine::GameObject::Create("InhabitantCanvasTemplate");
        auto& canvas = canvasTemplate->AddComponent<InhabitantCanvas>();
        Engine::GameObject& popup = Engine::GameObject::Create("Popup");
        popup.GetTransform().SetParent(&canvasTemplate->GetTransform());
        canvas.messagePopup = popup.AddComponent<InhabitantMessagePopup>();
        // The template itself stays inactive, so a search for canvases has to include inactive
        // objects to find it.
        canvasTemplate->SetActive(false);

        object = &Engine::GameObject::Create("INH_T");
        skin = &Engine::GameObject::Create("Skin");
        skin->GetTransform().SetParent(&object->GetTransform());
        backpack = &Engine::GameObject::Create("Backpack");
        // Starts hidden and has no parent. Its being active therefore shows that the lift began,
        // and it can still be read after the inhabitant's object is destroyed.
        backpack->SetActive(false);
        unmet = &Engine::GameObject::Create("Unmet").AddComponent<Engine::ParticleSystem>();
        met = &Engine::GameObject::Create("Met").AddComponent<Engine::ParticleSystem>();
    }
    // The tokens are cancelled before the world and the container go, so that spawning and
    // animations bound to them end first. The disposal test has already disposed the world by this
    // point, so Dispose runs a second time there.
    ~InhabitantSpawn() override {
        session.Cancel();
        stage.Cancel();
        ecs->Dispose();
        container->Teardown();
    }

    // With 0 frames the entity exists but no system has seen it yet; with 1 it has had its first
    // update. The default of 3 leaves one-frame marks from the spawn behind.
    Entity Load(int frames = 3) {
        container->SetObjectModel(engine.runtime.GetObjectModel());
        spawn = std::make_shared<InhabitantSpawnSystem>(conditions, actions,
                                                        container->Resolve<Kestrel::Di::Instantiator>());
        spawn->Construct(database, registry, repository, stageProvider, session.Token());
        // The spawn stands before the conditions system in the update, so a new inhabitant has its
        // conditions evaluated in the same frame. The late systems then work on that result, and
        // cleanup comes last. The test that loads a single frame depends on this order.
        cobble.PushSystems(
            Testing::GroupBuilder(Ecs::SystemGroupIds::Stage)
                .Initializer(std::make_shared<Ecs::Common::Destroy::DestroyOnDisposeSystem>())
                .Update(spawn)
                .Update(std::make_shared<Ecs::Conditions::ConditionsMetSystem>())
                .Late(std::make_shared<InhabitantAnimationSystem>(stage.Token()))
                .Late(std::make_shared<InhabitantSerializationSystem>(repository, stageProvider))
                .Cleanup(std::make_shared<InhabitantCleanupSystem>())
                .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
                .Build());
        Inhabitant data;
        data.model = model;
        data.inhabitantCanvas = canvasTemplate->GetComponent<InhabitantCanvas>();
        data.canvasPoint = &object->GetTransform();
        data.skinRoot = &skin->GetTransform();
        data.backpack = backpack;
        // In frames of 0.1 s the delay of 0.5 s takes 5 frames and the lift of 1 s another 10, so
        // the figure is 2 units up about 15 frames after the rescue.
        data.liftHeight = 2;
        data.liftAnimationDuration = 1;
        data.liftAnimationDelay = 0.5f;
        data.activeUnmet = {unmet};
        data.activeMet = {met};
        data.gameObject = object;
        // The raw pointer would dangle once the object is destroyed; this reference reads as null
        // instead, which is how the tests see the removal.
        objectRef = object;
        // A fly-to point created before Load turns the lift into a flight of 1 s; left null, the
        // figure is lifted in place.
        if (flyTo != nullptr) {
            data.flyToSettings.flyTo = &flyTo->GetTransform();
            data.flyToSettings.flightAnimationComponent.duration = 1;
        }
        // The entity starts with just the authored data and its unique id; the runtime components
        // have to come from the spawn system.
        inhabitant = ecs->CreateEntity();
        ecs->GetStash<Inhabitant>().Set(inhabitant, data);
        ecs->GetStash<Ecs::UniqueId::UniqueIdComponent>().Set(inhabitant, {"inh-1"});
        Frames(frames);
        return inhabitant;
    }
    // The world runs first, so that what its systems ask of the engine is taken up by the engine's
    // frame of the same count.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Testing::RunFrame(*ecs, 0.1f);
            engine.RunFrame();
        }
    }
    template <class T>
    bool Has() {
        // Checks that the entity is alive before touching the stash. False can thus also mean that
        // the whole entity is gone, so a test of absence alone does not prove that the inhabitant
        // survived.
        return ecs->IsAlive(inhabitant) && ecs->GetStash<T>().Has(inhabitant);
    }
    InhabitantCanvas* Canvas() {
        const auto* canvas = ecs->GetStash<InhabitantCanvasComponent>().TryGet(inhabitant);
        // Null both when the entity has no canvas component and when the canvas object behind it
        // no longer exists.
        return canvas != nullptr ? canvas->view.Get() : nullptr;
    }
    InhabitantState* Record() {
        std::shared_ptr<World::WorldObjectState> record;
        if (!repository->TryGetObjectState("LOC_1", "INH_T", "inh-1", record)) {
            return nullptr;
        }
        // Null for a missing record and also for one of another class. The local shared pointer
        // ends here, so the result is valid just as long as the repository keeps the record.
        return dynamic_cast<InhabitantState*>(record.get());
    }
    // The rescue as the perform system completes it.
    void Rescue() {
        // Load adds no rescue system, so its marks are put on by hand: this one starts the lift in
        // the next frame.
        ecs->GetStash<InhabitantLiftFrame>().TryAdd(inhabitant);
        ecs->GetStash<InhabitantPerformedComponent>().Set(inhabitant, {10});
        // Without the dirty flag the serialization system would have no reason to write, and the
        // rescue would not reach the record.
        ecs->GetStash<Ecs::Database::IsDirtyFlag>().TryAdd(inhabitant);
    }
    // Returns the count of the first tracker found, and -1 when there is none, so a missing
    // tracker cannot pass for a count of 0.
    int KillCount() {
        for (const Entity owner : ecs->Filter().With<Ecs::Enemies::Conditions::KillEnemyTracker>().Build()) {
            return ecs->GetStash<Ecs::Enemies::Conditions::KillEnemyTracker>().Get(owner).state->killed["ENM_GOBLIN"];
        }
        return -1;
    }

    // Members are built from top to bottom: the tween manager needs this harness's loop, the
    // repository needs the save folder and the stage wrapper needs the world. Keep each below what
    // it uses.
    Kestrel::Testing::EngineHarness engine{{}, 0.1f};
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    Testing::SaveFolder save;
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    Kestrel::CancellationTokenSource session;
    Kestrel::CancellationTokenSource stage;
    std::shared_ptr<Kestrel::Ecs::World> ecs = Testing::MakeWorld();
    Ecs::CobbleWorld cobble{ecs};
    std::shared_ptr<Ecs::Database::MemoryRuntimeDatabase> database =
        std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    std::shared_ptr<Stages::WorldObjectRegistry> registry = std::make_shared<Stages::WorldObjectRegistry>();
    std::shared_ptr<Stages::StageStateRepository> repository =
        std::make_shared<Stages::StageStateRepository>(save.OpenStorage());
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditions =
        std::make_shared<Ecs::Conditions::ConditionsFactory>(nullptr);
    std::shared_ptr<Ecs::Actions::ActionsFactory> actions =
        std::make_shared<Ecs::Actions::ActionsFactory>(nullptr, nullptr);
    std::shared_ptr<InhabitantDataModel> model = std::make_shared<InhabitantDataModel>();
    std::shared_ptr<InhabitantSpawnSystem> spawn;
    Engine::GameObject* canvasTemplate = nullptr;
    Engine::GameObject* object = nullptr;
    Engine::Ref<Engine::GameObject> objectRef;
    Engine::GameObject* skin = nullptr;
    Engine::GameObject* backpack = nullptr;
    Engine::GameObject* flyTo = nullptr;
    Engine::ParticleSystem* unmet = nullptr;
    Engine::ParticleSystem* met = nullptr;
    Entity inhabitant;
};

TEST_F(InhabitantSpawn, AFreshInhabitantIsSetUpWithItsCanvasAndMessageAndStartsInactive) {
    auto gate = std::make_shared<SwitchConditionData>();
    // The gate is kept by the test so that it can be opened after the unmet state has been
    // checked.
    model->conditions = {gate};
    Load();
    ASSERT_TRUE(Has<InhabitantComponent>());
    const auto& component = ecs->GetStash<InhabitantComponent>().Get(inhabitant);
    EXPECT_EQ(component.id, "INH_T");
    EXPECT_FLOAT_EQ(component.performDuration, 2);
    EXPECT_EQ(component.gameObject.Get(), object);
    const auto& message = ecs->GetStash<InhabitantMessage>().Get(inhabitant);
    EXPECT_FLOAT_EQ(message.duration, 3);
    EXPECT_FLOAT_EQ(message.cooldown, 2);
    EXPECT_EQ(ecs->GetStash<Ecs::Actions::ActionComponent>().Get(inhabitant).target, inhabitant);
    EXPECT_FALSE(Has<Ecs::Common::Activation::IsActive>());
    EXPECT_FALSE(Has<Ecs::Common::Activation::ActivateEntityFlag>()) << "the scene did not make it active";
    EXPECT_FALSE(Has<InhabitantCreatedFrame>()) << "one frame only";
    InhabitantCanvas* canvas = Canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(&canvas->GetGameObject(), canvasTemplate) << "a copy of the template";
    EXPECT_FALSE(canvas->IsMessagePopupActive());
    EXPECT_TRUE(canvas->HasMessage());
    EXPECT_FALSE(Has<ConditionsMetFlag>());
    // With the gate closed the unmet particles play and the met ones do not.
    EXPECT_TRUE(unmet->IsPlaying());
    EXPECT_FALSE(met->IsPlaying());

    *gate->met = true;
    // One frame is enough: the conditions system marks the entity in the update and the animation
    // system switches the particles in the late phase of the same frame.
    Frames(1);
    EXPECT_TRUE(Has<ConditionsMetFlag>());
    EXPECT_TRUE(met->IsPlaying()) << "the met pass";
    EXPECT_FALSE(unmet->IsPlaying());
}

TEST_F(InhabitantSpawn, AnObjectTheSceneMadeActiveAsksTheActivationForIsActive) {
    // No frame may run yet, because IsActive has to be on the entity before the spawn system first
    // sees it.
    Load(0);
    ecs->GetStash<Ecs::Common::Activation::IsActive>().Set(inhabitant, {});
    Frames(2);
    ASSERT_TRUE(Has<InhabitantComponent>());
    // IsActive is exchanged for a request. No activation system runs in this fixture, so the
    // request stays on the entity and can be checked.
    EXPECT_FALSE(Has<Ecs::Common::Activation::IsActive>());
    EXPECT_TRUE(Has<Ecs::Common::Activation::ActivateEntityFlag>());
}

// An empty condition list counts as met. The particles' playOnAwake settings follow the met state
// too, not just what is playing now.
TEST_F(InhabitantSpawn, WithoutConditionsItIsMetFromItsFirstUpdate) {
    Load(1);
    EXPECT_TRUE(Has<ConditionsMetFlag>());
    EXPECT_TRUE(met->IsPlaying());
    EXPECT_FALSE(unmet->IsPlaying());
    EXPECT_TRUE(met->Main().playOnAwake);
    EXPECT_FALSE(unmet->Main().playOnAwake);
}

TEST_F(InhabitantSpawn, ASavedRescueRemovesTheObjectWithoutACanvas) {
    // No goblin has been killed, so the removal can come from the saved rescue alone and not from
    // a met condition.
    model->conditions = {Kills({"ENM_GOBLIN"})};
    auto record = std::make_shared<InhabitantState>("INH_T", "inh-1");
    record->isPerformed = true;
    repository->AddObjectState("LOC_1", record);
    Load();
    EXPECT_FALSE(ecs->IsAlive(inhabitant));
    EXPECT_EQ(objectRef.Get(), nullptr) << "the scene object is destroyed";
    std::vector<InhabitantCanvas*> canvases;
    // The second argument includes inactive objects; without it the inactive template would be
    // missed and the count would be 0.
    Engine::GameObject::FindObjectsOfType(canvases, true);
    ASSERT_EQ(canvases.size(), 1u);
    EXPECT_EQ(&canvases[0]->GetGameObject(), canvasTemplate) << "no copy was made";
}

// A saved goblin count and whether it is enough for a list that asks for two goblins: 0 and 1 fall
// short, 2 covers it.
struct SavedKills {
    int saved;
    bool metAtOnce;
};

class InhabitantSavedKills : public InhabitantSpawn, public ::testing::WithParamInterface<SavedKills> {};

TEST_P(InhabitantSavedKills, RestoreTheCountsAndMeetAtOnceWhenTheyCoverTheList) {
    model->conditions = {Kills({"ENM_GOBLIN", "ENM_GOBLIN"})};
    auto record = std::make_shared<InhabitantState>("INH_T", "inh-1");
    record->conditions = {KillState(GetParam().saved)};
    // The record must be in the repository before Load, as the spawn restores the counts from it.
    repository->AddObjectState("LOC_1", record);
    Load();
    // Read from the live tracker and not from the record, so it shows that the count was carried
    // over.
    EXPECT_EQ(KillCount(), GetParam().saved);
    EXPECT_EQ(Has<ConditionsMetFlag>(), GetParam().metAtOnce);
}

INSTANTIATE_TEST_SUITE_P(Kills, InhabitantSavedKills,
                         ::testing::Values(SavedKills{0, false}, SavedKills{1, false}, SavedKills{2, true}));

TEST_F(InhabitantSpawn, TheRecordHoldsTheTrackedStatesOnlyAndTheRescue) {
    // The switch condition has no state to save. Of the two conditions just the kill condition
    // reaches the record, which is why one entry is expected below.
    model->conditions = {std::make_shared<SwitchConditionData>(), Kills({"ENM_GOBLIN"})};
    Load();
    ecs->GetStash<Ecs::Enemies::Conditions::KillEnemyTracker>().Get(inhabitant).AddEnemy("ENM_GOBLIN");
    // The kill is added to the tracker directly, so the test itself has to ask for the save.
    ecs->GetStash<Ecs::Database::IsDirtyFlag>().TryAdd(inhabitant);
    Frames(1);
    ASSERT_NE(Record(), nullptr);
    ASSERT_EQ(Record()->conditions.size(), 1u);
    const auto* kills = dynamic_cast<const Combat::KillEnemyConditionState*>(Record()->conditions[0].get());
    ASSERT_NE(kills, nullptr);
    EXPECT_EQ(kills->killed.at("ENM_GOBLIN"), 1);
    EXPECT_FALSE(Record()->isPerformed);
    EXPECT_FALSE(Has<Ecs::Database::IsDirtyFlag>());

    // Comparing addresses later shows whether the second save reused the record or put a new one
    // in its place.
    const InhabitantState* first = Record();
    Rescue();
    Frames(1);
    EXPECT_EQ(Record(), first) << "the record is updated in place";
    EXPECT_TRUE(Record()->isPerformed);
}

TEST_F(InhabitantSpawn, ARecordOfAnotherClassIsLoggedOnceAndLeft) {
    Load();
    // Has the same model and id as the inhabitant but another class. It is added after Load, so
    // that the save meets it and the spawn does not.
    auto foreign = std::make_shared<Combat::SpawnPointState>("INH_T", "inh-1");
    repository->AddObjectState("LOC_1", foreign);
    Engine::Testing::LogCapture console;
    for (int i = 0; i < 2; ++i) {
        // The flag is set twice and has to come off both times, otherwise the failed save would be
        // tried again in each frame; the message is expected for the first attempt alone.
        ecs->GetStash<Ecs::Database::IsDirtyFlag>().TryAdd(inhabitant);
        Frames(1);
        EXPECT_FALSE(Has<Ecs::Database::IsDirtyFlag>());
    }
    int clashes = 0;
    for (const std::string& line : console.Lines()) {
        // Counts just the lines that name this inhabitant, so other log output does not disturb
        // the result.
        clashes += line.find("inh-1") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(clashes, 1) << ::testing::PrintToString(console.Lines());
    std::shared_ptr<World::WorldObjectState> record;
    ASSERT_TRUE(repository->TryGetObjectState("LOC_1", "INH_T", "inh-1", record));
    EXPECT_EQ(record.get(), foreign.get());
}

TEST_F(InhabitantSpawn, TwoConditionsOfOneTrackedKindFailTheTemplateNamingModelAndKind) {
    // The two kill conditions differ in their enemies and have another condition between them, so
    // the clash depends on the kind and not on the list or the position.
    model->conditions = {Kills({"ENM_GOBLIN"}), std::make_shared<SwitchConditionData>(), Kills({"ENM_WOLF"})};
    Engine::Testing::LogCapture console;
    Load();
    EXPECT_FALSE(Has<InhabitantComponent>());
    // Three frames have run. Had the authored data stayed on the entity, the spawn would have
    // tried and logged again in each of them.
    EXPECT_FALSE(Has<Inhabitant>()) << "no second attempt";
    bool named = false;
    for (const std::string& line : console.Lines()) {
        // Both names have to be in the same line; two separate messages would not count.
        named = named || (line.find("INH_T") != std::string::npos &&
                          line.find("KillEnemyConditionData") != std::string::npos);
    }
    EXPECT_TRUE(named) << ::testing::PrintToString(console.Lines());
}

TEST_F(InhabitantSpawn, TheLiftRaisesTheFigureAfterItsDelayAndPacksTheBackpackAway) {
    Load();
    Rescue();
    Frames(1);
    EXPECT_TRUE(backpack->ActiveSelf());
    // Together with the frame before, 5 frames or 0.5 s have passed, which is just the length of
    // the delay.
    Frames(4);
    EXPECT_NEAR(skin->GetTransform().Position().y, 0, 1e-4) << "still in the delay";
    // 35 frames or 3.5 s after the rescue, well past the 1.5 s that delay and lift take together.
    Frames(30);
    EXPECT_NEAR(skin->GetTransform().Position().y, 2, 1e-4);
    EXPECT_FALSE(backpack->ActiveSelf());
}

// The parameter chooses the animation that is cut short: false for the lift, true for the flight.
class InhabitantRemovedMidLift : public InhabitantSpawn, public ::testing::WithParamInterface<bool> {};

// Removed before its lift or flight ends, the animation ends with the object and changes nothing.
TEST_P(InhabitantRemovedMidLift, TheAnimationEndsWithTheObjectAndLeavesTheBackpack) {
    if (GetParam()) {
        flyTo = &Engine::GameObject::Create("Home");
        flyTo->GetTransform().SetPosition({10, 0, 0});
    }
    Load();
    Rescue();
    // 0.7 s is past the delay of 0.5 s and before the end at 1.5 s, so the animation is under way
    // when the entity is removed.
    Frames(7);
    ASSERT_TRUE(backpack->ActiveSelf());
    ecs->GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>().TryAdd(inhabitant);
    Frames(1);
    EXPECT_EQ(objectRef.Get(), nullptr) << "the scene object is destroyed";
    // Long enough for an animation that had not been stopped to finish and hide the backpack.
    Frames(30);
    EXPECT_TRUE(backpack->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(LiftAndFlight, InhabitantRemovedMidLift, ::testing::Bool());

TEST_F(InhabitantSpawn, TheFlightCarriesTheFigureToThePointAndPacksTheBackpackAway) {
    flyTo = &Engine::GameObject::Create("Home");
    flyTo->GetTransform().SetPosition({10, 0, 0});
    Load();
    Rescue();
    Frames(3);
    EXPECT_NEAR(skin->GetTransform().Position().x, 0, 1e-4) << "still in the delay";
    // After 33 frames the delay and the flight of 1 s are both over, so the figure has to be at
    // the point's x of 10.
    Frames(30);
    EXPECT_NEAR(skin->GetTransform().Position().x, 10, 1e-3);
    EXPECT_FALSE(backpack->ActiveSelf());
}

TEST_F(InhabitantSpawn, TheStagesDisposalDestroysTheCanvases) {
    Load();
    InhabitantCanvas* canvas = Canvas();
    ASSERT_NE(canvas, nullptr);
    // Taken before the disposal, because afterwards the canvas can no longer be looked up through
    // the entity.
    Engine::Ref<Engine::GameObject> canvasObject = &canvas->GetGameObject();
    ecs->Dispose();
    // The disposal only asks for the destruction; the engine needs a frame of its own to carry it
    // out.
    engine.RunFrame();
    EXPECT_EQ(canvasObject.Get(), nullptr);
}

}  // namespace
}  // namespace Cobbleton::Units
