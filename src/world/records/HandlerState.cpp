/*
 * Saves and restores a handler under three keys that must match in both methods; the conditions
 * are held by base pointer, so each entry's "type" decides its class.
 */
#include "world/records/HandlerState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::World {

void HandlerState::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("id", id);
    writer("isPerformed", isPerformed);
    writer("conditions", conditions);
}

void HandlerState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    reader("isPerformed", isPerformed);
    reader("conditions", conditions);
}

}  // namespace Cobbleton::World
