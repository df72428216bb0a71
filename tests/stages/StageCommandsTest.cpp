/*
 * Checks the commands that load, unload and switch stages, and the two systems that turn request
 * components into such commands. Fakes for the fade, lock, camera and similar services append
 * lines to one shared journal, so the order of steps across services can be compared as a list.
 * The rigs build on each other: the base stage rig supplies world and loader, the command rig adds
 * factories, and the systems rig pushes the systems into the world. A test usually enters a first
 * stage, starts a switch or places a request, runs frames, and then checks the journal, the held
 * locks and the task's outcome.
 */
#include "stages/commands/StageCommands.h"

#include <gtest/gtest.h>

#include "app/errors/IErrorHandler.h"
#include "app/models/ModelsRepository.h"
#include "platform/json/Json.h"
#include "platform/json/Reader.h"
#include "quests/InertQuests.h"
#include "stages/StageRig.h"
#include "stages/StageTransitionSystem.h"
#include "stages/UnloadStageSystem.h"
#include "stages/entries/StageRequests.h"
#include "support/QuietGameLogger.h"
#include "units/ShouldDestroyUnitFlag.h"
#include "world/ControlledByPlayer.h"

namespace Cobbleton::Stages {
namespace {

using Testing::Journal;

// Serves both as the screen fade and as the factory of fade awaiters, so a switch that uses the
// two interfaces writes to one journal.
class FakeFade final : public Ui::IScreenFade, public Kestrel::Di::IFactory<Ui::ScreenFadeAwaiter> {
public:
    FakeFade(Journal& journal, std::shared_ptr<Ecs::ICobbleWorld> world)
        : journal(&journal), world(std::move(world)) {}

    // These two finish at once and leave no journal line; the fades seen in the journal come from
    // the Awaiter below.
    Kestrel::Task<> FadeOut(float, Kestrel::CancellationToken) override { co_return; }
    Kestrel::Task<> FadeIn(float, Kestrel::CancellationToken) override { co_return; }
    void Disable() override { journal->push_back("fade off"); }
    void BlackenScreen() override {}
    std::shared_ptr<Ui::ScreenFadeAwaiter> Create() override {
        if (failCreate) {
            throw std::runtime_error("no fade");
        }
        return std::make_shared<Awaiter>(this);
    }

    // Makes Create() throw, which gives a test a switch that fails at its fade.
    bool failCreate = false;
    // While set, a fade-out never ends by itself.
    bool holdFadeOut = false;

private:
    // Holds a plain pointer to the fade that made it, so the FakeFade must outlive its awaiters.
    class Awaiter final : public Ui::ScreenFadeAwaiter {
    public:
        explicit Awaiter(FakeFade* fade) : fade(fade) {}
        Kestrel::Task<> FadeOut(Kestrel::CancellationToken token) override {
            fade->journal->push_back("fade out");
            if (fade->holdFadeOut) {
                // Nothing completes this source, so the wait can end only through the token. That
                // keeps a switch parked in its fade-out until the session is cancelled.
                Kestrel::CompletionSource<> never;
                auto wait = never.Task();
                co_await wait.WithCancellation(token);
            }
            // Takes a frame rather than finishing at once, so the switch really suspends here.
            co_await Kestrel::NextFrame(token);
        }
        Kestrel::Task<> FadeIn(Kestrel::CancellationToken token) override {
            // The world's readiness is read when the fade-in starts and written into the line
            // itself. An expected "fade in, world ready" therefore checks the order and the state
            // together.
            fade->journal->push_back(fade->world->IsWorldReady() ? "fade in, world ready"
                                                                 : "fade in, world not ready");
            co_await Kestrel::NextFrame(token);
        }

    private:
        FakeFade* fade;
    };

    Journal* journal;
    std::shared_ptr<Ecs::ICobbleWorld> world;
};

class FakeLocker final : public App::IReloadingLocker {
public:
    explicit FakeLocker(Journal& journal) : journal(&journal) {}
    // Counts the lock until the returned handle is disposed. A completed or failed switch must
    // bring held back to 0, which tests check on both paths.
    std::shared_ptr<Kestrel::IDisposable> Lock() override {
        journal->push_back("lock");
        ++held;
        // The handle captures a plain pointer, so it must not be disposed after the locker is
        // gone.
        auto self = this;
        return std::make_shared<Kestrel::ActionDisposable>([self] {
            self->journal->push_back("unlock");
            --self->held;
        });
    }
    int held = 0;

private:
    Journal* journal;
};

class FakeCamera final : public Camera::IGameCameraController {
public:
    explicit FakeCamera(Journal& journal) : journal(&journal) {}
    // The one camera call that leaves a trace; a switch with a player present is expected to log
    // "track off" once.
    void ToggleTrack(bool isTracking) override { journal->push_back(isTracking ? "track on" : "track off"); }
    bool IsZoomOut() const override { return false; }
    void SetView(Camera::GameCameraView&) override {}
    float ZoomOutPercent() const override { return 0; }
    void ToggleZoom() override {}
    void SetTarget(Kestrel::Engine::Transform&) override {}
    Kestrel::Task<bool> MoveTracker(Kestrel::Engine::Ref<Kestrel::Engine::Transform>, Quest::AnimationParams,
                                    Kestrel::CancellationToken) override {
        co_return false;
    }

private:
    Journal* journal;
};

class FakePlayerState final : public Units::IPlayerStateRepository {
public:
    std::shared_ptr<Units::PlayerUnitState> GetPlayerUnitState() override { return nullptr; }
    void Save() override {}
    float GetCurrentStageGameTimeDuration() override { return stageTime; }
    std::shared_ptr<StageEntry> GetCurrentStageEntry() override { return current; }
    std::shared_ptr<StageEntry> GetPreviousStageEntry() override { return previous; }
    // Shifts the current entry into previous and clears the time, as if the new stage had just
    // begun. With LOC_1 current and 42 on the clock, setting LOC_2 leaves LOC_1 as previous and 0
    // on the clock, so the time must be read before this call.
    void SetCurrentStageEntry(std::shared_ptr<StageEntry> entry) override {
        previous = current;
        current = std::move(entry);
        stageTime = 0;
    }
    float stageTime = 0;
    std::shared_ptr<StageEntry> current;
    std::shared_ptr<StageEntry> previous;
};

class RecordingLogger final : public Testing::QuietGameLogger {
public:
    void LogMessage(std::string_view text) override { lines.emplace_back(text); }
    // Keeps the messages in order, so a test can compare the whole log and would notice an extra
    // line.
    Journal lines;
};

class RecordingErrors final : public App::IErrorHandler {
public:
    void HandleError(std::exception_ptr failure) override { failures.push_back(failure); }
    std::vector<std::exception_ptr> failures;
};

// The stage rig with the commands and their factories wired as the main scene's container would.
struct CommandRig : Testing::StageRig {
    // Registers the stage models and gives each factory a creator. The creators capture this rig,
    // so it must stay at its address while they are in use; the member factories they are set on
    // are already built when this body runs.
    CommandRig() {
        for (const char* id : {"LOC_1", "LOC_2"}) {
            models->AddModel(Model(id));
        }
        models->AddModel(Model<HomeStageDataModel>("LOC_HOME"));
        loadFactory->SetCreator([this](StageEntry entry) {
            return std::make_shared<LoadStageCommand>(std::move(entry), loading, loader, models);
        });
        readyFactory->SetCreator([this](StageEntry entry) {
            return std::make_shared<ReadyStageCommand>(std::move(entry), loader, models, loading);
        });
        unloadFactory->SetCreator([this] { return std::make_shared<UnloadStageCommand>(loading, loader); });
        transitionFactory->SetCreator(
            [this](StageEntry entry, std::shared_ptr<Content::ComicsAwaiter> comicsAwaiter) {
                // Recorded when the command is created, before it runs, so a switch that later
                // fails still counts.
                created.push_back(entry);
                // The same fade object fills two parameters, one for each interface it implements.
                return std::make_shared<TransitionStageCommand>(std::move(entry), std::move(comicsAwaiter),
                                                                world, fade, camera, fade, loadFactory,
                                                                readyFactory, unloadFactory, locker);
            });
    }

    // The start-up's way in: load and ready the first stage.
    void Enter(const std::string& id) {
        LoadStageCommand load({id, EntryPoint::Default}, loading, loader, models);
        auto loaded = load.ExecuteAsync(session.Token());
        RunUntil(loaded);
        auto ready = std::make_shared<ReadyStageCommand>(StageEntry{id, EntryPoint::Default}, loader, models, loading);
        auto readied = ready->ExecuteAsync(session.Token());
        RunUntil(readied);
        // Clears the lines of the first stage's load, so that later counts and step lists cover
        // the switch alone.
        journal.clear();
    }

    Kestrel::Task<> Transition(const std::string& id,
                               std::shared_ptr<Content::ComicsAwaiter> comicsAwaiter = nullptr) {
        auto command = transitionFactory->Create({id, EntryPoint::Default}, std::move(comicsAwaiter));
        auto task = command->ExecuteAsync(session.Token());
        RunUntil(task, 40);
        return task;
    }

    // The steps of a switch, without the loading details.
    Journal Steps() const {
        // Keeps the lines that start with a listed prefix, in their original order. "fade" covers
        // "fade out", "fade off" and both "fade in" lines; the break keeps a line from being added
        // twice.
        Journal steps;
        for (const auto& line : journal) {
            for (const char* prefix : {"lock", "unlock", "fade", "play comics", "comics over", "load scene",
                                       "unload scene", "track"}) {
                if (line.starts_with(prefix)) {
                    steps.push_back(line);
                    break;
                }
            }
        }
        return steps;
    }

    std::shared_ptr<App::ModelsRepository> models = std::make_shared<App::ModelsRepository>();
    // Uses journal and world of the base rig, which are constructed before any member declared
    // here.
    std::shared_ptr<FakeFade> fade = std::make_shared<FakeFade>(journal, world);
    std::shared_ptr<FakeLocker> locker = std::make_shared<FakeLocker>(journal);
    std::shared_ptr<FakeCamera> camera = std::make_shared<FakeCamera>(journal);
    std::shared_ptr<LoadStageCommand::Factory> loadFactory = std::make_shared<LoadStageCommand::Factory>();
    std::shared_ptr<ReadyStageCommand::Factory> readyFactory = std::make_shared<ReadyStageCommand::Factory>();
    std::shared_ptr<UnloadStageCommand::Factory> unloadFactory =
        std::make_shared<UnloadStageCommand::Factory>();
    std::shared_ptr<TransitionStageCommand::Factory> transitionFactory =
        std::make_shared<TransitionStageCommand::Factory>();
    std::vector<StageEntry> created;
};

// Builds action data linked to a named comics model, for tests that give the destination stage its
// own opening comics.
std::shared_ptr<Content::ShowComicsActionData> StartComics() {
    auto data = std::make_shared<Content::ShowComicsActionData>();
    auto comicsModel = std::make_shared<Content::ComicsDataModel>();
    comicsModel->SetName("COMICS_START");
    data->comicsModel = App::ModelLink<Content::ComicsDataModel>(comicsModel);
    return data;
}

TEST(TransitionStageCommandTest, TheStepsOfASwitchRunInOrder) {
    struct Case {
        const char* name;
        bool requestComics;
        bool destinationComics;
        Journal steps;
    };
    // The place of the comics tells the two kinds apart: comics passed with the request play
    // before the old scene is unloaded, while the destination's start comics play after the new
    // scene has loaded and before the fade-in.
    const Case cases[] = {
        {"plain",
         false,
         false,
         {"lock", "fade out", "fade off", "unload scene LOC_1", "load scene LOC_2", "fade in, world ready",
          "unlock"}},
        {"comics of the request",
         true,
         false,
         {"lock", "fade out", "play comics", "comics over", "fade off", "unload scene LOC_1",
          "load scene LOC_2", "fade in, world ready", "unlock"}},
        {"start comics of the destination",
         false,
         true,
         {"lock", "fade out", "fade off", "unload scene LOC_1", "load scene LOC_2", "play comics",
          "comics over", "fade in, world ready", "unlock"}},
    };
    for (const auto& c : cases) {
        // A new rig for each case, so the journal and the changed LOC_2 model do not carry over.
        CommandRig rig;
        rig.Enter("LOC_1");
        if (c.destinationComics) {
            rig.models->GetModel<StageDataModel>("LOC_2")->startComicsData = StartComics();
        }
        auto command = rig.transitionFactory->Create({"LOC_2", EntryPoint::Default},
                                                     c.requestComics ? rig.comics : nullptr);
        auto task = command->ExecuteAsync(rig.session.Token());
        // The limit of 40 frames ends the loop if the switch gets stuck; the completion check
        // below then fails instead of the test hanging.
        for (int i = 0; i < 40 && !task.IsCompleted(); ++i) {
            rig.engine.RunFrame();
            // Entered once per case, since the comics are completed inside. Three extra frames run
            // while they still play, to show that the fade-in waits for their end.
            if (rig.Count("play comics") == 1 && !rig.comics->playing.IsCompleted()) {
                rig.engine.RunFrames(3);
                EXPECT_EQ(rig.Count("fade in, world ready") + rig.Count("fade in, world not ready"), 0)
                    << c.name;
                rig.comics->playing.TrySetResult();
            }
        }
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << c.name;
        EXPECT_EQ(rig.Steps(), c.steps) << c.name;
        EXPECT_EQ(rig.locker->held, 0) << c.name;
        EXPECT_EQ(rig.loading->held, 0) << c.name;
        EXPECT_EQ(rig.current->Id(), "LOC_2") << c.name;
    }
}

TEST(TransitionStageCommandTest, AFailingStartComicsFailsTheSwitchAndFreesTheLock) {
    CommandRig rig;
    rig.Enter("LOC_1");
    rig.models->GetModel<StageDataModel>("LOC_2")->startComicsData = StartComics();
    auto command = rig.transitionFactory->Create({"LOC_2", EntryPoint::Default}, nullptr);
    auto task = command->ExecuteAsync(rig.session.Token());
    for (int i = 0; i < 40 && !task.IsCompleted(); ++i) {
        rig.engine.RunFrame();
        // The comics fail once they have started, which is after the new scene was loaded, so the
        // switch has to release its holds from a late step.
        if (rig.Count("play comics") == 1) {
            rig.comics->playing.TrySetException(std::make_exception_ptr(std::runtime_error("broken panel")));
        }
    }
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(rig.locker->held, 0);
    // The loading hold is checked two frames after the lock, which must be free as soon as the
    // task has faulted.
    rig.engine.RunFrames(2);
    EXPECT_EQ(rig.loading->held, 0);
    // A switch that failed in the comics must not go on to the fade-in, whether the world is ready
    // or not.
    EXPECT_EQ(rig.Count("fade in, world ready") + rig.Count("fade in, world not ready"), 0);
}

TEST(TransitionStageCommandTest, AnUnknownStageFailsTheSwitchAfterTheUnload) {
    CommandRig rig;
    rig.Enter("LOC_1");
    auto task = rig.Transition("LOC_NOWHERE");
    EXPECT_TRUE(task.IsFaulted());
    // The missing model is noticed only after the old stage is gone, so LOC_1 is already unloaded
    // when the task faults. The lock and the loading hold must be free all the same.
    EXPECT_EQ(rig.Count("unload scene LOC_1"), 1);
    EXPECT_EQ(rig.locker->held, 0);
    EXPECT_EQ(rig.loading->held, 0);
}

TEST(TransitionStageCommandTest, HidingThePlayerStopsTheCameraAndDestroysTheUnitAndWithoutOneChangesNothing) {
    for (const bool withPlayer : {true, false}) {
        CommandRig rig;
        rig.Enter("LOC_1");
        Kestrel::Ecs::Entity player;
        if (withPlayer) {
            player = rig.ecs->CreateEntity();
            rig.ecs->GetStash<Units::ControlledByPlayer>().Add(player);
            // Commits so that the new player entity is visible to filters before the switch looks
            // for it.
            rig.ecs->Commit();
        }
        auto task = rig.Transition("LOC_2");
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        // Without a player the switch still succeeds, and the camera must be left alone.
        EXPECT_EQ(rig.Count("track off"), withPlayer ? 1 : 0);
        if (withPlayer) {
            EXPECT_TRUE(rig.ecs->GetStash<Units::ShouldDestroyUnitFlag>().Has(player));
        }
    }
}

struct RequestRig : Testing::StageRig {
    // Commits first, because the entities a command has just created reach the filter only after
    // that. The requests are returned as copies.
    std::vector<StageTransitionRequest> Requests() {
        std::vector<StageTransitionRequest> found;
        ecs->Commit();
        auto& stash = ecs->GetStash<StageTransitionRequest>();
        for (const auto entity : ecs->Filter().With<StageTransitionRequest>().Build()) {
            found.push_back(stash.Get(entity));
        }
        return found;
    }
    std::shared_ptr<FakePlayerState> playerState = std::make_shared<FakePlayerState>();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<StageRedirectionSettings> redirections = std::make_shared<StageRedirectionSettings>();
};

TEST(StageRequestCommandsTest, GoingBackFollowsARedirectionWithItsEntryPointAndLogsWhy) {
    struct Case {
        const char* name;
        std::optional<StageEntry> previous;
        std::optional<StageEntry> requested;
        std::string log;
    };
    // A redirection replaces the whole entry, point included: LOC_3 at Point1 becomes LOC_1 at
    // Point4, and the log names the new target. The lower-case "loc_3" does not match the key
    // "LOC_3", so it is a plain return. Without a previous stage there is a log line but no
    // request.
    const Case cases[] = {
        {"no previous stage", std::nullopt, std::nullopt,
         "LoadPreviousStageCommand: Предыдущего стейджа в стейте нет"},
        {"back", StageEntry{"LOC_2", EntryPoint::Point2}, StageEntry{"LOC_2", EntryPoint::Point2},
         "LoadPreviousStageCommand: Возвращение на предыдущую локацию"},
        {"redirected", StageEntry{"LOC_3", EntryPoint::Point1}, StageEntry{"LOC_1", EntryPoint::Point4},
         "LoadPreviousStageCommand: Переход на локацию LOC_1"},
        {"redirection keys are exact", StageEntry{"loc_3", EntryPoint::Point1},
         StageEntry{"loc_3", EntryPoint::Point1},
         "LoadPreviousStageCommand: Возвращение на предыдущую локацию"},
    };
    for (const auto& c : cases) {
        RequestRig rig;
        rig.redirections->stages["LOC_3"] = StageEntry{"LOC_1", EntryPoint::Point4};
        // A null entry stands for having no previous stage.
        rig.playerState->previous = c.previous ? std::make_shared<StageEntry>(*c.previous) : nullptr;
        LoadPreviousStageCommand(rig.world, rig.playerState, rig.logger, rig.redirections).Execute();
        EXPECT_EQ(rig.logger->lines, Journal{c.log}) << c.name;
        const auto requests = rig.Requests();
        // Stops the test here when the count is wrong, so requests[0] below is read only if it
        // exists.
        ASSERT_EQ(requests.size(), c.requested ? 1u : 0u) << c.name;
        if (c.requested) {
            EXPECT_EQ(requests[0].entry, *c.requested) << c.name;
            EXPECT_EQ(requests[0].comicsAwaiter, nullptr) << c.name;
        }
    }
}

TEST(StageRequestCommandsTest, GoingHomeStopsTheJoystickHintAndAsksForTheHomesDefaultPoint) {
    struct Hint final : Ui::JoystickHint {
        void StopHint() override { ++stopped; }
        int stopped = 0;
    };
    RequestRig rig;
    auto hint = std::make_shared<Hint>();
    LoadHomeStageCommand(rig.world, hint).Execute();
    EXPECT_EQ(hint->stopped, 1);
    const auto requests = rig.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The home stage is asked for at its default point, and stopping the hint must have happened
    // exactly once.
    EXPECT_EQ(requests[0].entry, (StageEntry{"LOC_HOME", EntryPoint::Default}));
}

TEST(StageRedirectionSettingsTest, ReadsItsPairs) {
    StageRedirectionSettings settings;
    // The pairs are stored as an array of key and value objects, and the entry point is written by
    // name: "Point4" must be read as EntryPoint::Point4.
    const auto document =
        Kestrel::Json::Parse(R"({"stages":[{"key":"LOC_3","value":{"id":"LOC_1","entry":"Point4"}}]})");
    Kestrel::Json::Reader(document, Kestrel::Json::StorageSettings).Populate(settings);
    StageEntry entry;
    ASSERT_TRUE(settings.TryGetRedirectionStage("LOC_3", entry));
    EXPECT_EQ(entry, (StageEntry{"LOC_1", EntryPoint::Point4}));
    // LOC_1 appears only as a target, and targets are not keys, so this lookup has to fail.
    EXPECT_FALSE(settings.TryGetRedirectionStage("LOC_1", entry));
}

// The post-stage group's two stage systems over the rig's world.
struct SystemsRig : CommandRig {
    // Pushes both systems as cleanup systems of one group, then runs a frame so the group is in
    // place before a test makes its first request.
    SystemsRig() {
        transitionSystem =
            std::make_shared<StageTransitionSystem>(transitionFactory, playerState, repository, questEvents,
                                                    analytics, current, session.Token(), errors);
        world->PushSystems(Testing::GroupBuilder(Ecs::SystemGroupIds::GlobalPostStage)
                               .Cleanup(transitionSystem)
                               .Cleanup(std::make_shared<UnloadStageSystem>(unloadFactory, session.Token()))
                               .Build());
        engine.RunFrame();
    }
    // Puts the request on an entity of its own, so two calls before a frame leave two separate
    // requests for the system to choose from.
    void Request(const std::string& id, EntryPoint entry = EntryPoint::Default) {
        ecs->GetStash<StageTransitionRequest>().Set(ecs->CreateEntity(),
                                                    StageTransitionRequest{{id, entry}, nullptr});
    }

    std::shared_ptr<FakePlayerState> playerState = std::make_shared<FakePlayerState>();
    std::shared_ptr<Quest::InertQuestEventHandler> questEvents =
        std::make_shared<Quest::InertQuestEventHandler>();
    std::shared_ptr<RecordingErrors> errors = std::make_shared<RecordingErrors>();
    std::shared_ptr<StageTransitionSystem> transitionSystem;
};

TEST(StageTransitionSystemTest, ServesTheFirstRequestOfTheFrameAndAddsTheTimeSpentToTheStageLeft) {
    SystemsRig rig;
    rig.Enter("LOC_1");
    // Set by hand because Enter() works through the commands alone and does not touch the player
    // state.
    rig.playerState->current = std::make_shared<StageEntry>("LOC_1", EntryPoint::Point1);
    rig.playerState->stageTime = 42;
    // Keeps the switch in its fade-out, so the checks below see what the system did at the start
    // of the switch, not the result of a finished one.
    rig.fade->holdFadeOut = true;
    rig.Request("LOC_2", EntryPoint::Point2);
    rig.Request("LOC_HOME");
    rig.engine.RunFrame();

    ASSERT_EQ(rig.created.size(), 1u);
    // The first request wins and LOC_HOME is discarded; the filter check that follows shows that
    // both request components are gone.
    EXPECT_EQ(rig.created[0], (StageEntry{"LOC_2", EntryPoint::Point2}));
    rig.ecs->Commit();
    EXPECT_TRUE(rig.ecs->Filter().With<StageTransitionRequest>().Build().IsEmpty());
    // The 42 belongs to the stage being left. It has to be read before the player state moves on
    // to LOC_2, because that move resets the time to 0.
    EXPECT_FLOAT_EQ(rig.repository->GetStageState("LOC_1")->playtime, 42);
    ASSERT_NE(rig.playerState->current, nullptr);
    ASSERT_NE(rig.playerState->previous, nullptr);
    EXPECT_EQ(*rig.playerState->current, (StageEntry{"LOC_2", EntryPoint::Point2}));
    EXPECT_EQ(*rig.playerState->previous, (StageEntry{"LOC_1", EntryPoint::Point1}));
    EXPECT_EQ(rig.Count("moving LOC_2 42"), 1);
    rig.engine.RunFrames(3);
    // Three more frames create no second command, so the discarded request is not served later.
    EXPECT_EQ(rig.created.size(), 1u);
    EXPECT_TRUE(rig.errors->failures.empty());
}

TEST(StageTransitionSystemTest, AFailedSwitchGoesToTheErrorHandlerAndACancelledOneDoesNot) {
    SystemsRig rig;
    rig.Enter("LOC_1");
    rig.fade->failCreate = true;
    rig.Request("LOC_2");
    rig.engine.RunFrames(2);
    // The exception thrown while creating the fade must reach the error handler once, with the
    // lock released.
    ASSERT_EQ(rig.errors->failures.size(), 1u);
    EXPECT_EQ(rig.locker->held, 0);

    // The second switch gets its fade but stays in the fade-out, so it is still running when the
    // session is cancelled.
    rig.fade->failCreate = false;
    rig.fade->holdFadeOut = true;
    rig.Request("LOC_2");
    rig.engine.RunFrames(2);
    rig.session.Cancel();
    rig.engine.RunFrame();
    // Still the one failure from before: the cancelled switch ended without being reported.
    EXPECT_EQ(rig.errors->failures.size(), 1u);
}

TEST(UnloadStageSystemTest, AllRequestsOfAFrameStartOneUnload) {
    SystemsRig rig;
    rig.Enter("LOC_1");
    // Both requests exist before the next frame, so the system meets them together and must answer
    // with a single unload and remove both.
    for (int i = 0; i < 2; ++i) {
        rig.ecs->GetStash<UnloadStageRequest>().Add(rig.ecs->CreateEntity());
    }
    // Several frames give the unload time to finish, so the count below would also catch a second
    // unload started a little later.
    rig.engine.RunFrames(6);
    EXPECT_EQ(rig.Count("unload scene LOC_1"), 1);
    rig.ecs->Commit();
    EXPECT_TRUE(rig.ecs->Filter().With<UnloadStageRequest>().Build().IsEmpty());
    EXPECT_EQ(rig.loading->held, 0);
}

}  // namespace
}  // namespace Cobbleton::Stages
