/*
 * Keeps optional ids as a set in insertion order and carries it to and from JSON. Both the list
 * constructor and ReadJson refill through Add, which is where repeats are dropped.
 */
#include "buildings/records/BuildObjectConditionState.h"

#include <algorithm>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Buildings {

BuildObjectConditionState::BuildObjectConditionState() : ConditionState(std::string(TypeName)) {}

BuildObjectConditionState::BuildObjectConditionState(std::vector<Id> ids) {
    for (auto& id : ids) {
        Add(std::move(id));
    }
}

void BuildObjectConditionState::Add(Id id) {
    // Two null ids compare equal, so "a", null, "a", null leaves "a", null.
    if (std::find(built.begin(), built.end(), id) == built.end()) {
        built.push_back(std::move(id));
    }
}

bool BuildObjectConditionState::Contains(const std::string& id) const {
    // The text is wrapped in an Id, so a null entry never matches.
    return std::find(built.begin(), built.end(), Id(id)) != built.end();
}

void BuildObjectConditionState::WriteJson(Kestrel::Json::Writer& writer) const {
    ConditionState::WriteJson(writer);
    writer("built", built);
}

void BuildObjectConditionState::ReadJson(const Kestrel::Json::Reader& reader) {
    ConditionState::ReadJson(reader);
    reader("built", built);
    // Read as a set: later repeats of an id are dropped.
    std::vector<Id> read = std::move(built);
    // Add searches built, so it has to start empty here.
    built.clear();
    for (auto& id : read) {
        Add(std::move(id));
    }
}

}  // namespace Cobbleton::Buildings
