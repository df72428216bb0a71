/*
 * Holds the parts of Reader that need no template. A Reader is a light view: it points at its
 * node, settings and parent reader without owning them, so all three must outlive it. Member and
 * Element make child readers that link back to this one, and Path follows those links only when a
 * place has to be named. ReadFloat and ReadDate assign only once the input is accepted, so a
 * failed read leaves the field as it was.
 */
#include "platform/json/Reader.h"

#include <cfloat>
#include <vector>

namespace Kestrel::Json {

Reader::Reader(const OrderedJson& node, const JsonSettings& settings) : node_(&node), settings_(&settings) {}

// A name with a null data pointer marks a list element. The error handler is not passed on, so it
// covers the members of one object, not readers below it.
Reader::Reader(const OrderedJson& node, const Reader& parent, std::string_view name, std::size_t index)
    : node_(&node),
      settings_(parent.settings_),
      parent_(&parent),
      name_(name),
      index_(index),
      isElement_(name.data() == nullptr) {}

// Collects the readers from this node upwards, then writes them from the root down. The root adds
// nothing, so its path is empty. Element 2 of member "a/b" gives "/a~1b/2", as JSON pointers
// escape "~" and "/".
std::string Reader::Path() const {
    std::vector<const Reader*> chain;
    for (const Reader* at = this; at->parent_ != nullptr; at = at->parent_) {
        chain.push_back(at);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path += '/';
        if ((*it)->isElement_) {
            path += std::to_string((*it)->index_);
            continue;
        }
        for (char c : (*it)->name_) {
            if (c == '~') {
                path += "~0";
            } else if (c == '/') {
                path += "~1";
            } else {
                path += c;
            }
        }
    }
    return path;
}

void Reader::Fail(std::string_view reason) const {
    throw JsonException(std::string(reason), Path());
}

void Reader::FailKind(std::string_view expected) const {
    Fail("Expected " + std::string(expected) + ", found " + node_->type_name());
}

void Reader::ExpectObject() const {
    if (!node_->is_object()) {
        FailKind("object");
    }
}

// Searches linearly in member order. A node that is not an object simply has no members here;
// ExpectObject is what fails for it.
const OrderedJson* Reader::Find(std::string_view name) const {
    if (!node_->is_object()) {
        return nullptr;
    }
    for (const auto& [key, value] : node_->get_ref<const OrderedJson::object_t&>()) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

Reader Reader::Member(std::string_view name, const OrderedJson& node) const {
    // An empty name may come with a null pointer, which the constructor would take for a list
    // element. The empty literal keeps it a member.
    if (name.data() == nullptr) {
        name = std::string_view("", 0);
    }
    return Reader(node, *this, name, 0);
}

Reader Reader::Element(std::size_t index, const OrderedJson& node) const {
    return Reader(node, *this, std::string_view(), index);
}

// Only the handler's address is kept, so the handler must outlive the copy.
Reader Reader::WithErrorHandler(const ErrorHandler& handler) const {
    Reader copy = *this;
    copy.errorHandler_ = &handler;
    return copy;
}

void Reader::ReadFloat(float& value) const {
    const OrderedJson& node = *node_;
    if (node.is_null()) {
        value = std::numeric_limits<float>::quiet_NaN();
        return;
    }
    if (!node.is_number()) {
        FailKind("number");
    }
    const double number = node.get<double>();
    // Half an ulp above the largest float still rounds to it; beyond that the float is infinite
    // only if the text said so.
    constexpr double limit = 3.4028235677973366e38;
    // Compared as doubles before casting, because casting a finite double beyond the float range
    // is undefined.
    if (std::isinf(number) || std::fabs(number) <= static_cast<double>(FLT_MAX)) {
        value = static_cast<float>(number);
    } else if (std::fabs(number) <= limit) {
        // Text such as 3.4028235e38 lies just above FLT_MAX yet rounds to it, so it is accepted as
        // FLT_MAX; 3.41e38 fails.
        value = number < 0 ? -FLT_MAX : FLT_MAX;
    } else {
        Fail("Number " + node.dump() + " is out of the range of a float");
    }
}

void Reader::ReadDate(UtcDateTime& value) const {
    // Null fails here as well: a date has no empty form.
    if (!node_->is_string()) {
        FailKind("date text");
    }
    auto date = ParseUtcDateTime(node_->get_ref<const std::string&>());
    if (!date) {
        Fail("Text \"" + node_->get_ref<const std::string&>() + "\" is not a date");
    }
    value = *date;
}

}  // namespace Kestrel::Json
