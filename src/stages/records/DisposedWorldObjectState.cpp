/*
 * Builds a world object record that holds nothing beyond the base's fields: the constructors
 * supply TypeName, and reading and writing go straight to the base.
 */
#include "stages/records/DisposedWorldObjectState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Stages {

// A string_view does not turn into a std::string implicitly, hence the explicit copy.
DisposedWorldObjectState::DisposedWorldObjectState() : WorldObjectState(std::string(TypeName)) {}

DisposedWorldObjectState::DisposedWorldObjectState(std::string modelId, std::string uniqueId)
    : WorldObjectState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}

void DisposedWorldObjectState::WriteJson(Kestrel::Json::Writer& writer) const {
    WorldObjectState::WriteJson(writer);
}

void DisposedWorldObjectState::ReadJson(const Kestrel::Json::Reader& reader) {
    WorldObjectState::ReadJson(reader);
}

}  // namespace Cobbleton::Stages
