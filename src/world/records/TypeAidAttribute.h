#pragma once

#include <string_view>

namespace Cobbleton {

// The JSON "type" name of a record class that has no "type" member of its own; a class declares
// it as `static constexpr TypeAidAttribute TypeAid{"name"};`.
struct TypeAidAttribute {
    std::string_view type;
};

}  // namespace Cobbleton
