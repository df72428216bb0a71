/*
 * Saves the counts a rescue condition has reached as a list of model and number pairs. The
 * condition record writes the base's "type" first and then "counters", and each list element goes
 * through InhabitantCount's own methods.
 */
#include "world/records/RescueConditionState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::World {

void InhabitantCount::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("modelId", modelId);
    writer("count", count);
}

void InhabitantCount::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("modelId", modelId);
    reader("count", count);
}

// Even an empty record carries its type name, so it can be written and later recreated as this
// class.
RescueConditionState::RescueConditionState() : ConditionState(std::string(TypeName)) {}

RescueConditionState::RescueConditionState(std::vector<InhabitantCount> reached)
    : ConditionState(std::string(TypeName)), counters(std::move(reached)) {}

void RescueConditionState::WriteJson(Kestrel::Json::Writer& writer) const {
    ConditionState::WriteJson(writer);
    writer("counters", counters);
}

void RescueConditionState::ReadJson(const Kestrel::Json::Reader& reader) {
    ConditionState::ReadJson(reader);
    reader("counters", counters);
}

}  // namespace Cobbleton::World
