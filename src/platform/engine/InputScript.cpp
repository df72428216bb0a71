/*
 * Turns a text script into timed platform events and hands them out as time passes. Load reads a
 * file and gives its text to Parse, which cuts it into lines, checks each one through a LineParser
 * and appends one entry per event. The first bad line throws, so no partly read script is
 * returned. Parse refuses decreasing times, and QueueDue relies on that order: it moves a single
 * cursor forward and stops at the first entry still in the future.
 */
#include "platform/engine/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/base/Exceptions.h"

namespace Kestrel::Engine {

namespace {

// Splits on whitespace, which also swallows the '\r' of Windows line ends. There is no quoting, so
// a key name cannot contain a space.
std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream stream{std::string(line)};
    std::string word;
    while (stream >> word) {
        words.push_back(word);
    }
    return words;
}

// Holds one line's words and turns them into values, failing with the source and line number. It
// keeps only a view of the source name, which must outlive it.
class LineParser {
public:
    LineParser(std::string_view source, int line, std::vector<std::string> words)
        : source_(source), line_(line), words_(std::move(words)) {}

    // Being [[noreturn]], it lets Choice and Phase end on a call to it without returning a value.
    [[noreturn]] void Fail(std::string_view what) const {
        throw FormatException(fmt::format("{}:{}: {}", source_, line_, what));
    }

    // The count includes the time and the event name: "0.5 key a down" has 4 words. Checking it
    // first keeps the later word indexes in range.
    void ExpectCount(std::size_t count, std::string_view usage) const {
        if (words_.size() != count) {
            Fail(fmt::format("expected \"{}\"", usage));
        }
    }

    const std::string& Word(std::size_t index) const { return words_.at(index); }

    double Number(std::size_t index) const {
        const auto& word = words_.at(index);
        double value = 0;
        const auto* end = word.data() + word.size();
        const auto result = std::from_chars(word.data(), end, value);
        // The whole word must be used up: "1.5s" parses as 1.5 but stops at the "s", so it is
        // refused.
        if (result.ec != std::errc() || result.ptr != end) {
            Fail(fmt::format("\"{}\" is not a number", word));
        }
        // from_chars accepts "inf" and "nan". A NaN time would pass both order checks in Parse,
        // since its comparisons are false, and then hold up QueueDue for good.
        if (!std::isfinite(value)) {
            Fail(fmt::format("\"{}\" is not a finite number", word));
        }
        return value;
    }

    int Integer(std::size_t index) const {
        const auto& word = words_.at(index);
        int value = 0;
        const auto* end = word.data() + word.size();
        const auto result = std::from_chars(word.data(), end, value);
        // "1.0" fails here because parsing stops at the dot; a value too large for int fails
        // through `ec`.
        if (result.ec != std::errc() || result.ptr != end) {
            Fail(fmt::format("\"{}\" is not a whole number", word));
        }
        return value;
    }

    bool Choice(std::size_t index, std::string_view yes, std::string_view no) const {
        const auto& word = words_.at(index);
        if (word == yes) {
            return true;
        }
        if (word == no) {
            return false;
        }
        Fail(fmt::format("expected \"{}\" or \"{}\", got \"{}\"", yes, no, word));
    }

    TouchPhase Phase(std::size_t index) const {
        const auto& word = words_.at(index);
        if (word == "began") return TouchPhase::Began;
        if (word == "moved") return TouchPhase::Moved;
        if (word == "stationary") return TouchPhase::Stationary;
        if (word == "ended") return TouchPhase::Ended;
        if (word == "canceled") return TouchPhase::Canceled;
        Fail(fmt::format("unknown touch phase \"{}\"", word));
    }

private:
    std::string_view source_;
    int line_;
    std::vector<std::string> words_;
};

}  // namespace

InputScript InputScript::Parse(std::string_view text, std::string_view sourceName) {
    InputScript script;
    int lineNumber = 0;
    double lastTime = 0;
    std::size_t start = 0;
    // `<=` lets the last line through when no newline follows it. For "a\nb" (size 3) start goes
    // 0, 2, 4: the second search finds nothing, end becomes 3, and 4 ends the loop.
    while (start <= text.size()) {
        const auto end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so that messages give the line
        // number an editor shows.
        ++lineNumber;
        if (const auto hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        auto words = SplitWords(line);
        if (words.empty()) {
            continue;
        }
        if (words.size() < 2) {
            LineParser(sourceName, lineNumber, words).Fail("expected \"<seconds> <event> ...\"");
        }
        const LineParser p(sourceName, lineNumber, words);
        const double time = p.Number(0);
        if (time < 0) {
            p.Fail("time must not be negative");
        }
        // Equal times are allowed; such entries keep their order in the text.
        if (time < lastTime) {
            p.Fail("times must not decrease");
        }
        lastTime = time;
        const auto& kind = p.Word(1);
        PlatformEvent event;
        if (kind == "touch") {
            p.ExpectCount(6, "<seconds> touch <id> <phase> <x> <y>");
            const int id = p.Integer(2);
            if (id < 0 || id > 9) {
                p.Fail("touch id must be 0 to 9");
            }
            // A braced list is evaluated left to right, so the leftmost bad word is the one
            // reported.
            event = TouchEvent{id, p.Phase(3), static_cast<float>(p.Number(4)), static_cast<float>(p.Number(5))};
        } else if (kind == "stick") {
            p.ExpectCount(5, "<seconds> stick <left|right> <x> <y>");
            if (p.Word(2) != "left" && p.Word(2) != "right") {
                p.Fail("stick must be \"left\" or \"right\"");
            }
            event = StickEvent{p.Word(2), static_cast<float>(p.Number(3)), static_cast<float>(p.Number(4))};
        } else if (kind == "key") {
            p.ExpectCount(4, "<seconds> key <name> <down|up>");
            event = KeyEvent{p.Word(2), p.Choice(3, "down", "up")};
        } else if (kind == "focus") {
            p.ExpectCount(3, "<seconds> focus <lost|gained>");
            // Choice is true for "lost", while the event stores whether focus is held, hence the
            // negation.
            event = FocusEvent{!p.Choice(2, "lost", "gained")};
        } else if (kind == "pause") {
            p.ExpectCount(3, "<seconds> pause <on|off>");
            event = PauseEvent{p.Choice(2, "on", "off")};
        } else if (kind == "reload") {
            p.ExpectCount(2, "<seconds> reload");
            event = ReloadEvent{};
        } else if (kind == "end") {
            p.ExpectCount(2, "<seconds> end");
            // Parsing goes on after "end", so the lines below it must be valid too.
            event = QuitEvent{};
        } else {
            p.Fail(fmt::format("unknown event \"{}\"", kind));
        }
        script.entries_.push_back(ScriptEntry{time, std::move(event)});
    }
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& path) {
    // A folder opens as an empty stream on Linux: it would read as a script without events.
    std::error_code error;
    std::ifstream file;
    if (std::filesystem::is_regular_file(path, error)) {
        file.open(path, std::ios::binary);
    }
    // A missing path, a folder and a file that cannot be opened all end here, because the stream
    // is opened only for a regular file.
    if (!file.is_open()) {
        throw IOException(fmt::format("Cannot open script \"{}\"", path.string()));
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path.string());
}

// Catches up on everything due, the exact time included: with entries at 0.5, 0.5 and 1.2, a call
// at 1.0 queues the first two and leaves the cursor on the third. Events are copied, so Entries()
// stays complete.
void InputScript::QueueDue(double now, PlatformEvents& events) {
    while (next_ < entries_.size() && entries_[next_].time <= now) {
        events.Enqueue(entries_[next_].event);
        ++next_;
    }
}

}  // namespace Kestrel::Engine
