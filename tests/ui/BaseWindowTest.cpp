/*
 * Opens and closes windows through the root and manager that the fixture provides, then checks
 * what each window received, what was logged and which objects and flags changed. Most tests go
 * through the fixture's open helper, which starts an open, steps one frame and hands back the
 * window. The later tests register window objects with extra parts on them, namely additions that
 * follow their window's state and a provider that mirrors it on an ECS entity. The log is checked
 * by text, so those tests depend on the wording of the messages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "platform/ecs/World.h"
#include "ui/WindowAdditionComponent.h"
#include "ui/WindowProvider.h"

namespace Kestrel::Ui::Testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct MenuWindow final : TestWindow {};
struct MenuWindowComponent : IEcsWindowComponent<MenuWindow> {};
// Sits on the window's own game object and gives MenuWindow an entity, which holds
// MenuWindowComponent and one of the opened and closed flags.
class MenuWindowProvider final : public WindowProvider<MenuWindow, MenuWindowComponent> {};

// Base classes are constructed in the order they are listed, so naming this one before
// WindowFixture makes the world exist before the fixture is built and outlive its teardown. As a
// plain member of the test class the world would come last and go first.
struct WorldFirst {
    Ecs::World world{"test"};
};

struct BaseWindowTest : ::testing::Test, WorldFirst, WindowFixture {
    template <class W>
    W* Open(std::shared_ptr<const WindowData> data = nullptr) {
        auto open = Root().OpenSubwindow<W>(std::move(data));
        Frames(1);
        EXPECT_TRUE(open.IsCompletedSuccessfully());
        // The result is read only after a successful completion; otherwise the test already has a
        // recorded failure and gets null instead of a window.
        return open.IsCompletedSuccessfully() ? open.Result() : nullptr;
    }
    // Matches a substring in any captured line without looking at the line's level, so the tests
    // for warnings use it too.
    bool LoggedError(const std::string& part) const {
        for (const auto& line : logCapture.Lines()) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(BaseWindowTest, ADataWindowTakesItsDataOnEveryOpenAndOpensOnce) {
    auto* offer = Open<OfferWindow>(std::make_shared<OfferData>(1));
    int opened = 0;
    // Subscribed after the first open, so the counter can only see later ones. The second open
    // finds the window still active: it delivers data 2 but leaves the counter at 0.
    offer->SubscribeOnOpen([&opened] { ++opened; });
    Open<OfferWindow>(std::make_shared<OfferData>(2));
    EXPECT_THAT(offer->received, ElementsAre(1, 2));
    EXPECT_EQ(opened, 0) << "an active window raises no second onOpen";
}

TEST_F(BaseWindowTest, UnsupportedOrMissingDataIsLoggedAndTheWindowStillOpens) {
    struct Case {
        std::shared_ptr<const WindowData> data;
        const char* named;
    };
    // Nothing closes the window between the rounds, so the null case runs against a window that is
    // already active. The two expected texts differ, which keeps the first round's log line from
    // satisfying the second.
    for (const Case& c : {Case{std::make_shared<OtherData>(), "with unsupported data OtherData"},
                          Case{nullptr, "with unsupported data null"}}) {
        auto* offer = Open<OfferWindow>(c.data);
        ASSERT_NE(offer, nullptr);
        EXPECT_TRUE(offer->IsWindowActive());
        EXPECT_TRUE(offer->received.empty());
        EXPECT_TRUE(LoggedError(std::string("is being called ") + c.named)) << c.named;
        EXPECT_TRUE(LoggedError("of type OfferWindow"));
    }
}

TEST_F(BaseWindowTest, AWindowWithoutDataWarnsWhenGivenSomeAndInitializesAnyway) {
    auto* a = Open<WindowA>(std::make_shared<OfferData>(3));
    EXPECT_EQ(a->initializeCount, 1);
    EXPECT_TRUE(LoggedError("Проверьте правильность наследования WindowA"));
}

TEST(WindowDataTest, EqualWhenOfOneClassWithEqualMembers) {
    const WindowData base1, base2;
    const OfferData one(1), otherOne(1), two(2);
    const OtherData other;
    EXPECT_TRUE(base1 == base2);
    EXPECT_TRUE(one == otherOne);
    EXPECT_FALSE(one == two);
    // Checked in both directions, because the comparison must give the same answer whichever
    // operand is the derived one.
    EXPECT_FALSE(one == base1) << "a derived record is never equal to a base instance";
    EXPECT_FALSE(base1 == one);
    // The casts leave only the base type visible to the compiler, so the two classes have to be
    // told apart at run time.
    EXPECT_FALSE(static_cast<const WindowData&>(other) == static_cast<const WindowData&>(one));
    EXPECT_TRUE(Equals(nullptr, nullptr));
    EXPECT_FALSE(Equals(std::make_shared<OfferData>(1), nullptr));
}

TEST_F(BaseWindowTest, WithoutAnimatorOpenAndCloseDoNotWaitUnlessTheTokenIsCancelled) {
    auto* a = Open<WindowA>();
    CancellationTokenSource cancelled;
    cancelled.Cancel();
    // No frame is stepped before either check, so both tasks must be finished on return; a
    // cancelled token turns the result into a cancellation rather than a success.
    EXPECT_TRUE(a->AnimateOpen({}).IsCompletedSuccessfully());
    EXPECT_TRUE(a->AnimateClose(cancelled.Token()).IsCanceled());
}

TEST_F(BaseWindowTest, AdditionsSortOverTheirWindowAndFollowItsActiveState) {
    Add<WindowC>([](GameObject& object) {
        auto& panel = GameObject::Create("Panel", &object.GetTransform());
        panel.AddComponent<Engine::RectTransform>();
        auto& canvas = panel.AddComponent<Engine::Canvas>();
        // The panel's own order acts as an offset over its window: with WindowC opened third, 2
        // becomes 300 + 2 = 302.
        canvas.SetSortingOrder(2);
        auto& addition = panel.AddComponent<WindowAdditionComponent>();
        addition.canvases.emplace_back(&canvas);
    });
    Open<WindowA>();
    Open<WindowB>();
    auto* c = Open<WindowC>();
    auto* panel = c->GetComponentInChildren<WindowAdditionComponent>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
    EXPECT_EQ(panel->GetComponent<Engine::Canvas>()->SortingOrder(), 302);

    auto close = Root().CloseSubwindow<WindowC>(false);
    // Checked without stepping a frame: the addition goes inactive within the close call itself.
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    Open<WindowC>();
    // Reopening starts again from the panel's own 2. Adding to the 302 already written would give
    // 602.
    EXPECT_EQ(panel->GetComponent<Engine::Canvas>()->SortingOrder(), 302);

    // One switched off by hand is not switched on by the next open; a destroyed one is skipped.
    panel->GetGameObject().SetActive(false);
    // This close finds the panel already off, and the reopen must tell that apart from the round
    // above, where the close itself switched it off.
    auto again = Root().CloseSubwindow<WindowC>(false);
    Open<WindowC>();
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
}

TEST_F(BaseWindowTest, ADestroyedAdditionIsSkippedWithAWarning) {
    Add<WindowC>([](GameObject& object) {
        auto& panel = GameObject::Create("Panel", &object.GetTransform());
        panel.AddComponent<WindowAdditionComponent>();
    });
    auto* c = Open<WindowC>();
    auto close = Root().CloseSubwindow<WindowC>(false);
    // Destroyed while the window is closed, so the next open meets an addition that no longer
    // exists and has to go on without it.
    Engine::Object::DestroyImmediate(
        &c->GetComponentInChildren<WindowAdditionComponent>(true)->GetGameObject());
    Open<WindowC>();
    EXPECT_TRUE(LoggedError("Пропускаем задестроенный addition объект"));
}

TEST_F(BaseWindowTest, AProviderMirrorsItsWindowsStateOnItsEntity) {
    Add<MenuWindow>([](GameObject& object) { object.AddComponent<MenuWindowProvider>(); });
    auto open = manager->OpenSubwindow<MenuWindow>();
    Frames(1);
    auto* menu = Find<MenuWindow>();
    ASSERT_NE(menu, nullptr);
    auto* provider = menu->GetComponent<MenuWindowProvider>();
    const Ecs::Entity entity = provider->GetEntity();
    auto& opened = world.GetStash<WindowOpenedFlag>();
    auto& closed = world.GetStash<WindowClosedFlag>();
    // The flags exclude each other, so both are checked before and after the close; a provider
    // that only added the new flag would leave the entity both opened and closed.
    EXPECT_TRUE(opened.Has(entity));
    EXPECT_FALSE(closed.Has(entity));
    EXPECT_EQ(world.GetStash<MenuWindowComponent>().Get(entity).Window.Get(), menu);

    auto close = manager->CloseSubwindow<MenuWindow>();
    Frames(1);
    EXPECT_FALSE(opened.Has(entity));
    EXPECT_TRUE(closed.Has(entity));
}

TEST_F(BaseWindowTest, AProviderWhoseEntityComesLaterStartsClosed) {
    // The window deactivates at its creation, before the provider behind it has an entity.
    Add<MenuWindow>([](GameObject& object) { object.AddComponent<MenuWindowProvider>(); });
    // The window is created but never opened, so the closed flag has to come from the provider's
    // own start and not from a close.
    auto create = NewFactory()->Create<MenuWindow>(Root());
    ASSERT_TRUE(create.IsCompletedSuccessfully());
    const Ecs::Entity entity = create.Result()->GetComponent<MenuWindowProvider>()->GetEntity();
    EXPECT_TRUE(world.GetStash<WindowClosedFlag>().Has(entity));
    EXPECT_FALSE(world.GetStash<WindowOpenedFlag>().Has(entity));
}

}  // namespace
}  // namespace Kestrel::Ui::Testing
