/*
 * Runs the awaitable side of path finding on a real frame loop and checks in which frame, and in
 * which state, each task ends. A test starts a task through the seeker or the finder, then runs
 * frames by hand and looks at the task between them. Path failures arrive as a finished task
 * holding a path in the Error state, while cancelling a token ends the task as cancelled. Several
 * tests destroy the seeker or the finder in mid-request, so that the frame loop has to finish
 * tasks whose starter is gone.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NavTestStage.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/nav/PathFinder.h"
#include "platform/nav/PathSeeker.h"
#include "support/FrameHarness.h"

namespace Kestrel::Nav {
namespace {

using Testing::TestStage;

// A path finder on a real frame loop, as the awaitables need one.
class NavTasksTest : public ::testing::Test {
protected:
    // The scan is finished here without running a frame, so tests start with a complete mesh and
    // an idle finder.
    explicit NavTasksTest(PathFinderSettings settings = {})
        : finder(std::make_unique<PathFinder>(settings, &frames.loop)) {
        Testing::AddWalledGround(*stage);
        finder->SetGeometrySource(stage);
        finder->Scan();
        finder->FinishScan();
        seeker = std::make_unique<PathSeeker>(*finder);
    }

    // Declaration order matters: the finder is given a pointer to this loop, so the loop must be
    // built before it and destroyed after it. The seeker, built on the finder, comes last and goes
    // first.
    Kestrel::Testing::FrameHarness frames;
    std::shared_ptr<TestStage> stage = std::make_shared<TestStage>();
    std::unique_ptr<PathFinder> finder;
    std::unique_ptr<PathSeeker> seeker;
};

TEST_F(NavTasksTest, PathTaskEndsWithTheFinishedPathInTheFrameOfTheSearch) {
    struct Case {
        std::string name;
        Vec3 to;
        PathState state;
    };
    const std::vector<Case> cases = {
        {"around the wall", {5, 0, 0}, PathState::Complete},
        // Failures are results, as with callbacks, not faults of the task.
        {"off the mesh", {0, 0, 500}, PathState::Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto task = seeker->StartPathAsync({-5, 0, 0}, c.to);
        // The search belongs to the next frame; a task already complete here would have skipped
        // the queue.
        EXPECT_FALSE(task.IsCompleted());
        frames.RunFrame();
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        const auto& path = task.Result();
        EXPECT_EQ(path, seeker->GetCurrentPath());
        EXPECT_EQ(path->State(), c.state);
        EXPECT_EQ(path->VectorPath().empty(), c.state == PathState::Error);
    }
}

TEST_F(NavTasksTest, CancelledTokenStartsNoRequest) {
    CancellationTokenSource source;
    source.Cancel();
    auto task = seeker->StartPathAsync({-5, 0, 0}, {5, 0, 0}, source.Token());
    EXPECT_TRUE(task.IsCanceled());
    // No path object was even created, so nothing is left for the finder to search.
    EXPECT_EQ(seeker->GetCurrentPath(), nullptr);
}

TEST_F(NavTasksTest, TasksOfGoneSeekersAndFindersEndWithAnErrorPath) {
    {
        SCOPED_TRACE("seeker destroyed while the request is queued");
        auto task = seeker->StartPathAsync({-5, 0, 0}, {5, 0, 0});
        // The request outlives its seeker: the task isn't cancelled but ends in the next frame
        // with an error path.
        seeker.reset();
        frames.RunFrame();
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_EQ(task.Result()->State(), PathState::Error);
    }
    {
        SCOPED_TRACE("finder destroyed while the request is queued");
        seeker = std::make_unique<PathSeeker>(*finder);
        auto task = seeker->StartPathAsync({-5, 0, 0}, {5, 0, 0});
        // The frame loop lives on without the finder, and it is the loop's next frame that
        // completes the task.
        finder.reset();
        frames.RunFrame();
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_EQ(task.Result()->State(), PathState::Error);
    }
}

// Searches small enough per frame that the path around the wall takes several frames.
class SlowSearchTest : public NavTasksTest {
protected:
    static PathFinderSettings Slow() {
        PathFinderSettings settings;
        settings.pathIterationsPerStep = 2;
        return settings;
    }
    SlowSearchTest() : NavTasksTest(Slow()) {}
};

TEST_F(SlowSearchTest, CancellingEndsTheWaitAtOnceAndDropsTheRequest) {
    // With 0 frames the request is still queued; with 2 the search is already under way.
    for (const int framesBeforeCancel : {0, 2}) {
        SCOPED_TRACE(std::to_string(framesBeforeCancel) + " frames of search before the cancel");
        CancellationTokenSource source;
        auto task = seeker->StartPathAsync({-5, 0, 0}, {5, 0, 0}, source.Token());
        // Held here so that its state can still be read after the cancel and after the next
        // request.
        const auto path = seeker->GetCurrentPath();
        frames.RunFrames(framesBeforeCancel);
        ASSERT_FALSE(task.IsCompleted());

        source.Cancel();
        // No frame runs between the cancel and these checks: the task, the path and the seeker
        // must all settle inside Cancel.
        EXPECT_TRUE(task.IsCanceled());
        EXPECT_EQ(path->State(), PathState::Error);
        EXPECT_TRUE(seeker->IsDone());

        // The finder is not left busy with the dropped search: the next request goes through.
        auto next = seeker->StartPathAsync({-5, 0, -8}, {5, 0, -8});
        frames.RunFrames(20);
        ASSERT_TRUE(next.IsCompletedSuccessfully());
        EXPECT_EQ(next.Result()->State(), PathState::Complete);
        // Twenty more frames must not have revived the cancelled path or given it points.
        EXPECT_EQ(path->State(), PathState::Error);
        EXPECT_TRUE(path->VectorPath().empty());
    }
}

TEST_F(NavTasksTest, ScanTaskEndsWhenScanningEndsAlsoAfterAReplacingScan) {
    stage->AddGround(-20, -20, 20, 20, -2);  // more tiles than one frame rebuilds
    auto task = finder->ScanAsync();
    ASSERT_TRUE(finder->IsScanning());
    int frameCount = 0;
    while (finder->IsScanning()) {
        EXPECT_FALSE(task.IsCompleted());
        if (frameCount == 1) {
            finder->Scan();  // a scan started meanwhile replaces the first; the wait goes on
        }
        frames.RunFrame();
        ++frameCount;
        // Fails the test instead of looping forever if the scan never ends.
        ASSERT_LT(frameCount, 100);
    }
    EXPECT_GT(frameCount, 2);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(NavTasksTest, ScanTaskCancellingEndsTheWaitButNotTheScan) {
    CancellationTokenSource source;
    stage->AddGround(-20, -20, 20, 20, -2);
    auto task = finder->ScanAsync(source.Token());
    source.Cancel();
    EXPECT_TRUE(task.IsCanceled());
    // The token governs the wait alone. The scan carries on and reaches full progress without
    // anyone awaiting it.
    EXPECT_TRUE(finder->IsScanning());
    frames.RunFrames(50);
    EXPECT_FALSE(finder->IsScanning());
    EXPECT_EQ(finder->ScanProgress(), 1.0f);

    CancellationTokenSource cancelled;
    cancelled.Cancel();
    // A token cancelled beforehand also keeps the scan from starting, unlike one cancelled during
    // the wait.
    EXPECT_TRUE(finder->ScanAsync(cancelled.Token()).IsCanceled());
    EXPECT_FALSE(finder->IsScanning());
}

TEST_F(NavTasksTest, ScanTaskEndsCancelledWhenTheFinderGoesMidScan) {
    auto task = finder->ScanAsync();
    finder.reset();
    // Destroying the finder doesn't complete the task on the spot; that happens in the loop's next
    // frame. A scan has no result object to carry an error, so the task ends as cancelled.
    EXPECT_FALSE(task.IsCompleted());
    frames.RunFrame();
    EXPECT_TRUE(task.IsCanceled());
}

}  // namespace
}  // namespace Kestrel::Nav
