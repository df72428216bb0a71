#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Event.h"
#include "platform/console/ConsoleMethod.h"

namespace Kestrel::Console {

// A registered command as the console lists it.
struct CommandInfo {
    std::string command;
    std::string description;
    std::string methodName;
    std::vector<ArgumentKind> parameters;
};

enum class OutputKind { Info, Warning, Error };

// One line of the console's own output window.
struct OutputLine {
    OutputKind kind;
    std::string text;
};

// The in-game log console: a registry of commands, each bound to a method, run by typing a line
// ("Game.AddResource RES_GOLD 10"). Arguments are separated by blanks; a double-quoted argument
// may hold blanks. Parse failures and errors thrown by a command are reported in the output (and
// the engine log) and never reach the caller. Two commands come with the console: "help" and
// "clear".
class DebugConsole {
public:
    DebugConsole();
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    // Registers `method` under `command`; a command of the same name is replaced.
    void AddCommand(std::string command, std::string description, ConsoleMethod method);
    // Registers the method of `target` named `methodName`. When the target has no such method an
    // error is reported and nothing is registered; returns whether the command was added.
    bool AddCommand(std::string command, std::string description, ICommandTarget& target,
                    std::string_view methodName);
    // Returns whether a command of that name was registered.
    bool RemoveCommand(std::string_view command);

    // Runs one command line; returns whether a command ran to its end.
    bool ExecuteCommand(std::string_view line);

    // The registered commands, in registration order (the console's own first).
    std::vector<CommandInfo> Methods() const;
    std::optional<CommandInfo> Find(std::string_view command) const;

    const std::vector<OutputLine>& Output() const { return output_; }
    void ClearOutput() { output_.clear(); }

    // Raised for every line written to the output.
    Event<const OutputLine&>& OnOutput() { return onOutput_; }

    // Splits a command line into its words; std::nullopt when a quote is left open.
    static std::optional<std::vector<std::string>> Tokenize(std::string_view line);
    // Parses one argument of a kind; std::nullopt when the text is not of that kind.
    static std::optional<Argument> Parse(ArgumentKind kind, std::string_view text);

private:
    struct Entry {
        CommandInfo info;
        ConsoleMethod method;
    };

    void Write(OutputKind kind, std::string text);
    void Help();

    std::vector<Entry> entries_;
    std::vector<OutputLine> output_;
    Event<const OutputLine&> onOutput_;
};

}  // namespace Kestrel::Console
