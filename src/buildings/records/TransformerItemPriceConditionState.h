#pragma once

#include <string>

#include "platform/base/OrderedDictionary.h"
#include "world/records/ConditionState.h"

namespace Cobbleton::Buildings {

// Saved state of a transformer price condition: the counts last seen per price item.
class TransformerItemPriceConditionState : public World::ConditionState {
public:
    static constexpr std::string_view TypeName = "transformerItemPrice";

    TransformerItemPriceConditionState();

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    Kestrel::OrderedDictionary<std::string, int> collectedCount;
};

}  // namespace Cobbleton::Buildings
