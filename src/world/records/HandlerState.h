#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/json/JsonFwd.h"
#include "world/records/ConditionState.h"

namespace Cobbleton::World {

// The saved state of one handler, kept in its owner's record.
struct HandlerState {
    void WriteJson(Kestrel::Json::Writer& writer) const;
    void ReadJson(const Kestrel::Json::Reader& reader);

    std::string id;
    bool isPerformed = false;
    // The persistent progress of its tracked conditions, in condition order.
    std::vector<std::shared_ptr<ConditionState>> conditions;
};

}  // namespace Cobbleton::World
