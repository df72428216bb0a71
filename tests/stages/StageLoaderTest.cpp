/*
 * Drives StageLoader through a stage's life on a StageRig: LoadAsync builds the scene, ReadyAsync
 * plays the start comics if they are due and lets the stage be entered, and UnloadAsync leaves it.
 * Results are read from the shared journal, the count of held loading screens, the stage token and
 * the world-ready state. ReadyAsync and the comics end separately, so tests watch both its task
 * and the `playing` source they pass in. Time moves only when a test runs frames, which makes the
 * frame counts part of what is checked.
 */
#include "stages/StageLoader.h"

#include <gtest/gtest.h>

#include "content/records/ComicsState.h"
#include "stages/StageRig.h"
#include "world/WorldReadyFlag.h"

namespace Cobbleton::Stages {
namespace {

using Testing::Journal;
using Testing::StageRig;

// Loads the stage with that id, running frames until the load ends.
Kestrel::Task<> Load(StageRig& rig, const std::shared_ptr<StageDataModel>& model) {
    auto task = rig.loader->LoadAsync(model, rig.loading, rig.session.Token());
    // Gives up after the rig's frame limit, so the returned task may still be running; callers
    // assert how it ended.
    rig.RunUntil(task);
    return task;
}

Journal Analytics(const Journal& journal) {
    Journal lines;
    for (const auto& line : journal) {
        // The trailing spaces matter: "load scene LOC_HOME" starts with neither prefix and is left
        // out. The order of the kept lines is unchanged.
        if (line.starts_with("loading ") || line.starts_with("open ")) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(StageLoaderTest, TheHomesFirstLoadCreatesItsStateAndReportsTheLocationOpenedTwice) {
    StageRig rig;
    auto home = rig.Model<HomeStageDataModel>("LOC_HOME");
    auto load = Load(rig, home);
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    // On the first visit the location is reported open once between steps 1 and 2 and again after
    // step 3.
    EXPECT_EQ(Analytics(rig.journal),
              (Journal{"loading LOC_HOME 1 get state", "open LOC_HOME", "loading LOC_HOME 2 loading objects",
                       "loading LOC_HOME 3 restore progress", "open LOC_HOME"}));
    EXPECT_TRUE(rig.repository->HasStageState("LOC_HOME"));
    EXPECT_EQ(rig.current->Id(), "LOC_HOME");
    EXPECT_TRUE(rig.current->IsHome());
    EXPECT_EQ(rig.loading->held, 0);
    // Read after the load has ended, so 1 is the last segment that was requested.
    EXPECT_EQ(rig.loading->lastSegment, 1);

    auto unload = rig.loader->UnloadAsync(rig.loading, rig.session.Token());
    rig.RunUntil(unload);
    // Cleared so that the count below covers only the second load. The home state is stored by
    // now, so the early report does not recur and one line remains.
    rig.journal.clear();
    ASSERT_TRUE(Load(rig, home).IsCompletedSuccessfully());
    EXPECT_EQ(rig.Count("open LOC_HOME"), 1);
}

TEST(StageLoaderTest, ActivationWaitsUntilNoObjectIsLoading) {
    StageRig rig;
    const auto loadingObject = rig.ecs->CreateEntity();
    rig.ecs->GetStash<IsLoadingFlag>().Add(loadingObject);
    auto load = rig.loader->LoadAsync(rig.Model("LOC_1"), rig.loading, rig.session.Token());
    // The fake scene needs a single frame, so after five it is the flagged object that holds the
    // load back.
    rig.engine.RunFrames(5);
    EXPECT_FALSE(load.IsCompleted());
    // The loading screen must stay up for as long as the wait lasts.
    EXPECT_EQ(rig.loading->held, 1);
    rig.ecs->GetStash<IsLoadingFlag>().Remove(loadingObject);
    rig.RunUntil(load);
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ(rig.loading->held, 0);
}

TEST(StageLoaderTest, ASceneWithoutAStageModelFailsNamingTheSceneAndReleasesTheLoadingScreen) {
    StageRig rig;
    // The rig gives a scene with this key a plain view and no model provider.
    auto load = Load(rig, rig.Model("NO_PROVIDER"));
    ASSERT_TRUE(load.IsFaulted());
    try {
        // Always throws, so no failure call is needed after it. An exception of another type
        // escapes the catch and fails the test.
        std::rethrow_exception(load.Exception());
    } catch (const Kestrel::InvalidOperationException& error) {
        EXPECT_NE(std::string(error.what()).find("NO_PROVIDER"), std::string::npos) << error.what();
    }
    EXPECT_EQ(rig.loading->held, 0);
}

TEST(StageLoaderTest, WithoutStartComicsDueTheWorldIsReadyWithinReadyAsync) {
    struct Case {
        const char* name;
        bool withComicsData;
        bool validComics;
        bool alreadyStarted;
    };
    const Case cases[] = {
        {"no comics data", false, false, false},
        {"comics data without a comics", true, false, false},
        {"comics started before", true, true, true},
    };
    for (const auto& c : cases) {
        // A fresh rig for each case, since a world that is already ready would hide a failure in
        // the next one.
        StageRig rig;
        auto model = rig.Model("LOC_1");
        if (c.withComicsData) {
            model->startComicsData = std::make_shared<Content::ShowComicsActionData>();
            // Without this block the data exists but its link names no comics, which must count as
            // nothing to play.
            if (c.validComics) {
                auto comicsModel = std::make_shared<Content::ComicsDataModel>();
                comicsModel->SetName("COMICS_START");
                model->startComicsData->comicsModel = App::ModelLink<Content::ComicsDataModel>(comicsModel);
            }
        }
        ASSERT_TRUE(Load(rig, model).IsCompletedSuccessfully()) << c.name;
        if (c.alreadyStarted) {
            // Has to come after the load, because the stage model creates the state while loading.
            // A non-null record marks the comics as already started.
            rig.repository->GetStageState("LOC_1")->startedComics = std::make_shared<Content::ComicsState>();
        }
        Kestrel::CompletionSource<> playing;
        auto ready = rig.loader->ReadyAsync(model, playing, rig.session.Token());
        // No frame runs between the call and these checks: with nothing to play, ReadyAsync
        // finishes at once and completes `playing` itself.
        EXPECT_TRUE(ready.IsCompletedSuccessfully()) << c.name;
        EXPECT_TRUE(playing.Task().IsCompletedSuccessfully()) << c.name;
        EXPECT_TRUE(rig.world->IsWorldReady()) << c.name;
        EXPECT_EQ(rig.Count("play comics"), 0) << c.name;
    }
}

// A rig whose LOC_1 has music and valid start comics, already loaded but not yet made ready. Each
// test calls ReadyAsync itself, so it can choose the token and watch the comics from the start.
struct ComicsStage : StageRig {
    ComicsStage() {
        model = Model("LOC_1");
        model->musicReference.key = "Music/Forest";
        model->startComicsData = std::make_shared<Content::ShowComicsActionData>();
        auto comicsModel = std::make_shared<Content::ComicsDataModel>();
        comicsModel->SetName("COMICS_START");
        model->startComicsData->comicsModel = App::ModelLink<Content::ComicsDataModel>(comicsModel);
        auto load = loader->LoadAsync(model, loading, session.Token());
        RunUntil(load);
    }
    std::shared_ptr<ExplorationStageDataModel> model;
};

TEST(StageLoaderTest, StartComicsEndReadyAsyncAfterAFrameAndTheStageIsEnteredOnlyOnceTheyEnd) {
    ComicsStage rig;
    Kestrel::CompletionSource<> playing;
    auto ready = rig.loader->ReadyAsync(rig.model, playing, rig.session.Token());
    EXPECT_FALSE(ready.IsCompleted());
    // One frame ends ReadyAsync although the comics are still running; only `playing` stays open.
    rig.engine.RunFrame();
    EXPECT_TRUE(ready.IsCompletedSuccessfully());
    EXPECT_EQ(rig.Count("create comics COMICS_START"), 1);
    EXPECT_EQ(rig.Count("play comics"), 1);
    EXPECT_FALSE(playing.Task().IsCompleted());
    EXPECT_FALSE(rig.world->IsWorldReady());
    // Further frames change nothing: the quests wait for the comics, not for time.
    rig.engine.RunFrames(3);
    EXPECT_EQ(rig.Count("quests LOC_1"), 0);

    rig.comics->playing.TrySetResult();
    // The result reaches `playing` without a frame. Entering the stage does take frames, so the
    // world and journal are checked after two more.
    EXPECT_TRUE(playing.Task().IsCompletedSuccessfully());
    rig.engine.RunFrames(2);
    EXPECT_TRUE(rig.world->IsWorldReady());
    EXPECT_EQ(rig.Count("quests LOC_1"), 1);
    EXPECT_EQ(rig.Count("music Music/Forest"), 1);
    EXPECT_EQ(rig.Count("ambience on"), 1);
}

TEST(StageLoaderTest, FailedOrCancelledStartComicsEndThePlayingTaskTheSameWay) {
    for (const bool cancel : {false, true}) {
        ComicsStage rig;
        Kestrel::CompletionSource<> playing;
        // A source separate from the session, so cancelling it stops the comics without touching
        // the stage token, which the rig derives from the session.
        Kestrel::CancellationTokenSource comicsToken;
        auto ready = rig.loader->ReadyAsync(rig.model, playing, comicsToken.Token());
        rig.engine.RunFrame();
        ASSERT_TRUE(ready.IsCompletedSuccessfully());
        if (cancel) {
            comicsToken.Cancel();
            EXPECT_TRUE(playing.Task().IsCanceled());
        } else {
            rig.comics->playing.TrySetException(std::make_exception_ptr(std::runtime_error("broken panel")));
            EXPECT_TRUE(playing.Task().IsFaulted());
        }
        // Gives a wrongly continued entry the chance to show. After a failure or a cancellation
        // the world must stay unready.
        rig.engine.RunFrame();
        EXPECT_FALSE(rig.world->IsWorldReady());
    }
}

TEST(StageLoaderTest, UnloadWithNothingLoadedTouchesNoToken) {
    StageRig rig;
    const auto before = rig.tokens->Token();
    auto unload = rig.loader->UnloadAsync(rig.loading, rig.session.Token());
    EXPECT_TRUE(unload.IsCompletedSuccessfully());
    // An equal token means the source was not renewed. Work tied to it carries on, because there
    // was no stage to leave.
    EXPECT_EQ(rig.tokens->Token(), before);
    EXPECT_FALSE(before.IsCancellationRequested());
    EXPECT_EQ(rig.Count("unload scene LOC_1"), 0);
}

TEST(StageLoaderTest, UnloadCancelsTheOldStageTokenRenewsItAndExitsTheStageOnce) {
    StageRig rig;
    auto model = rig.Model("LOC_1");
    ASSERT_TRUE(Load(rig, model).IsCompletedSuccessfully());
    Kestrel::CompletionSource<> playing;
    auto ready = rig.loader->ReadyAsync(model, playing, rig.session.Token());
    // Lets the stage be entered first. The assertion below confirms it, since the exit lines would
    // mean little for a stage that was never entered.
    rig.engine.RunFrames(2);
    ASSERT_EQ(rig.Count("quests LOC_1"), 1);
    EXPECT_EQ(rig.Count("ambience on"), 1);

    // Kept as a copy because the unload replaces the current token, and the old one could not be
    // checked afterwards.
    const auto old = rig.tokens->Token();
    auto unload = rig.loader->UnloadAsync(rig.loading, rig.session.Token());
    rig.RunUntil(unload);
    ASSERT_TRUE(unload.IsCompletedSuccessfully());
    // Extra frames after the unload would reveal a second exit; the counts below must still be
    // exactly one.
    rig.engine.RunFrames(3);
    EXPECT_TRUE(old.IsCancellationRequested());
    EXPECT_FALSE(rig.tokens->Token().IsCancellationRequested());
    EXPECT_NE(rig.tokens->Token(), old);
    EXPECT_EQ(rig.Count("quests disposed"), 1);
    EXPECT_EQ(rig.Count("music unloaded"), 1);
    EXPECT_EQ(rig.Count("ambience off"), 1);
    EXPECT_EQ(rig.Count("unload scene LOC_1"), 1);
    EXPECT_FALSE(rig.world->IsWorldReady());
    // Unloading does not clear the current stage: the id remains that of the stage just left.
    EXPECT_EQ(rig.current->Id(), "LOC_1");
}

}  // namespace
}  // namespace Cobbleton::Stages
