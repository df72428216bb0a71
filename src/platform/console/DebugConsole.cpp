/*
 * Holds the command table and turns typed lines into calls. ExecuteCommand splits the line with
 * Tokenize, looks up the first word, checks the argument count, converts each argument with Parse
 * and only then invokes the bound method. Each failure on that path is reported through Write,
 * except a blank line, which just returns false. Write forwards warnings and errors to the engine
 * log, stores the line and raises the output event.
 */
#include "platform/console/DebugConsole.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <utility>

#include <fmt/format.h>

#include "platform/base/AsciiText.h"
#include "platform/engine/Debug.h"

namespace Kestrel::Console {

std::string_view ToString(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::Bool:
            return "bool";
        case ArgumentKind::Int:
            return "int";
        case ArgumentKind::Float:
            return "float";
        case ArgumentKind::String:
            return "string";
    }
    return "string";
}

namespace {

// Command name followed by its parameter kinds, such as `add int string`, used by Help and by the
// argument count error.
std::string Signature(const CommandInfo& info) {
    std::string text = info.command;
    for (const auto kind : info.parameters) {
        text += ' ';
        text += ToString(kind);
    }
    return text;
}

}  // namespace

DebugConsole::DebugConsole() {
    // Both callbacks capture `this`, so the console must stay at one address; in a copy they would
    // still act on the original.
    AddCommand("help", "Lists the commands", MakeMethod("Help", [this] { Help(); }));
    AddCommand("clear", "Clears the console", MakeMethod("Clear", [this] { ClearOutput(); }));
}

void DebugConsole::AddCommand(std::string command, std::string description, ConsoleMethod method) {
    // Copies the method name and kinds out of `method` before it is moved into the entry below.
    CommandInfo info{std::move(command), std::move(description), method.methodName, method.parameters};
    for (auto& entry : entries_) {
        if (entry.info.command == info.command) {
            // Replacing in place keeps the command's position in the listing and keeps names
            // unique, so the lookups can stop at the first match.
            entry = Entry{std::move(info), std::move(method)};
            return;
        }
    }
    entries_.push_back(Entry{std::move(info), std::move(method)});
}

bool DebugConsole::AddCommand(std::string command, std::string description, ICommandTarget& target,
                              std::string_view methodName) {
    auto method = target.FindMethod(methodName);
    if (!method.invoke) {
        Write(OutputKind::Error, fmt::format("Method {} not found for command {}", methodName, command));
        return false;
    }
    // A target may leave the name empty; the requested one is then recorded.
    if (method.methodName.empty()) {
        method.methodName = std::string(methodName);
    }
    AddCommand(std::move(command), std::move(description), std::move(method));
    return true;
}

bool DebugConsole::RemoveCommand(std::string_view command) {
    return std::erase_if(entries_, [command](const Entry& entry) { return entry.info.command == command; }) >
           0;
}

std::vector<CommandInfo> DebugConsole::Methods() const {
    std::vector<CommandInfo> result;
    result.reserve(entries_.size());
    for (const auto& entry : entries_) {
        result.push_back(entry.info);
    }
    return result;
}

std::optional<CommandInfo> DebugConsole::Find(std::string_view command) const {
    for (const auto& entry : entries_) {
        if (entry.info.command == command) {
            return entry.info;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> DebugConsole::Tokenize(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        // The cast matters: std::isspace has undefined behaviour for negative char values other
        // than EOF.
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
        if (i >= line.size()) {
            break;
        }
        std::string word;
        // A quote opens a quoted word only at the start of a word: `add "big box" 3` gives add,
        // big box and 3, while a"b is kept as typed. An empty pair of quotes gives an empty word.
        if (line[i] == '"') {
            const auto end = line.find('"', i + 1);
            if (end == std::string_view::npos) {
                return std::nullopt;
            }
            word.assign(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
                word += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::optional<Argument> DebugConsole::Parse(ArgumentKind kind, std::string_view text) {
    switch (kind) {
        case ArgumentKind::Bool:
            if (EqualsIgnoreCase(text, "true") || text == "1") {
                return Argument{true};
            }
            if (EqualsIgnoreCase(text, "false") || text == "0") {
                return Argument{false};
            }
            return std::nullopt;
        case ArgumentKind::Int: {
            int value = 0;
            const auto* begin = text.data();
            const auto* end = text.data() + text.size();
            // std::from_chars does not accept a leading plus sign, so it is skipped here.
            if (!text.empty() && *begin == '+') {
                ++begin;
            }
            const auto [last, error] = std::from_chars(begin, end, value);
            // The whole text must be consumed: 12x stops at x and is refused, as is a value
            // outside the range of int.
            if (error != std::errc() || last != end || begin == end) {
                return std::nullopt;
            }
            return Argument{value};
        }
        case ArgumentKind::Float: {
            float value = 0;
            const auto* begin = text.data();
            const auto* end = text.data() + text.size();
            if (!text.empty() && *begin == '+') {
                ++begin;
            }
            // The general format takes both 1.5 and 1e3.
            const auto [last, error] = std::from_chars(begin, end, value, std::chars_format::general);
            if (error != std::errc() || last != end || begin == end) {
                return std::nullopt;
            }
            return Argument{value};
        }
        case ArgumentKind::String:
            return Argument{std::string(text)};
    }
    return std::nullopt;
}

bool DebugConsole::ExecuteCommand(std::string_view line) {
    const auto words = Tokenize(line);
    if (!words) {
        Write(OutputKind::Error, fmt::format("Unclosed quote in: {}", line));
        return false;
    }
    if (words->empty()) {
        return false;
    }
    const auto& name = words->front();
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&name](const Entry& entry) { return entry.info.command == name; });
    if (found == entries_.end()) {
        Write(OutputKind::Error, fmt::format("Command not found: {}", name));
        return false;
    }
    const auto& parameters = found->info.parameters;
    // The command name is not an argument: `add 1 2` has three words and gives 2.
    const std::size_t given = words->size() - 1;
    if (given != parameters.size()) {
        Write(OutputKind::Error, fmt::format("{} expects {} argument(s), got {}: {}", name, parameters.size(),
                                             given, Signature(found->info)));
        return false;
    }
    // Converted in full before the call, so a bad last argument means the command never starts.
    std::vector<Argument> arguments;
    arguments.reserve(parameters.size());
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        auto value = Parse(parameters[i], (*words)[i + 1]);
        if (!value) {
            Write(OutputKind::Error, fmt::format("Argument {} of {} is not a {}: {}", i + 1, name,
                                                 ToString(parameters[i]), (*words)[i + 1]));
            return false;
        }
        arguments.push_back(std::move(*value));
    }
    // The command may remove itself (or others) while it runs: call a copy.
    auto invoke = found->method.invoke;
    try {
        invoke(arguments);
    } catch (...) {
        // `name` refers into `words`, not into the entry, so it is still valid when the command
        // has removed itself.
        Write(OutputKind::Error, fmt::format("Command {} failed: {}", name,
                                             Engine::DescribeException(std::current_exception())));
        return false;
    }
    return true;
}

void DebugConsole::Write(OutputKind kind, std::string text) {
    if (kind == OutputKind::Error) {
        Engine::Debug::LogError(text);
    } else if (kind == OutputKind::Warning) {
        Engine::Debug::LogWarning(text);
    }
    output_.push_back(OutputLine{kind, std::move(text)});
    // Handlers get a copy because one that clears the output or writes another line could
    // invalidate a reference into `output_`.
    const OutputLine line = output_.back();
    onOutput_.Raise(line);
}

void DebugConsole::Help() {
    // Methods returns a copy, so an output handler that changes the commands does not disturb this
    // loop.
    for (const auto& info : Methods()) {
        Write(OutputKind::Info, fmt::format("{}: {}", Signature(info), info.description));
    }
}

}  // namespace Kestrel::Console
