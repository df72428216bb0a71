#pragma once

#include <string>

namespace Cobbleton::Items {

// An item template with a count, as prices list them. Only what the analytics reports read.
struct CountedEntityItem {
    std::string id;
    int count = 0;

    const std::string& Id() const { return id; }
};

}  // namespace Cobbleton::Items
