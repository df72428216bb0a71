/*
 * Drives the rescue, message, hint and flight systems on inhabitants built by hand, without the
 * spawn system. A test makes an inhabitant, puts condition marks and collision contacts on
 * entities as other systems would, steps frames of 0.1 s and reads the popup, the progress and the
 * recorders. Meet has to come before an entry for a rescue to start, and contacts stay until they
 * are replaced or cleared. The last test stands apart and follows a home action from its JSON to
 * the request it leaves in the world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "audio/feedback/PlayFeedbackEvent.h"
#include "home/components/AddInhabitantHomeRequest.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/json/Json.h"
#include "platform/tween/TweenManager.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "quests/hints/IPopupMessage.h"
#include "support/EngineHarness.h"
#include "support/QuietAnalyticEventsSender.h"
#include "support/QuietGameLogger.h"
#include "ui/canvas/EntityCanvas.h"
#include "ui/common/CommonControls.h"
#include "units/collision/CollisionComponents.h"
#include "units/components/PlayerComponents.h"
#include "units/inhabitants/AddInhabitantHomeAction.h"
#include "units/inhabitants/InhabitantCanvas.h"
#include "units/inhabitants/InhabitantComponents.h"
#include "units/inhabitants/InhabitantMessageSystems.h"
#include "units/inhabitants/InhabitantRescueSystems.h"
#include "world/WorldTestSupport.h"
#include "world/actions/ActionComponent.h"
#include "world/actions/IAction.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/HintData.h"
#include "world/conditions/ICondition.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Units {
namespace {

namespace Engine = Kestrel::Engine;
using Ecs::Common::Activation::IsActive;
using Ecs::Conditions::ConditionsMetFlag;
using Ecs::Conditions::ConditionsUpdatedFrame;
using Kestrel::Ecs::Entity;

// Uses one table for all texts, so two texts are told apart by their entry alone.
Engine::LocalizedString Text(const std::string& entry) {
    return {Engine::TableReference("Inhabitants"), entry};
}

// A condition the test switches, with a hint of its own.
class SwitchCondition final : public Ecs::Conditions::ICondition {
public:
    explicit SwitchCondition(const std::string& hint)
        : hint_(std::make_shared<const Ecs::Conditions::HintData>(Text(hint), false, nullptr)) {}
    bool IsMet() const override { return met; }
    const std::shared_ptr<const Ecs::Conditions::HintData>& HintData() const override { return hint_; }
    void OnAdd(Kestrel::Ecs::World&, Entity) override {}
    void OnUpdate(Kestrel::Ecs::World&, Entity) override {}
    void OnRemove(Kestrel::Ecs::World&, Entity) override {}
    // Copies the current value of met, so a later switch does not reach the clone. Tests have to
    // put the very object they switch into the component.
    std::shared_ptr<ICondition> Clone() const override { return std::make_shared<SwitchCondition>(*this); }

    bool met = false;

private:
    std::shared_ptr<const Ecs::Conditions::HintData> hint_;
};

// Keeps the ids of rescue events and ignores other kinds. A list is used instead of a flag so that
// a rescue reported twice shows up.
struct RecordingQuestEvents final : Quest::QuestEventHandler {
    void Publish(const Quest::QuestEvent& event) override {
        if (const auto* saved = dynamic_cast<const Quest::InhabitantSavedEvent*>(&event)) {
            rescued.push_back(saved->InhabitantId);
        }
    }
    std::vector<std::string> rescued;
};

struct RecordingAnalytics final : Testing::QuietAnalyticEventsSender {
    void SendInhabitantSave(std::string id) override { saved.push_back(std::move(id)); }
    std::vector<std::string> saved;
};

struct RecordingLogger final : Testing::QuietGameLogger {
    // The view may not outlive the call, so its text is copied into a string.
    void LogRescueInhabitant(std::string_view id) override { rescued.emplace_back(id); }
    std::vector<std::string> rescued;
};

// Keeps the entity of each call, which shows both how often the action ran and on whom.
struct CountingAction final : Ecs::Actions::IAction {
    void DoAction(Kestrel::Ecs::World&, Entity entity) override { targets.push_back(entity); }
    std::vector<Entity> targets;
};

// Frames of 0.1 s over the inhabitant systems in their phases; the canvas's bar fills by tween.
class InhabitantTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        group->AddSystem(std::make_shared<InhabitantPerformSystem>(questEvents, analytics, logger));
        group->AddSystem(std::make_shared<InhabitantMessageSystem>());
        group->AddSystem(std::make_shared<InhabitantHintUpdateSystem>());
        group->AddSystem(std::make_shared<FlyToAnimationSystem>());
        group->AddSystem(std::make_shared<InhabitantMessageCleanupSystem>());
        world->AddSystemsGroup(0, group);
        // Meet adds this mark by hand, so the fixture also has to register its removal; otherwise
        // the conditions would look newly changed in each later frame.
        Ecs::Extensions::RegisterOneFrameFilter<ConditionsUpdatedFrame>(
            *world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
        // The state component is what makes this entity the player's unit; the enemy below is left
        // bare, so that its contacts can be told from the player's.
        player = world->CreateEntity();
        world->GetStash<PlayerUnitStateComponent>().Set(player, {});
        enemy = world->CreateEntity();
        // Runs before an inhabitant exists, so the frame counts of the tests start after it.
        Frame();
    }
    // The world goes while the harness and the tween manager, which are fixture members, still
    // exist.
    void TearDown() override { world->Dispose(); }

    void Frame() {
        Testing::RunFrame(*world, 0.1f);
        harness.RunFrame();
    }

    // The pointers lead to engine objects that they do not own. A completed rescue removes the
    // canvas, so after that the canvas has to be checked through the component and not through
    // this struct.
    struct Made {
        Entity entity;
        Entity zone;
        InhabitantCanvas* canvas;
        InhabitantHint* hint;
        Engine::GameObject* zoneVisual;
    };
    // An inhabitant with a canvas (popup hidden), a zone entity and not-complete message "help".
    Made Inhabitant(InhabitantMessageData notComplete,
                    InhabitantMessageData complete = {Text("thanks"), 1, 0}, float delay = 0,
                    float performDuration = 0.3f) {
        // Builds the canvas a spawn would have copied from a template: a popup and a timed bar,
        // both as children of the canvas object.
        Engine::GameObject& canvasObject = Engine::GameObject::Create("InhabitantCanvas");
        auto& canvas = canvasObject.AddComponent<InhabitantCanvas>();
        Engine::GameObject& popupObject = Engine::GameObject::Create("Popup");
        popupObject.GetTransform().SetParent(&canvasObject.GetTransform());
        canvas.messagePopup = popupObject.AddComponent<InhabitantMessagePopup>();
        Engine::GameObject& barObject = Engine::GameObject::Create("Bar");
        barObject.GetTransform().SetParent(&canvasObject.GetTransform());
        auto& bar = barObject.AddComponent<Ui::TimedProgressBar>();
        bar.progressBar = barObject.AddComponent<Engine::Image>();
        canvas.progressBar = bar;
        // Hidden at first, so that a visible bar means a rescue is running.
        barObject.SetActive(false);
        canvas.HideMessagePopup();
        // Sets the text but leaves the popup closed; opening it is left to the message system.
        canvas.SetMessage(notComplete.text);

        Engine::GameObject& zoneObject = Engine::GameObject::Create("Zone");
        // Supplies the entity that contacts name when someone enters the zone. It is not the
        // inhabitant's own entity.
        auto& zoneProvider = zoneObject.AddComponent<CollisionTargetProvider>();
        Engine::GameObject& figure = Engine::GameObject::Create("Inhabitant");
        auto& hint = figure.AddComponent<InhabitantHint>();
        // The hint sends its messages to the fixture's popup, where a test can read them back.
        hint.Construct(popup);
        Engine::GameObject& visual = Engine::GameObject::Create("ZoneVisual");

        const Entity entity = world->CreateEntity();
        InhabitantComponent inhabitant;
        inhabitant.id = "INH_T";
        inhabitant.conditionNotCompleteMessage = notComplete;
        inhabitant.conditionCompleteMessage = complete;
        inhabitant.completeMessageDelay = delay;
        inhabitant.performDuration = performDuration;
        inhabitant.collisionTarget = zoneProvider;
        inhabitant.gameObject = figure;
        world->GetStash<InhabitantComponent>().Set(entity, std::move(inhabitant));
        InhabitantView view;
        view.hint = hint;
        view.activationZoneVisual = visual;
        // A lift of 1 s after a delay of 0.5 s gives 1.5 s between the rescue and the removal when
        // no fly-to point is set.
        view.liftAnimationDuration = 1;
        view.liftAnimationDelay = 0.5f;
        world->GetStash<InhabitantView>().Set(entity, std::move(view));
        world->GetStash<InhabitantCanvasComponent>().Set(entity, {canvas});
        // Both timers start at zero, so the message can open in the first update.
        world->GetStash<InhabitantMessage>().Set(entity, {notComplete.duration, notComplete.cooldown, 0, 0});
        // Without this mark the bubble neither shows nor counts its time.
        world->GetStash<IsActive>().Set(entity, {});
        return {entity, zoneProvider.GetEntity(), &canvas, &hint, &visual};
    }
    void Meet(Entity inhabitant) {
        // No conditions system is in the group, so the lasting flag and the mark for the change
        // are set together. Only the mark disappears after the frame.
        world->GetStash<ConditionsMetFlag>().TryAdd(inhabitant);
        world->GetStash<ConditionsUpdatedFrame>().TryAdd(inhabitant);
    }
    // One frame's contacts of a detector.
    void Contacts(Entity detector, std::vector<Entity> entered, std::vector<Entity> exited = {}) {
        // Replaces what the detector had before. Nothing in this fixture clears the lists, so the
        // same contacts would be seen again in the next frame unless NoContacts is called.
        CollisionUpdateFrame frame = CollisionUpdateFrame::Create();
        *frame.collisionEnter = std::move(entered);
        *frame.collisionExit = std::move(exited);
        world->GetStash<CollisionUpdateFrame>().Set(detector, std::move(frame));
    }
    void NoContacts(Entity detector) {
        // Empties the lists and leaves the component in place; a detector without contacts so far
        // is skipped.
        if (CollisionUpdateFrame* frame = world->GetStash<CollisionUpdateFrame>().TryGet(detector)) {
            frame->collisionEnter->clear();
            frame->collisionExit->clear();
        }
    }
    bool Shown(const Made& made) const { return made.canvas->IsMessagePopupActive(); }
    bool Rescued(const Made& made) {
        return world->GetStash<InhabitantPerformedComponent>().Has(made.entity);
    }
    float Progress(const Made& made) {
        return world->GetStash<InhabitantComponent>().Get(made.entity).performProgress;
    }

    // Has to be declared before the tween manager, which uses its loop. The step of 0.1 s matches
    // the one Frame gives to the world.
    Kestrel::Testing::EngineHarness harness{{}, 0.1f};
    Kestrel::Tween::TweenManager tweens{harness.frames.loop};
    std::shared_ptr<RecordingQuestEvents> questEvents = std::make_shared<RecordingQuestEvents>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<Quest::KeptPopupMessages> popup = std::make_shared<Quest::KeptPopupMessages>();
    std::shared_ptr<Kestrel::Ecs::World> world;
    Entity player;
    Entity enemy;
};

TEST_F(InhabitantTest, TheBubbleCyclesItsDurationAndCooldownAndACooldownOfZeroStaysShown) {
    struct Case {
        const char* name;
        InhabitantMessageData message;
        const char* shownByFrame;  // one letter a frame: 'x' shown, '.' hidden
    };
    // In the first pattern the popup is hidden in frames 2 and 5. The first showing covers one
    // frame and the next one two, because the update that reopens the popup does not yet count
    // toward its 0.2 s.
    const Case cases[] = {
        // Shown in the first update, hidden in the second; back after the cooldown's one frame.
        {"0.2 s shown, 0.1 s hidden", {Text("help"), 0.2f, 0.1f}, "x.xx.xx"},
        {"a cooldown of 0", {Text("help"), 0.2f, 0}, "xxxxxxx"},
        {"an empty text never opens", {Engine::LocalizedString(), 0.2f, 0.1f}, "......."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Made made = Inhabitant(c.message);
        std::string seen;
        // The length of the pattern sets how many frames are run, one for each letter.
        for (std::size_t frame = 0; frame < std::string(c.shownByFrame).size(); ++frame) {
            Frame();
            seen += Shown(made) ? 'x' : '.';
        }
        EXPECT_EQ(seen, c.shownByFrame);
        if (c.message.text.IsEmpty()) {  // the timers ran all the same
            // Either the cooldown is running or some showing time has been counted, so the cycle
            // went on although nothing could be seen.
            EXPECT_TRUE(world->GetStash<MessageCooldownFlag>().Has(made.entity) ||
                        world->GetStash<InhabitantMessage>().Get(made.entity).showProgress > 0);
        }
        // The world is shared by the cases, so the inhabitant is removed before the next one is
        // made.
        world->DisposeEntity(made.entity);
    }
}

TEST_F(InhabitantTest, ABubbleShownUnderAHiddenCanvasIsShownOnce) {
    const Made made = Inhabitant({Text("help"), 0.2f, 0});
    // Shared with the handler, which gets its own copy of the pointer. It counts openings and
    // ignores closings.
    auto shown = std::make_shared<int>(0);
    const auto subscription = InhabitantMessageSystem::OnPopupToggled().Add(
        [shown](const std::string&, const Engine::LocalizedString&, bool on) { *shown += on ? 1 : 0; });
    made.canvas->GetGameObject().SetActive(false);
    for (int frame = 0; frame < 5; ++frame) {
        Frame();
    }
    // The popup was opened under an inactive canvas. If the system went by what can be seen on
    // screen, it would open and announce the popup again in each of the 5 frames.
    EXPECT_EQ(*shown, 1);
    made.canvas->GetGameObject().SetActive(true);
    Frame();
    EXPECT_TRUE(Shown(made));
    EXPECT_EQ(*shown, 1);
    // The event is reached through the class and not through an object of this fixture, so a
    // handler left behind could still be called in later tests.
    InhabitantMessageSystem::OnPopupToggled().Remove(subscription);
}

TEST_F(InhabitantTest, MetConditionsSilenceTheBubbleForTheDelayThenCycleTheCompleteMessage) {
    struct Case {
        const char* name;
        float delay;
        const char* shownByFrame;
    };
    // The first frame meets the conditions; the complete message shows 0.2 s, hides 0.1 s.
    const Case cases[] = {{"a delay of 0 shows it in the next update", 0, ".xx.x"},
                          {"a delay of 0.2 s", 0.2f, "..xx."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first message lasts 5 s, far longer than the 6 frames of this test, so its own timer
        // cannot be what closes the bubble.
        const Made made = Inhabitant({Text("help"), 5, 1}, {Text("thanks"), 0.2f, 0.1f}, c.delay);
        Frame();
        ASSERT_TRUE(Shown(made));
        Meet(made.entity);
        std::string seen;
        for (std::size_t frame = 0; frame < std::string(c.shownByFrame).size(); ++frame) {
            Frame();
            seen += Shown(made) ? 'x' : '.';
        }
        EXPECT_EQ(seen, c.shownByFrame);
        // The popup has to hold a text after the switch, even when the last frame leaves it
        // hidden.
        EXPECT_EQ(made.canvas->messagePopup->IsEmpty(), false);
        world->DisposeEntity(made.entity);
    }
}

TEST_F(InhabitantTest, WithoutIsActiveNothingShowsOrCountsButTheMetSwitchStillHappens) {
    const Made made = Inhabitant({Text("help"), 0.2f, 0.1f}, {Text("thanks"), 0.2f, 0}, 0.3f);
    // From here the inhabitant has no IsActive, yet the switch to the complete message is still
    // expected.
    world->GetStash<IsActive>().Remove(made.entity);
    Frame();
    Frame();
    EXPECT_FALSE(Shown(made));
    EXPECT_FLOAT_EQ(world->GetStash<InhabitantMessage>().Get(made.entity).showProgress, 0);
    Meet(made.entity);
    Frame();
    const InhabitantMessage& message = world->GetStash<InhabitantMessage>().Get(made.entity);
    EXPECT_TRUE(world->GetStash<MessageCooldownFlag>().Has(made.entity));
    // The delay of 0.3 s is kept as the time left of a cooldown, while the cooldown itself already
    // has the complete message's value of 0.
    EXPECT_FLOAT_EQ(message.cooldownLeft, 0.3f);
    EXPECT_FLOAT_EQ(message.cooldown, 0);
    Frame();
    // Unchanged after another frame: the delay was set but does not run down while the inhabitant
    // is inactive.
    EXPECT_FLOAT_EQ(world->GetStash<InhabitantMessage>().Get(made.entity).cooldownLeft, 0.3f);
    EXPECT_FALSE(Shown(made));
}

TEST_F(InhabitantTest, TheTapHintIsThatOfTheFirstUnmetConditionAndNoneOnceAllAreMet) {
    const Made made = Inhabitant({Text("help"), 1, 0});
    auto first = std::make_shared<SwitchCondition>("kill");
    auto second = std::make_shared<SwitchCondition>("signal");
    // The component holds the same two objects that the test switches, in the order in which their
    // hints are to be used.
    world->GetStash<Ecs::Conditions::ConditionComponent>().Set(made.entity, {{first, second}});
    Frame();
    // A tap shows the hint stored by the last frame, so each switch below needs a frame before the
    // next tap.
    made.hint->OnTap({});
    first->met = true;
    Frame();
    made.hint->OnTap({});
    second->met = true;
    Frame();
    made.hint->OnTap({});
    // Three taps but two messages: the last tap finds no hint left and shows nothing.
    ASSERT_EQ(popup->shown.size(), 2u);
    EXPECT_EQ(popup->shown[0], Text("kill"));
    EXPECT_EQ(popup->shown[1], Text("signal"));
    EXPECT_EQ(made.hint->Hint(), nullptr);
}

TEST_F(InhabitantTest, OnlyThePlayersUnitStartsOrCancelsARescueAndLeavingResetsIt) {
    // The default rescue of 0.3 s takes three frames, which leaves room to interrupt it after the
    // second.
    const Made made = Inhabitant({Text("help"), 1, 0});
    // Met while the player already stands in the zone: only an entry starts a rescue.
    Meet(made.entity);
    Frame();
    EXPECT_FALSE(world->GetStash<InhabitantProcessFlag>().Has(made.entity));

    Contacts(player, {made.zone, made.zone});  // two contacts, one rescue
    Contacts(enemy, {made.zone});
    Frame();
    EXPECT_TRUE(world->GetStash<InhabitantProcessFlag>().Has(made.entity));
    // One step of 0.1 s in spite of the doubled contact and the enemy's entry.
    EXPECT_NEAR(Progress(made), 0.1f, 1e-5f);
    EXPECT_TRUE(made.canvas->progressBar->GetGameObject().ActiveSelf());

    // Without this the player's entry would still be on the detector and be handled again.
    NoContacts(player);
    Contacts(enemy, {}, {made.zone});  // an enemy leaving cancels nothing
    Frame();
    EXPECT_NEAR(Progress(made), 0.2f, 1e-5f);

    Contacts(player, {}, {made.zone});  // one frame before completion
    Frame();
    EXPECT_FALSE(world->GetStash<InhabitantProcessFlag>().Has(made.entity));
    // A third step would have reached 0.3 s and completed the rescue; the exit in that same frame
    // wins and puts the progress back to 0.
    EXPECT_FLOAT_EQ(Progress(made), 0);
    EXPECT_FALSE(made.canvas->progressBar->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Rescued(made));

    Contacts(player, {made.zone});
    Frame();
    // The new entry starts from nothing: 0.1 s, not the 0.2 s reached before plus one step.
    EXPECT_NEAR(Progress(made), 0.1f, 1e-5f);
}

TEST_F(InhabitantTest, ACompletedRescueRunsItsActionsReportsOnceAndIsRemovedAfterTheViewsTime) {
    // A duration of 0.2 s means that the entry frame and the one after it complete the rescue.
    const Made made = Inhabitant({Text("help"), 1, 0}, {Text("thanks"), 1, 0}, 0, 0.2f);
    auto action = std::make_shared<CountingAction>();
    // The inhabitant is named as the target, which is the entity the action has to receive.
    world->GetStash<Ecs::Actions::ActionComponent>().Set(made.entity, {{action}, made.entity});
    Meet(made.entity);
    Contacts(player, {made.zone});
    Frame();
    NoContacts(player);
    Frame();
    ASSERT_TRUE(Rescued(made));
    // A single element proves that the action ran once and on the right entity; the three lists
    // below do the same for the reports.
    EXPECT_EQ(action->targets, std::vector<Entity>{made.entity});
    EXPECT_EQ(questEvents->rescued, std::vector<std::string>{"INH_T"});
    EXPECT_EQ(analytics->saved, std::vector<std::string>{"INH_T"});
    EXPECT_EQ(logger->rescued, std::vector<std::string>{"INH_T"});
    EXPECT_TRUE(world->GetStash<Ecs::Database::IsDirtyFlag>().Has(made.entity));
    EXPECT_FALSE(made.zoneVisual->ActiveSelf());
    // The canvas goes in the completing frame's cleanup; its message cycle stops.
    EXPECT_FALSE(world->GetStash<InhabitantMessage>().Has(made.entity));
    EXPECT_FALSE(world->GetStash<InhabitantCanvasComponent>().Get(made.entity).view);

    // A rescued zone does nothing.
    Contacts(player, {}, {made.zone});
    Frame();
    Contacts(player, {made.zone});
    Frame();
    EXPECT_EQ(questEvents->rescued.size(), 1u);
    // Lift 1 s after a delay of 0.5 s: 1.5 s from the rescue, of which 0.3 s have passed (the
    // completing update counts).
    auto& destroy = world->GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>();
    int frames = 0;
    while (world->IsAlive(made.entity) && !destroy.Has(made.entity) && frames < 30) {
        world->Update(0.1f);
        ++frames;
    }
    // 1.5 s make 15 updates. The completing one and the two frames of leaving and entering are
    // already used, which leaves 12.
    EXPECT_EQ(frames, 12);
}

TEST_F(InhabitantTest, ARescueOfNoDurationCompletesInTheUpdateOfTheEntry) {
    const Made made = Inhabitant({Text("help"), 1, 0}, {Text("thanks"), 1, 0}, 0, 0);
    Meet(made.entity);
    // The conditions are met a frame ahead, so the entry is the sole thing new in the update
    // below.
    Frame();
    Contacts(player, {made.zone});
    // Runs the update alone, because the lift mark lasts one frame and a whole frame could remove
    // it before it is checked.
    world->Update(0.1f);
    EXPECT_TRUE(Rescued(made));
    EXPECT_TRUE(world->GetStash<InhabitantLiftFrame>().Has(made.entity));
}

TEST_F(InhabitantTest, WithAFlyToPointTheTargetsTriggerAndTheRemovalKeepTheirOwnTimes) {
    const Made made = Inhabitant({Text("help"), 1, 0}, {Text("thanks"), 1, 0}, 0, 0);
    InhabitantView& view = world->GetStash<InhabitantView>().Get(made.entity);
    view.flyToSettings.flyTo = Engine::GameObject::Create("Train").GetTransform();
    view.flyToSettings.flightAnimationComponent.duration = 2;
    view.flyToSettings.removeTime01 = 0.5f;
    view.flyToSettings.playAnimationTime01 = 0.25f;
    // The delay of 0.5 s plus half of the flight's 2 s gives 1.5 s until the inhabitant is
    // removed.
    ASSERT_FLOAT_EQ(view.RemoveTimeLeft(), 1.5f);
    Meet(made.entity);
    Frame();
    Contacts(player, {made.zone});
    world->Update(0.1f);
    ASSERT_TRUE(Rescued(made));
    // Stays an empty entity when no flight is found, which the check after the loop then reports.
    Entity flight{};
    for (const Entity entity : world->Filter().With<FlyToAnimationComponent>().Build()) {
        flight = entity;
    }
    ASSERT_TRUE(world->IsAlive(flight));
    // The delay of 0.5 s plus a quarter of the 2 s flight, so the target's trigger comes half a
    // second before the removal.
    EXPECT_FLOAT_EQ(world->GetStash<FlyToAnimationComponent>().Get(flight).timeLeft, 1.0f);
    auto& destroy = world->GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>();
    int flightFrames = 0;
    int removalFrames = 0;
    // Frames are numbered from 1, so 0 can mean not seen yet; the loop ends when both are found or
    // after 30 frames.
    for (int frame = 1; frame <= 30 && (flightFrames == 0 || removalFrames == 0); ++frame) {
        // The late phase comes first because the completing frame has so far run just its update.
        world->LateUpdate(0.1f);
        world->Update(0.1f);
        if (flightFrames == 0 && destroy.Has(flight)) {
            flightFrames = frame;
        }
        if (removalFrames == 0 && destroy.Has(made.entity)) {
            removalFrames = frame;
        }
    }
    // The whole 1.0 s is still left after the completing update, so the trigger takes 10 full
    // frames, unlike the removal below.
    EXPECT_EQ(flightFrames, 10);
    EXPECT_EQ(removalFrames, 14);  // 1.5 s, of which the completing update counted 0.1 s
}

TEST(AddInhabitantHomeActionTest, TheDataNamedByTypeMakesAnActionThatAsksTheHomeForItsInhabitant) {
    // Has to come before the parsing, which finds the class through the type name in the JSON.
    RegisterAddInhabitantHomeAction();
    std::shared_ptr<Ecs::Actions::IActionData> data;
    Kestrel::Json::FromJson(
        Kestrel::Json::Parse(R"({"type": "AddInhabitantHomeActionData", "inhabitant": "INH_HOME_1"})"), data);
    ASSERT_NE(data, nullptr);
    // This data needs no instantiator, and its task is finished on return, so no frame has to be
    // run.
    auto task = data->CreateAsync(nullptr, nullptr, {});
    ASSERT_EQ(task.Status(), Kestrel::TaskStatus::Succeeded);
    auto world = Testing::MakeWorld();
    const Entity inhabitant = world->CreateEntity();
    task.Result()->DoAction(*world, inhabitant);
    // The request sits on the entity given to DoAction, but the id in it comes from the JSON and
    // not from that entity.
    const auto* request = world->GetStash<Home::AddInhabitantHomeRequest>().TryGet(inhabitant);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->inhabitantId, "INH_HOME_1");
    world->Dispose();
}

}  // namespace
}  // namespace Cobbleton::Units
