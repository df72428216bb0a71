/*
 * Drives the router manager through whole routes with hand-made routers and pages. A route is a
 * list of steps; for the current one the manager finds a matching router, starts its Process and
 * waits for a tap, a page change or a cancel. Test routers count how often they were started and
 * hidden, which shows where a route went. Routes largely advance inside the call that triggers
 * them, so many checks need no frame; frames are run where a delay or a resumed permanent route is
 * at stake.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/CompletionSource.h"
#include "quests/hints/HintSettings.h"
#include "quests/hints/IPopupMessage.h"
#include "stages/StageTokenSource.h"
#include "support/FrameHarness.h"
#include "support/LogCapture.h"
#include "ui/routing/Matchers.h"
#include "ui/routing/RouterManager.h"

namespace Cobbleton::Ui {
namespace {

using Kestrel::CancellationToken;
using Kestrel::CancellationTokenSource;
using Kestrel::CompletionSource;
using Kestrel::Task;

// Stands for a button the player should press: Process stays pending until Tap or until its token
// is cancelled.
class TestRouter final : public IRouter {
public:
    explicit TestRouter(std::string n) : name(std::move(n)) {}
    std::string Name() const override { return name; }
    Task<void> Process(CancellationToken token) override {
        ++processed;
        // A fresh source for each start, so a tap from an earlier run cannot finish a later one.
        click.emplace();
        auto tapped = click->Task();
        co_await tapped.WithCancellation(token);
    }
    void Hide() override { ++hidden; }
    // Needs a Process call first, as there is no source before it.
    void Tap() { click->TrySetResult(); }
    bool Waiting() const { return click && !click->IsCompleted(); }

    std::string name;
    std::optional<CompletionSource<void>> click;
    int processed = 0;
    int hidden = 0;
};

// A page that leaves the stack itself when told to exit, so the manager's stack shrinks while it
// is still walking it. The root counts the exit but stays, which is also why it can do with a null
// manager.
class TestPage final : public IPage {
public:
    TestPage(std::string n, IRouterManager* m, bool root = false) : name(std::move(n)), manager(m), isRoot(root) {}
    std::string Name() const override { return name; }
    Task<void> Exit(CancellationToken) override {
        ++exits;
        if (!isRoot) {
            manager->PopPage(*this);
        }
        co_return;
    }
    std::string name;
    IRouterManager* manager;
    bool isRoot;
    int exits = 0;
};

// Matches every name that starts with its id.
class PrefixMatcher final : public IMatcher {
public:
    explicit PrefixMatcher(std::string p) : prefix(std::move(p)) {}
    bool IsMatch(const IMatchTarget& target) const override { return target.Name().rfind(prefix, 0) == 0; }
    std::string prefix;
};

// Token() reads the source as it is now, so a test can cancel it for an unload and then assign a
// new one for the next stage.
class TestStageToken final : public Stages::IStageTokenProvider {
public:
    CancellationToken Token() const override { return source.Token(); }
    CancellationTokenSource source;
};

struct RouterManagerTest : testing::Test {
    // NameMatcher creations are counted, which lets a test see how often a route was evaluated.
    // The root page goes on the stack here, so every test starts on "Home".
    RouterManagerTest() {
        matchers->Register<NameMatcher>([this](const std::string& id) {
            ++matchersMade;
            return std::make_shared<NameMatcher>(id);
        });
        matchers->Register<PrefixMatcher>([](const std::string& id) { return std::make_shared<PrefixMatcher>(id); });
        manager.emplace(stage, settings, matchers, popup, nullptr);
        manager->StackPage(root);
    }
    ~RouterManagerTest() override { manager.reset(); }

    // Kept by the fixture: the manager may still reach them while it goes.
    TestRouter& MakeRouter(std::string name) { return routers.emplace_back(std::move(name)); }
    // The page keeps a pointer to the manager, so the manager must exist by now and outlive the
    // page's last Exit.
    TestPage& MakePage(std::string name) { return pages.emplace_back(std::move(name), &*manager); }

    static RouterData Relative(std::initializer_list<const char*> names, bool permanent = false) {
        auto builder = RouterData::Builder(std::nullopt);
        for (const char* name : names) {
            builder.Add<NameMatcher>(name);
        }
        return builder.AsPermanent(permanent).Build();
    }
    // The first name becomes the root and the rest become steps. The list must not be empty, since
    // its first element is read unchecked.
    static RouterData Absolute(std::initializer_list<const char*> names, bool permanent = false) {
        auto it = names.begin();
        auto builder = RouterData::Builder(std::string(*it++));
        for (; it != names.end(); ++it) {
            builder.Add<NameMatcher>(*it);
        }
        return builder.AsPermanent(permanent).Build();
    }

    Kestrel::Testing::FrameHarness frames{0.25f};
    std::shared_ptr<TestStageToken> stage = std::make_shared<TestStageToken>();
    std::shared_ptr<Quest::HintSettings> settings = std::make_shared<Quest::HintSettings>();
    std::shared_ptr<MatcherFactory> matchers = std::make_shared<MatcherFactory>();
    std::shared_ptr<Quest::KeptPopupMessages> popup = std::make_shared<Quest::KeptPopupMessages>();
    int matchersMade = 0;
    TestPage root{"Home", nullptr, true};
    // Deques, because adding at the end leaves references to earlier elements valid; the manager
    // and the tests hold such references.
    std::deque<TestRouter> routers;
    std::deque<TestPage> pages;
    std::optional<RouterManager> manager;
};

// "Home" is already the current page, so the route goes straight to Build. Its tap starts the card
// within the same call. The card is never tapped: after 3 frames (0.75 s) the route still waits,
// after 5 (1.25 s) the 1 s delay is over and the card is hidden. Build was tapped and so is not
// hidden.
TEST_F(RouterManagerTest, AStepGoesOnWhenTappedAndEndsUntappedAfterTheHideDelay) {
    TestRouter& build = MakeRouter("Build");
    TestRouter& card = MakeRouter("CARRIAGE_1");
    manager->AddRouter(build);
    manager->AddRouter(card);
    auto route = manager->RouteTo(Absolute({"Home", "Build", "CARRIAGE_1"}), {});
    ASSERT_TRUE(build.Waiting());
    build.Tap();
    EXPECT_EQ(card.processed, 1);
    frames.RunFrames(3);  // 0.75 s of the 1 s
    EXPECT_FALSE(route.IsCompleted());
    frames.RunFrames(2);
    EXPECT_TRUE(route.IsCompleted());
    EXPECT_EQ(card.hidden, 1);
    EXPECT_EQ(build.hidden, 0);
}

// No page is called "Exploration", so the manager exits the pages from the top down. Inventory
// pops itself and the root remains, as it does not. The route then begins with its root step, for
// which a router exists; Settings has to wait for that one's tap.
TEST_F(RouterManagerTest, ARootStepNotMatchingExitsEveryPageAboveTheRoot) {
    TestPage& window = MakePage("Inventory");
    manager->StackPage(window);
    TestRouter& settingsRouter = MakeRouter("Settings");
    manager->AddRouter(settingsRouter);
    TestRouter& exploration = MakeRouter("Exploration");
    manager->AddRouter(exploration);
    auto route = manager->RouteTo(Absolute({"Exploration", "Settings"}), {});
    EXPECT_EQ(window.exits, 1);
    EXPECT_EQ(root.exits, 1);
    EXPECT_EQ(manager->CurrentPageName(), "Home");
    EXPECT_EQ(exploration.processed, 1);  // from step 0
    EXPECT_EQ(settingsRouter.processed, 0);
}

// A waiting step makes sense on the page it was started from. When the top page changes to
// something else the step is hidden and the route ends; when the top page takes the step's own
// name, the route lives on and the router is not hidden.
TEST_F(RouterManagerTest, PageChangesEndAWaitingStepUnlessTheyReachItsTarget) {
    const struct {
        const char* what;
        int change;  // 0 push another page, 1 pop the top page, 2 rename to another name, 3 rename to the target
        bool ends;
    } cases[] = {{"push other", 0, true}, {"pop top", 1, true}, {"rename other", 2, true}, {"rename target", 3, false}};
    for (const auto& c : cases) {
        TestPage& top = MakePage("Inventory");
        manager->StackPage(top);
        TestRouter& router = MakeRouter("Craft");
        manager->AddRouter(router);
        auto route = manager->RouteTo(Relative({"Craft"}), {});
        TestPage& other = MakePage("Shop");
        switch (c.change) {
            case 0: manager->StackPage(other); break;
            case 1: manager->PopPage(top); break;
            case 2: top.name = "Shop"; manager->RenameTopPage(top); break;
            case 3: top.name = "Craft"; manager->RenameTopPage(top); break;
        }
        EXPECT_EQ(route.IsCompleted(), c.ends) << c.what;
        EXPECT_EQ(router.hidden, c.ends ? 1 : 0) << c.what;
        // Puts the fixture back for the next row: the surviving route is cancelled, pages come off
        // in reverse order except the one case 1 already popped, and the router goes so that the
        // next "Craft" is the sole match.
        manager->Cancel();
        if (c.change == 0) {
            manager->PopPage(other);
        }
        if (c.change != 1) {
            manager->PopPage(top);
        }
        manager->RemoveRouter(router);
    }
}

// Opening the page by another way than the button counts as the tap: Inventory is not hidden and
// Slot starts at once.
TEST_F(RouterManagerTest, PushingTheTargetPageEndsTheStepAsReached) {
    TestRouter& open = MakeRouter("Inventory");
    TestRouter& slot = MakeRouter("Slot");
    manager->AddRouter(open);
    manager->AddRouter(slot);
    auto route = manager->RouteTo(Relative({"Inventory", "Slot"}), {});
    TestPage& window = MakePage("Inventory");
    manager->StackPage(window);
    EXPECT_EQ(open.hidden, 0);
    EXPECT_EQ(slot.processed, 1);
}

// The old step is hidden and its task completed before the second RouteTo returns, so two routes
// never wait together here.
TEST_F(RouterManagerTest, ANewRequestHidesTheWaitingStepAndReplacesTheRoute) {
    TestRouter& a = MakeRouter("A");
    TestRouter& b = MakeRouter("B");
    manager->AddRouter(a);
    manager->AddRouter(b);
    auto first = manager->RouteTo(Relative({"A"}), {});
    auto second = manager->RouteTo(Relative({"B"}), {});
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_EQ(a.hidden, 1);
    EXPECT_TRUE(b.Waiting());
    EXPECT_FALSE(second.IsCompleted());
}

// Both names are the same key once case is ignored, and the one added last wins. Adding it twice
// must not leave a second entry, or the single removal below would not bring the older one back.
TEST_F(RouterManagerTest, TheLatestRouterOfANameIsUsedAndCaseIsIgnored) {
    TestRouter& older = MakeRouter("Settings");
    TestRouter& newer = MakeRouter("settings");
    manager->AddRouter(older);
    manager->AddRouter(newer);
    manager->AddRouter(newer);  // kept once
    auto route = manager->RouteTo(Relative({"SETTINGS"}), {});
    EXPECT_EQ(newer.processed, 1);
    EXPECT_EQ(older.processed, 0);
    manager->Cancel();
    manager->RemoveRouter(newer);
    auto again = manager->RouteTo(Relative({"Settings"}), {});
    EXPECT_EQ(older.processed, 1);
}

// A prefix fits several routers, so their order decides. C1 is first and wins; after its removal
// C4 takes over its place rather than going to the end, and so it is found before C2 and C3.
TEST_F(RouterManagerTest, ANameAddedAfterARemovalTakesTheFreedPlace) {
    TestRouter& c1 = MakeRouter("C1");
    TestRouter& c2 = MakeRouter("C2");
    TestRouter& c3 = MakeRouter("C3");
    TestRouter& c4 = MakeRouter("C4");
    for (auto* r : {&c1, &c2, &c3}) {
        manager->AddRouter(*r);
    }
    auto pick = [&] {
        auto route = manager->RouteTo(RouterData::Builder(std::nullopt).Add<PrefixMatcher>("C").Build(), {});
        // Ends the route so that the next pick searches afresh.
        manager->Cancel();
    };
    pick();
    EXPECT_EQ(c1.processed, 1);
    manager->RemoveRouter(c1);
    manager->AddRouter(c4);
    pick();
    EXPECT_EQ(c4.processed, 1);
    EXPECT_EQ(c2.processed, 0);
}

// The popup tells the player that the route cannot even start. Once the first step has been
// tapped, a missing router merely logs a warning naming the step, so the popup count stays at 1. A
// null address is an error and starts nothing.
TEST_F(RouterManagerTest, NoRouterForTheFirstStepShowsTheNotFoundMessageLaterStepsWarn) {
    Kestrel::Testing::LogCapture log;
    auto none = manager->RouteTo(Relative({"Nowhere"}), {});
    EXPECT_TRUE(none.IsCompleted());
    EXPECT_EQ(popup->shown.size(), 1u);
    TestRouter& a = MakeRouter("A");
    manager->AddRouter(a);
    auto route = manager->RouteTo(Relative({"A", "Nowhere"}), {});
    a.Tap();
    EXPECT_TRUE(route.IsCompleted());
    EXPECT_EQ(popup->shown.size(), 1u);
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Warning, "Не получилось найти путь до NameMatcher(Nowhere)"));
    auto empty = manager->RouteTo(std::nullopt, {});
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "Попытка передать пустой адрес шоуми для UI. Ничего не делаем"));
}

// The task of a permanent route completes at once, while the route goes on in the background. T1
// cuts it and T2 replaces T1; the end of T1 must not bring it back, because T2 is then running.
// After T2's tap it starts over and A is processed a second time.
TEST_F(RouterManagerTest, APermanentRouteResumesAfterTheRoutesThatCutIt) {
    TestRouter& a = MakeRouter("A");
    TestRouter& t1 = MakeRouter("T1");
    TestRouter& t2 = MakeRouter("T2");
    for (auto* r : {&a, &t1, &t2}) {
        manager->AddRouter(*r);
    }
    auto permanent = manager->RouteTo(Absolute({"Home", "A"}, true), {});
    EXPECT_TRUE(permanent.IsCompleted());  // it runs on by itself
    EXPECT_EQ(a.processed, 1);
    auto first = manager->RouteTo(Relative({"T1"}), {});
    EXPECT_EQ(a.hidden, 1);
    auto second = manager->RouteTo(Relative({"T2"}), {});
    frames.RunFrames(2);
    EXPECT_EQ(a.processed, 1);  // not while the second runs
    t2.Tap();
    EXPECT_TRUE(second.IsCompleted());
    frames.RunFrames(2);
    EXPECT_EQ(a.processed, 2);
    EXPECT_TRUE(a.Waiting());
}

// Cancelling the stage token stops permanent and temporary routes alike.
TEST_F(RouterManagerTest, AnUnloadEndsEveryRoute) {
    TestRouter& a = MakeRouter("A");
    TestRouter& b = MakeRouter("B");
    manager->AddRouter(a);
    manager->AddRouter(b);
    auto permanent = manager->RouteTo(Absolute({"Home", "A"}, true), {});
    frames.RunFrame();
    stage->source.Cancel();
    EXPECT_EQ(a.hidden, 1);
    // A cancelled source stays cancelled, so the next stage needs a new one. The permanent route
    // must not come back with it: after B's route ends and three frames pass, A has still been
    // started just once.
    stage->source = CancellationTokenSource();
    auto temporary = manager->RouteTo(Relative({"B"}), {});
    stage->source.Cancel();
    EXPECT_TRUE(temporary.IsCompleted());
    EXPECT_EQ(b.hidden, 1);
    frames.RunFrames(3);
    EXPECT_EQ(a.processed, 1);
}

// Guards against searching again in every frame. One pass makes a matcher for each of the three
// steps and finds no router, then three idle frames make none. Adding a router starts another
// pass, 6 matchers in total, and adding A gives the route something to select.
TEST_F(RouterManagerTest, APermanentRouteWithNothingToSelectWaitsForAChange) {
    auto permanent = manager->RouteTo(Absolute({"Home", "A", "B"}, true), {});
    const int onePass = matchersMade;
    EXPECT_EQ(onePass, 3);
    frames.RunFrames(3);
    EXPECT_EQ(matchersMade, onePass);
    TestRouter& other = MakeRouter("Other");
    manager->AddRouter(other);
    EXPECT_EQ(matchersMade, 2 * onePass);
    TestRouter& a = MakeRouter("A");
    manager->AddRouter(a);
    EXPECT_EQ(a.processed, 1);
    manager->Cancel();  // a temporary cancel leaves it running
    EXPECT_TRUE(a.Waiting());
    // A null address also stops the permanent route, which Cancel does not.
    auto stop = manager->RouteTo(std::nullopt, {});
    EXPECT_EQ(a.hidden, 1);
}

// No factory is registered for this type, so the failure ends up in the route's task instead of
// being thrown out of RouteTo.
TEST_F(RouterManagerTest, AnUnknownMatcherKindFailsTheRoute) {
    struct Unregistered {};
    auto route = manager->RouteTo(RouterData::Builder(std::nullopt).Add<Unregistered>("x").Build(), {});
    ASSERT_TRUE(route.IsCompleted());
    EXPECT_EQ(route.Status(), Kestrel::TaskStatus::Faulted);
    (void)route.Exception();
}

}  // namespace
}  // namespace Cobbleton::Ui
