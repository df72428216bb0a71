/*
 * Spawns a PriceView with different data and checks its counter, its colour, its show-me button
 * and what its two taps lead to. The fixture wires the view by hand and constructs it with a
 * recording hint service and a popup that keeps its messages. Both record at once, so no test here
 * has to run a frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Text.h"
#include "quests/conditions/QuestConditionData.h"
#include "quests/hints/IHintService.h"
#include "quests/hints/IPopupMessage.h"
#include "support/EngineHarness.h"
#include "ui/common/PriceView.h"

namespace Cobbleton::Ui {
namespace {

using Kestrel::Engine::GameObject;

// Keeps the item id of every resource hint asked for.
class AskedHints final : public Quest::IHintService {
public:
    Kestrel::Event<>& OnHintShown() override { return shown; }
    Kestrel::Task<bool> TryShow(std::shared_ptr<const Quest::Conditions::IConditionData> condition,
                                std::optional<std::vector<Quest::ShowMeTarget>> targets, bool notFoundMessage,
                                bool isPermanent, Kestrel::CancellationToken) override {
        // Another kind of condition makes the cast null and is recorded as "?", so a wrong request
        // shows up as a wrong id in the test's comparison.
        const auto* resource = dynamic_cast<const Quest::Conditions::GetResourceConditionData*>(condition.get());
        asked.push_back(resource ? resource->ItemId() : "?");
        // These hold for each request: no explicit targets, a message if nothing is found, and a
        // hint that is not permanent.
        EXPECT_FALSE(targets.has_value());
        EXPECT_TRUE(notFoundMessage);
        EXPECT_FALSE(isPermanent);
        // Already completed, so code that awaits the hint can go on without a frame being run.
        return Kestrel::Task<bool>::FromResult(true);
    }
    Kestrel::Task<void> Show(std::vector<Quest::ShowMeTarget>, Kestrel::CancellationToken) override {
        return Kestrel::Task<void>::CompletedTask();
    }
    Kestrel::Task<void> Show(Quest::WorldTarget, Kestrel::CancellationToken) override {
        return Kestrel::Task<void>::CompletedTask();
    }
    Kestrel::Event<> shown;
    std::vector<std::string> asked;
};

struct PriceViewTest : testing::Test {
    PriceViewTest() {
        GameObject& object = GameObject::Create("PriceView");
        view = &object.AddComponent<PriceView>();
        view->counter = &GameObject::Create("Counter", &object.GetTransform()).AddComponent<Kestrel::Engine::Text>();
        button = &GameObject::Create("ShowMe", &object.GetTransform());
        view->showMe = button;
        // Comes after the counter and button are assigned, so the view is fully wired before a
        // test spawns it.
        view->Construct(hints, popup);
    }
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<AskedHints> hints = std::make_shared<AskedHints>();
    std::shared_ptr<Quest::KeptPopupMessages> popup = std::make_shared<Quest::KeptPopupMessages>();
    PriceView* view = nullptr;
    GameObject* button = nullptr;
    Kestrel::Engine::Transform& parent = GameObject::Create("Prices").GetTransform();
};

TEST_F(PriceViewTest, AViewWithoutATapActionHidesShowMeAndAnEmptyHintShowsNoPopup) {
    // The null action is what hides the button, and the false flag picks the unavailable colour.
    // The count 1500 is cut to "1K".
    view->OnSpawned(&parent, PriceView::Data{nullptr, 1500, "RES_WOOD", false, {}, nullptr});
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_EQ(view->counter->GetText(), "1K");
    EXPECT_EQ(view->counter->GetColor(), view->unavailable);
    EXPECT_EQ(view->GetTransform().Parent(), &parent);
    view->ShowHint();
    EXPECT_TRUE(popup->shown.empty());

    const Kestrel::Engine::LocalizedString hint{"UI", "wood_hint"};
    // Spawns the same view again without despawning it: the new data has to replace the colour and
    // the empty hint of the first.
    view->OnSpawned(&parent, PriceView::Data{nullptr, 3, "RES_WOOD", true, hint, nullptr});
    EXPECT_EQ(view->counter->GetColor(), view->available);
    view->ShowHint();
    ASSERT_EQ(popup->shown.size(), 1u);
    EXPECT_EQ(popup->shown[0], hint);
}

TEST_F(PriceViewTest, ShowMeAsksOneHintForItsItemThenRunsTheAction) {
    std::vector<std::string> order;
    // Notes how many hints had been asked for when it ran. "1 hint" proves that the request came
    // first; an action run too early would write 0.
    auto action = std::make_shared<const std::function<void()>>([&] {
        order.push_back("action after " + std::to_string(hints->asked.size()) + " hint");
    });
    view->OnSpawned(&parent, PriceView::Data{nullptr, 3, "RES_STONE", false, {}, action});
    EXPECT_TRUE(button->ActiveSelf());
    view->ShowMe();
    EXPECT_EQ(hints->asked, std::vector<std::string>{"RES_STONE"});
    EXPECT_EQ(order, std::vector<std::string>{"action after 1 hint"});
}

}  // namespace
}  // namespace Cobbleton::Ui
