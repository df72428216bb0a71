/*
 * Runs unlock and show-me actions in small worlds stepped one frame at a time, and builds actions
 * from data through the factory. Asynchronous work hangs on completion sources the tests own, so a
 * test picks the order and outcome of each ending and reads the task status straight afterwards. A
 * show-me action leaves a request in the world, the request system passes it to the hint service
 * double in the late phase, and the double keeps a record of the show. The joystick lock, the
 * stage's cancellation and the reported failures are then compared with how that show ended.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DoorKeeper.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/UnobservedFailureReport.h"
#include "platform/json/Json.h"
#include "quests/hints/IHintService.h"
#include "ui/hud/OnScreenJoystick.h"
#include "ui/lockers/Lockers.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/actions/ActionDataTypes.h"
#include "world/actions/ActionsFactory.h"
#include "world/actions/ShowMe.h"
#include "world/actions/UnlockAction.h"
#include "world/actions/UnlockSystem.h"
#include "world/common/oneframe/DestroyEntityFlag.h"

namespace Cobbleton::Testing {
namespace {

using Ecs::SystemGroupIds;
using namespace Ecs::Actions;

TEST(UnlockTest, AnUnlockActionOpensALockForTheRestOfTheFrameOnly) {
    struct Case {
        const char* name;
        bool locked;
        std::vector<bool> unlockedFrameSeen;  // by a late system, frames 1 and 2
    };
    // Both rows get the same request in frame 1. The first goes from locked to unlocked and shows
    // the frame component once. The second was never locked, so the request must be used up
    // without announcing an unlock.
    const Case cases[] = {
        {"a locked object", true, {true, false}},
        {"an object that is not locked", false, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The step systems keep a pointer to this list and add to it up to their dispose, so it is
        // declared ahead of the world that runs them.
        Events ignored;
        std::vector<bool> seen;
        auto world = MakeWorld();
        Ecs::CobbleWorld cobble(world);
        const Entity object = world->CreateEntity();
        if (c.locked) {
            world->GetStash<IsLocked>().Add(object);
        }
        int frame = 1;
        // "act" is pushed ahead of UnlockSystem, so the request it makes is already there when
        // UnlockSystem updates in the same frame. The look sits in the late phase, after both,
        // which is why it can see the unlock in frame 1.
        cobble.PushSystems(
            GroupBuilder(SystemGroupIds::Stage)
                .Update(std::make_shared<UpdateStep>(ignored, "act",
                                                     [&](World& w) {
                                                         // `frame` is captured by reference and advanced by
                                                         // the loop below, so the action fires in the first
                                                         // frame and the second shows what is left without a
                                                         // new request.
                                                         if (frame == 1) {
                                                             UnlockAction().DoAction(w, object);
                                                         }
                                                     }))
                .Update(std::make_shared<UnlockSystem>())
                .Late(std::make_shared<LateStep>(
                    ignored, "look",
                    [&](World& w) { seen.push_back(w.GetStash<ObjectUnlockedFrame>().Has(object)); }))
                .Build());
        for (; frame <= 2; ++frame) {
            RunFrame(*world);
        }
        EXPECT_EQ(seen, c.unlockedFrameSeen);
        EXPECT_FALSE(world->GetStash<IsLocked>().Has(object));
        // Checked in both rows: a request for an object without a lock must not stay behind
        // either, or it would open a lock added later.
        EXPECT_FALSE(world->GetStash<UnlockRequest>().Has(object));
    }
}

// Action data whose action is handed over (or failed) by the test.
class PendingActionData final : public IActionData {
public:
    // Ignores its arguments and hands out the task of the one source, so the item stays pending
    // until the test completes or fails that source.
    Kestrel::Task<std::shared_ptr<IAction>> CreateAsync(std::shared_ptr<Kestrel::Di::Instantiator>,
                                                        std::shared_ptr<Kestrel::IAssetLoader>,
                                                        Kestrel::CancellationToken) const override {
        return source.Task();
    }
    void ReadJson(const Kestrel::Json::Reader&) override {}
    Kestrel::CompletionSource<std::shared_ptr<IAction>> source;
};

TEST(ActionsFactoryTest, ActionsComeInInputOrderWhenLaterItemsFinishFirst) {
    // Null services are enough here because the pending data never looks at what it is given.
    const ActionsFactory factory(nullptr, nullptr);
    std::vector<std::shared_ptr<PendingActionData>> pending;
    std::vector<std::shared_ptr<IActionData>> data;
    for (int i = 0; i < 3; ++i) {
        pending.push_back(std::make_shared<PendingActionData>());
        data.push_back(pending.back());
    }
    auto task = factory.CreateAsync(data, {});
    std::vector<std::shared_ptr<IAction>> made(3);
    // Items finish in the order 2, 1, 0. The status is checked before each completion, so the list
    // is seen pending with none, one and two items done. `made` is filled by index and therefore
    // holds the input order, whatever the order of completion.
    for (int i = 2; i >= 0; --i) {
        EXPECT_EQ(task.Status(), Kestrel::TaskStatus::Pending);
        made[static_cast<std::size_t>(i)] = std::make_shared<UnlockAction>();
        pending[static_cast<std::size_t>(i)]->source.TrySetResult(made[static_cast<std::size_t>(i)]);
    }
    ASSERT_EQ(task.Status(), Kestrel::TaskStatus::Succeeded);
    // Compares shared pointers, so it is about identity: three actions of one type in a wrong
    // order would still be noticed.
    EXPECT_EQ(task.Result(), made);

    std::vector<std::shared_ptr<PendingActionData>> again{std::make_shared<PendingActionData>(),
                                                          std::make_shared<PendingActionData>()};
    auto failing = factory.CreateAsync({again[0], again[1]}, {});
    // The second item is never completed, yet the list is faulted at once: a single failure
    // settles it without waiting for the rest.
    again[0]->source.TrySetException(std::make_exception_ptr(Kestrel::InvalidOperationException("no asset")));
    EXPECT_EQ(failing.Status(), Kestrel::TaskStatus::Faulted);
}

TEST(ShowMeActionDataTest, ReadsItsTargetsAndMakesItsActionAtOnce) {
    // Must come before the parsing, which picks the concrete class by the "type" text.
    RegisterActionDataTypes();
    std::shared_ptr<IActionData> data;
    Kestrel::Json::FromJson(
        Kestrel::Json::Parse(R"({"type": "ShowMeActionData", "lockInputDuringShowMe": true,
        "showMeObjects": [{"useUniqueId": true, "model": null, "uniqueId": "x", "id": {"id": "tp-1"}}]})"),
        data);
    ASSERT_NE(std::dynamic_pointer_cast<ShowMeActionData>(data), nullptr);
    EXPECT_EQ(data->type, "ShowMeActionData");
    // Null services and a default token will do, since this data has nothing to load. Its task has
    // already succeeded when the call returns, unlike the pending data above.
    auto task = data->CreateAsync(nullptr, nullptr, {});
    ASSERT_EQ(task.Status(), Kestrel::TaskStatus::Succeeded);
    const auto action = std::dynamic_pointer_cast<ShowMeAction>(task.Result());
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->LockInputDuringShowMe());
    ASSERT_EQ(action->ShowMeObjects().size(), 1u);
    EXPECT_TRUE(action->ShowMeObjects()[0].useUniqueId);
    // The JSON carries two candidates, "x" in the plain field and "tp-1" in the nested id. With
    // useUniqueId set, the nested one is the answer.
    EXPECT_EQ(action->ShowMeObjects()[0].UniqueId(), "tp-1");

    std::shared_ptr<IActionData> unknown;
    // A type name nobody registered throws instead of leaving a null pointer for the caller to
    // trip over.
    EXPECT_ANY_THROW(
        Kestrel::Json::FromJson(Kestrel::Json::Parse(R"({"type": "NoSuchActionData"})"), unknown));
}

// A hint service whose shows end when the test (or their token) says so.
class HintServiceDouble final : public Quest::IHintService {
public:
    // One show as the request system asked for it. The record is shared, so a test can end the
    // show through `source` while the vector of calls grows, and it owns the registration so that
    // the cancel callback lives as long as the record.
    struct Call {
        std::vector<Quest::ShowMeTarget> targets;
        Kestrel::CancellationToken token;
        Kestrel::CompletionSource<> source;
        std::shared_ptr<Kestrel::CancellationTokenRegistration> registration;
    };
    Kestrel::Task<void> Show(std::vector<Quest::ShowMeTarget> targets,
                             Kestrel::CancellationToken token) override {
        auto call = std::make_shared<Call>();
        call->targets = std::move(targets);
        call->token = token;
        // Copies of a completion source share one state, so cancelling the copy ends the task
        // returned below. The callback holds this copy and not `call`, because the record owns the
        // registration and would otherwise be reachable from its own callback.
        Kestrel::CompletionSource<> source = call->source;
        call->registration = std::make_shared<Kestrel::CancellationTokenRegistration>(
            token.Register([source]() mutable { source.TrySetCanceled(); }));
        calls.push_back(call);
        return call->source.Task();
    }
    Kestrel::Event<>& OnHintShown() override { return shown; }
    Kestrel::Task<bool> TryShow(std::shared_ptr<const Quest::Conditions::IConditionData>,
                                std::optional<std::vector<Quest::ShowMeTarget>>, bool, bool,
                                Kestrel::CancellationToken) override {
        // The remaining overloads finish at once and leave no entry in `calls`, so the counts the
        // tests check cover the target-list show alone.
        return Kestrel::Task<bool>::FromResult(false);
    }
    Kestrel::Task<void> Show(Quest::WorldTarget, Kestrel::CancellationToken) override {
        return Kestrel::Task<void>::CompletedTask();
    }
    std::vector<std::shared_ptr<Call>> calls;
    Kestrel::Event<> shown;
};

// Member order matters. `cobble` and `owner` are built from `world`, and the constructor body runs
// after all the default initializers, so the services and the stage token exist when the system is
// made. Destruction goes the other way round, which releases the world before the services its
// system was given.
struct ShowMeWorld {
    explicit ShowMeWorld(bool withLocker) {
        if (withLocker) {
            locker =
                std::make_shared<Locker::JoystickLocker>(std::make_shared<Kestrel::DoorKeeper>(), joystick);
        }
        // `locker` stays null when no locker is wanted, and the system has to cope with that. The
        // token ties the shows it starts to `stage`, so cancelling `stage` ends them.
        cobble.PushSystems(GroupBuilder(SystemGroupIds::Stage)
                               .Late(std::make_shared<ShowMeRequestSystem>(hints, locker, stage.Token()))
                               .Build());
    }
    // Makes a show-me action act on `owner` now (as a handler's perform step would).
    void Act(bool lockInput, const std::string& targetId) {
        // With useUniqueId set, UniqueId() gives back `targetId`, and that is how the tests tell
        // the shows apart.
        Quest::ShowMeTarget target;
        target.useUniqueId = true;
        target.id.id = targetId;
        ShowMeAction({target}, lockInput).DoAction(*world, owner);
    }

    std::shared_ptr<HintServiceDouble> hints = std::make_shared<HintServiceDouble>();
    std::shared_ptr<Ui::OnScreenJoystick> joystick = std::make_shared<Ui::OnScreenJoystick>();
    std::shared_ptr<Locker::JoystickLocker> locker;
    Kestrel::CancellationTokenSource stage;
    std::shared_ptr<World> world = MakeWorld();
    Ecs::CobbleWorld cobble{world};
    Entity owner = world->CreateEntity();
};

TEST(ShowMeTest, OfTwoRequestsInOneFrameOnlyTheSecondRunsToTheEnd) {
    ShowMeWorld w(true);
    w.Act(false, "first");
    w.Act(false, "second");
    // Both requests are waiting when the late phase comes. The system starts them in the order
    // they were made, and starting the second cancels the token of the first, so the double sees
    // two calls of which one is still open.
    RunFrame(*w.world);
    ASSERT_EQ(w.hints->calls.size(), 2u);
    EXPECT_EQ(w.hints->calls[0]->targets[0].UniqueId(), "first");
    EXPECT_EQ(w.hints->calls[0]->source.Status(), Kestrel::TaskStatus::Canceled);
    EXPECT_EQ(w.hints->calls[1]->targets[0].UniqueId(), "second");
    EXPECT_EQ(w.hints->calls[1]->source.Status(), Kestrel::TaskStatus::Pending);
    // Both request entities are marked to go in the frame's cleanup.
    auto& requests = w.world->GetStash<ShowMeRequest>();
    std::size_t marked = 0;
    for (Entity request : w.world->Filter().With<ShowMeRequest>().Build()) {
        EXPECT_TRUE(requests.Has(request));
        marked += w.world->GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>().Has(request) ? 1 : 0;
    }
    // The count is needed besides the loop: with no request entity left the loop body would not
    // run and would prove nothing.
    EXPECT_EQ(marked, 2u);

    // Unloading the stage cancels the running show.
    w.stage.Cancel();
    EXPECT_EQ(w.hints->calls[1]->source.Status(), Kestrel::TaskStatus::Canceled);
}

TEST(ShowMeTest, TheLockFlagHoldsTheJoystickUntilTheShowEndsInAnyWay) {
    struct Case {
        const char* name;
        bool withLocker;
        bool lockInput;
        bool lockedDuringShow;
        // A plain function pointer is enough, as the lambdas capture nothing and reach the world
        // through their argument.
        void (*end)(ShowMeWorld&);
    };
    const Case cases[] = {
        {"completed", true, true, true, [](ShowMeWorld& w) { w.hints->calls[0]->source.TrySetResult(); }},
        {"failed", true, true, true,
         [](ShowMeWorld& w) {
             w.hints->calls[0]->source.TrySetException(
                 std::make_exception_ptr(Kestrel::InvalidOperationException("no target")));
         }},
        {"cancelled by the stage", true, true, true, [](ShowMeWorld& w) { w.stage.Cancel(); }},
        {"replaced by the next request", true, true, true,
         [](ShowMeWorld& w) {
             // The next request does not ask for a lock. If the replaced show failed to give its
             // own back, the joystick would still be locked after this frame.
             w.Act(false, "next");
             RunFrame(*w.world);
         }},
        {"without the flag", true, false, false,
         [](ShowMeWorld& w) { w.hints->calls[0]->source.TrySetResult(); }},
        {"without a joystick locker", false, true, false,
         [](ShowMeWorld& w) { w.hints->calls[0]->source.TrySetResult(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> reported;
        // Setting a handler returns the one it replaces. It is kept because the handler is shared
        // by the whole process and this one writes to a vector that belongs to a single pass of
        // the loop.
        const auto previous =
            Kestrel::UnobservedFailureReport::SetHandler([&reported](std::exception_ptr failure) {
                try {
                    std::rethrow_exception(failure);
                } catch (const std::exception& error) {
                    reported.emplace_back(error.what());
                }
            });
        ShowMeWorld w(c.withLocker);
        w.Act(c.lockInput, "target");
        RunFrame(*w.world);
        ASSERT_EQ(w.hints->calls.size(), 1u);
        EXPECT_EQ(w.joystick->IsLocked(), c.lockedDuringShow);
        c.end(w);
        // Apart from the replacing row no frame has run since the show ended, so the lock is given
        // back as part of the ending itself and not by a later system pass.
        EXPECT_FALSE(w.joystick->IsLocked());
        EXPECT_EQ(w.hints->calls[0]->source.IsCompleted(), true);
        // Only a failure reaches the report of unobserved failures; a cancellation does not.
        EXPECT_EQ(reported.size(), std::string(c.name) == "failed" ? 1u : 0u);
        Kestrel::UnobservedFailureReport::SetHandler(previous);
    }
}

}  // namespace
}  // namespace Cobbleton::Testing
