/*
 * Boots the pack through PackRun and checks the first stage's common UI: the show-me route and its
 * highlight, the not-found popup, floating texts, the version label and the quest price panel.
 * Input goes in as touch events at fixed screen positions, and frames are run by hand until the
 * expected state shows. Services come from the stage's container and widgets are looked up by
 * object name, so the tests depend on the pack's names and layout as well as on the code.
 */
#include <algorithm>
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "main/PackBoot.h"
#include "main/PackRun.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/rendering/Texture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Text.h"
#include "quests/conditions/QuestConditionData.h"
#include "quests/hints/IPopupMessage.h"
#include "quests/hints/service/HintService.h"
#include "quests/prices/QuestPricePanel.h"
#include "ui/hints/PopupMessage.h"
#include "ui/common/FloatingText.h"
#include "ui/common/IMessageDisplay.h"
#include "ui/common/NumberFormatters.h"
#include "ui/common/TransitionAndWidgets.h"
#include "ui/routing/FocusHighlight.h"
#include "ui/routing/IRouterManager.h"
#include "world/common/CommonTags.h"

namespace Cobbleton {
namespace {

using ::testing::Contains;
using ::testing::Not;
namespace Engine = Kestrel::Engine;

// The first stage's common UI as the pack wires it, driven by touches where a player would tap.
struct StageUiPackTest : ::testing::Test {
    // Prepares the data folder before a test calls Boot; run already holds the folder's path by
    // then.
    StageUiPackTest() { Testing::WriteAnEarlierRun(data); }

    // Gives null both when no object has the name and when the object lacks the component, so a
    // caller cannot tell the two apart.
    template <class T>
    T* Find(const std::string& object) {
        Engine::GameObject* found = Engine::GameObject::Find(object);
        return found != nullptr ? found->GetComponent<T>() : nullptr;
    }
    // Takes the scene at index 1, next to the boot scene at index 0, so it is meant for use after
    // Boot has succeeded.
    std::shared_ptr<Kestrel::Di::Container> Stage() {
        return run.runner.ContainerOf(run.engine.runtime.GetSceneManager().GetSceneAt(1));
    }
    // Press and release are queued with a frame run after each, so the UI handles them in separate
    // frames. A tap therefore costs two frames, which count toward the timings in the tests.
    void Tap(float x, float y) {
        for (const auto phase : {Engine::TouchPhase::Began, Engine::TouchPhase::Ended}) {
            run.engine.events.Enqueue(Engine::TouchEvent{3, phase, x, y});
            run.engine.RunFrame();
        }
    }

    // Declared before run, which takes its path, so the folder is also removed after run is gone.
    Engine::Testing::TempFolder data;
    Testing::PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
};

// The HUD's second show-me button, top left of the 1920 x 1080 screen.
constexpr float ShowNowhereX = 320, ShowY = 980;

// The HUD's Settings button, top right; the first show-me button, top left.
constexpr float SettingsX = 1820, SettingsY = 980;
// Shares ShowY with the second show-me button and lies 200 pixels to its left.
constexpr float ShowSettingsX = 120;

// (The router's own lines are plain engine logs, which the client logger keeps out of the log: the
// highlight tells the route's steps.)
TEST_F(StageUiPackTest, AShowMeButtonHighlightsTheSettingsRouterUntilItsTapEndsTheRoute) {
    ASSERT_TRUE(run.Boot()) << ::testing::PrintToString(run.console.Lines());
    const auto* highlight = Find<Engine::CanvasGroup>("FocusHighlight");
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(Stage()->Resolve<Ui::IRouterManager>()->CurrentPageName(), "Exploration");
    EXPECT_LT(highlight->Alpha(), 0.1f);

    // The threshold pair 0.1 and 0.9 leaves room for a fade that has not quite settled when the 30
    // frames are over.
    Tap(ShowSettingsX, ShowY);
    run.engine.RunFrames(30);
    EXPECT_GT(highlight->Alpha(), 0.9f) << "the highlight over the router";
    Tap(SettingsX, SettingsY);
    run.engine.RunFrames(30);
    EXPECT_LT(highlight->Alpha(), 0.1f) << "the tap on the router ends the route";

    // Untapped, the step ends after the UI hint delay (1 s).
    Tap(ShowSettingsX, ShowY);
    // The highlight must still be lit 30 frames after the tap and be gone 60 frames later, which
    // brackets the delay from both sides without pinning the exact frame.
    run.engine.RunFrames(30);
    EXPECT_GT(highlight->Alpha(), 0.9f);
    run.engine.RunFrames(60);
    EXPECT_LT(highlight->Alpha(), 0.1f);
    const auto& lines = run.console.Lines();
    // Counts the log lines that mention the word anywhere; one is enough to fail, and the whole
    // log is then printed.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("ScreenPoint") != std::string::npos; }),
              0)
        << ::testing::PrintToString(lines);
}

TEST_F(StageUiPackTest, AnAddressNoRouterAnswersShowsTheNotFoundPopupAndHighlightsNothing) {
    ASSERT_TRUE(run.Boot()) << ::testing::PrintToString(run.console.Lines());
    // The interface is cast to the concrete class because the test needs its game object and its
    // infoLabel.
    auto* popup = dynamic_cast<Quest::PopupMessage*>(Stage()->Resolve<Quest::IPopupMessage>().get());
    ASSERT_NE(popup, nullptr) << "the UI root's popup message";
    auto* canvas = popup->GetGameObject().GetComponent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->Enabled()) << "hidden until a text shows";

    Tap(ShowNowhereX, ShowY);
    bool shown = false;
    // Stops on the first frame with the canvas enabled, so the text is read while it is up; the 90
    // frames below count from that moment.
    for (int frame = 0; frame < 90 && !shown; ++frame) {
        run.engine.RunFrame();
        shown = canvas->Enabled();
    }
    ASSERT_TRUE(shown);
    const std::string text = popup->infoLabel->GetText();
    // The text may come in either of the pack's two languages, so the test does not depend on the
    // chosen locale.
    EXPECT_TRUE(text == "Nothing to show here yet" || text == "Здесь пока нечего показать") << text;
    run.engine.RunFrames(90);
    EXPECT_FALSE(canvas->Enabled()) << "the text has faded out";
    // Checks the log as well as the highlight: no hint was reported for the settings button along
    // the way.
    EXPECT_THAT(run.console.Lines(), Not(Contains("Log: Подсказка на SettingsButton")));
    EXPECT_LT(Find<Engine::CanvasGroup>("FocusHighlight")->Alpha(), 0.1f);
}

TEST_F(StageUiPackTest, AHintForAConditionWithoutTargetsShowsTheNotFoundPopup) {
    ASSERT_TRUE(run.Boot()) << ::testing::PrintToString(run.console.Lines());
    auto hints = Stage()->Resolve<Quest::IHintService>();
    ASSERT_NE(dynamic_cast<Quest::HintService*>(hints.get()), nullptr) << "the stage's own hints, not the stand-in";
    auto* popup = dynamic_cast<Quest::PopupMessage*>(Stage()->Resolve<Quest::IPopupMessage>().get());
    ASSERT_NE(popup, nullptr);
    auto* canvas = popup->GetGameObject().GetComponent<Engine::Canvas>();

    // Left as constructed, with no object to find, which is what leads the hint service to the
    // popup.
    auto nowhere = std::make_shared<Quest::Conditions::FindObjectConditionData>();
    Kestrel::Task<bool> shown = hints->TryShow(nowhere, std::nullopt, true, false, {});
    // The task may need frames to finish. It gets at most 10, and its result is read after
    // completion has been asserted.
    for (int frame = 0; frame < 10 && !shown.IsCompleted(); ++frame) {
        run.engine.RunFrame();
    }
    ASSERT_TRUE(shown.IsCompleted());
    // False means that no hint was shown, although the popup is visible: the message does not
    // count as a hint.
    EXPECT_FALSE(shown.Result());
    EXPECT_TRUE(canvas->Enabled());
    const std::string text = popup->infoLabel->GetText();
    EXPECT_TRUE(text == "Nothing to show here yet" || text == "Здесь пока нечего показать") << text;
}

TEST_F(StageUiPackTest, TheStageBindsItsFloatingTextsAndPopupAndShowsTheVersion) {
    ASSERT_TRUE(run.Boot()) << ::testing::PrintToString(run.console.Lines());
    ASSERT_NE(Stage()->TryResolve<Ui::ITransitionAnimationPopup>(), nullptr);
    EXPECT_EQ(Find<Engine::Text>("Version")->GetText(), "v0.0.0(editor)") << "the pack's version, localized";

    // The message is anchored to the player's transform, so the unit has to exist by the end of
    // Boot.
    Stage()->Resolve<Ui::IMessageDisplay>()->DisplayMessage("+3", *run.PlayerTransform());
    run.engine.RunFrame();
    std::vector<Ui::FloatingText*> texts;
    Engine::GameObject::FindObjectsOfType(texts, false);
    ASSERT_EQ(texts.size(), 1u) << "one of the pool's texts flies";
    EXPECT_EQ(texts.front()->text->GetText(), "+3");
}

// The HUD's quest price panel: its views come from the pack's template through the stage's pool, and
// the stage's late system keeps it in step with the current quest, none of whose price it can find
// (no quest of the chain is priced), so a flagged panel empties.
TEST_F(StageUiPackTest, TheHudsQuestPricePanelTakesThePacksViewsAndEmptiesForAQuestWithoutPrice) {
    ASSERT_TRUE(run.Boot()) << ::testing::PrintToString(run.console.Lines());
    Kestrel::Ecs::World& world = run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get();
    Kestrel::Ecs::Filter& panels = world.Filter().With<Quest::QuestPricePanel>().Build();
    ASSERT_EQ(panels.Count(), 1u) << "one panel on the HUD canvas";
    const Kestrel::Ecs::Entity entity = panels.First();
    Quest::QuestPricePanel& panel = world.GetStash<Quest::QuestPricePanel>().Get(entity);
    ASSERT_NE(panel.root.Get(), nullptr);
    EXPECT_EQ(panel.root->GetGameObject().Name(), "QuestPricePanel");
    // The panel starts empty, so the view found in it later is the one this test adds.
    EXPECT_TRUE(panel.views.empty());

    const auto pool = Stage()->Resolve<Quest::QuestPriceView::Pool>();
    // A blank texture is enough, since the icon is compared by identity and not by its pixels.
    const auto texture = std::make_shared<Engine::Texture2D>(4, 4);
    const auto icon = Engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f});
    // Spawn takes the parent, the icon and the missing amount. With 1200 missing the counter shows
    // and the checkmark is hidden; the SetData call with 0 below swaps the two.
    const std::shared_ptr<Quest::QuestPriceView> view = pool->Spawn(panel.root.Get(), icon, 1200);
    ASSERT_NE(view->icon.Get(), nullptr);
    ASSERT_NE(view->counter.Get(), nullptr);
    ASSERT_NE(view->checkmark.Get(), nullptr);
    EXPECT_EQ(view->GetTransform().Parent(), panel.root.Get());
    EXPECT_EQ(view->icon->GetSprite(), icon);
    EXPECT_EQ(view->counter->GetText(), Ui::NumberNotation::ToNotation(1200));
    EXPECT_TRUE(view->counter->GetGameObject().ActiveSelf());
    EXPECT_FALSE(view->checkmark->GetGameObject().ActiveSelf());
    view->SetData(icon, 0);
    EXPECT_FALSE(view->counter->GetGameObject().ActiveSelf());
    EXPECT_TRUE(view->checkmark->GetGameObject().ActiveSelf()) << "nothing missing";

    // Spawning sets the view's parent but does not list it in the panel, so it is added by hand to
    // give the system something to clear.
    panel.views.push_back(view);
    // Marks the panel for an update, so that the next frame's systems rebuild it from the current
    // quest.
    world.GetStash<Ecs::Common::ShouldUpdateFlag>().Set(entity, {});
    run.engine.RunFrame();
    // Fetches the component again, because a reference taken before the frame may no longer be
    // valid once systems have run. The local view pointer keeps the view reachable after the panel
    // has dropped it.
    EXPECT_TRUE(world.GetStash<Quest::QuestPricePanel>().Get(entity).views.empty());
    EXPECT_FALSE(view->GetGameObject().ActiveSelf()) << "back in the pool";
}

}  // namespace
}  // namespace Cobbleton
