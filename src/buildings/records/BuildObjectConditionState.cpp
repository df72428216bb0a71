#include "buildings/records/BuildObjectConditionState.h"

#include <algorithm>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Buildings {

BuildObjectConditionState::BuildObjectConditionState() : ConditionState(std::string(TypeName)) {}

void BuildObjectConditionState::WriteJson(Kestrel::Json::Writer& writer) const {
    ConditionState::WriteJson(writer);
    writer("built", built);
}

void BuildObjectConditionState::ReadJson(const Kestrel::Json::Reader& reader) {
    ConditionState::ReadJson(reader);
    reader("built", built);
    // Read as a set: later repeats of an id are dropped.
    std::vector<std::string> unique;
    for (auto& id : built) {
        if (std::find(unique.begin(), unique.end(), id) == unique.end()) {
            unique.push_back(std::move(id));
        }
    }
    built = std::move(unique);
}

}  // namespace Cobbleton::Buildings
