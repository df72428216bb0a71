/*
 * Turns JSON text into an order-keeping document and back. Parse runs nlohmann's SAX parser over
 * the text, and each event calls OrderedBuilder, which appends the value to the innermost open
 * container on its stack. An event that returns false stops the parser, and the reason left in the
 * builder becomes the JsonException that Parse throws. Repeated member names are let in while an
 * object is open and settled when it closes. Dump hands the document to a Writer.
 */
#include "platform/json/JsonText.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/JsonException.h"
#include "platform/json/Writer.h"

namespace Kestrel::Json {

namespace {

using Members = std::vector<std::pair<const std::string, OrderedJson>>;

// Builds the document by appending members, which the ordered map's own insert does only after a
// linear search for the name.
class OrderedBuilder {
public:
    using number_integer_t = OrderedJson::number_integer_t;
    using number_unsigned_t = OrderedJson::number_unsigned_t;
    using number_float_t = OrderedJson::number_float_t;
    using string_t = OrderedJson::string_t;
    using binary_t = OrderedJson::binary_t;

    bool null() { return Put(OrderedJson(nullptr)); }
    bool boolean(bool value) { return Put(OrderedJson(value)); }
    bool number_integer(number_integer_t value) { return Put(OrderedJson(value)); }
    bool number_unsigned(number_unsigned_t value) { return Put(OrderedJson(value)); }
    bool number_float(number_float_t value, const string_t&) { return Put(OrderedJson(value)); }
    bool string(string_t& value) { return Put(OrderedJson(std::move(value))); }
    // The SAX interface requires this handler, though JSON text has no form for binary values.
    bool binary(binary_t&) { return Fail("binary values are not JSON"); }

    bool start_object(std::size_t) { return Open(OrderedJson::object()); }
    // The name waits in key_ until its value arrives. Insert moves it out as soon as that value or
    // container is stored, so the names inside a nested object cannot overwrite it.
    bool key(string_t& name) {
        key_ = std::move(name);
        return true;
    }
    // Duplicates are settled before the pop, when every child is closed: no pointer left on the
    // stack refers to the members being rebuilt.
    bool end_object() {
        RemoveDuplicates(*stack_.back());
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Open(OrderedJson::array()); }
    bool end_array() {
        stack_.pop_back();
        return true;
    }

    // A number too large for a double, such as 1e999, also arrives here, as the library's
    // out-of-range error.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        error_ = error.what();
        return false;
    }

    // Moves the document out, so it is meant for one call after a successful parse.
    OrderedJson TakeRoot() { return std::move(root_); }
    const std::string& Error() const { return error_; }

private:
    bool Fail(std::string reason) {
        error_ = std::move(reason);
        return false;
    }

    // Returns where the value now lies, which Open puts on the stack. The pointer stays valid
    // while that container is open: its parent gets no further element until the child closes, so
    // the parent's vector cannot reallocate under it.
    OrderedJson* Insert(OrderedJson&& value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        OrderedJson& parent = *stack_.back();
        if (parent.is_array()) {
            auto& elements = parent.get_ref<OrderedJson::array_t&>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        // The ordered map derives from this vector type, so the cast reaches the same storage
        // through the vector's plain append.
        auto& members = static_cast<Members&>(parent.get_ref<OrderedJson::object_t&>());
        members.emplace_back(std::move(key_), std::move(value));
        return &members.back().second;
    }

    bool Put(OrderedJson&& value) {
        Insert(std::move(value));
        return true;
    }

    bool Open(OrderedJson&& container) {
        // Checked before the container is stored: with 512 containers open, the 513th is refused.
        // Scalars do not count as a level.
        if (stack_.size() >= MaxNestingDepth) {
            return Fail("JSON nested deeper than " + std::to_string(MaxNestingDepth) + " levels");
        }
        stack_.push_back(Insert(std::move(container)));
        return true;
    }

    // Looks for a repeated name first and rebuilds only if there is one, so the usual object is
    // left untouched.
    static void RemoveDuplicates(OrderedJson& object) {
        auto& members = static_cast<Members&>(object.get_ref<OrderedJson::object_t&>());
        if (members.size() < 2) {
            return;
        }
        bool duplicate = false;
        // Small objects are compared pair by pair, at most 120 comparisons for 16 members, without
        // allocating. Larger ones use a hash set to stay linear.
        if (members.size() <= 16) {
            for (std::size_t i = 1; i < members.size() && !duplicate; ++i) {
                for (std::size_t j = 0; j < i; ++j) {
                    if (members[i].first == members[j].first) {
                        duplicate = true;
                        break;
                    }
                }
            }
        } else {
            // The keys are views of the members' own names, which holds because nothing changes
            // the vector during this search.
            std::unordered_map<std::string_view, std::size_t> seen;
            seen.reserve(members.size());
            for (const auto& member : members) {
                if (!seen.emplace(member.first, 0).second) {
                    duplicate = true;
                    break;
                }
            }
        }
        if (!duplicate) {
            return;
        }
        // For {"a":1,"b":2,"a":3}, a takes place 0 and b place 1. The second a finds place 0 and
        // overwrites the value there, giving {"a":3,"b":2}.
        Members unique;
        std::unordered_map<std::string, std::size_t> place;
        for (auto& member : members) {
            auto [at, added] = place.emplace(member.first, unique.size());
            if (added) {
                unique.emplace_back(member.first, std::move(member.second));
            } else {
                unique[at->second].second = std::move(member.second);
            }
        }
        members.clear();
        for (auto& member : unique) {
            members.emplace_back(member.first, std::move(member.second));
        }
    }

    OrderedJson root_;
    // Open containers, outermost first. The pointers lead into root_, so root_ must stay put until
    // parsing ends.
    std::vector<OrderedJson*> stack_;
    std::string key_;
    std::string error_;
};

}  // namespace

OrderedJson Parse(std::string_view text) {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    OrderedBuilder builder;
    // The library parses strictly by default, so anything but whitespace after the first value is
    // an error too.
    const bool ok = OrderedJson::sax_parse(text.begin(), text.end(), &builder);
    if (!ok) {
        throw JsonException(builder.Error().empty() ? "Invalid JSON" : builder.Error());
    }
    return builder.TakeRoot();
}

std::string Dump(const OrderedJson& value, Formatting formatting) {
    std::string text;
    Writer writer(text, JsonSettings{NullValueHandling::Include, formatting});
    writer.Raw(value);
    return text;
}

}  // namespace Kestrel::Json
