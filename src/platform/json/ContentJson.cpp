/*
 * Turns JSON text into a document, either with sorted keys or in the order of the text. ParseWith
 * feeds the text to the library's event parser, which calls ContentBuilder for each value, key and
 * bracket. The builder keeps a stack of open containers, and Insert puts every value into the
 * innermost one. A handler that returns false stops the parse; its reason waits in problem_ until
 * ParseWith throws it as a FormatException that begins with the source.
 */
#include "platform/json/ContentJson.h"

#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/base/Exceptions.h"

namespace Kestrel::Json {

namespace {

// "~" and "/" escaped as a JSON pointer writes them.
void AppendPointerToken(std::string& pointer, std::string_view token) {
    // Every token brings its own leading slash, and escaping goes character by character, so an
    // escape is never escaped again: "a/b~c" becomes "/a~1b~0c".
    pointer += '/';
    for (const char c : token) {
        if (c == '~') {
            pointer += "~0";
        } else if (c == '/') {
            pointer += "~1";
        } else {
            pointer += c;
        }
    }
}

// Builds the document without recursion and with the checks the library's own parser lacks.
template <class J>
class ContentBuilder {
public:
    using number_integer_t = typename J::number_integer_t;
    using number_unsigned_t = typename J::number_unsigned_t;
    using number_float_t = typename J::number_float_t;
    using string_t = typename J::string_t;
    using binary_t = typename J::binary_t;

    bool null() { return Put(J(nullptr)); }
    bool boolean(bool value) { return Put(J(value)); }
    bool number_integer(number_integer_t value) { return Put(J(value)); }
    bool number_unsigned(number_unsigned_t value) { return Put(J(value)); }
    bool number_float(number_float_t value, const string_t&) { return Put(J(value)); }
    bool string(string_t& value) { return Put(J(std::move(value))); }
    bool binary(binary_t&) { return Fail("binary values are not JSON"); }

    bool start_object(std::size_t) { return Open(J::object()); }
    // Adds the member with a null value at once and points slot_ at it; the value that follows,
    // scalar or container, is written there by Insert.
    bool key(string_t& name) {
        Level& level = levels_.back();
        auto& object = level.value->template get_ref<typename J::object_t&>();
        if constexpr (IsOrdered) {
            // The ordered map's own lookups are linear: names are checked with a set per object.
            if (!level.names.insert(name).second) {
                return Duplicate(name);
            }
            // Appends directly, which skips the map's linear search. Growth may move earlier
            // members, but their values are complete by then and no open level points into them.
            object.emplace_back(name, J());
            slot_ = &object.back().second;
        } else {
            // For a name already present, emplace leaves the first value alone and reports added
            // as false.
            const auto [at, added] = object.emplace(name, J());
            if (!added) {
                return Duplicate(name);
            }
            slot_ = &at->second;
        }
        // Moved last, because the insertion and the duplicate message still need the name.
        level.key = std::move(name);
        return true;
    }
    bool end_object() {
        levels_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Open(J::array()); }
    bool end_array() {
        levels_.pop_back();
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        // The library's text starts with its own kind ("[json.exception.parse_error.101] parse
        // error at line 1, column 9: ..."); the kind means nothing to whoever fixes the file.
        std::string text = error.what();
        if (const auto bracket = text.find("] ");
            text.starts_with("[json.exception.") && bracket != std::string::npos) {
            text.erase(0, bracket + 2);
        }
        problem_ = "not valid JSON (" + text + ")";
        if (error.id == NumberOverflow) {
            // The library gives no line for it; the pointer says where the number stands.
            problem_ += fmt::format(" at \"{}\"", Pointer(true));
        }
        return false;
    }

    J TakeRoot() { return std::move(root_); }
    const std::string& Problem() const { return problem_; }

private:
    static constexpr bool IsOrdered = std::is_same_v<J, OrderedJson>;
    static constexpr int NumberOverflow = 406;

    // An open container. The pointer leads into the tree under root_ and owns nothing; it stays
    // valid because a parent gains no element until its child has closed. The name set shrinks to
    // an unused char where the map does its own check.
    struct Level {
        J* value;
        std::string key;  // the member being read, for messages
        std::conditional_t<IsOrdered, std::unordered_set<std::string>, char> names{};
    };

    bool Fail(std::string problem) {
        problem_ = std::move(problem);
        return false;
    }

    bool Duplicate(const std::string& name) {
        // The innermost level is left out because its key still names the previous member; the
        // pointer then names the object itself.
        const std::string place = Pointer(false);
        return Fail(place.empty()
                        ? fmt::format("the key \"{}\" is given twice in the top object", name)
                        : fmt::format("the key \"{}\" is given twice in the object at \"{}\"", name, place));
    }

    // Where the parser stands, as a JSON pointer ("/objects/0/children"): the value being opened
    // below the innermost level, or that level itself.
    std::string Pointer(bool withInnermost) const {
        std::string pointer;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            const bool innermost = i + 1 == levels_.size();
            if (innermost && !withInnermost) {
                break;
            }
            const J& value = *levels_[i].value;
            if (value.is_array()) {
                // Below the innermost level the open child is the last element; at it, the next one.
                pointer += '/';
                // In {"a":[1,2,[ the inner array is already element 2 of its parent, so its own
                // first element is "/a/2/0". Before it was opened, the next place in "a" was
                // "/a/2".
                pointer += std::to_string(innermost ? value.size() : value.size() - 1);
            } else {
                AppendPointerToken(pointer, levels_[i].key);
            }
        }
        return pointer;
    }

    J* Insert(J&& value) {
        // No open level means this is the top value, which may also be a plain scalar.
        if (levels_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        J& parent = *levels_.back().value;
        if (parent.is_array()) {
            auto& elements = parent.template get_ref<typename J::array_t&>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        *slot_ = std::move(value);
        return slot_;
    }

    bool Put(J&& value) {
        Insert(std::move(value));
        return true;
    }

    bool Open(J&& container) {
        // Tested before inserting, so the pointer names the place the container would have taken.
        // Scalars at the deepest level still pass, as only containers add a level.
        if (levels_.size() >= MaxContentNestingDepth) {
            return Fail(
                fmt::format("nested deeper than {} levels at \"{}\"", MaxContentNestingDepth, Pointer(true)));
        }
        // Insert runs before the push, so the container lands in its parent and the new level
        // points at its final place, not at the temporary.
        levels_.push_back(Level{Insert(std::move(container)), {}});
        return true;
    }

    J root_;
    std::vector<Level> levels_;
    J* slot_ = nullptr;
    std::string problem_;
};

template <class J>
J ParseWith(std::string_view text, std::string_view source) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    ContentBuilder<J> builder;
    bool ok = false;
    // The builder reports by returning false; what the library throws by itself is turned into the
    // same exception type here, so callers handle only one.
    try {
        ok = J::sax_parse(text.begin(), text.end(), &builder);
    } catch (const nlohmann::json::exception& error) {
        throw FormatException(fmt::format("{}: not valid JSON ({})", source, error.what()));
    }
    if (!ok) {
        throw FormatException(fmt::format(
            "{}: {}", source, builder.Problem().empty() ? std::string("not valid JSON") : builder.Problem()));
    }
    return builder.TakeRoot();
}

}  // namespace

// Members come out sorted by key, whatever their order in the text.
nlohmann::json ParseContent(std::string_view text, std::string_view source) {
    return ParseWith<nlohmann::json>(text, source);
}

// Members keep the order of the text, since key appends them as they arrive.
OrderedJson ParseOrderedContent(std::string_view text, std::string_view source) {
    return ParseWith<OrderedJson>(text, source);
}

}  // namespace Kestrel::Json
