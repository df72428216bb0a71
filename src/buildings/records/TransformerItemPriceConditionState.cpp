/*
 * Creates a transformer price condition's record and carries its counts to and from JSON after the
 * base part.
 */
#include "buildings/records/TransformerItemPriceConditionState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Buildings {

TransformerItemPriceConditionState::TransformerItemPriceConditionState()
    : ConditionState(std::string(TypeName)) {}

void TransformerItemPriceConditionState::WriteJson(Kestrel::Json::Writer& writer) const {
    ConditionState::WriteJson(writer);
    // The key is repeated in ReadJson; the two must stay equal for counts to survive a reload.
    writer("collectedCount", collectedCount);
}

void TransformerItemPriceConditionState::ReadJson(const Kestrel::Json::Reader& reader) {
    ConditionState::ReadJson(reader);
    reader("collectedCount", collectedCount);
}

}  // namespace Cobbleton::Buildings
