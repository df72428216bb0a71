/*
 * Tests the search for the target with the shortest walk from a seeker, run on a small scanned
 * navigation scene. The targets are searched one after another across frames, so the tests can
 * step in between two searches and destroy the seeker, destroy a target or cancel. In those cases
 * the answer is the best walk completed until then, or null if there is none.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/async/CancellationToken.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/nav/NavPath.h"
#include "platform/nav/engine/NavConversions.h"
#include "platform/nav/engine/NavScene.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "platform/nav/engine/PathSeekerComponent.h"
#include "world/utilities/PathCalculateUtility.h"

namespace Cobbleton::Utils {
namespace {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::Ref;
using Kestrel::Engine::Transform;
using Kestrel::Engine::Vector3;

// A 20 × 20 square of ground around the seeker at the origin, and an island out of reach.
class PathCalculateUtilityTest : public ::testing::Test, protected Kestrel::Nav::Testing::NavScene {
protected:
    // The ground must exist before Scan, and FinishScan completes the scan here so that tests can
    // search at once. The gap between x = 10 and x = 20 is what cuts the island off.
    void SetUp() override {
        Ground("Ground", -10, -10, 10, 10);
        Ground("Island", 20, -5, 30, 5);
        auto& finder = GameObject::Create("Navigation").AddComponent<Kestrel::Nav::PathFinderComponent>();
        finder.Scan();
        finder.Finder().FinishScan();
        seeker = &GameObject::Create("Player").AddComponent<Kestrel::Nav::PathSeekerComponent>();
    }

    // Targets join the list in the order of the calls. That order matters: it decides ties and
    // which search comes first.
    Transform& Target(Vector3 position) {
        auto& target = GameObject::Create("Point " + std::to_string(targets.size()));
        target.GetTransform().SetPosition(position);
        targets.push_back(&target.GetTransform());
        return target.GetTransform();
    }

    Kestrel::Task<Ref<Transform>> Nearest(Kestrel::CancellationToken token = {}) {
        return utility.GetNearestPath(seeker, targets, token);
    }
    // Runs at most 60 frames, so a search that hangs fails the test instead of blocking it. Null
    // is also a valid answer, meaning no target was reachable; the expectation keeps that apart
    // from a task that failed or did not finish.
    Transform* Finish(Kestrel::Task<Ref<Transform>>& task) {
        for (int i = 0; i < 60 && !task.IsCompleted(); ++i) {
            engine.RunFrame();
        }
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        return task.IsCompletedSuccessfully() ? task.Result().Get() : nullptr;
    }
    // The point a walk towards `position` ends at.
    Vector3 WalkEnd(Vector3 position) {
        auto search = seeker->StartPathAsync(seeker->GetTransform().Position(), position);
        engine.RunFrame();
        EXPECT_TRUE(search.IsCompletedSuccessfully());
        // Takes the last point of the path found instead of the requested position, as the
        // walkable surface need not lie exactly at the requested height.
        return Kestrel::Nav::ToEngine(search.Result()->VectorPath().back());
    }
    // Runs the first search; the second is then under way.
    void FirstSearchDone() {
        engine.RunFrame();
        ASSERT_NE(seeker->GetCurrentPath(), nullptr);
        // Confirms that the search under way is the one for the second target, so a test using
        // this needs at least two. The ASSERTs leave this helper but not the calling test.
        ASSERT_EQ(Kestrel::Nav::ToEngine(seeker->GetCurrentPath()->RequestedEnd()), targets[1]->Position());
        ASSERT_FALSE(seeker->GetCurrentPath()->IsDone());
    }

    PathCalculateUtility utility;
    Kestrel::Nav::PathSeekerComponent* seeker = nullptr;
    std::vector<Ref<Transform>> targets;
};

// The walks are 8, 3 and about 7.1 long, so the middle target wins and neither the first nor the
// last entry is simply taken. In the tie both walks are 4 long and the earlier target is kept.
TEST_F(PathCalculateUtilityTest, TheShortestWalkWinsAndTheFirstOfEqualOnes) {
    Target({8, 0, 0});
    Transform& nearest = Target({0, 0, -3});
    Target({-5, 0, 5});
    auto task = Nearest();
    EXPECT_EQ(Finish(task), &nearest);

    targets.clear();
    Transform& first = Target({4, 0, 0});
    Target({-4, 0, 0});
    auto tie = Nearest();
    EXPECT_EQ(Finish(tie), &first);
}

TEST_F(PathCalculateUtilityTest, PartialAndFailedWalksAreLeftOut) {
    Target({25, 0, 0});   // the island: only a partial path
    Target({0, 0, 500});  // nowhere near a walkable mesh: an error
    auto none = Nearest();
    EXPECT_EQ(Finish(none), nullptr);

    // Joins the two unreachable targets as the last entry, showing that a failed search does not
    // end the run for those after it.
    Transform& reachable = Target({9, 0, 9});
    auto some = Nearest();
    EXPECT_EQ(Finish(some), &reachable);
    EXPECT_EQ(PathCalculateUtility::GetNearestTarget({}).target.Get(), nullptr);
}

TEST_F(PathCalculateUtilityTest, AWalkMustEndWithinAboutAThirdOfAUnitOfItsTarget) {
    // The heights below are measured from the real end of the walk, so that 0.3 and 0.4 are the
    // true distances and the limit lies between them.
    const Vector3 end = WalkEnd({5, 0, 5});
    struct Case {
        float above;
        bool accepted;
    };
    for (const Case c : {Case{0.3f, true}, Case{0.4f, false}}) {
        SCOPED_TRACE(c.above);
        targets.clear();
        Transform& target = Target(end + Vector3{0, c.above, 0});
        auto task = Nearest();
        EXPECT_EQ(Finish(task), c.accepted ? &target : nullptr);
    }
}

TEST_F(PathCalculateUtilityTest, OnceTheSeekerIsGoneTheBestEarlierWalkDecides) {
    Transform& far = Target({8, 0, 0});
    Target({3, 0, 0});
    Target({2, 0, 0});
    auto task = Nearest();
    FirstSearchDone();
    // The walk of 8 is done, while the nearer targets at 3 and 2 have no finished walk. They can
    // no longer be searched without a seeker, so the farther one is the answer.
    GameObject::DestroyImmediate(&seeker->GetGameObject());
    EXPECT_EQ(Finish(task), &far);
}

TEST_F(PathCalculateUtilityTest, ACancelledTokenAnswersTheBestWalkSoFarAtOnce) {
    Transform& far = Target({8, 0, 0});
    Target({3, 0, 0});
    Target({2, 0, 0});
    Kestrel::CancellationTokenSource cancel;
    auto task = Nearest(cancel.Token());
    FirstSearchDone();
    cancel.Cancel();
    // No frame runs after Cancel, so the task must complete within that call, and as a success
    // with a result instead of as cancelled.
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result().Get(), &far);

    // With a token cancelled beforehand no walk is searched, so the task is complete on return and
    // holds null.
    auto already = Nearest(cancel.Token());
    ASSERT_TRUE(already.IsCompletedSuccessfully());
    EXPECT_EQ(already.Result().Get(), nullptr);
}

TEST_F(PathCalculateUtilityTest, DestroyedTargetsAreSkipped) {
    Transform& far = Target({8, 0, 0});
    Target({3, 0, 0});
    Target({1, 0, 0});
    // The destroyed targets stay in the list as dead references. Both are nearer than the one at
    // 8, so an answer of either would show that a dead target had been counted.
    GameObject::DestroyImmediate(&targets[2]->GetGameObject());  // before its turn
    auto task = Nearest();
    FirstSearchDone();
    GameObject::DestroyImmediate(&targets[1]->GetGameObject());  // while its walk is searched
    EXPECT_EQ(Finish(task), &far);
}

}  // namespace
}  // namespace Cobbleton::Utils
