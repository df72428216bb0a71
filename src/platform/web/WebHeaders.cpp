/*
 * Fields live in one vector that is searched from the front, ignoring case in names. Set and
 * Append both look for an existing field before adding one, so a name occurs at most once and the
 * first match in Get is the only one.
 */
#include "platform/web/WebHeaders.h"

#include <algorithm>

#include "platform/base/AsciiText.h"

namespace Kestrel::Engine {

bool WebHeaders::NamesEqual(std::string_view a, std::string_view b) {
    return EqualsIgnoreCase(a, b);
}

void WebHeaders::Set(std::string_view name, std::string_view value) {
    for (auto& field : fields_) {
        if (NamesEqual(field.first, name)) {
            // The first spelling and position stay: setting "accept" after "Accept" changes only
            // the value.
            field.second = value;
            return;
        }
    }
    fields_.emplace_back(std::string(name), std::string(value));
}

void WebHeaders::Append(std::string_view name, std::string_view value) {
    for (auto& field : fields_) {
        if (NamesEqual(field.first, name)) {
            field.second += ", ";
            field.second += value;
            return;
        }
    }
    fields_.emplace_back(std::string(name), std::string(value));
}

bool WebHeaders::Remove(std::string_view name) {
    return std::erase_if(fields_, [&](const Field& field) { return NamesEqual(field.first, name); }) > 0;
}

std::optional<std::string_view> WebHeaders::Get(std::string_view name) const {
    for (const auto& field : fields_) {
        if (NamesEqual(field.first, name)) {
            // The view points into the stored string, so changing or removing the field
            // invalidates it.
            return std::string_view(field.second);
        }
    }
    return std::nullopt;
}

}  // namespace Kestrel::Engine
