/*
 * Drives a quest HUD view through activation, progress, completion and show-me hints, with
 * hand-controlled doubles for its services. QuestViewRig builds the view and its two containers,
 * but the view gets its services only when a test calls Construct, so settings or a current quest
 * that must be seen at start are put in place before that. A test then raises quest and tracker
 * events and reads the results from the lists the doubles record, from the containers' active
 * state and from the lines the view announces. Hint calls are checked after an engine frame has
 * run.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DoorKeeper.h"
#include "platform/async/CompletionSource.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/GameObject.h"
#include "quests/InertQuests.h"
#include "quests/data/QuestModel.h"
#include "quests/hints/HintSettings.h"
#include "quests/hints/IHintService.h"
#include "stages/StageTokenSource.h"
#include "support/EngineHarness.h"
#include "support/QuietAnalyticEventsSender.h"
#include "support/QuietGameLogger.h"
#include "ui/hud/HudVFXPlayer.h"
#include "ui/hud/OnScreenJoystick.h"
#include "ui/hud/QuestView.h"
#include "ui/lockers/Lockers.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Ui {
namespace {

using Kestrel::Engine::GameObject;
using Quest::QuestModel;

// Reports itself ready from the start, so a view given this world has no loading to wait for.
// System groups are ignored and the player transform is an empty reference.
struct ReadyWorld final : Ecs::ICobbleWorld {
    void PushSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>&) override {}
    void PopSystems() override {}
    void RemoveSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>&) override {}
    Kestrel::Ecs::World& Get() override { return world; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> GetPlayerTransform() override { return {}; }
    bool IsWorldReady() override { return true; }
    void Dispose() override {}
    Kestrel::Ecs::World world;
};

// Counts towards a fixed goal of nine: 4 reads as "4/9", and 9 or more is finished. Only the
// updated event works; save handlers are dropped.
struct Tracker final : Quest::Trackers::IProgressTracker {
    Kestrel::EventSubscription AddOnUpdated(std::function<void()> handler) override {
        return updated.Add(std::move(handler));
    }
    void RemoveOnUpdated(Kestrel::EventSubscription s) override { updated.Remove(s); }
    Kestrel::EventSubscription AddOnSaveRequested(std::function<void()>) override { return {}; }
    void RemoveOnSaveRequested(Kestrel::EventSubscription) override {}
    std::string ProgressText() const override { return std::to_string(count) + "/9"; }
    // The cast keeps the division in floating point; with integers 4 / 9 would give 0.
    float NormalizedValue() const override { return static_cast<float>(count) / 9; }
    bool IsFinished() const override { return count >= 9; }
    const std::shared_ptr<Quest::Progress::QuestProgress>& Progress() const override { return progress; }
    bool TryStartTracking() override { return true; }
    void StopTracking() override {}
    // Stores the count before raising the event, so a handler that reads the tracker sees the new
    // value.
    void Set(int value) {
        count = value;
        updated.Raise();
    }
    // The rig writes a starting value straight into this field, which raises no event.
    int count = 0;
    Kestrel::Event<> updated;
    std::shared_ptr<Quest::Progress::QuestProgress> progress;
};

// Both kinds of reward go into one list, so their order can be compared as well as their number.
struct Quests final : Quest::InertQuestService {
    std::shared_ptr<QuestModel> CurrentQuest() const override { return current; }
    void CollectReward(const std::shared_ptr<QuestModel>& quest) override { calls.push_back("reward " + quest->Id()); }
    void CollectInstantReward(const std::shared_ptr<QuestModel>& quest) override {
        // Recorded before the quest model is told, so the entry is there whatever the model does
        // in response.
        calls.push_back("instant " + quest->Id());
        quest->CollectInstanceReward();
    }
    std::shared_ptr<QuestModel> current;
    std::vector<std::string> calls;
};

// Each TryShow waits until the test ends it; the token it was given is kept.
struct Hints final : Quest::IHintService {
    Kestrel::Event<>& OnHintShown() override { return shown; }
    Kestrel::Task<bool> TryShow(std::shared_ptr<const Quest::Conditions::IConditionData>,
                                std::optional<std::vector<Quest::ShowMeTarget>>, bool notFound, bool,
                                Kestrel::CancellationToken token) override {
        // Checking this copy later shows whether the view has cancelled the show-me it started.
        tokens.push_back(token);
        notFoundFlags.push_back(notFound);
        // The new source's task stays pending until someone completes it. The three vectors grow
        // together, so one index reads the same call in each.
        return pending.emplace_back().Task();
    }
    Kestrel::Task<void> Show(std::vector<Quest::ShowMeTarget>, Kestrel::CancellationToken) override {
        return Kestrel::Task<void>::CompletedTask();
    }
    Kestrel::Task<void> Show(Quest::WorldTarget, Kestrel::CancellationToken) override {
        return Kestrel::Task<void>::CompletedTask();
    }
    Kestrel::Event<> shown;
    std::vector<Kestrel::CancellationToken> tokens;
    std::vector<bool> notFoundFlags;
    std::vector<Kestrel::CompletionSource<bool>> pending;
};

// Counts plays without regard to the type, so a test learns whether an effect played but not which
// one.
struct Effects final : IHudVFXPlayer {
    void SetPoint(Type, Kestrel::Engine::Transform*) override {}
    void PlayVFX(Fx::VFX*, Type) override { ++played; }
    int played = 0;
};

struct Lines final : Testing::QuietGameLogger {
    // Copied into an owned string, because a string_view must not outlive the text it points at.
    void LogMessage(std::string_view message) override { lines.emplace_back(message); }
    std::vector<std::string> lines;
};

struct Analytics final : Testing::QuietAnalyticEventsSender {
    void SendQuestTrack(std::string questId) override { tracked.push_back(std::move(questId)); }
    std::vector<std::string> tracked;
};

struct QuestViewRig {
    QuestViewRig() {
        auto& root = GameObject::Create("QuestView");
        inProgress = &GameObject::Create("InProgress", &root.GetTransform());
        completed = &GameObject::Create("Completed", &root.GetTransform());
        view = &root.AddComponent<QuestView>();
        view->inProgressContainer = inProgress;
        view->completedView = completed;
    }
    // Hints still waiting end with the test, so that no show-me stays suspended.
    ~QuestViewRig() {
        // A test may already have ended some of these sources, so the loop also meets finished
        // ones and uses the Try form.
        for (auto& source : hints->pending) {
            source.TrySetResult(false);
        }
    }
    void Construct() {
        view->Construct(quests, hints, settings, analytics, logger, effects, stage, joystickLocker, world);
    }
    // Makes a quest whose tracker starts at the given progress. Trackers are kept in order of
    // creation, so trackers[0] belongs to the first quest of a test. The edit runs before the
    // model is built, so the model is given finished data.
    std::shared_ptr<QuestModel> Quest(const std::string& id, int progress = 0,
                                      std::function<void(Quest::QuestData&)> edit = nullptr) {
        auto data = std::make_shared<Quest::QuestData>();
        data->SetName(id);
        // Calling an empty std::function throws, so the default of no edit has to be caught here.
        if (edit) {
            edit(*data);
        }
        auto tracker = std::make_shared<Tracker>();
        tracker->count = progress;
        trackers.push_back(tracker);
        return std::make_shared<QuestModel>(data, nullptr, nullptr, tracker, nullptr,
                                            std::vector<Items::CountedEntityItem>{},
                                            std::vector<Items::CountedEntityItem>{}, false);
    }
    void Activate(const std::shared_ptr<QuestModel>& quest, bool initial) {
        // Set before the event is raised, so a handler that asks the service for the current quest
        // gets the one it is being told about.
        quests->current = quest;
        quests->OnQuestActivated().Raise(quest, initial);
    }

    // Declared first and therefore destroyed last, after the services below.
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Quests> quests = std::make_shared<Quests>();
    std::shared_ptr<Hints> hints = std::make_shared<Hints>();
    std::shared_ptr<Quest::HintSettings> settings = std::make_shared<Quest::HintSettings>();
    std::shared_ptr<Analytics> analytics = std::make_shared<Analytics>();
    std::shared_ptr<Lines> logger = std::make_shared<Lines>();
    std::shared_ptr<Effects> effects = std::make_shared<Effects>();
    std::shared_ptr<Stages::StageTokenSource> stage = std::make_shared<Stages::StageTokenSource>(Kestrel::CancellationToken{});
    std::shared_ptr<OnScreenJoystick> joystick = std::make_shared<OnScreenJoystick>();
    // Works on the joystick kept above, so asking that one whether it is locked shows what the
    // locker did.
    std::shared_ptr<Locker::JoystickLocker> joystickLocker =
        std::make_shared<Locker::JoystickLocker>(std::make_shared<Kestrel::DoorKeeper>(), joystick);
    std::shared_ptr<ReadyWorld> world = std::make_shared<ReadyWorld>();
    std::vector<std::shared_ptr<Tracker>> trackers;
    GameObject* inProgress = nullptr;
    GameObject* completed = nullptr;
    QuestView* view = nullptr;
};

// The quest is at 9 of 9 before the view is constructed, so it goes straight to the completed
// container.
TEST(QuestViewTest, AQuestCompletedWhenShownCollectsItsInstantRewardOnceAndAnAutomaticOneItsReward) {
    struct Case {
        const char* name;
        bool automatic;
        bool instantCollected;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"tapped", false, false, {"instant Q"}},
        {"automatic", true, false, {"instant Q", "reward Q"}},
        {"instant reward already collected", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestViewRig rig;
        auto quest = rig.Quest("Q", 9, [&](Quest::QuestData& d) { d.isAutoCompleted = c.automatic; });
        // With the flag set before Construct, no instant reward may be asked for again.
        quest->SetInstantRewardCollected(c.instantCollected);
        rig.quests->current = quest;
        rig.Construct();
        // Nothing has been tapped yet, so these calls come from Construct alone.
        EXPECT_EQ(rig.quests->calls, c.calls);
        EXPECT_TRUE(rig.completed->ActiveSelf());
        EXPECT_FALSE(rig.inProgress->ActiveSelf());
        // The tap adds a reward call in each case, so the automatic quest's list ends with "reward
        // Q" twice.
        rig.view->CollectReward();
        rig.trackers[0]->updated.Raise();  // no longer listened to
        auto expected = c.calls;
        expected.push_back("reward Q");
        EXPECT_EQ(rig.quests->calls, expected);
    }
}

TEST(QuestViewTest, ProgressUpdatesAndCompletionCancelsARunningShowMe) {
    QuestViewRig rig;
    rig.Construct();
    auto quest = rig.Quest("Q_WOOD", 0, [](Quest::QuestData& d) { d.showMeOnActive = true; });
    std::vector<std::string> shown;
    // Listens before the activation, so the list begins with the quest's first line.
    rig.view->OnShown.Add([&](const std::string& line) { shown.push_back(line); });
    rig.Activate(quest, false);
    rig.engine.RunFrame();
    ASSERT_EQ(rig.hints->tokens.size(), 1u) << "a later quest with show-me on activation";
    EXPECT_FALSE(rig.hints->notFoundFlags[0]);
    EXPECT_TRUE(rig.inProgress->ActiveSelf());
    rig.trackers[0]->Set(4);
    // Progress short of the goal leaves the running hint alone; reaching 9 is what cancels it.
    EXPECT_FALSE(rig.hints->tokens[0].IsCancellationRequested());
    rig.trackers[0]->Set(9);
    EXPECT_TRUE(rig.hints->tokens[0].IsCancellationRequested());
    EXPECT_TRUE(rig.completed->ActiveSelf());
    // Compared before the finish event, so "cleared" is not in the list yet.
    EXPECT_EQ(shown, (std::vector<std::string>{"Q_WOOD 0/9", "Q_WOOD 4/9", "Q_WOOD completed"}));
    rig.quests->OnQuestFinished().Raise();
    EXPECT_FALSE(rig.completed->ActiveSelf());
    EXPECT_EQ(shown.back(), "cleared");
}

// A count of 1 at the end, not 2, shows that the initial activation played nothing.
TEST(QuestViewTest, OnlyLaterQuestsPlayTheActivationEffect) {
    QuestViewRig rig;
    rig.Construct();
    rig.Activate(rig.Quest("FIRST"), true);
    EXPECT_EQ(rig.effects->played, 0);
    rig.Activate(rig.Quest("SECOND"), false);
    EXPECT_EQ(rig.effects->played, 1);
}

// The start setting decides for an initial quest, unless the quest overrides it; then its own
// showMeOnActive decides. In each row these two flags disagree, so reading the wrong one gives the
// opposite count.
TEST(QuestViewTest, TheInitialQuestShowsMeByTheSettingsUnlessItOverridesThem) {
    struct Case {
        const char* name;
        bool showMeOnStart, overrides, showMeOnActive;
        std::size_t shows;
    };
    const Case cases[] = {
        {"settings on", true, false, false, 1},
        {"settings off", false, false, true, 0},
        {"override on", false, true, true, 1},
        {"override off", true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestViewRig rig;
        rig.settings->showMeOnStart = c.showMeOnStart;
        rig.Construct();
        rig.Activate(rig.Quest("Q", 0, [&](Quest::QuestData& d) {
            d.overrideHintSettingsShowMe = c.overrides;
            d.showMeOnActive = c.showMeOnActive;
        }),
                     true);
        // The rows that expect 0 need this frame too: without it a hint that has not started yet
        // would pass for none.
        rig.engine.RunFrame();
        EXPECT_EQ(rig.hints->tokens.size(), c.shows);
    }
}

TEST(QuestViewTest, TheShowMeButtonLogsAndTracksOnlyAnOpenQuest) {
    QuestViewRig rig;
    rig.Construct();
    // This call and the one on the finished quest are both covered by the two empty checks below.
    rig.view->ShowHint();  // no quest
    rig.Activate(rig.Quest("DONE", 9), false);
    rig.view->ShowHint();
    EXPECT_TRUE(rig.logger->lines.empty());
    EXPECT_TRUE(rig.analytics->tracked.empty());

    rig.Activate(rig.Quest("OPEN", 2), false);
    rig.view->ShowHint();
    rig.engine.RunFrame();
    EXPECT_EQ(rig.logger->lines, std::vector<std::string>{"UI: Тап по шоу ми"});
    EXPECT_EQ(rig.analytics->tracked, std::vector<std::string>{"OPEN"});
    // ASSERT stops the test here, because the next line would otherwise index an empty list.
    ASSERT_EQ(rig.hints->notFoundFlags.size(), 1u);
    // The button passes true, where a show-me started by activation passes false.
    EXPECT_TRUE(rig.hints->notFoundFlags[0]);
}

// The lock taken for the show-me must be given back whether the hint ends with a result or by
// cancellation.
TEST(QuestViewTest, LockInputDuringShowMeKeepsTheJoystickLockedUntilTheHintEnds) {
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled by the stage" : "hint ended");
        QuestViewRig rig;
        rig.Construct();
        rig.Activate(rig.Quest("Q", 0, [](Quest::QuestData& d) {
            d.showMeOnActive = true;
            d.lockInputDuringShowMe = true;
        }),
                     false);
        rig.engine.RunFrame();
        ASSERT_EQ(rig.hints->pending.size(), 1u);
        EXPECT_TRUE(rig.joystick->IsLocked());
        if (cancelled) {
            // Cancels the hint's own task, so the view meets the cancellation while it waits for
            // the hint.
            rig.hints->pending[0].TrySetCanceled();
        } else {
            rig.hints->pending[0].TrySetResult(true);
        }
        // Gives the view a frame to carry on after the hint has ended, before the lock is checked.
        rig.engine.RunFrame();
        EXPECT_FALSE(rig.joystick->IsLocked());
        EXPECT_FALSE(rig.view->IsShowingHint());
    }
}

}  // namespace
}  // namespace Cobbleton::Ui
