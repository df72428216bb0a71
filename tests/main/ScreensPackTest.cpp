/*
 * Opens the map and settings windows in a fully booted game and checks what they show, log and
 * leave behind on closing. Each test boots the run, asks the window manager of the loaded scene
 * for a subwindow, lets frames pass so that it can appear, and then finds the window object in the
 * scene. Closing is requested on the window itself, and more frames run before its state is read
 * again.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "main/PackBoot.h"
#include "main/PackRun.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "ui/WindowManager.h"
#include "ui/common/CommonControls.h"
#include "ui/screens/map/MapIconView.h"
#include "ui/screens/map/MapMovement.h"
#include "ui/screens/map/MapWindow.h"
#include "ui/screens/settings/SettingsWindow.h"

namespace Cobbleton {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
namespace Engine = Kestrel::Engine;

// The first stage's map and settings windows, opened from their templates as the HUD's buttons do.
struct ScreensPackTest : ::testing::Test {
    // The run member is already constructed when this body executes, but the save only has to be
    // in place before Boot, which each test calls later.
    ScreensPackTest() { Testing::WriteAnEarlierRun(data); }

    // The manager comes from the container of the scene at index 1, so that scene must be loaded
    // first.
    std::shared_ptr<Kestrel::Ui::WindowManager> Windows() {
        return run.runner.ContainerOf(run.engine.runtime.GetSceneManager().GetSceneAt(1))
            ->Resolve<Kestrel::Ui::WindowManager>();
    }
    // Gives null both for no match and for several, so a window opened twice fails the test just
    // as a missing one does.
    template <class T>
    T* Only() {
        std::vector<T*> found;
        Engine::GameObject::FindObjectsOfType(found, true);
        return found.size() == 1 ? found.front() : nullptr;
    }
    bool Logged(const std::string& part) {
        for (const auto& line : run.console.Lines()) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Declared before the run because members initialise in order and the run takes its path from
    // here.
    Engine::Testing::TempFolder data;
    Testing::PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
};

TEST_F(ScreensPackTest, TheMapShowsTheOpenTilesIconsAndThePlayerCentred) {
    ASSERT_TRUE(run.Boot()) << ::testing::PrintToString(run.console.Lines());
    auto opening = Windows()->OpenSubwindow<Ui::MapWindow>();
    run.engine.RunFrames(30);
    auto* window = Only<Ui::MapWindow>();
    ASSERT_NE(window, nullptr) << ::testing::PrintToString(run.console.Lines());
    EXPECT_TRUE(window->IsWindowActive());
    ASSERT_NE(window->map->GetSprite(), nullptr) << "the runtime map is painted";
    std::vector<std::string> ids;
    for (const auto* icon : window->Icons()) {
        ids.push_back(icon->Data().Id);
        // This check is skipped if the icon is absent; the Contains expectation after the loop
        // covers that case.
        if (icon->Data().Id == "Teleport_East") {
            EXPECT_NE(icon->Visual(), nullptr) << "the icon's template from its key";
        }
    }
    EXPECT_THAT(ids, Contains("Teleport_East"));
    // The player's icon has to come last in the list, after the icons of the tiles.
    EXPECT_EQ(ids.back(), Ui::MapWindow::PlayerIconId);
    const auto moved = window->mapMovement->MoveData();
    EXPECT_NE(moved.x, 0.5f) << "centred on the player's icon, not on the texture's middle";

    window->CloseOnButtonClick();
    // The pointer is read again after these frames, so the test relies on a closed window staying
    // alive as an inactive object.
    run.engine.RunFrames(60);
    EXPECT_FALSE(window->IsWindowActive());
    EXPECT_TRUE(window->Icons().empty());
}

TEST_F(ScreensPackTest, TheSettingsWindowWritesItsSwitchesAndClosesOnATapOutside) {
    ASSERT_TRUE(run.Boot()) << ::testing::PrintToString(run.console.Lines());
    auto opening = Windows()->OpenSubwindow<Ui::SettingsWindow>();
    run.engine.RunFrames(30);
    auto* window = Only<Ui::SettingsWindow>();
    ASSERT_NE(window, nullptr) << ::testing::PrintToString(run.console.Lines());
    EXPECT_TRUE(Logged("UI: Открыть настройки"));
    EXPECT_TRUE(window->music->toggle->IsOn()) << "music is on by default";
    // Music starts on, so switching off first makes both calls real changes, each with its own log
    // line, and leaves the setting as it was.
    window->music->toggle->SetIsOn(false);
    window->music->toggle->SetIsOn(true);
    EXPECT_TRUE(Logged("UI: Музыка False"));
    EXPECT_TRUE(Logged("UI: Музыка True"));
    // Only the prefix is checked, since the rest of the label is not fixed by the test.
    EXPECT_THAT(window->labelId->label->GetText(), HasSubstr("ID: "));
    window->CloseOnTapOutside();
    run.engine.RunFrames(60);
    EXPECT_FALSE(window->IsWindowActive());
    EXPECT_TRUE(Logged("UI: Настройки закрыты"));
}

}  // namespace
}  // namespace Cobbleton
