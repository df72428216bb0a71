#include "content/records/ChoiceObjectState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Content {

// Leaves the model and unique ids to the base's one-argument constructor; only the type name is
// given.
ChoiceObjectState::ChoiceObjectState() : WorldObjectState(std::string(TypeName)) {}

ChoiceObjectState::ChoiceObjectState(std::string modelId, std::string uniqueId)
    : WorldObjectState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}

// Skipping the base call would drop the base object's data from the output, leaving only the
// removal flag.
void ChoiceObjectState::WriteJson(Kestrel::Json::Writer& writer) const {
    WorldObjectState::WriteJson(writer);
    writer("isRemoved", isRemoved);
}

void ChoiceObjectState::ReadJson(const Kestrel::Json::Reader& reader) {
    WorldObjectState::ReadJson(reader);
    reader("isRemoved", isRemoved);
}

}  // namespace Cobbleton::Content
