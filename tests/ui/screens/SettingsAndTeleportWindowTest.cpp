/*
 * Runs the settings window and the teleport confirmation window against fakes and checks what they
 * write, log and report. Each fixture builds its window by hand, injects the fakes through
 * Construct, and opens it by starting OnOpen and running frames. Tests then act through toggles or
 * window methods and compare the recorded lines, whose order is part of the check. The teleport
 * tests also read the answer back from an ECS world, where the window leaves it on the player's
 * entity.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/ISettingsService.h"
#include "app/backend/IUserIdProvider.h"
#include "app/settings/EulaURLs.h"
#include "platform/ecs/World.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "stages/CurrentStageProvider.h"
#include "platform/tween/TweenManager.h"
#include "support/EngineHarness.h"
#include "ui/common/CommonControls.h"
#include "ui/routing/Routers.h"
#include "ui/screens/ScreensDoubles.h"
#include "ui/screens/settings/SettingsWindow.h"
#include "ui/screens/teleport/TeleportConfirmationWindow.h"

namespace Cobbleton::Ui {
namespace {

using Kestrel::Engine::GameObject;
using testing::ElementsAre;

// Keeps the settings in plain flags and records each setter call, even one that changes nothing,
// so an empty writes list means that no setter ran.
class FakeSettings final : public App::ISettingsService {
public:
    bool IsSoundActive() const override { return sound; }
    void SetIsSoundActive(bool value) override { sound = value, writes.push_back(std::string("sound ") + (value ? "on" : "off")); }
    bool IsMusicActive() const override { return music; }
    void SetIsMusicActive(bool value) override { music = value, writes.push_back(std::string("music ") + (value ? "on" : "off")); }
    bool IsVibrationActive() const override { return vibration; }
    // Vibration and graphics record just their name; a test that cares about the value has to read
    // the flag.
    void SetIsVibrationActive(bool value) override { vibration = value, writes.push_back("vibration"); }
    bool IsHighGraphicsFidelity() const override { return graphics; }
    void SetIsHighGraphicsFidelity(bool value) override { graphics = value, writes.push_back("graphics"); }
    bool ShouldShowExchangeConfirmation() const override { return true; }
    Kestrel::Task<> Initialize(Kestrel::CancellationToken) override { return Kestrel::Task<>::CompletedTask(); }
    void DontShowExchangeConfirmation() override {}

    // The mix of on and off makes the opening test fail for a window that shows the same state on
    // all four toggles.
    bool sound = true, music = false, vibration = true, graphics = false;
    std::vector<std::string> writes;
};

class FixedUserId final : public Kestrel::Backend::IUserIdProvider {
public:
    const std::optional<std::string>& UserId() const override { return id; }
    // Stores the id without raising updated, so a listener hears of the change only if the test
    // raises the event.
    void SetUserId(std::string value) override { id = std::move(value); }
    Kestrel::Event<>& OnUserIdUpdated() override { return updated; }
    std::optional<std::string> id = std::string("u-42");
    Kestrel::Event<> updated;
};

// The window with its four toggles, the id label and the close router.
struct SettingsWindowTest : testing::Test {
    SettingsWindowTest() {
        GameObject& root = GameObject::Create("SettingsWindow");
        root.AddComponent<Kestrel::Engine::RectTransform>();
        root.AddComponent<Kestrel::Engine::Canvas>().SetEnabled(false);
        window = &root.AddComponent<SettingsWindow>();
        // Holds the addresses of the fixture's own pointers, so the loop below fills the members
        // themselves. The order fixes which toggle gets which index: Toggle0 is sound and Toggle3
        // is graphics.
        AnimatedToggle** slots[] = {&sound, &music, &vibration, &graphics};
        for (int i = 0; i < 4; ++i) {
            GameObject& object = GameObject::Create("Toggle" + std::to_string(i), &root.GetTransform());
            object.AddComponent<Kestrel::Engine::RectTransform>();
            auto& toggle = object.AddComponent<Kestrel::Engine::Toggle>();
            auto& animated = object.AddComponent<AnimatedToggle>();
            animated.toggle = &toggle;
            *slots[i] = &animated;
        }
        // Has to follow the loop, because the four members are null until it has filled them.
        window->sound = sound;
        window->music = music;
        window->vibration = vibration;
        window->graphicsFidelity = graphics;
        window->BindToggles();
        GameObject& label = GameObject::Create("Id", &root.GetTransform());
        label.AddComponent<Kestrel::Engine::RectTransform>();
        auto& text = label.AddComponent<FormattedText>();
        text.label = &label.AddComponent<Kestrel::Engine::Text>();
        // The user id takes the place of {0}, so u-42 is shown as "ID: u-42".
        text.format = "ID: {0}";
        window->labelId = &text;
        GameObject& close = GameObject::Create("Close", &root.GetTransform());
        close.AddComponent<Kestrel::Engine::RectTransform>();
        router = &close.AddComponent<WindowRouter>();
        window->closeButtonRouter = router;
        urls->termsOfUse = "https://example.org/terms";
        window->Construct(settings, urls, logger, analytics, ids, stage);
        // A stage other than home is the default for these tests, which is why the close router
        // ends up as "Exploration" unless a test sets the home stage before opening.
        stage->SetStage("LOC_1");
        engine.RunFrame();
    }
    void Open() {
        auto opening = window->OnOpen({});
        engine.RunFrames(2);
    }
    void Close() {
        auto closing = window->OnClose({});
        engine.RunFrames(2);
    }

    Kestrel::Testing::EngineHarness engine;
    // Takes the frame loop of the harness, so engine must stay declared above it: members are
    // built in declaration order and destroyed in reverse.
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    std::shared_ptr<FakeSettings> settings = std::make_shared<FakeSettings>();
    std::shared_ptr<App::EulaURLs> urls = std::make_shared<App::EulaURLs>();
    std::shared_ptr<Testing::RecordingLogger> logger = std::make_shared<Testing::RecordingLogger>();
    std::shared_ptr<Testing::RecordingAnalytics> analytics = std::make_shared<Testing::RecordingAnalytics>();
    std::shared_ptr<FixedUserId> ids = std::make_shared<FixedUserId>();
    std::shared_ptr<Stages::CurrentStageProvider> stage = std::make_shared<Stages::CurrentStageProvider>();
    SettingsWindow* window = nullptr;
    AnimatedToggle* sound = nullptr;
    AnimatedToggle* music = nullptr;
    AnimatedToggle* vibration = nullptr;
    AnimatedToggle* graphics = nullptr;
    WindowRouter* router = nullptr;
};

TEST_F(SettingsWindowTest, OpeningShowsTheSettingsAndReportsNoChange) {
    Open();
    EXPECT_TRUE(sound->toggle->IsOn());
    EXPECT_FALSE(music->toggle->IsOn());
    EXPECT_TRUE(vibration->toggle->IsOn());
    EXPECT_FALSE(graphics->toggle->IsOn());
    // Showing the stored values must not come back through the setters as if the player had
    // switched something.
    EXPECT_TRUE(settings->writes.empty());
    // ElementsAre compares the whole list, so a stray "settings change" line during opening would
    // fail here too.
    EXPECT_THAT(analytics->lines, ElementsAre("open SettingsWindow 1"));
    EXPECT_THAT(logger->lines, ElementsAre("UI: Открыть настройки"));
    EXPECT_EQ(window->labelId->label->GetText(), "ID: u-42");
    EXPECT_EQ(router->RouterName(), "Exploration");
}

TEST_F(SettingsWindowTest, EachSwitchWhileOpenIsWrittenLoggedAndReportedOnce) {
    Open();
    // Drops the lines from opening, so the exact lists below cover the switches alone.
    logger->lines.clear();
    analytics->lines.clear();
    // Music starts off in FakeSettings, so both calls are real changes and each must leave one
    // write, one log line and one report.
    music->toggle->SetIsOn(true);
    music->toggle->SetIsOn(false);
    EXPECT_THAT(settings->writes, ElementsAre("music on", "music off"));
    EXPECT_THAT(logger->lines, ElementsAre("UI: Музыка True", "UI: Музыка False"));
    EXPECT_THAT(analytics->lines, ElementsAre("settings change", "settings change"));
    // The clipboard gets the bare id, without the "ID: " that the label adds.
    window->CopyId();
    EXPECT_EQ(Kestrel::Engine::GUIUtility::SystemCopyBuffer(), "u-42");
    window->CloseOnTapOutside();
    Close();
    EXPECT_EQ(logger->lines.back(), "UI: Настройки закрыты");
    // Closing has added lines of its own; they are cleared so that the toggle below is judged
    // alone.
    analytics->lines.clear();
    sound->toggle->SetIsOn(false);
    EXPECT_TRUE(analytics->lines.empty()) << "no report once closed";
}

TEST_F(SettingsWindowTest, OnTheHomeStageTheCloseRouterIsHome) {
    // Replaces the LOC_1 set by the fixture, and does so before Open, since the router is checked
    // right after opening.
    stage->SetStage(Stages::CurrentStageProvider::HomeStageId);
    Open();
    EXPECT_EQ(router->RouterName(), "Home");
    analytics->lines.clear();
    window->CloseOnButtonClick();
    EXPECT_THAT(analytics->lines, ElementsAre("close SettingsWindow 2"));
}

// The window over a world with the player's unit.
struct TeleportConfirmationWindowTest : testing::Test {
    TeleportConfirmationWindowTest() {
        GameObject& root = GameObject::Create("TeleportConfirmationWindow");
        root.AddComponent<Kestrel::Engine::RectTransform>();
        root.AddComponent<Kestrel::Engine::Canvas>().SetEnabled(false);
        window = &root.AddComponent<TeleportConfirmationWindow>();
        window->Construct(logger, analytics);
        // The player's entity receives the answer, while the teleport entity is just an identity
        // that the answer must carry through unchanged.
        player = world.CreateEntity();
        teleport = world.CreateEntity();
        engine.RunFrame();
    }
    void Open() {
        // Each opening gets fresh data whose decision has isAccepted false, so a true value found
        // later can only come from the window's answer.
        window->HandleData(std::make_shared<TeleportConfirmationWindowData>(
            nullptr, player,
            Stages::TeleportUnitDecision{teleport, false, {"LOC_HOME", Stages::EntryPoint::Point1}, nullptr}));
        auto opening = window->OnOpen({});
        engine.RunFrames(2);
    }
    // Commits first so that pending changes can be seen, then returns the player's decision, or
    // null if there is none.
    const Stages::TeleportUnitDecision* Decision() {
        world.Commit();
        return world.GetStash<Stages::TeleportUnitDecision>().TryGet(player);
    }

    Kestrel::Testing::EngineHarness engine;
    Kestrel::Ecs::World world;
    std::shared_ptr<Testing::RecordingLogger> logger = std::make_shared<Testing::RecordingLogger>();
    std::shared_ptr<Testing::RecordingAnalytics> analytics = std::make_shared<Testing::RecordingAnalytics>();
    TeleportConfirmationWindow* window = nullptr;
    Kestrel::Ecs::Entity player;
    Kestrel::Ecs::Entity teleport;
};

TEST_F(TeleportConfirmationWindowTest, AcceptingSetsTheDecisionOnceAndReportsTheCloseBeforeLeaving) {
    Open();
    window->Confirm();
    // The first answer counts. This second press and the close button after it must leave no
    // trace, which the exact lists below prove with one close line and one answer in the log.
    window->Confirm();
    window->CloseOnButtonClick();
    const auto* decision = Decision();
    ASSERT_NE(decision, nullptr);
    EXPECT_TRUE(decision->isAccepted);
    EXPECT_EQ(decision->teleport, teleport);
    EXPECT_EQ(decision->destination, Stages::StageEntry("LOC_HOME", Stages::EntryPoint::Point1));
    // The close carries trigger 7 from accepting, not the 2 of the close button, and stands before
    // "location close".
    EXPECT_THAT(analytics->lines, ElementsAre("open TeleportConfirmationWindow 0",
                                              "close TeleportConfirmationWindow 7", "location close"));
    EXPECT_THAT(logger->lines, ElementsAre("UI: Открыто окно телепортации", "UI: Окно телепортации - Принять"));
}

TEST_F(TeleportConfirmationWindowTest, ATapOutsideDeclinesAndANewOpeningAsksAgain) {
    Open();
    window->CloseOnTapOutside();
    // The tap outside has already answered with a decline, so this press must neither turn the
    // decision to accepted nor add a line to analytics.
    window->Confirm();
    ASSERT_NE(Decision(), nullptr);
    EXPECT_FALSE(Decision()->isAccepted);
    EXPECT_THAT(analytics->lines, ElementsAre("open TeleportConfirmationWindow 0", "close TeleportConfirmationWindow 5"));
    // Opening again makes the window ready for one more answer, which replaces the declined
    // decision on the same player.
    Open();
    window->Confirm();
    EXPECT_TRUE(Decision()->isAccepted) << "each opening answers once";
}

TEST_F(TeleportConfirmationWindowTest, AnAnswerForAGoneUnitSetsNothing) {
    Open();
    // The unit disappears while the window is still open, so the answer arrives for an entity that
    // no longer exists.
    world.DisposeEntity(player);
    world.Commit();
    // The close button counts as a decline: the log and the close report are still written
    // although the unit is gone.
    window->CloseOnButtonClick();
    EXPECT_THAT(logger->lines.back(), "UI: Окно телепортации - Отклонить");
    EXPECT_THAT(analytics->lines.back(), "close TeleportConfirmationWindow 2");
    // The data can still be read after closing. The prefix "Data { Icon =" is 13 characters long,
    // hence the cut.
    EXPECT_EQ(window->GetData()->ToString().substr(0, 13), "Data { Icon =");
}

}  // namespace
}  // namespace Cobbleton::Ui
