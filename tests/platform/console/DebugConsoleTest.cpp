/*
 * Checks the path of a console line: it is split into tokens, the command is looked up, the
 * arguments are parsed to the kinds its method declares, and the bound method is called. Inventory
 * stands at the end of that path and records what reached it, so a test can tell a refused line
 * from one that ran. Failures come back as false together with an error line in the console's
 * output. The last test puts a CommandPanel on top, which builds such lines from a button and a
 * text field.
 */
#include "platform/console/DebugConsole.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "platform/console/CommandPanel.h"
#include "support/LogCapture.h"

namespace Kestrel::Console {
namespace {

// A target whose methods leave a trace. The console finds them by name through FindMethod, and the
// methods it gets act on this very object, so it has to stay alive while commands can run.
struct Inventory : ICommandTarget {
    std::vector<std::pair<std::string, int>> added;
    std::vector<float> speeds;
    bool godMode = false;

    void AddResource(std::string id, int count) { added.emplace_back(std::move(id), count); }
    void ChangeSpeed(float speed) { speeds.push_back(speed); }
    void SetGodMode(bool on) { godMode = on; }
    // Throws on purpose, to show that an exception from a command does not leave ExecuteCommand.
    void Fail() { throw std::runtime_error("broken command"); }

    ConsoleMethod FindMethod(std::string_view name) override {
        if (name == "AddResource") {
            return MakeMethod("AddResource", *this, &Inventory::AddResource);
        }
        if (name == "ChangeSpeed") {
            return MakeMethod("ChangeSpeed", *this, &Inventory::ChangeSpeed);
        }
        if (name == "SetGodMode") {
            return MakeMethod("SetGodMode", *this, &Inventory::SetGodMode);
        }
        if (name == "Fail") {
            return MakeMethod("Fail", *this, &Inventory::Fail);
        }
        // An unknown name gives an empty method, which makes AddCommand return false and register
        // nothing.
        return {};
    }
};

class DebugConsoleTest : public ::testing::Test {
protected:
    Testing::LogCapture log;
    DebugConsole console;
    Inventory inventory;

    // The order matters to the tests that use indices: the console already holds two commands, so
    // these four take positions 2 to 5.
    void SetUp() override {
        ASSERT_TRUE(console.AddCommand("Game.AddResource", "adds", inventory, "AddResource"));
        ASSERT_TRUE(console.AddCommand("Game.MoveSpeed", "speed", inventory, "ChangeSpeed"));
        ASSERT_TRUE(console.AddCommand("Game.GodMode", "god", inventory, "SetGodMode"));
        ASSERT_TRUE(console.AddCommand("Throw.Errors", "throws", inventory, "Fail"));
    }

    // The emptiness check guards back(), which must not be called on an empty list.
    std::string LastOutput() const { return console.Output().empty() ? "" : console.Output().back().text; }
};

TEST(DebugConsoleParse, ArgumentsOfEachKind) {
    struct Case {
        ArgumentKind kind;
        const char* text;
        std::optional<Argument> expected;
    };
    // The whole text has to fit the kind. "4.5" is no int although it begins with one, 99999999999
    // is beyond a 32-bit int, and "-2" read as Float has to give a float, not an int.
    const std::vector<Case> cases = {
        {ArgumentKind::Bool, "true", Argument{true}},
        {ArgumentKind::Bool, "FALSE", Argument{false}},
        {ArgumentKind::Bool, "1", Argument{true}},
        {ArgumentKind::Bool, "yes", std::nullopt},
        {ArgumentKind::Int, "-42", Argument{-42}},
        {ArgumentKind::Int, "+7", Argument{7}},
        {ArgumentKind::Int, "4.5", std::nullopt},
        {ArgumentKind::Int, "99999999999", std::nullopt},
        {ArgumentKind::Int, "", std::nullopt},
        {ArgumentKind::Float, "1.5", Argument{1.5f}},
        {ArgumentKind::Float, "-2", Argument{-2.0f}},
        {ArgumentKind::Float, "1,5", std::nullopt},
        {ArgumentKind::Float, "abc", std::nullopt},
        {ArgumentKind::String, "RES_GOLD", Argument{std::string("RES_GOLD")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DebugConsole::Parse(c.kind, c.text), c.expected)
            << ToString(c.kind) << " '" << c.text << "'";
    }
}

TEST(DebugConsoleParse, TokenizeKeepsQuotedBlanksAndRejectsOpenQuotes) {
    // Blanks outside quotes separate tokens and are dropped, even in runs; those inside quotes
    // stay, and the quotes themselves go.
    EXPECT_EQ(DebugConsole::Tokenize("  a  \"b c\"  d "), (std::vector<std::string>{"a", "b c", "d"}));
    EXPECT_EQ(DebugConsole::Tokenize("a \"\""), (std::vector<std::string>{"a", ""}));
    // An open quote rejects the whole line: not even the complete token "a" is returned.
    EXPECT_EQ(DebugConsole::Tokenize("a \"b"), std::nullopt);
}

TEST_F(DebugConsoleTest, RunsBoundMethodsWithParsedArguments) {
    EXPECT_TRUE(console.ExecuteCommand("Game.AddResource RES_GOLD 25"));
    EXPECT_TRUE(console.ExecuteCommand("Game.MoveSpeed 2.5"));
    EXPECT_TRUE(console.ExecuteCommand("Game.GodMode true"));
    EXPECT_EQ(inventory.added, (std::vector<std::pair<std::string, int>>{{"RES_GOLD", 25}}));
    EXPECT_EQ(inventory.speeds, std::vector<float>{2.5f});
    EXPECT_TRUE(inventory.godMode);
}

TEST_F(DebugConsoleTest, BadLinesAreReportedAndRunNothing) {
    // The expected texts are matched as parts of the output. In the "ten" case the first argument
    // is good and the second is not, and arguments are numbered from 1 in the message.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Game.Unknown", "Command not found: Game.Unknown"},
        {"Game.AddResource RES_GOLD", "expects 2 argument(s), got 1"},
        {"Game.AddResource ", "expects 2 argument(s), got 0"},
        {"Game.AddResource RES_GOLD ten", "Argument 2 of Game.AddResource is not a int: ten"},
        {"Game.AddResource \"RES_GOLD 1", "Unclosed quote"},
    };
    for (const auto& [line, message] : cases) {
        EXPECT_FALSE(console.ExecuteCommand(line)) << line;
        EXPECT_NE(LastOutput().find(message), std::string::npos) << LastOutput();
        EXPECT_EQ(console.Output().back().kind, OutputKind::Error);
    }
    // All arguments are checked before the call, so a line with one good argument has no partial
    // effect.
    EXPECT_TRUE(inventory.added.empty());
}

TEST_F(DebugConsoleTest, CommandThatThrowsIsCaughtAndLoggedAsError) {
    EXPECT_FALSE(console.ExecuteCommand("Throw.Errors"));
    EXPECT_NE(LastOutput().find("broken command"), std::string::npos);
    // The message goes two ways, to the console's own output and to the engine log.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "broken command"));
}

TEST_F(DebugConsoleTest, RegistryListsAddsReplacesAndRemoves) {
    const auto methods = console.Methods();
    // Four commands from SetUp and the two the console starts with, "help" being the first.
    ASSERT_EQ(methods.size(), 6u);
    EXPECT_EQ(methods[0].command, "help");
    EXPECT_EQ(methods[2].command, "Game.AddResource");
    EXPECT_EQ(methods[2].methodName, "AddResource");
    EXPECT_EQ(methods[2].parameters, (std::vector<ArgumentKind>{ArgumentKind::String, ArgumentKind::Int}));

    EXPECT_FALSE(console.AddCommand("Game.Missing", "", inventory, "NoSuchMethod"));
    EXPECT_FALSE(console.Find("Game.Missing"));

    // An existing name is replaced rather than added again, so the count stays 6. The command name
    // and the method's own name, here "Other", are independent.
    console.AddCommand("Game.MoveSpeed", "new", MakeMethod<int>("Other", [](int) {}));
    EXPECT_EQ(console.Find("Game.MoveSpeed")->description, "new");
    EXPECT_EQ(console.Methods().size(), 6u);

    EXPECT_TRUE(console.RemoveCommand("Game.AddResource"));
    EXPECT_FALSE(console.RemoveCommand("Game.AddResource"));
    EXPECT_FALSE(console.ExecuteCommand("Game.AddResource RES_GOLD 1"));
}

TEST_F(DebugConsoleTest, CommandMayRemoveItselfWhileRunning) {
    // The lambda removes the very entry it was started from. The console has to keep the callable
    // alive until the call returns, or the lambda would run on destroyed captures.
    console.AddCommand("Once", "", MakeMethod("Once", [this] { console.RemoveCommand("Once"); }));
    EXPECT_TRUE(console.ExecuteCommand("Once"));
    EXPECT_FALSE(console.Find("Once"));
}

TEST_F(DebugConsoleTest, HelpListsSignatures) {
    // Drops earlier output, so a match below can only come from "help".
    console.ClearOutput();
    EXPECT_TRUE(console.ExecuteCommand("help"));
    bool found = false;
    for (const auto& line : console.Output()) {
        // The format is the command, the kinds of its parameters in order, a colon and the
        // description.
        found = found || line.text == "Game.AddResource string int: adds";
    }
    EXPECT_TRUE(found);
}

TEST_F(DebugConsoleTest, PanelBuildsButtonsAndExecutesWithTheArgumentField) {
    CommandPanel panel(console);
    panel.Show();
    ASSERT_EQ(panel.Buttons().size(), 6u);
    EXPECT_EQ(panel.Buttons()[2].command, "Game.AddResource");
    EXPECT_EQ(panel.Buttons()[2].parameterCount, 2);

    // The filter sees the typed text one character at a time. The cast to unsigned char is needed
    // because std::toupper is undefined for negative values other than EOF.
    panel.SetCharacterFilter(
        [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    panel.Type("res_gold 3");
    EXPECT_EQ(panel.ArgumentText(), "RES_GOLD 3");
    // The index is a position in Buttons(). The panel joins that button's command with the field,
    // giving "Game.AddResource RES_GOLD 3".
    EXPECT_TRUE(panel.Press(2));
    EXPECT_EQ(inventory.added.back(), (std::pair<std::string, int>{"RES_GOLD", 3}));
    EXPECT_EQ(panel.ArgumentText(), "RES_GOLD 3");  // kept without auto-clear

    panel.SetAutoClear(true);
    // Runs with the text kept from the press above; the field is emptied afterwards, so the
    // command still received its arguments.
    EXPECT_TRUE(panel.Execute("Game.AddResource", 2));
    EXPECT_EQ(panel.ArgumentText(), "");
    // An empty field still sends the name and one blank, which the console refuses.
    EXPECT_FALSE(panel.Execute("Game.AddResource", 2));
    EXPECT_NE(LastOutput().find("got 0"), std::string::npos);

    panel.Hide();
    EXPECT_TRUE(panel.Buttons().empty());
    // Hiding drops the buttons, so even index 0 is out of range.
    EXPECT_THROW(panel.Press(0), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace Kestrel::Console
