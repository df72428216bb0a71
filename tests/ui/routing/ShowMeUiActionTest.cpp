/*
 * Runs the hint action twice for each of four addresses and compares the two requests that reach
 * the manager double, first with each other and then with the expected steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/engine/objects/GameObject.h"
#include "support/EngineHarness.h"
#include "ui/routing/Matchers.h"
#include "ui/routing/ShowMeUiAction.h"

namespace Cobbleton::Ui {
namespace {

class RecordingRouterManager final : public IRouterManager {
public:
    Kestrel::Task<void> RouteTo(std::optional<RouterData> data, Kestrel::CancellationToken) override {
        // Keeps the optional as it came, so that a missing address can be told from a present one
        // with zero steps.
        requests.push_back(std::move(data));
        co_return;
    }
    void Cancel() override {}
    void RemoveRouter(IRouter&) override {}
    void AddRouter(IRouter&) override {}
    void StackPage(IPage&) override {}
    void PopPage(IPage&) override {}
    void RenameTopPage(IPage&) override {}
    std::string CurrentPageName() const override { return {}; }
    std::vector<std::optional<RouterData>> requests;
};

TEST(ShowMeUiActionTest, BuildsItsAddressOnceAndAnAbsoluteOneWithoutNamesIsNoAddress) {
    const struct {
        std::vector<std::string> names;
        bool relative;
        // nullopt here means that no address is expected at all, as opposed to 0 steps for the
        // empty relative one.
        std::optional<std::size_t> steps;
    } cases[] = {{{"Exploration", "Settings"}, false, 2}, {{"Build"}, true, 1}, {{}, true, 0}, {{}, false, std::nullopt}};
    for (const auto& c : cases) {
        Kestrel::Testing::EngineHarness engine;
        auto manager = std::make_shared<RecordingRouterManager>();
        auto& object = Kestrel::Engine::GameObject::Create("ShowMe");
        object.SetActive(false);
        auto& action = object.AddComponent<ShowMeUiAction>();
        action.address = c.names;
        action.isRelative = c.relative;
        action.Construct(manager);
        // Activated only after the address fields and the manager are set.
        object.SetActive(true);
        action.ShowHint();
        action.ShowHint();
        ASSERT_EQ(manager->requests.size(), 2u);
        EXPECT_EQ(manager->requests[0], manager->requests[1]);  // one address, the same steps
        // Must hold before the request is dereferenced below.
        ASSERT_EQ(manager->requests[0].has_value(), c.steps.has_value());
        if (c.steps) {
            const RouterData& data = *manager->requests[0];
            EXPECT_EQ(data.IsRelative, c.relative);
            ASSERT_EQ(data.Steps().size(), *c.steps);
            for (std::size_t i = 0; i < *c.steps; ++i) {
                // The extra parentheses keep the comma inside the braces from splitting the
                // macro's arguments.
                EXPECT_EQ(data.Steps()[i], (MatchBuildData{typeid(NameMatcher), c.names[i]}));
            }
        }
    }
}

}  // namespace
}  // namespace Cobbleton::Ui
