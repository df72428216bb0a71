/*
 * Drives the input filter through real taps, each sent as a touch down and a touch up over two
 * engine frames. The test struct builds a canvas, a button and a label on top of WindowFixture,
 * and the click counter tells whether a tap got through. Locks are taken from the fixture's locker
 * or door keeper and given back by Dispose, so most checks come in pairs, before and after a
 * release. The last test leaves locks aside and checks an interceptor's own click handling.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "ui/RaycastInterceptor.h"

namespace Kestrel::Ui::Testing {
namespace {

using ::testing::ElementsAre;

// An overlay canvas with a button in the middle of the 1920 x 1080 screen.
struct UIFilterTest : ::testing::Test, WindowFixture {
    // The label lies over the middle of the button, exactly where TapButton taps. Its raycast
    // target is switched off so that it does not take the tap meant for the button.
    UIFilterTest() {
        canvasObject.AddComponent<Engine::RectTransform>();
        canvasObject.AddComponent<Engine::Canvas>();
        canvasObject.AddComponent<Engine::GraphicRaycaster>();
        buttonObject.AddComponent<Engine::RectTransform>().SetSizeDelta({200, 100});
        buttonObject.AddComponent<Engine::Image>();
        buttonObject.AddComponent<Engine::Button>().OnClick().AddListener([this] { ++clicks; });
        labelObject.AddComponent<Engine::RectTransform>().SetSizeDelta({100, 50});
        labelObject.AddComponent<Engine::Image>().SetRaycastTarget(false);
    }
    // Taps the button; answers whether it was clicked.
    bool TapButton() {
        // Comparing with the count before the tap keeps the answer independent of earlier taps in
        // the same test.
        const int before = clicks;
        Tap({960, 540});
        return clicks > before;
    }

    // The order of these three matters, as each later initializer uses the transform of the object
    // before it. The fixture base is built earlier still, so the engine is already there.
    GameObject& canvasObject = GameObject::Create("Canvas");
    GameObject& buttonObject = GameObject::Create("Play", &canvasObject.GetTransform());
    GameObject& labelObject = GameObject::Create("Label", &buttonObject.GetTransform());
    int clicks = 0;
};

TEST_F(UIFilterTest, NoTapReachesAButtonWhileAnyLockIsHeld) {
    // Shows that the button works without a lock; otherwise the blocked taps below would prove
    // nothing.
    ASSERT_TRUE(TapButton());
    auto first = locker->LockInput();
    auto second = locker->LockInput();
    EXPECT_TRUE(filter->IsLocked());
    EXPECT_FALSE(TapButton());
    first->Dispose();
    EXPECT_TRUE(filter->IsLocked()) << "the second hold keeps it locked";
    EXPECT_FALSE(TapButton());
    second->Dispose();
    EXPECT_FALSE(filter->IsLocked());
    EXPECT_TRUE(TapButton()) << "the tap after the last release";
}

TEST_F(UIFilterTest, TheFilterStaysLastAmongRaycastersRegisteredAfterItsLock) {
    auto hold = locker->LockInput();
    auto& later = GameObject::Create("Later canvas");
    later.AddComponent<Engine::RectTransform>();
    later.AddComponent<Engine::Canvas>().SetSortingOrder(5);
    later.AddComponent<Engine::GraphicRaycaster>();
    auto& over = GameObject::Create("Over", &later.GetTransform());
    over.AddComponent<Engine::RectTransform>().SetSizeDelta({200, 100});
    over.AddComponent<Engine::Image>();
    int overClicks = 0;
    over.AddComponent<Engine::Button>().OnClick().AddListener([&overClicks] { ++overClicks; });
    engine.RunFrame();  // the filter re-registers at the next pre-update
    Tap({960, 540});
    EXPECT_EQ(overClicks, 0);
}

TEST_F(UIFilterTest, AllowedObjectsPassForTheCurrentLockAndPersistentOnesForEvery) {
    auto hold = locker->LockInput();
    filter->AddAllowedObject(canvasObject);  // the button is its child, taken with it
    EXPECT_TRUE(TapButton());
    // Takes out the button alone, although it came in through its canvas.
    filter->RemoveAllowedObject(buttonObject);
    EXPECT_FALSE(TapButton());
    filter->AddAllowedObject(buttonObject);
    hold->Dispose();
    // The old hold is disposed before the new lock is taken, so the filter really unlocks in
    // between and the button added above is forgotten.
    hold = locker->LockInput();
    EXPECT_FALSE(TapButton()) << "an unlock empties the allowed objects";

    filter->Persistent().AddAllowedObject(buttonObject);
    hold->Dispose();
    hold = locker->LockInput();
    EXPECT_TRUE(TapButton());
    filter->Persistent().RemoveAllowedObject(buttonObject);
    EXPECT_FALSE(TapButton());

    // The button is in neither list by now and the lock is still held, so the tap can pass only
    // through this switch.
    filter->AllowInteractiveObjects(true);
    EXPECT_TRUE(TapButton()) << "nothing is removed while interactive objects pass";
}

TEST_F(UIFilterTest, TwoHudLocksToggleTheUiOnceEachWay) {
    auto eventBus = std::make_shared<WindowsEventBus>();
    std::vector<bool> toggles;
    eventBus->OnToggleUI.Add([&toggles](bool shown) { toggles.push_back(shown); });
    auto first = doorKeeper->Lock(eventBus);
    auto second = doorKeeper->Lock(eventBus);
    first->Dispose();
    // Two locks have given a single false, and releasing the first adds nothing. The true comes
    // with the second release.
    EXPECT_THAT(toggles, ElementsAre(false));
    second->Dispose();
    EXPECT_THAT(toggles, ElementsAre(false, true));
}

TEST_F(UIFilterTest, AnInterceptorCatchesClicksOnlyAsARaycastTarget) {
    auto& area = GameObject::Create("Catcher", &canvasObject.GetTransform());
    area.AddComponent<Engine::RectTransform>().SetSizeDelta({1920, 1080});
    auto& interceptor = area.AddComponent<RaycastInterceptor>();
    int caught = 0;
    interceptor.OnClick().AddListener([&caught] { ++caught; });
    interceptor.SetVerticesDirty();
    EXPECT_EQ(interceptor.VertexRebuildRequests(), 0) << "it never rebuilds";
    // The button covers x 860 to 1060 and y 490 to 590, so this point lies outside it and only the
    // catcher can take the tap.
    Tap({100, 100});
    EXPECT_EQ(caught, 1);
    interceptor.SetRaycastTarget(false);
    Engine::PointerEventData data;
    // Calls the handler directly, without a raycast, so it is the interceptor itself that has to
    // respect the switched-off target.
    interceptor.OnPointerClick(data);
    EXPECT_EQ(caught, 1);
}

}  // namespace
}  // namespace Kestrel::Ui::Testing
