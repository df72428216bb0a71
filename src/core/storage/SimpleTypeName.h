#pragma once

#include <string_view>

namespace Kestrel {

namespace Detail {
template <class T>
constexpr std::string_view PrettyName() {
    return __PRETTY_FUNCTION__;
}

constexpr std::string_view SimpleName(std::string_view pretty) {
    // "... PrettyName() [with T = Ns::Name<Args>; std::string_view = ...]"
    constexpr std::string_view marker = "T = ";
    pretty.remove_prefix(pretty.find(marker) + marker.size());
    pretty = pretty.substr(0, pretty.find_first_of(";]"));
    pretty = pretty.substr(0, pretty.find('<'));
    if (auto colons = pretty.rfind("::"); colons != std::string_view::npos) {
        pretty.remove_prefix(colons + 2);
    }
    return pretty;
}
}  // namespace Detail

// The name of a type without its namespace or template arguments ("SessionData"), standing in
// for the reflection that names record files and error texts.
template <class T>
constexpr std::string_view SimpleTypeName() {
    return Detail::SimpleName(Detail::PrettyName<T>());
}

}  // namespace Kestrel
