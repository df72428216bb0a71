/*
 * Drives the event system with simulated touches and checks which objects hear pointer events and
 * in what order, and how hits from several raycasters are sorted. Logging components append
 * "name:event" strings to the fixture's one log, so an expected list fixes the order between
 * objects as well as within one. The last four tests skip touch input and call RaycastAll
 * directly, one of them with small raycasters that add or filter hits themselves. Touch positions
 * are screen pixels: {960, 540} is the centre of the 1920 x 1080 screen, where an object placed at
 * {0, 0} lies.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/camera/Camera.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UiFixture.h"
#include "platform/engine/ui/UiSystem.h"

namespace Kestrel::Engine {
namespace {

using ::testing::ElementsAre;

// Writes the pointer events it gets into a shared log.
class PointerLog final : public Component,
                         public IPointerDownHandler,
                         public IPointerUpHandler,
                         public IPointerClickHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    // Not owned. It must be set before the first event, because Write dereferences it without a
    // check; Logged does so with the fixture's log.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { Write("down"); }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerClick(PointerEventData&) override { Write("click"); }
    void OnBeginDrag(PointerEventData&) override { Write("begin"); }
    void OnDrag(PointerEventData&) override { Write("drag"); }
    void OnEndDrag(PointerEventData&) override { Write("end"); }

private:
    void Write(const char* what) { log->push_back(Name() + ":" + what); }
};

struct EventSystemTest : ::testing::Test, Testing::UiFixture {
    std::vector<std::string> log;

    PointerLog& Logged(const std::string& name, GameObject& parent, Vector2 position) {
        auto& logger = Make<PointerLog>(name, parent, position);
        logger.log = &log;
        return logger;
    }
};

TEST_F(EventSystemTest, APressAndReleaseOnTheSameObjectIsAClick) {
    Logged("A", canvasObject, {0, 0});
    Logged("B", canvasObject, {400, 0});
    Tap({960, 540});
    EXPECT_THAT(log, ElementsAre("A:down", "A:up", "A:click"));
    log.clear();

    Touch(1, TouchPhase::Began, {960, 540});
    Touch(1, TouchPhase::Moved, {965, 540});  // under the drag threshold
    // B spans x 1260 to 1460, so 1360 is its centre. Press and release hit different objects: A
    // still gets its up, but neither object gets a click.
    Touch(1, TouchPhase::Ended, {1360, 540});
    EXPECT_THAT(log, ElementsAre("A:down", "A:up")) << "released over another object: no click";
}

// Takes presses and clicks, not drags.
class ClickLog final : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler {
public:
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->push_back(Name() + ":down"); }
    void OnPointerUp(PointerEventData&) override { log->push_back(Name() + ":up"); }
    void OnPointerClick(PointerEventData&) override { log->push_back(Name() + ":click"); }
};

TEST_F(EventSystemTest, AMovePastTheThresholdDrags) {
    Logged("Handle", canvasObject, {0, 0});
    Touch(2, TouchPhase::Began, {960, 540});
    // 30 pixels in one step pass the threshold, so this single move yields both the begin and the
    // first drag.
    Touch(2, TouchPhase::Moved, {990, 540});
    Touch(2, TouchPhase::Moved, {1020, 540});
    // The release is where the last move ended, so no further drag is logged; up and click come
    // before the end of the drag.
    Touch(2, TouchPhase::Ended, {1020, 540});
    EXPECT_THAT(log, ElementsAre("Handle:down", "Handle:begin", "Handle:drag", "Handle:drag", "Handle:up",
                                 "Handle:click", "Handle:end"))
        << "pressed and dragged object are one: the press stays, and the release over it clicks";
}

TEST_F(EventSystemTest, ADragOfAParentTakesThePressFromTheChildPressed) {
    auto& list = Logged("List", canvasObject, {0, 0});
    // Item lies inside List and has no drag handlers, so a press goes to Item while a drag looks
    // for a handler further up and finds List.
    auto& item = Make<ClickLog>("Item", list.GetGameObject(), {0, 0}, {100, 50});
    item.log = &log;
    Touch(3, TouchPhase::Began, {960, 540});
    // 40 pixels up leaves Item, whose top edge is at 565. List hears begin first, then Item its
    // up, and only then does List get the drag.
    Touch(3, TouchPhase::Moved, {960, 580});
    // The release is back over Item, yet no click follows: the press was already given up when the
    // drag began.
    Touch(3, TouchPhase::Ended, {960, 540});
    EXPECT_THAT(log, ElementsAre("Item:down", "List:begin", "Item:up", "List:drag", "List:end"))
        << "the drag begins: the pressed item hears pointer-up and gets no click";
}

TEST_F(EventSystemTest, ButtonsClickOnlyWhenInteractableAndNotBlockedByTheirGroup) {
    auto& button = Make<Button>("Play", canvasObject, {0, 0});
    int clicks = 0;
    const auto subscription = button.OnClick().AddListener([&] { ++clicks; });
    Tap({960, 540});
    EXPECT_EQ(clicks, 1);

    // The next three taps are stopped for different reasons, so `clicks` has to stay at 1: button
    // off, then group not interactable, then group not blocking raycasts.
    button.SetInteractable(false);
    Tap({960, 540});
    button.SetInteractable(true);
    auto& group = canvasObject.AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    Tap({960, 540});
    group.SetInteractable(true);
    // The group sits on the canvas object and covers the button below it. With raycasts let
    // through nothing is hit, so the pointer counts as over no object.
    group.SetBlocksRaycasts(false);
    Tap({960, 540});
    EXPECT_FALSE(eventSystem.IsPointerOverGameObject());
    group.SetBlocksRaycasts(true);
    EXPECT_EQ(clicks, 1);

    button.GetComponent<Image>()->SetRaycastTarget(false);
    Tap({960, 540});
    EXPECT_EQ(clicks, 1) << "a graphic that is no raycast target is not hit";
    button.GetComponent<Image>()->SetRaycastTarget(true);
    button.OnClick().RemoveListener(subscription);
    Tap({960, 540});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AHiddenPanelsCanvasLetsTapsThroughToWhatIsBelow) {
    auto& below = Make<Button>("Below", canvasObject, {0, 0});
    // The panel itself has no graphic, so only the button on it can cover Below. Both buttons are
    // centred on the tapped point.
    GameObject& panel = MakeRect("Panel", canvasObject, {0, 0}, {400, 400}).GetGameObject();
    auto& panelCanvas = panel.AddComponent<Canvas>();
    auto& above = Make<Button>("Above", panel, {0, 0});
    int belowClicks = 0;
    int aboveClicks = 0;
    const auto belowClicked = below.OnClick().AddListener([&] { ++belowClicks; });
    const auto aboveClicked = above.OnClick().AddListener([&] { ++aboveClicks; });

    panelCanvas.SetEnabled(false);
    Tap({960, 540});
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(aboveClicks, 0) << "the hidden panel's button takes no tap";

    panelCanvas.SetEnabled(true);
    Tap({960, 540});
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(aboveClicks, 1) << "shown, it is on top";
    below.OnClick().RemoveListener(belowClicked);
    above.OnClick().RemoveListener(aboveClicked);
}

// Counts how many hits the raycasters before it collected and keeps only allowed objects: a
// raycaster the event system asks after the others.
class HitFilter final : public BaseRaycaster {
public:
    std::size_t seen = 0;
    // Left null, it drops every hit that names an object.
    GameObject* allowed = nullptr;
    void Raycast(const PointerEventData&, std::vector<RaycastResult>& results) override {
        seen = results.size();
        // Goes backwards so that an erase shifts only entries already checked; with an empty list
        // `i-- > 0` fails at once and the body is never entered.
        for (std::size_t i = results.size(); i-- > 0;) {
            if (results[i].gameObject != allowed) {
                results.erase(results.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    Camera* EventCamera() const override { return nullptr; }
    int SortOrderPriority() const override { return 2147483647; }
};

// Hits its own object wherever the pointer is.
class FixedHit final : public BaseRaycaster {
public:
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override {
        RaycastResult hit;
        hit.gameObject = &GetGameObject();
        hit.module = this;
        // The hit's place in the list before it is added: 0 in an empty list, 1 after one earlier
        // hit.
        hit.index = static_cast<int>(results.size());
        hit.screenPosition = data.position;
        results.push_back(hit);
    }
    Camera* EventCamera() const override { return nullptr; }
};

TEST_F(EventSystemTest, TheRaycasterOrderDecidesBetweenHitsOtherwiseEqual) {
    canvasObject.SetActive(false);
    auto& first = GameObject::Create("First").AddComponent<FixedHit>();
    auto& second = GameObject::Create("Second").AddComponent<FixedHit>();
    PointerEventData data;
    std::vector<RaycastResult> hits;
    eventSystem.RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].module, &first);
    first.SetEnabled(false);
    first.SetEnabled(true);  // registered again: now last
    eventSystem.RaycastAll(data, hits);
    EXPECT_EQ(hits[0].module, &second);
    EXPECT_EQ(hits[1].module, &first);

    auto& filter = GameObject::Create("UI Filter").AddComponent<HitFilter>();
    filter.allowed = &first.GetGameObject();
    // `hits` is passed again without clearing. A count of 2 in the filter shows that RaycastAll
    // starts from an empty list; kept entries would raise it.
    eventSystem.RaycastAll(data, hits);
    EXPECT_EQ(filter.seen, 2u) << "the raycaster registered last sees every hit before it";
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].module, &first);
}

TEST_F(EventSystemTest, OverlayCanvasesDrawnAboveComeFirst) {
    auto& first = Make<Image>("First", canvasObject, {0, 0});
    auto& secondCanvas = MakeCanvas("Second canvas");
    auto& second = Make<Image>("Second", secondCanvas, {0, 0});
    PointerEventData data;
    data.position = {960, 540};
    std::vector<RaycastResult> hits;
    eventSystem.RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, &second.GetGameObject())
        << "equal sorting orders: the canvas enabled later draws above";
    // The first canvas keeps order 0, so -5 puts the second below it although it was enabled
    // later.
    secondCanvas.GetComponent<Canvas>()->SetSortingOrder(-5);
    eventSystem.RaycastAll(data, hits);
    EXPECT_EQ(hits[0].gameObject, &first.GetGameObject()) << "a higher sorting order draws above";
}

TEST_F(EventSystemTest, WithinACanvasTheTopmostGraphicComesFirst) {
    auto& back = Make<Image>("Back", canvasObject, {0, 0}, {400, 400});
    auto& front = Make<Image>("Front", canvasObject, {0, 0});
    PointerEventData data;
    data.position = {960, 540};
    std::vector<RaycastResult> hits;
    eventSystem.RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, &front.GetGameObject()) << "drawn later, so on top";
    // Siblings are drawn in order, so as first sibling Front is drawn before Back and lies under
    // it.
    front.GetTransform().SetAsFirstSibling();
    eventSystem.RaycastAll(data, hits);
    EXPECT_EQ(hits[0].gameObject, &back.GetGameObject());
}

TEST_F(EventSystemTest, APhysicsRaycasterHitsCollidersThroughItsCamera) {
    auto& cameraObject = GameObject::Create("World Camera");
    cameraObject.AddComponent<Camera>();
    cameraObject.AddComponent<PhysicsRaycaster>();
    auto& cube = GameObject::Create("Cube");
    cube.GetTransform().SetPosition({0, 0, 10});
    cube.AddComponent<BoxCollider>();
    PointerEventData data;
    data.position = {960, 540};
    std::vector<RaycastResult> hits;
    eventSystem.RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject, &cube);
    // The box is centred 10 in front of the camera; the missing 0.8 is the near distance plus half
    // the box's depth.
    EXPECT_NEAR(hits[0].distance, 9.2f, 1e-3f) << "from the near plane, where the ray starts";
}

}  // namespace
}  // namespace Kestrel::Engine
