/*
 * Checks how long a one-frame component lives: from the moment it is added until the end of the
 * phase it was declared for. A table of cases adds the component from a stage group in a chosen
 * phase of frame 2, while a second group, pushed after it, notes each phase in which it still sees
 * the component. The second test runs several worlds side by side and one after another, to show
 * that stripping in one leaves the others alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "world/CobbleWorld.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Testing {
namespace {

using Ecs::SystemGroupIds;
using Ecs::Common::OneFrame::CleanupOrder;
using Ecs::Extensions::RegisterOneFrameFilter;

struct HitFrame {
    int damage = 0;
};

// Declares HitFrame one-frame at its awake, as the systems that add such components do.
class Declares final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    explicit Declares(CleanupOrder order) : order_(order) {}
    // The declaration happens when the system wakes, which comes before the first run of the step
    // that adds the component.
    void OnAwake() override { RegisterOneFrameFilter<HitFrame>(*World(), order_); }
    void OnUpdate(float) override {}

private:
    CleanupOrder order_;
};

// The order is the phase at whose end the component is stripped, and addedIn selects the phase of
// the adding step. An entry of seen is the frame number and the phase, such as "2 late".
struct Case {
    const char* name;
    CleanupOrder order;
    const char* addedIn;
    // Where the later systems of frame 2 and of frame 3 see the component.
    Events seen;
};

TEST(OneFrameTest, AOneFrameComponentLivesFromItsAddingToTheEndOfItsPhase) {
    // With the same adding phase, the order alone moves the end: added in update, the component is
    // seen through cleanup, through late, or in update only. An entry starting with 3 in the
    // result would mean that it outlived its frame.
    const Case cases[] = {
        {"added in a fixed step",
         CleanupOrder::Cleanup,
         "fixed",
         {"2 fixed", "2 update", "2 late", "2 cleanup"}},
        {"added in update", CleanupOrder::Cleanup, "update", {"2 update", "2 late", "2 cleanup"}},
        {"added in late", CleanupOrder::Cleanup, "late", {"2 late", "2 cleanup"}},
        {"added in cleanup", CleanupOrder::Cleanup, "cleanup", {"2 cleanup"}},
        {"declared for the update phase", CleanupOrder::Update, "update", {"2 update"}},
        {"declared for the late phase", CleanupOrder::LateUpdate, "update", {"2 update", "2 late"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events events;
        // The step helpers write to a list of their own; giving them this one keeps the compared
        // list to what look pushes.
        Events ignored;
        auto world = MakeWorld();
        Ecs::CobbleWorld cobble(world);
        const Entity target = world->CreateEntity();
        // Lives outside the loop because the lambdas below read it by reference. Frame 1 lets the
        // systems wake and passes without the component.
        int frame = 1;
        const auto add = [&](World& w) {
            if (frame == 2) {
                w.GetStash<HitFrame>().Set(target, {5});
            }
        };
        const auto look = [&](const char* phase) {
            // The phase is copied since it is a parameter of the outer lambda, gone by the time
            // the returned one runs; the other captures outlive the frames.
            return [&, phase](World& w) {
                if (w.GetStash<HitFrame>().Has(target)) {
                    events.push_back(std::to_string(frame) + " " + phase);
                }
            };
        };
        // Made a string so that the comparisons below look at the text and not at pointers.
        const std::string addedIn = c.addedIn;
        // The stage group adds (and declares twice, from two systems); the later groups look.
        auto stage = GroupBuilder(SystemGroupIds::Stage)
                         .Update(std::make_shared<Declares>(c.order))
                         .Update(std::make_shared<Declares>(c.order));
        if (addedIn == "fixed") {
            stage.Fixed(std::make_shared<FixedStep>(ignored, "add", add));
        } else if (addedIn == "update") {
            stage.Update(std::make_shared<UpdateStep>(ignored, "add", add));
        } else if (addedIn == "late") {
            stage.Late(std::make_shared<LateStep>(ignored, "add", add));
        } else {
            stage.Cleanup(std::make_shared<CleanupStep>(ignored, "add", add));
        }
        // Pushed first, so within a phase the adding step runs before the looking one; this is why
        // the phase of adding is itself among those seen.
        cobble.PushSystems(stage.Build());
        cobble.PushSystems(GroupBuilder(SystemGroupIds::GlobalPostStage)
                               .Fixed(std::make_shared<FixedStep>(ignored, "fixed", look("fixed")))
                               .Update(std::make_shared<UpdateStep>(ignored, "update", look("update")))
                               .Late(std::make_shared<LateStep>(ignored, "late", look("late")))
                               .Cleanup(std::make_shared<CleanupStep>(ignored, "cleanup", look("cleanup")))
                               .Build());

        for (; frame <= 3; ++frame) {
            RunFrame(*world);
        }
        EXPECT_EQ(events, c.seen);
        EXPECT_FALSE(world->GetStash<HitFrame>().Has(target));
    }
}

// The stripping of a type is shared by one world's registers, never across worlds: a second world
// strips its own components, and a world built after another was disposed does not reach the old
// world's (freed) stash.
TEST(OneFrameTest, EachWorldStripsItsOwnComponents) {
    auto first = MakeWorld("first");
    auto second = MakeWorld("second");
    RegisterOneFrameFilter<HitFrame>(*first, CleanupOrder::Cleanup);
    RegisterOneFrameFilter<HitFrame>(*second, CleanupOrder::Cleanup);
    // One frame each before anything is added, so both worlds are already running with their
    // filters in place.
    RunFrame(*first);
    RunFrame(*second);
    const Entity inFirst = first->CreateEntity();
    first->GetStash<HitFrame>().Add(inFirst);
    const Entity inSecond = second->CreateEntity();
    second->GetStash<HitFrame>().Add(inSecond);

    RunFrame(*second);
    EXPECT_FALSE(second->GetStash<HitFrame>().Has(inSecond));
    // Only the second world ran a frame, so the first still holds its component, and does so until
    // it is freed below.
    EXPECT_TRUE(first->GetStash<HitFrame>().Has(inFirst));

    first.reset();  // disposed and freed
    auto third = MakeWorld("third");
    RegisterOneFrameFilter<HitFrame>(*third, CleanupOrder::Cleanup);
    RunFrame(*third);
    const Entity inThird = third->CreateEntity();
    third->GetStash<HitFrame>().Add(inThird);
    RunFrame(*third);
    EXPECT_FALSE(third->GetStash<HitFrame>().Has(inThird));
}

}  // namespace
}  // namespace Cobbleton::Testing
