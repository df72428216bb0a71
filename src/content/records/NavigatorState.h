#pragma once

#include <optional>
#include <string>

#include "platform/json/JsonFwd.h"

namespace Cobbleton::Content {

// The treasure navigator's target, held by the exploration stage state; none (null) when no hunt
// is guided.
struct NavigatorState {
    void WriteJson(Kestrel::Json::Writer& writer) const;
    void ReadJson(const Kestrel::Json::Reader& reader);

    std::optional<std::string> treasureMarkId;
};

}  // namespace Cobbleton::Content
