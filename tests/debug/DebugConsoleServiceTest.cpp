/*
 * Tests the way from a list of debug commands to the console, and from the console's commands to
 * the buttons of the cheat panel. The service registers commands under their keys; the panel reads
 * the console's methods, builds a button for each, and sends the button's name with the field's
 * text back to the console. EchoCommand stands at the end of that path and records its arguments,
 * so a test sees whether a line really reached it.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "debug/CheatCommandButton.h"
#include "debug/CheatCommandManager.h"
#include "debug/DebugCommandService.h"
#include "debug/DebugComponents.h"
#include "platform/console/DebugConsole.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Text.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace Cobbleton::Cheats {
namespace {

using Kestrel::Console::DebugConsole;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::LogType;
using ::testing::ElementsAre;

// A command that records the arguments it ran with.
class EchoCommand final : public IDebugCommand {
public:
    EchoCommand(std::string key, int parameters) : key(std::move(key)), parameters(parameters) {}
    std::string Key() const override { return key; }
    std::string Description() const override { return "echo " + key; }
    std::string MethodName() const override { return "Echo"; }
    // An unknown name gives an empty method. The lambdas hold `this`, so the command must be alive
    // whenever the console runs them.
    Kestrel::Console::ConsoleMethod FindMethod(std::string_view name) override {
        if (name != "Echo") {
            return {};
        }
        switch (parameters) {
            case 0:
                return Kestrel::Console::MakeMethod("Echo", [this] { runs.push_back(key); });
            case 1:
                return Kestrel::Console::MakeMethod<std::string>(
                    "Echo", [this](const std::string& a) { runs.push_back(key + " " + a); });
            // Any count other than 0 or 1 gets the string and int form; the tests here use 2.
            default:
                return Kestrel::Console::MakeMethod<std::string, int>(
                    "Echo", [this](const std::string& a, int b) { runs.push_back(key + " " + a + " " + std::to_string(b)); });
        }
    }
    std::string key;
    int parameters;
    std::vector<std::string> runs;
};

// Keeps the console's own order, which the tests compare exactly, with the built-in "help" and
// "clear" in front.
std::vector<std::string> Names(const DebugConsole& console) {
    std::vector<std::string> names;
    for (const auto& method : console.Methods()) {
        names.push_back(method.command);
    }
    return names;
}

TEST(DebugCommandServiceTest, RegistersInListOrderAndUnregistersByKey) {
    Kestrel::Testing::LogCapture log;
    auto console = std::make_shared<DebugConsole>();
    auto a = std::make_shared<EchoCommand>("Game.B", 0);
    auto b = std::make_shared<EchoCommand>("Game.A", 2);
    DebugCommandService service(console, {a, b});
    // Constructing the service only logs the count; the console still has just its built-in
    // commands until Initialize.
    EXPECT_TRUE(log.Contains(LogType::Log, "Debug commands count : 2"));
    EXPECT_THAT(Names(*console), ElementsAre("help", "clear"));

    service.Initialize();
    EXPECT_TRUE(log.Contains(LogType::Log, "Install debug commands"));
    // "Game.B" stays ahead of "Game.A", so the order is that of the list and not alphabetical.
    EXPECT_THAT(Names(*console), ElementsAre("help", "clear", "Game.B", "Game.A"));
    EXPECT_EQ(console->Find("Game.A")->description, "echo Game.A");
    EXPECT_TRUE(console->ExecuteCommand("Game.A RES_GOLD 10"));
    EXPECT_THAT(b->runs, ElementsAre("Game.A RES_GOLD 10"));

    // Removes just the commands the service added; the built-in ones remain.
    service.Dispose();
    EXPECT_THAT(Names(*console), ElementsAre("help", "clear"));
}

// The panel as the editor lays it out: the manager (inactive until shown), its content, a button
// template coloured per parameter count and the argument field.
class CheatPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDebugComponents();
        console->AddCommand("Game.Echo", "", echo, "Echo");
        console->AddCommand("Game.Two", "", two, "Echo");

        GameObject& templateObject = GameObject::Create("Button");
        // The template stays inactive, as it only serves as the pattern for the buttons that Show
        // creates.
        templateObject.SetActive(false);
        auto& button = templateObject.AddComponent<CheatCommandButton>();
        button.background = &templateObject.AddComponent<Kestrel::Engine::Image>();
        GameObject& label = GameObject::Create("Label");
        label.GetTransform().SetParent(&templateObject.GetTransform(), false);
        button.text = &label.AddComponent<Kestrel::Engine::Text>();
        // The position is the parameter count: 0 is red, 1 green and 2 blue.
        button.colorsByParameterCount = {Red, Green, Blue};

        GameObject& panelObject = GameObject::Create("Panel");
        panelObject.SetActive(false);
        GameObject& content = GameObject::Create("Content");
        content.GetTransform().SetParent(&panelObject.GetTransform(), false);
        field = &GameObject::Create("Args").AddComponent<Kestrel::Engine::InputField>();
        manager = &panelObject.AddComponent<CheatCommandManager>();
        manager->content = &content.GetTransform();
        manager->buttonTemplate = &button;
        manager->argsInputField = field;
        // Comes after the fields are filled and before any test calls Show, which needs both the
        // console and the template.
        manager->Construct(console);
    }
    // Throws when no button has the command, so a missing button fails the test with its name and
    // no null reference is returned.
    CheatCommandButton& ButtonFor(const std::string& command) {
        for (CheatCommandButton* button : manager->Buttons()) {
            if (button->Command() == command) {
                return *button;
            }
        }
        throw std::runtime_error("no button " + command);
    }
    // Counts the objects under the content node, which can differ from the manager's own list
    // until a frame has run.
    int Children() const { return manager->content.Get()->ChildCount(); }

    static constexpr Kestrel::Engine::Color Red{1, 0, 0, 1};
    static constexpr Kestrel::Engine::Color Green{0, 1, 0, 1};
    static constexpr Kestrel::Engine::Color Blue{0, 0, 1, 1};

    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<DebugConsole> console = std::make_shared<DebugConsole>();
    EchoCommand echo{"Game.Echo", 1};
    EchoCommand two{"Game.Two", 2};
    Kestrel::Engine::InputField* field = nullptr;
    CheatCommandManager* manager = nullptr;
};

TEST_F(CheatPanelTest, ShowBuildsOneLabelledButtonPerConsoleCommand) {
    manager->Show();
    EXPECT_TRUE(manager->GetGameObject().ActiveSelf());
    // "help", "clear", "Game.Echo" and "Game.Two".
    ASSERT_EQ(Children(), 4);
    EXPECT_EQ(ButtonFor("help").text.Get()->GetText(), "help");
    // The label adds a numbered placeholder per parameter, so two parameters give {0} and {1}, and
    // "help" stays bare.
    EXPECT_EQ(ButtonFor("Game.Two").text.Get()->GetText(), "Game.Two {0} {1}");
    EXPECT_EQ(ButtonFor("Game.Echo").background.Get()->GetColor(), Green);
    EXPECT_EQ(ButtonFor("Game.Two").background.Get()->GetColor(), Blue);
}

TEST_F(CheatPanelTest, TypedLettersReadUpperCaseAndPressingRunsTheField) {
    manager->Show();
    field->ActivateInputField();
    field->TypeText("abc1-");
    EXPECT_EQ(field->GetText(), "ABC1-");
    // Empties the field so that the next letters don't follow "ABC1-".
    field->SetText("");
    // Checks letters outside ASCII, including ё, which lies apart from the main Cyrillic range and
    // is easily missed by a simple offset.
    field->TypeText("жёлудь");
    EXPECT_EQ(field->GetText(), "ЖЁЛУДЬ");

    field->SetText("RES_GOLD");
    ButtonFor("Game.Echo").Execute();
    EXPECT_THAT(echo.runs, ElementsAre("Game.Echo RES_GOLD"));
    EXPECT_EQ(field->GetText(), "RES_GOLD");  // kept without auto-clear

    manager->SetAutoClear(true);
    ButtonFor("Game.Two").Execute();  // the name, one blank and the field's one word: refused
    // Auto-clear empties the field even though the console refused the line; Game.Two needs a
    // string and an int and got one word.
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(two.runs.empty());
    // An empty field still sends the name and one blank.
    ButtonFor("Game.Echo").Execute();
    // Still only the first run: the field was empty, so the one-parameter command received 0
    // arguments and was refused.
    EXPECT_THAT(echo.runs, ElementsAre("Game.Echo RES_GOLD"));
    EXPECT_NE(console->Output().back().text.find("got 0"), std::string::npos);
}

TEST_F(CheatPanelTest, DisablingDestroysTheButtonsAndShowBuildsThemAnew) {
    manager->Show();
    ASSERT_EQ(Children(), 4);
    manager->GetGameObject().SetActive(false);
    // The manager's list is empty at once, but the button objects leave the content node only when
    // the next frame runs, hence RunFrame before the children are counted.
    EXPECT_TRUE(manager->Buttons().empty());
    engine.RunFrame();
    EXPECT_EQ(Children(), 0);
    manager->Show();
    EXPECT_EQ(Children(), 4);
    // Exactly four again, so the second Show neither keeps old entries nor adds to them.
    EXPECT_EQ(manager->Buttons().size(), 4u);
}

TEST_F(CheatPanelTest, ACountWithoutItsColourTakesTheLastOneAndWarns) {
    Kestrel::Testing::LogCapture log;
    CheatCommandButton& button = *manager->buttonTemplate.Get();
    // Five parameters point past the three colours, so the last one, blue, is used and the warning
    // names the command. The label still gets its five placeholders, {0} to {4}. The second
    // argument can be null because the button is never pressed.
    button.SetCommand("Game.Many", nullptr, 5);
    EXPECT_EQ(button.background.Get()->GetColor(), Blue);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Game.Many"));
    EXPECT_EQ(button.text.Get()->GetText(), "Game.Many {0} {1} {2} {3} {4}");
}

}  // namespace
}  // namespace Cobbleton::Cheats
