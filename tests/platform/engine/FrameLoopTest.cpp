/*
 * Runs a FrameLoop on a clock moved by hand and checks what runs in which frame and in what order.
 * Work reaches the loop in three ways: slot registrations that repeat until their handle ends,
 * continuations posted once to a point of the frame, and timers with a due time. Callbacks are
 * plain function pointers with a context pointer, so the tests own the contexts and keep them in
 * place while the loop may use them. The driver advances the clock and the loop together, by 0.02
 * s per frame in the fixture.
 */
#include "platform/engine/FrameLoop.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/FrameDriver.h"

namespace Kestrel::Engine {
namespace {

// Collects names in call order. A posted callback carries a single pointer, so the context is a
// pair of recorder and name; Record casts back to exactly that type.
struct Recorder {
    std::vector<std::string> calls;
    static void Record(void* context) {
        auto* entry = static_cast<std::pair<Recorder*, std::string>*>(context);
        entry->first->calls.push_back(entry->second);
    }
};

class FrameLoopTest : public ::testing::Test {
protected:
    // Loop and driver share this clock and are built from it, so it has to be declared first.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FrameLoop loop{clock};
    FrameDriver driver{loop, clock, 0.02f};
};

// Timers in scrambled order, a third taken off again: each of the others runs in the first frame
// whose time has reached it, those of one frame in the order they were scheduled.
TEST_F(FrameLoopTest, TimersRunInTheFirstFrameThatReachesThemAndUnscheduledOnesNever) {
    // The timer belongs to the test and is passed to the loop by reference, next to the data its
    // callback needs to log the index and frame.
    struct Timer {
        FrameTimer timer;
        int index = 0;
        std::vector<std::pair<int, std::int64_t>>* ran = nullptr;
        FrameLoop* loop = nullptr;
    };
    constexpr int count = 60;
    // Sized once and not grown afterwards: the loop and the callbacks hold addresses of these
    // elements.
    std::vector<Timer> timers(count);
    std::vector<std::pair<int, std::int64_t>> ran;
    std::uint32_t seed = 7;
    for (int i = 0; i < count; ++i) {
        // A fixed seed gives the same scrambled order in each run. The unsigned arithmetic wraps
        // around by definition, so overflow is harmless.
        seed = seed * 1664525u + 1013904223u;
        Timer& t = timers[static_cast<std::size_t>(i)];
        t.index = i;
        t.ran = &ran;
        t.loop = &loop;
        // Dues between frames 1 and 20 (0.02 s each), never on a frame's exact time.
        t.timer.due = 0.01 + 0.02 * static_cast<double>(seed >> 8 & 15) + 0.001 * (i % 7);
        // The due time just set has 0..15 from the seed and 0..6 from the index. With 3 and 2 it
        // is 0.01 + 0.06 + 0.002 = 0.072, which lies between frames 3 and 4, so the timer runs in
        // frame 4.
        t.timer.callback = FrameCallback{[](void* raw) {
                                             auto* self = static_cast<Timer*>(raw);
                                             self->ran->emplace_back(self->index,
                                                                     self->loop->Time().FrameCount());
                                         },
                                         &t};
        loop.Schedule(FramePoint::Update, FrameClock::Scaled, t.timer);
    }
    for (int i = 0; i < count; i += 3) {
        loop.Unschedule(timers[static_cast<std::size_t>(i)].timer);
    }
    // Indices 0, 3, 6 and so on are taken off: 20 of 60, which leaves 40 pending.
    EXPECT_EQ(loop.PendingCount(FramePoint::Update), static_cast<std::size_t>(count - count / 3));
    // The latest possible due time is 0.316 s and 25 frames cover 0.5 s, so no timer can be left
    // over.
    driver.RunFrames(25);

    // Builds the expectation by frame first and index second, which gives the order of scheduling
    // within a frame. A due time belongs to frame n if it is above 0.02 * (n - 1) and at most 0.02
    // * n.
    std::vector<std::pair<int, std::int64_t>> expected;
    for (std::int64_t frame = 1; frame <= 25; ++frame) {
        for (int i = 0; i < count; ++i) {
            const double due = timers[static_cast<std::size_t>(i)].timer.due;
            if (i % 3 != 0 && due <= 0.02 * static_cast<double>(frame) && due > 0.02 * static_cast<double>(frame - 1)) {
                expected.emplace_back(i, frame);
            }
        }
    }
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(loop.PendingCount(FramePoint::Update), 0u);
}

TEST_F(FrameLoopTest, PointsAndSlotsRunInTheDocumentedOrder) {
    Recorder recorder;
    // Keeps the handles alive until the frame has run; a handle that ends takes its registration
    // with it.
    std::vector<SlotRegistration> registrations;
    // Listed in exactly the reverse of the expected order, as are the points below, so the order
    // of registration cannot make the test pass.
    const std::vector<std::pair<FrameSlot, std::string>> slots = {
        {FrameSlot::DestroyObjects, "destroy"},
        {FrameSlot::LateTweens, "lateTweens"},
        {FrameSlot::LateTickables, "lateTick"},
        {FrameSlot::VirtualCamera, "vcam"},
        {FrameSlot::EcsCleanup, "ecsCleanup"},
        {FrameSlot::EcsLateUpdate, "ecsLate"},
        {FrameSlot::ComponentLateUpdate, "late"},
        {FrameSlot::Tweens, "tweens"},
        {FrameSlot::Tickables, "tick"},
        {FrameSlot::EcsUpdate, "ecsUpdate"},
        {FrameSlot::ComponentUpdate, "update"},
        {FrameSlot::Physics, "physics"},
        {FrameSlot::FixedEcs, "ecsFixed"},
        {FrameSlot::Content, "content"},
        {FrameSlot::WebRequests, "web"},
        {FrameSlot::PlatformEvents, "platform"},
        {FrameSlot::Input, "input"},
    };
    for (const auto& [slot, name] : slots) {
        registrations.push_back(
            loop.Register(slot, [&recorder, name = name] { recorder.calls.push_back(name); }));
    }
    // Matched with the points by index. The addresses of these pairs are posted, so the vector
    // must not grow afterwards.
    std::vector<std::pair<Recorder*, std::string>> contexts = {
        {&recorder, "@last"},      {&recorder, "@postLate"}, {&recorder, "@preLate"}, {&recorder, "@update"},
        {&recorder, "@preUpdate"}, {&recorder, "@fixed"},    {&recorder, "@early"},
    };
    const FramePoint points[] = {FramePoint::LastPostLateUpdate, FramePoint::PostLateUpdate,
                                 FramePoint::PreLateUpdate,      FramePoint::Update,
                                 FramePoint::PreUpdate,          FramePoint::FixedUpdate,
                                 FramePoint::EarlyUpdate};
    for (std::size_t i = 0; i < contexts.size(); ++i) {
        loop.Post(points[i], FrameCallback{&Recorder::Record, &contexts[i]});
    }
    driver.RunFrame();
    // The frame of 0.02 s holds one fixed step. Work posted to FixedUpdate comes after the
    // ecsFixed and physics slots, while work posted to PreUpdate and PreLateUpdate comes before
    // the component slots.
    const std::vector<std::string> expected = {
        "input",   "platform", "web",        "content",   "@early",    "ecsFixed",
        "physics", "@fixed",   "@preUpdate", "update",    "ecsUpdate", "tick",
        "tweens",  "@update",  "@preLate",   "late",      "ecsLate",   "ecsCleanup",
        "vcam",    "lateTick", "lateTweens", "@postLate", "@last",     "destroy"};
    EXPECT_EQ(recorder.calls, expected);
}

struct Reposting {
    FrameLoop* loop;
    std::vector<std::int64_t> frames;
    int reposts;
    static void Invoke(void* raw) {
        auto* self = static_cast<Reposting*>(raw);
        self->frames.push_back(self->loop->Time().FrameCount());
        // Tests the counter before lowering it, so a start value of 2 gives two reposts and three
        // runs in all.
        if (self->reposts-- > 0) {
            self->loop->Post(FramePoint::Update, FrameCallback{&Invoke, raw});
        }
    }
};

TEST_F(FrameLoopTest, ContinuationPostedWhileServingItsPointWaitsForTheNextFrame) {
    Reposting context{&loop, {}, 2};
    loop.Post(FramePoint::Update, FrameCallback{&Reposting::Invoke, &context});
    // One frame more than the three runs need, which would show a repost too many.
    driver.RunFrames(4);
    EXPECT_EQ(context.frames, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(FrameLoopTest, ContinuationPostedFromAnEarlierPointRunsInTheSameFrame) {
    std::vector<std::int64_t> ran;
    struct Context {
        FrameLoop* loop;
        std::vector<std::int64_t>* ran;
    } context{&loop, &ran};
    // Posts from a slot that comes before PreLateUpdate in the frame. If such a post waited for
    // the next frame, the result would be {2} instead of {1, 2}.
    auto registration = loop.Register(FrameSlot::ComponentUpdate, [&] {
        loop.Post(FramePoint::PreLateUpdate,
                  FrameCallback{[](void* raw) {
                                    auto* c = static_cast<Context*>(raw);
                                    c->ran->push_back(c->loop->Time().FrameCount());
                                },
                                &context});
    });
    driver.RunFrames(2);
    EXPECT_EQ(ran, (std::vector<std::int64_t>{1, 2}));
}

TEST_F(FrameLoopTest, FixedStepsFollowScaledTime) {
    int fixedSteps = 0;
    float fixedDelta = 0;
    auto registration = loop.Register(FrameSlot::FixedEcs, [&] {
        ++fixedSteps;
        // Inside a fixed step DeltaTime gives the length of the step, not that of the frame.
        fixedDelta = loop.Time().DeltaTime();
    });
    driver.RunFrames(10);  // 0.2 s at a 0.02 s fixed step
    EXPECT_EQ(fixedSteps, 10);
    EXPECT_FLOAT_EQ(fixedDelta, 0.02f);

    // At half speed ten frames bring 10 * 0.02 * 0.5 = 0.1 s of scaled time, which is five fixed
    // steps.
    loop.Time().SetTimeScale(0.5f);
    fixedSteps = 0;
    driver.RunFrames(10);
    EXPECT_EQ(fixedSteps, 5);

    // A scale of zero stops fixed steps and scaled time, while the unscaled delta still shows the
    // frame's length.
    loop.Time().SetTimeScale(0);
    fixedSteps = 0;
    driver.RunFrames(10);
    EXPECT_EQ(fixedSteps, 0);
    EXPECT_FLOAT_EQ(loop.Time().DeltaTime(), 0);
    EXPECT_FLOAT_EQ(loop.Time().UnscaledDeltaTime(), 0.02f);
}

TEST_F(FrameLoopTest, ClocksMoveWithFramesAndInTheBackground) {
    const auto utcStart = loop.Time().UtcNow();
    driver.RunFrames(50);
    EXPECT_NEAR(loop.Time().RealtimeSinceStartup(), 1.0, 1e-6);
    EXPECT_NEAR(loop.Time().TimeSinceStartup(), 1.0, 1e-5);
    // Moves the real and UTC clocks by 900 s without running a frame: 50 frames of 0.02 s plus 900
    // s make 901 s, and the frame count stays at 50.
    driver.AdvanceInBackground(900);
    EXPECT_NEAR(loop.Time().RealtimeSinceStartup(), 901.0, 1e-6);
    EXPECT_NEAR(loop.Time().TimeSinceStartup(), 1.0, 1e-5);  // scaled time only moves with frames
    EXPECT_NEAR(std::chrono::duration<double>(loop.Time().UtcNow() - utcStart).count(), 901.0, 1e-3);
    EXPECT_EQ(loop.Time().FrameCount(), 50);
}

TEST_F(FrameLoopTest, AFailingCallbackIsLoggedAndTheFrameGoesOn) {
    int after = 0;
    auto failing =
        loop.Register(FrameSlot::ComponentUpdate, [] { throw std::runtime_error("broken update"); });
    // Same slot as the failing callback and registered after it, so it runs only if the exception
    // is caught per callback. It must run in both frames.
    auto next = loop.Register(FrameSlot::ComponentUpdate, [&] { ++after; });
    // The loop's log goes to stderr here. The capture has to begin before the frames and be
    // fetched once afterwards.
    testing::internal::CaptureStderr();
    driver.RunFrames(2);
    const auto log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(after, 2);
    EXPECT_NE(log.find("broken update"), std::string::npos);
}

TEST_F(FrameLoopTest, RegistrationEndsWithItsHandleEvenDuringItsSlot) {
    int calls = 0;
    SlotRegistration other;
    // Ends the second registration while the slot is being served. The count of 0 shows that the
    // loop does not work from a list fixed at the start of the slot.
    auto first = loop.Register(FrameSlot::Tickables, [&] { other.Reset(); });
    other = loop.Register(FrameSlot::Tickables, [&] { ++calls; });
    driver.RunFrames(3);
    EXPECT_EQ(calls, 0);
}

// Loops nest like a stack: a new one becomes current and its end brings back the one before.
TEST(FrameLoopCurrentTest, NewestLoopIsCurrentUntilDestroyed) {
    FrameLoop outer;
    EXPECT_EQ(&FrameLoop::Current(), &outer);
    {
        FrameLoop inner;
        EXPECT_EQ(&FrameLoop::Current(), &inner);
    }
    EXPECT_EQ(&FrameLoop::Current(), &outer);
}

// Posted continuations reuse the loop's nodes: a ticket names one continuation only, so a stale
// one (its continuation ran, or was withdrawn) never takes off a later continuation in that node.
TEST_F(FrameLoopTest, WithdrawnContinuationsNeverRunAndStaleTicketsWithdrawNothing) {
    std::vector<int> ran;
    struct Mark {
        std::vector<int>* ran;
        int value;
        static void Run(void* raw) {
            auto* self = static_cast<Mark*>(raw);
            self->ran->push_back(self->value);
        }
    };
    Mark marks[] = {{&ran, 1}, {&ran, 2}, {&ran, 3}, {&ran, 4}};
    const FrameTicket first = loop.Post(FramePoint::Update, FrameCallback{&Mark::Run, &marks[0]});
    const FrameTicket second = loop.Post(FramePoint::Update, FrameCallback{&Mark::Run, &marks[1]});
    loop.Withdraw(FramePoint::Update, second);
    EXPECT_EQ(loop.PendingCount(FramePoint::Update), 1u);
    driver.RunFrame();
    EXPECT_EQ(ran, std::vector<int>{1});

    // Both nodes are free again and taken by the next posts.
    loop.Post(FramePoint::Update, FrameCallback{&Mark::Run, &marks[2]});
    loop.Post(FramePoint::Update, FrameCallback{&Mark::Run, &marks[3]});
    // Both tickets are stale now: the first continuation ran and the second was withdrawn.
    // Matching by node alone would take off marks 3 and 4, which must still run.
    loop.Withdraw(FramePoint::Update, first);
    loop.Withdraw(FramePoint::Update, second);
    driver.RunFrame();
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(loop.PendingCount(FramePoint::Update), 0u);
}

// A queued continuation that, when cancelled, queues one more once (as an unwinding wait may).
struct Cancellable {
    FrameLoop* loop;
    std::vector<std::string>* log;
    std::string name;
    bool requeue;
    static void Invoke(void* raw) {
        static_cast<Cancellable*>(raw)->log->push_back("ran " + static_cast<Cancellable*>(raw)->name);
    }
    static void Cancel(void* raw) {
        auto* self = static_cast<Cancellable*>(raw);
        self->log->push_back("cancelled " + self->name);
        // The loop is still the current one while it cancels its queue, so code that unwinds can
        // look it up and post to it.
        EXPECT_EQ(&FrameLoop::Current(), self->loop);
        // Clears the flag as it reads it. Without that each cancellation would queue another
        // continuation, and emptying the queue would never end.
        if (std::exchange(self->requeue, false)) {
            self->loop->Post(FramePoint::EarlyUpdate, FrameCallback{&Invoke, raw, &Cancel});
        }
    }
};

TEST(FrameLoopDestructionTest, QueuedContinuationsAreCancelledInQueueOrderUntilNoneRemain) {
    std::vector<std::string> log;
    FrameLoop outer;
    int dropped = 0;
    {
        FrameLoop loop;
        Cancellable a{&loop, &log, "a", true};
        Cancellable b{&loop, &log, "b", false};
        loop.Post(FramePoint::Update, FrameCallback{&Cancellable::Invoke, &a, &Cancellable::Cancel});
        // This callback has no cancel function. It is dropped without being run, so the counter
        // stays 0 and nothing is logged for it.
        loop.Post(FramePoint::Update, FrameCallback{[](void* d) { ++*static_cast<int*>(d); }, &dropped});
        loop.Post(FramePoint::Update, FrameCallback{&Cancellable::Invoke, &b, &Cancellable::Cancel});
    }
    EXPECT_EQ(log, (std::vector<std::string>{"cancelled a", "cancelled b", "cancelled a"}));
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(&FrameLoop::Current(), &outer);
}

}  // namespace
}  // namespace Kestrel::Engine
