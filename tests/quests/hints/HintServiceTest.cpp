/*
 * Tests hints from the target to the screen: the highlighter that flies the camera and shows a
 * manual arrow, the service that chooses between a UI route, a highlight and a popup, and the
 * system that keeps the permanent arrow on a target. HintsRig builds what they share: one ECS
 * world, an arrow pool, a player at the origin and a holder entity for the permanent hint. The
 * camera, input and router are doubles that record calls, so tests compare logs and counts.
 * Highlighter and service tests advance by engine frames, whereas the system tests update the
 * world directly through Frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "buildings/construction/TileBuildingZoneProvider.h"
#include "camera/IGameCameraController.h"
#include "combat/health/IsDeadFlag.h"
#include "core/DoorKeeper.h"
#include "core/IInputLocker.h"
#include "platform/async/CompletionSource.h"
#include "platform/di/Container.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/tween/TweenManager.h"
#include "quests/InertQuests.h"
#include "quests/conditions/QuestConditionData.h"
#include "quests/data/QuestData.h"
#include "quests/data/QuestModel.h"
#include "quests/hints/HintSettings.h"
#include "quests/hints/HintTargetComponent.h"
#include "quests/hints/IPopupMessage.h"
#include "quests/hints/PermanentHintComponent.h"
#include "quests/hints/service/HintFactory.h"
#include "quests/hints/service/HintInstaller.h"
#include "quests/hints/service/HintService.h"
#include "quests/hints/service/HintSystem.h"
#include "quests/hints/service/WorldTargetHighlighter.h"
#include "stages/CurrentStageProvider.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "support/EngineHarness.h"
#include "ui/WindowManager.h"
#include "ui/routing/IRouterManager.h"
#include "units/movement/MovementComponents.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"

namespace Cobbleton::Quest {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Transform;
using Kestrel::Engine::Vector3;

// Writes what the highlight asks of the camera; a flight lands when told (or at once with
// autoArrive), and a cancelled one answers false.
class CameraDouble final : public Camera::IGameCameraController {
public:
    void SetView(Camera::GameCameraView&) override {}
    bool IsZoomOut() const override { return false; }
    float ZoomOutPercent() const override { return 0; }
    void ToggleZoom() override {}
    void SetTarget(Transform&) override {}
    // Logged as "follow" or "stop", in the same list as the flights, so one comparison checks the
    // order of both.
    void ToggleTrack(bool isTracking) override { log.push_back(isTracking ? "follow" : "stop"); }
    // The call is logged before the token is looked at, so even a flight that starts out cancelled
    // leaves an entry. With autoArrive off, the returned task stays open until Land or the token
    // ends it.
    Kestrel::Task<bool> MoveTracker(Kestrel::Engine::Ref<Transform> target, AnimationParams,
                                    Kestrel::CancellationToken token) override {
        // An empty reference is written as "fly ?" instead of being dereferenced.
        log.push_back("fly " + (target ? target->GetGameObject().Name() : std::string("?")));
        if (autoArrive) {
            return Kestrel::Task<bool>::FromResult(!token.IsCancellationRequested());
        }
        Kestrel::CompletionSource<bool> flight;
        // Cancellation and Land can both reach the same flight. TrySetResult lets the first one
        // win and ignores the other, so a cancelled flight keeps its false when Land runs later.
        registrations.push_back(token.Register([flight]() mutable { flight.TrySetResult(false); }));
        flights.push_back(flight);
        return flight.Task();
    }
    // Ends just the flights begun so far. A highlight flies out and then back, so with autoArrive
    // off it takes two calls, with frames in between for the return flight to begin.
    void Land() {
        for (auto& flight : flights) {
            flight.TrySetResult(true);
        }
        flights.clear();
    }

    bool autoArrive = true;
    std::vector<std::string> log;
    std::vector<Kestrel::CompletionSource<bool>> flights;
    std::vector<Kestrel::CancellationTokenRegistration> registrations;
};

// The held count is the number of locks taken and not yet disposed, so 0 means input is free again
// and 1 means exactly one highlight holds it.
class CountedLocker final : public Kestrel::IInputLocker {
public:
    // Counts up when created and down in Dispose, not in a destructor. A hold that is merely
    // dropped therefore stays in the count and shows up in a test.
    class Hold final : public Kestrel::IDisposable {
    public:
        explicit Hold(int& held) : held(held) { ++held; }
        void Dispose() override {
            // Makes a second Dispose harmless; without it one lock released twice would take the
            // count from 1 to -1.
            if (!done) {
                done = true;
                --held;
            }
        }

    private:
        // Refers to the locker's own counter, so the locker has to outlive its holds.
        int& held;
        bool done = false;
    };
    std::shared_ptr<Kestrel::IDisposable> LockInput() override { return std::make_shared<Hold>(held); }
    int held = 0;
};

class RouterDouble final : public Ui::IRouterManager {
public:
    // Stores the request, even an empty one, and completes at once, so a caller that awaits the
    // route can finish without a frame being run.
    Kestrel::Task<void> RouteTo(std::optional<Ui::RouterData> data, Kestrel::CancellationToken) override {
        routes.push_back(std::move(data));
        return Kestrel::Task<void>::CompletedTask();
    }
    void Cancel() override {}
    void RemoveRouter(Ui::IRouter&) override {}
    void AddRouter(Ui::IRouter&) override {}
    void StackPage(Ui::IPage&) override {}
    void PopPage(Ui::IPage&) override {}
    void RenameTopPage(Ui::IPage&) override {}
    std::string CurrentPageName() const override { return {}; }
    std::vector<std::optional<Ui::RouterData>> routes;
};

class Named final : public App::IObjectIdProvider {
public:
    explicit Named(std::string id) : id(std::move(id)) {}
    const std::string& Id() const override { return id; }

private:
    std::string id;
};

class QuestEvents final : public InertQuestService {};

struct HintsRig : testing::Test {
    HintsRig() {
        RegisterHintComponents();
        container->SetObjectModel(engine.runtime.GetObjectModel());
        container->BindInstance(settings);
        // The arrow template is put together by hand: a root with the HintArrow component and a
        // child that the component moves as its visual.
        GameObject& prototype = GameObject::Create("HintArrow");
        GameObject& visual = GameObject::Create("Visual", &prototype.GetTransform());
        prototype.AddComponent<HintArrow>().arrowVisual = &visual.GetTransform();
        // The template only serves to be copied by the pool, so it is switched off and does not
        // act as an arrow itself.
        prototype.SetActive(false);
        container->BindMemoryPool<HintArrow::Pool>()
            .WithInitialSize(HintArrow::Pool::initCount)
            .FromComponentInNewPrefab(Kestrel::Engine::EngineObjectModel::ObjectPtrOf(prototype))
            .UnderTransformGroup("Pools/HintArrowPool");
        // The pool can be resolved only after the binding above, and the highlighter can be built
        // only after that, which is why it is created in the body and not beside its declaration.
        arrows = container->Resolve<HintArrow::Pool>();
        highlighter = std::make_shared<WorldTargetHighlighter>(camera, input, settings, world, arrows, stage.Token());

        playerObject = &GameObject::Create("Player");
        player = Place(*playerObject, {0, 0, 0});
        ecs->GetStash<Units::ControlledByPlayer>().Set(player, {});
        // A default movement component leaves the player standing still, which the hint system's
        // tests depend on.
        ecs->GetStash<Units::MovementComponent>().Set(player, {});
        // The permanent hint lives on an entity of its own, apart from the player. Tests read and
        // change it through this handle.
        holder = ecs->CreateEntity();
        ecs->GetStash<PermanentHintComponent>().Set(holder, {});
        highlighter->Initialize();
        ecs->Commit();
    }
    // Users go before what they use: the highlighter works on the world and on arrows from the
    // container's pool, so it is disposed first and the container is torn down last.
    ~HintsRig() override {
        highlighter->Dispose();
        ecs->Dispose();
        container->Teardown();
    }

    // Neither marks the entity active nor commits. Target adds both; the constructor calls this
    // directly for the player and commits once at its end.
    Entity Place(GameObject& object, Vector3 position) {
        object.GetTransform().SetPosition(position);
        const Entity entity = ecs->CreateEntity();
        ecs->GetStash<Ecs::Common::TransformComponent>().Set(entity, {&object.GetTransform()});
        return entity;
    }
    Entity Target(const std::string& name, Vector3 position, float height = 0) {
        const Entity entity = Place(GameObject::Create(name), position);
        ecs->GetStash<Ecs::Common::Activation::IsActive>().Set(entity, {});
        // At height 0 the entity gets no PhysicsComponent at all, so most targets also cover the
        // case of a target without one.
        if (height > 0) {
            ecs->GetStash<Ecs::Common::PhysicsComponent>().Set(entity, {{}, height, 0});
        }
        ecs->Commit();
        return entity;
    }
    Transform& TransformOf(Entity entity) {
        return *ecs->GetStash<Ecs::Common::TransformComponent>().Get(entity).Transform();
    }
    // The pool is asked first whether the manual arrow is out, so a null result means no highlight
    // is showing one.
    HintArrow* Manual() { return arrows->IsManualObtained() ? &arrows->ManualArrow() : nullptr; }

    Kestrel::Testing::EngineHarness engine{{}, 0.25f};
    // Built on the engine's frame loop, so it has to be declared after engine; tweens then advance
    // with RunFrame.
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::shared_ptr<HintSettings> settings = std::make_shared<HintSettings>();
    std::shared_ptr<HintArrow::Pool> arrows;
    std::shared_ptr<Kestrel::Ecs::World> ecs = std::make_shared<Kestrel::Ecs::World>("Test World");
    std::shared_ptr<Ecs::CobbleWorld> world = std::make_shared<Ecs::CobbleWorld>(ecs);
    std::shared_ptr<CameraDouble> camera = std::make_shared<CameraDouble>();
    std::shared_ptr<CountedLocker> input = std::make_shared<CountedLocker>();
    Kestrel::CancellationTokenSource stage;
    std::shared_ptr<WorldTargetHighlighter> highlighter;
    GameObject* playerObject = nullptr;
    Entity player;
    Entity holder;
};

struct HighlighterTest : HintsRig {};

// Follows one undisturbed highlight. The first frame locks input, stops following, flies out and
// shows the arrow; the next three cover the rest and the flight back. Following comes back last
// and the lock count returns to 0.
TEST_F(HighlighterTest, TheCameraFliesToTheTargetRestsAndFliesBackWithInputLocked) {
    const Entity tree = Target("Tree", {10, 0, 0});
    Kestrel::Task<void> show = highlighter->Highlight(WorldTarget{tree}, {});
    EXPECT_TRUE(camera->log.empty()) << "it starts on the next frame";
    engine.RunFrame();
    EXPECT_EQ(input->held, 1);
    ASSERT_NE(Manual(), nullptr);
    EXPECT_EQ(Manual()->CurrentTarget(), &TransformOf(tree));
    EXPECT_FALSE(show.IsCompleted()) << "resting on the target";
    engine.RunFrames(3);
    ASSERT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_EQ(camera->log, (std::vector<std::string>{"stop", "fly Tree", "fly Player", "follow"}));
    EXPECT_EQ(input->held, 0);
    EXPECT_EQ(Manual(), nullptr) << "the manual arrow goes with the highlight";
}

TEST_F(HighlighterTest, ACallerCancellingInThePauseStillFliesBackAndRestoresFollowing) {
    const Entity tree = Target("Tree", {10, 0, 0});
    Kestrel::CancellationTokenSource caller;
    Kestrel::Task<void> show = highlighter->Highlight(WorldTarget{tree}, caller.Token());
    engine.RunFrame();
    // The outward flight has already landed, as autoArrive is on, so the cancellation falls into
    // the rest on the target. It cuts that rest short, and the log must still match that of a full
    // highlight.
    caller.Cancel();
    engine.RunFrames(2);
    ASSERT_TRUE(show.IsCompletedSuccessfully()) << "cancellation does not fail it";
    EXPECT_EQ(camera->log, (std::vector<std::string>{"stop", "fly Tree", "fly Player", "follow"}));
    EXPECT_EQ(input->held, 0);
}

TEST_F(HighlighterTest, ASecondHighlightEndsTheFirstWithoutReturnOrFollowingAndKeepsItsArrow) {
    // Keeps the first flight in the air, so the second highlight interrupts it on the way out and
    // not during the rest.
    camera->autoArrive = false;
    const Entity tree = Target("Tree", {10, 0, 0});
    const Entity rock = Target("Rock", {-10, 0, 0});
    Kestrel::Task<void> first = highlighter->Highlight(WorldTarget{tree}, {});
    engine.RunFrame();
    Kestrel::Task<void> second = highlighter->Highlight(WorldTarget{rock}, {});
    engine.RunFrame();
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_EQ(camera->log, (std::vector<std::string>{"stop", "fly Tree", "stop", "fly Rock"}))
        << "the first neither flies back nor turns following on";
    ASSERT_NE(Manual(), nullptr);
    EXPECT_EQ(Manual()->CurrentTarget(), &TransformOf(rock)) << "the first highlight leaves the newer arrow";
    // The count is 1 and not 2, which shows that the interrupted highlight gave back its lock
    // while the new one took its own.
    EXPECT_EQ(input->held, 1);
    // The first Land ends the flight to the rock. The three frames let the rest pass and the
    // return flight start, and the second Land ends that one.
    camera->Land();
    engine.RunFrames(3);
    camera->Land();
    engine.RunFrame();
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(camera->log.back(), "follow");
    EXPECT_EQ(input->held, 0);
}

TEST_F(HighlighterTest, ThePermanentTargetGetsNoManualArrow) {
    const Entity tree = Target("Tree", {10, 0, 0});
    // The permanent hint already points at the tree's transform, so a manual arrow would be a
    // second one over the same object. The highlight itself still runs to its end.
    ecs->GetStash<PermanentHintComponent>().Get(holder).targetTransform = &TransformOf(tree);
    Kestrel::Task<void> show = highlighter->Highlight(WorldTarget{tree}, {});
    engine.RunFrame();
    EXPECT_FALSE(arrows->IsManualObtained());
    engine.RunFrames(3);
    EXPECT_TRUE(show.IsCompleted());
}

TEST_F(HighlighterTest, TheArrowStandsOverThePhysicsHeightAndBouncesToAnAbsoluteHeight) {
    const Entity tree = Target("Tree", {10, 0, 0}, 1.5f);
    Kestrel::Task<void> show = highlighter->Highlight(WorldTarget{tree}, {});
    engine.RunFrame();
    ASSERT_NE(Manual(), nullptr);
    Transform& visual = *Manual()->arrowVisual;
    // The arrow's starting height is the offset plus the physics height: 2 + 1.5 = 3.5. The x
    // coordinate is that of the target.
    EXPECT_FLOAT_EQ(visual.Position().y, 3.5f) << "offset 2 over height 1.5";
    EXPECT_FLOAT_EQ(visual.Position().x, 10);
    engine.RunFrames(2);
    // The bounce aims at a world height of 20 + 1.5 = 21.5. Adding 20 to the starting height of
    // 3.5 would give 23.5 and fail here.
    EXPECT_NEAR(visual.Position().y, 21.5f, 0.01f) << "wobble strength 20 + 1.5, not added to the start";
    engine.RunFrames(3);
    EXPECT_TRUE(show.IsCompleted());
}

// Adds a real service and factory to the rig, with the router and popup as recorders. The shown
// counter tells how often OnHintShown was raised, apart from what TryShow returned.
struct HintServiceTest : HintsRig {
    HintServiceTest() { popupRaised = service->OnHintShown().Add([this] { ++shown; }); }
    std::shared_ptr<Stages::WorldObjectRegistry> registry = std::make_shared<Stages::WorldObjectRegistry>();
    std::shared_ptr<HintFactory> factory = std::make_shared<HintFactory>(world, registry);
    std::shared_ptr<RouterDouble> router = std::make_shared<RouterDouble>();
    std::shared_ptr<KeptPopupMessages> popup = std::make_shared<KeptPopupMessages>();
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<HintService> service =
        std::make_shared<HintService>(factory, highlighter, router, settings, popup, stageProvider);
    std::shared_ptr<Kestrel::DoorKeeper> doorKeeper = std::make_shared<Kestrel::DoorKeeper>();
    Kestrel::EventSubscription popupRaised;
    int shown = 0;
};

TEST_F(HintServiceTest, ACarriageConditionRoutesTheUiOnAnyStageWithoutOnHintShown) {
    auto carriage = std::make_shared<Conditions::BuildCarriageData>();
    for (const char* stageId : {"LOC_1", "LOC_HOME"}) {
        stageProvider->SetStage(stageId);
        Kestrel::Task<bool> shownTask = service->TryShow(carriage, std::nullopt, true, true, {});
        // No frame is run before this check: a carriage condition goes straight to the router,
        // whose task is already complete, so TryShow finishes within the call.
        ASSERT_TRUE(shownTask.IsCompleted()) << stageId;
        EXPECT_TRUE(shownTask.Result());
    }
    ASSERT_EQ(router->routes.size(), 2u);
    ASSERT_TRUE(router->routes[0].has_value());
    EXPECT_TRUE(router->routes[0]->IsPermanent) << "isPermanent marks the address";
    // TryShow answered true both times, yet the event stays silent, as routing the UI does not
    // count as showing a world hint.
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(camera->log.empty());
}

TEST_F(HintServiceTest, NoTargetReturnsFalseRaisesOnHintShownAndShowsThePopupOnlyWhenAsked) {
    settings->notFoundMessage = Kestrel::Engine::LocalizedString{"Hints", "NOT_FOUND"};
    auto find = std::make_shared<Conditions::FindObjectConditionData>();
    struct Case {
        bool showMessage;
        std::size_t popups;
    };
    // The popup list carries over from one row to the next, so the expected sizes are totals: 0
    // after the silent row, then 1. In the reverse order the silent row would find 1 left behind.
    for (const Case& row : {Case{false, 0}, Case{true, 1}}) {
        Kestrel::Task<bool> task = service->TryShow(find, std::nullopt, row.showMessage, false, {});
        engine.RunFrame();
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_FALSE(task.Result());
        EXPECT_EQ(popup->shown.size(), row.popups) << row.showMessage;
    }
    EXPECT_EQ(popup->shown.back(), settings->notFoundMessage);
    // The event was raised once in each row, so a listener hears of a failed search even when no
    // popup appears.
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(camera->log.empty());
}

TEST_F(HintServiceTest, AFoundTargetIsHighlightedThenOnHintShownIsRaised) {
    const Entity stone = Target("Stone", {4, 0, 0});
    // The stone gets the component but no registry entry, so the condition has to find it by the
    // model in the component.
    ecs->GetStash<Stages::WorldObjectComponent>().Set(stone, {"STONE", "STONE_1"});
    auto find = std::make_shared<Conditions::FindObjectConditionData>();
    find->model = std::make_shared<Named>("STONE");
    Kestrel::Task<bool> task = service->TryShow(find, std::nullopt, true, false, {});
    engine.RunFrames(5);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.Result());
    EXPECT_EQ(shown, 1);
    // Entry 0 is "stop", since following is turned off before the flight begins.
    EXPECT_EQ(camera->log[1], "fly Stone");
}

TEST_F(HintServiceTest, TwoLockHandlesNeedTwoDisposals) {
    HintLocker locker(service, doorKeeper, std::make_shared<QuestEvents>(), nullptr, {});
    auto first = locker.LockHints();
    auto second = locker.LockHints();
    // TrueConditionData has no world targets, so once the locks are gone the task ends quickly
    // with false. Until then, an unfinished task can only mean that the service is still waiting.
    Kestrel::Task<bool> task = service->TryShow(std::make_shared<Conditions::TrueConditionData>(), std::nullopt,
                                                false, false, {});
    engine.RunFrames(2);
    EXPECT_FALSE(task.IsCompleted());
    first->Dispose();
    engine.RunFrames(2);
    EXPECT_FALSE(task.IsCompleted()) << "one handle still holds it";
    second->Dispose();
    engine.RunFrames(2);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.Result());

    Kestrel::CancellationTokenSource caller;
    auto hold = locker.LockHints();
    Kestrel::Task<bool> waiting = service->TryShow(std::make_shared<Conditions::TrueConditionData>(), std::nullopt,
                                                   false, false, caller.Token());
    // Cancelling during this wait ends the task as cancelled, whereas a highlight cancelled in its
    // pause completes normally.
    caller.Cancel();
    engine.RunFrame();
    EXPECT_TRUE(waiting.IsCanceled()) << "cancelled while waiting for the lock";
    hold->Dispose();
}

TEST_F(HintServiceTest, AnActivationWithNoWindowOpenTakesNoLock) {
    GameObject& root = GameObject::Create("UI Root");
    auto& manager = root.AddComponent<Kestrel::Ui::WindowManager>();
    // AddComponent returns a reference while the locker takes a shared pointer, so one is obtained
    // from the component itself and cast to its own type.
    auto windows = std::dynamic_pointer_cast<Kestrel::Ui::WindowManager>(manager.shared_from_this());
    auto quests = std::make_shared<QuestEvents>();
    HintLocker locker(service, doorKeeper, quests, windows, {});
    locker.Initialize();
    auto data = std::make_shared<QuestData>();
    data->SetName("Q_WAIT");
    // Both flags are needed: the quest asks for a hint on activation and also asks it to wait
    // until the UI is inactive. With no window open there is nothing to wait for.
    data->showMeOnActive = true;
    data->waitForInactiveUI = true;
    quests->OnQuestActivated().Raise(
        std::make_shared<QuestModel>(data, nullptr, nullptr, nullptr, nullptr, std::vector<Items::CountedEntityItem>{},
                                     std::vector<Items::CountedEntityItem>{}, false),
        false);
    // Checked right after Raise, with no frame between, so a lock taken by the event handler
    // itself would be seen.
    EXPECT_FALSE(service->IsLocked());
    locker.Dispose();
}

struct HintSystemTest : HintsRig {
    HintSystemTest() {
        system = std::make_shared<HintSystem>(arrows);
        auto group = ecs->CreateSystemsGroup();
        group->AddSystem(system);
        ecs->AddSystemsGroup(0, group);
        ecs->Commit();
    }
    // Target has already committed the entity when the tag is added, so a second commit is needed
    // before the system can find it as a hint target.
    Entity Tagged(const std::string& name, float x, bool isOverride = false) {
        const Entity entity = Target(name, {x, 0, 0});
        ecs->GetStash<HintTargetComponent>().Set(entity, {isOverride});
        ecs->Commit();
        return entity;
    }
    // One pass of the world without the engine's loop. The closing commit applies what the system
    // changed, so the expectations that follow see it.
    void Frame() {
        ecs->Update(0);
        ecs->LateUpdate(0);
        ecs->Commit();
    }
    PermanentHintComponent& Hint() { return ecs->GetStash<PermanentHintComponent>().Get(holder); }
    // Null stands both for no permanent arrow and for an arrow without a target. A test that has
    // to tell them apart asks the pool instead.
    Transform* Permanent() { return arrows->IsPermanentObtained() ? arrows->PermanentArrow().CurrentTarget() : nullptr; }

    std::shared_ptr<HintSystem> system;
};

TEST_F(HintSystemTest, ActiveTargetsComeFirstThenOverridesThenDistance) {
    const Entity four = Tagged("Four", 2);
    const Entity nine = Tagged("Nine", 3);
    // At x = 1 the zone is the nearest and is also an override, so it would win on both counts if
    // activity were not compared first.
    const Entity zone = Tagged("Zone", 1, true);
    GameObject& hidden = GameObject::Create("PriceContainer");
    hidden.SetActive(false);
    // The zone still has the IsActive tag from Target. What makes it inactive is the hidden
    // container, passed here for both object fields.
    ecs->GetStash<Buildings::TileBuildingZoneComponent>().Set(
        zone, Buildings::TileBuildingZoneComponent{{}, {}, 0, &hidden, &hidden});
    ecs->Commit();
    Frame();
    EXPECT_EQ(Hint().currentHintTarget, four) << "an inactive override target yields to active ones";
    EXPECT_EQ(Permanent(), &TransformOf(four));

    // Removing the two active targets leaves only the zone, which shows that an inactive target is
    // ranked last and not ruled out.
    ecs->DisposeEntity(four);
    ecs->DisposeEntity(nine);
    ecs->Commit();
    Frame();
    EXPECT_EQ(Hint().currentHintTarget, zone) << "with no active target left";
}

TEST_F(HintSystemTest, StandingStillATargetThatDiesMovesTheArrowToTheNext) {
    const Entity near = Tagged("Near", 2);
    const Entity far = Tagged("Far", 5);
    Frame();
    ASSERT_EQ(Hint().currentHintTarget, near);
    // Far now stands at 1 and Near at 2, so a fresh choice would pick Far. The player is not
    // moving, so the system keeps the target it has.
    TransformOf(far).SetPosition({1, 0, 0});
    Frame();
    EXPECT_EQ(Hint().currentHintTarget, near) << "not moving: the target is kept";
    // Near keeps its entity, transform and hint tag; the flag alone must make the system drop it,
    // even with the player standing still.
    ecs->GetStash<Combat::IsDeadFlag>().Set(near, {});
    ecs->Commit();
    Frame();
    EXPECT_EQ(Hint().currentHintTarget, far);
    EXPECT_EQ(Permanent(), &TransformOf(far));
}

TEST_F(HintSystemTest, AQuestWithoutTargetsClearsTheHolderAndTakesTheArrowAway) {
    const Entity near = Tagged("Near", 2);
    Frame();
    ASSERT_TRUE(arrows->IsPermanentObtained());
    ecs->GetStash<HintTargetComponent>().Remove(near);
    // The quest change is signalled by a component on the holder, beside the permanent hint that
    // has to be cleared.
    ecs->GetStash<CurrentQuestChangedFrame>().Set(holder, {});
    ecs->Commit();
    Frame();
    // A default Entity means no target. The entity, the transform pointer and the arrow have to be
    // cleared together, or the holder would still name an old target.
    EXPECT_EQ(Hint().currentHintTarget, Entity{});
    EXPECT_EQ(Hint().targetTransform, nullptr);
    EXPECT_FALSE(arrows->IsPermanentObtained());
}

}  // namespace
}  // namespace Cobbleton::Quest
