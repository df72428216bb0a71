/*
 * Saves and loads the fields of an object placed at run time, using the same keys in both
 * directions, so a key renamed in one method must be renamed in the other.
 */
#include "stages/records/DynamicObjectState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Stages {

// rotationY is an int, so no fraction survives a save.
void DynamicObjectState::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("id", id);
    writer("position", position);
    writer("rotationY", rotationY);
    writer("tileParentId", tileParentId);
    writer("prefabRef", prefabRef);
}

void DynamicObjectState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    reader("position", position);
    reader("rotationY", rotationY);
    reader("tileParentId", tileParentId);
    reader("prefabRef", prefabRef);
}

}  // namespace Cobbleton::Stages
