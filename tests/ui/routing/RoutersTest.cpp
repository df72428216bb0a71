/*
 * Drives routers, window pages and the name matcher against a manager double that turns
 * registrations and page changes into short text lines. The fixture builds a router on an inactive
 * object, hands it the manager and only then activates it. From there a test names the router,
 * starts its process, taps it, and reads the outcome from the recorded lines, the cancel count,
 * the captured log or the state of the process.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/EventSystem.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "ui/routing/Matchers.h"
#include "ui/routing/Routers.h"

namespace Cobbleton::Ui {
namespace {

using Kestrel::Engine::GameObject;

// Records the registrations and answers a settable top page.
class RecordingManager final : public IRouterManager {
public:
    Kestrel::Task<void> RouteTo(std::optional<RouterData>, Kestrel::CancellationToken) override { co_return; }
    void Cancel() override { ++cancels; }
    void RemoveRouter(IRouter& router) override { events.push_back("-" + router.Name()); }
    void AddRouter(IRouter& router) override { events.push_back("+" + router.Name()); }
    void StackPage(IPage& page) override { events.push_back("push " + page.Name()); }
    void PopPage(IPage& page) override { events.push_back("pop " + page.Name()); }
    void RenameTopPage(IPage& page) override { events.push_back("rename " + page.Name()); }
    // Answers whatever a test last wrote to top; pushes and pops are recorded but do not change
    // it.
    std::string CurrentPageName() const override { return top; }
    std::vector<std::string> events;
    std::string top = "Exploration";
    int cancels = 0;
};

struct RoutersTest : testing::Test {
    // The object stays inactive until Construct has run, so activation finds the manager already
    // in place.
    template <class T>
    T& Make(const char* objectName) {
        GameObject& object = GameObject::Create(objectName);
        object.SetActive(false);
        auto& component = object.AddComponent<T>();
        component.Construct(manager, nullptr, nullptr);
        object.SetActive(true);
        return component;
    }
    Kestrel::Testing::EngineHarness engine{{}, 0.25f};
    std::shared_ptr<RecordingManager> manager = std::make_shared<RecordingManager>();
};

// The old name leaves before the new one enters: the double reads Name() during the call, so
// "-Settings" shows that the router still had its old id when it was removed. Deactivation then
// removes it as "Options".
TEST_F(RoutersTest, ARouterRegistersOnlyWithANameAndSetIdMovesIt) {
    auto& router = Make<BaseRouter>("SettingsButton");
    EXPECT_TRUE(manager->events.empty());  // no name, no registration
    router.SetId("Settings");
    router.SetActive(true);  // its window opened: kept once by the manager
    router.SetId("Options");
    router.SetActive(false);
    const std::vector<std::string> expected{"+Settings", "+Settings", "-Settings", "+Options", "-Options"};
    EXPECT_EQ(manager->events, expected);
}

TEST_F(RoutersTest, ATapEndsTheProcessAndLogsTheWay) {
    Kestrel::Testing::LogCapture log;
    auto& router = Make<BaseRouter>("SettingsButton");
    router.SetId("Settings");
    auto process = router.Process({});
    // The hint names the object, while the success line after the tap names the id.
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Log, "Подсказка на SettingsButton"));
    EXPECT_FALSE(process.IsCompleted());
    Kestrel::Engine::PointerEventData tap;
    router.OnPointerClick(tap);
    EXPECT_TRUE(process.IsCompleted());
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Log, "Успешно перешли в Settings"));
}

// A tap alone does not finish this process; it also needs the manager's top page to carry the
// router's own id, which is looked at again as frames run.
TEST_F(RoutersTest, AWindowRouterWaitsForItsOwnPage) {
    auto& router = Make<WindowRouter>("InventoryButton");
    router.SetId("Inventory");
    auto process = router.Process({});
    Kestrel::Engine::PointerEventData tap;
    router.OnPointerClick(tap);
    manager->top = "Shop";  // the tap opened another window
    engine.RunFrames(3);
    EXPECT_FALSE(process.IsCompleted());
    manager->top = "Inventory";
    engine.RunFrame();
    EXPECT_TRUE(process.IsCompleted());
}

TEST_F(RoutersTest, ATransitionRouterTapEndsTheTemporaryRoute) {
    auto& router = Make<TransitionRouter>("Back");
    router.SetId("Back");
    auto process = router.Process({});
    Kestrel::Engine::PointerEventData tap;
    router.OnPointerClick(tap);
    EXPECT_EQ(manager->cancels, 1);
}

// The first SetActive(false) comes before the page was ever pushed, so it records nothing. The
// push then has an empty name, hence "push " with its trailing space, and the pop carries the name
// given in between.
TEST_F(RoutersTest, AWindowPageCreatedInactiveDoesNotPopOnItsFirstDeactivation) {
    GameObject& object = GameObject::Create("InventoryWindow");
    auto& page = object.AddComponent<WindowPage>();
    page.Construct(manager);
    page.SetActive(false);
    page.SetActive(true);
    page.Rename("CARRIAGE_2");
    page.SetActive(false);
    const std::vector<std::string> expected{"push ", "rename CARRIAGE_2", "pop CARRIAGE_2"};
    EXPECT_EQ(manager->events, expected);
}

TEST_F(RoutersTest, ABuildCardRouterWithoutAFocusTargetFailsNamingItsObject) {
    GameObject& object = GameObject::Create("BuildCard_3");
    object.SetActive(false);
    // Neither a focus target nor Construct is supplied, and nothing fails yet because the object
    // is inactive.
    object.AddComponent<CarriageBuildCardRouter>();
    Kestrel::Testing::LogCapture log;
    object.SetActive(true);  // the engine logs what its awake throws
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Exception, "CarriageBuildCardRouter on BuildCard_3"));
}

TEST(NameMatcherTest, MatchesNamesIgnoringCase) {
    struct Target final : IMatchTarget {
        std::string Name() const override { return "Upgrade"; }
    } target;
    EXPECT_TRUE(NameMatcher("upgrade").IsMatch(target));
    EXPECT_TRUE(NameMatcher("UPGRADE").IsMatch(target));
    // The whole name must agree: "Upgrade" is only the beginning of "Upgrades", so it does not
    // match.
    EXPECT_FALSE(NameMatcher("Upgrades").IsMatch(target));
}

}  // namespace
}  // namespace Cobbleton::Ui
