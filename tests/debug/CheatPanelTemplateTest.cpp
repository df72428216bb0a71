/*
 * Loads the cheat panel template from the assets folder, shows it against a console with one added
 * command, and presses that command's button. Control runs from the button through the manager and
 * the argument field into the console, which converts the words and calls the lambda that fills
 * `runs`.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "debug/CheatCommandButton.h"
#include "debug/CheatCommandManager.h"
#include "debug/DebugComponents.h"
#include "platform/console/DebugConsole.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Text.h"
#include "support/EngineHarness.h"

namespace Cobbleton::Cheats {
namespace {

// The pack's panel: its button template takes a colour per parameter count and the press runs
// the command with the argument field.
TEST(CheatPanelTemplateTest, ThePacksPanelListsTheConsoleCommandsAndRunsThem) {
    RegisterDebugComponents();
    Kestrel::Testing::EngineHarness engine({COBBLETON_ASSETS_DIR});
    auto console = std::make_shared<Kestrel::Console::DebugConsole>();
    std::vector<std::string> runs;
    console->AddCommand("Game.Two", "", Kestrel::Console::MakeMethod<std::string, int>("Two", [&](const std::string& a, int b) {
                            runs.push_back(a + " " + std::to_string(b));
                        }));
    // The test works on an instance, so Construct and Show act on the copy and not on the loaded
    // prototype.
    Kestrel::Engine::GameObject& prototype = engine.runtime.GetTemplates().Load("Debug/CheatPanel").Root();
    Kestrel::Engine::GameObject& panel = Kestrel::Engine::Instantiate(prototype);
    auto* manager = panel.GetComponent<CheatCommandManager>();
    ASSERT_NE(manager, nullptr);
    manager->Construct(console);
    manager->Show();

    std::vector<Kestrel::Engine::Color> colours;
    CheatCommandButton* two = nullptr;
    for (CheatCommandButton* button : manager->Buttons()) {
        colours.push_back(button->background.Get()->GetColor());
        if (button->Command() == "Game.Two") {
            two = button;
        }
    }
    ASSERT_EQ(colours.size(), 3u);  // "help", "clear", "Game.Two"
    // Both built-in commands share a colour, while "Game.Two" with its two parameters gets
    // another.
    EXPECT_EQ(colours[0], colours[1]);
    EXPECT_NE(colours[0], colours[2]);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->text.Get()->GetText(), "Game.Two {0} {1}");
    // The press joins command and field into one console line; "RES_GOLD" arrives as the string
    // and "10" as the int, which the lambda joins again.
    manager->argsInputField.Get()->SetText("RES_GOLD 10");
    two->Execute();
    EXPECT_EQ(runs, (std::vector<std::string>{"RES_GOLD 10"}));
    EXPECT_EQ(manager->argsInputField.Get()->GetText(), "") << "the pack's panel clears the field after a run";
}

}  // namespace
}  // namespace Cobbleton::Cheats
