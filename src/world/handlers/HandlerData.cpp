/*
 * Binds the same three keys to the same members twice, for field lists and for JSON, so a key
 * changed in one must change in the other.
 */
#include "world/handlers/HandlerData.h"

#include "core/assets/DataAssetFields.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Ecs::Handlers {

void HandlerData::DeclareFields(Kestrel::Engine::FieldList<HandlerData>& fields) {
    fields.Add("id", &HandlerData::id)
        .Add("actions", &HandlerData::actions)
        .Add("conditions", &HandlerData::conditions);
}

void HandlerData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    reader("actions", actions);
    reader("conditions", conditions);
}

}  // namespace Cobbleton::Ecs::Handlers
