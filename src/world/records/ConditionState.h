#pragma once

#include <string>
#include <string_view>

#include "platform/json/JsonFwd.h"

namespace Cobbleton::World {

// The saved progress of one tracked condition; its "type" names the record class, which the
// condition-state converter attached at start-up creates when reading.
class ConditionState {
public:
    using JsonConverterBase = ConditionState;

    ConditionState() = default;
    explicit ConditionState(std::string conditionType) : type(std::move(conditionType)) {}
    virtual ~ConditionState() = default;

    virtual void WriteJson(Kestrel::Json::Writer& writer) const;
    virtual void ReadJson(const Kestrel::Json::Reader& reader);

    std::string type;
};

}  // namespace Cobbleton::World
