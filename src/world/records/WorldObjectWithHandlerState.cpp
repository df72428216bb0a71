/*
 * Adds a "handlers" list to the placed-object record and offers two lookups into it. Both return
 * shared ownership of the stored record, so a change made through the result also changes what is
 * saved next.
 */
#include "world/records/WorldObjectWithHandlerState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::World {

void WorldObjectWithHandlerState::WriteJson(Kestrel::Json::Writer& writer) const {
    WorldObjectState::WriteJson(writer);
    writer("handlers", handlers);
}

void WorldObjectWithHandlerState::ReadJson(const Kestrel::Json::Reader& reader) {
    WorldObjectState::ReadJson(reader);
    reader("handlers", handlers);
}

// Unlike GetHandler, this doesn't skip null entries: a null first entry is returned as null even
// if others follow.
std::shared_ptr<HandlerState> WorldObjectWithHandlerState::GetFirstHandler() const {
    return handlers.empty() ? nullptr : handlers.front();
}

std::shared_ptr<HandlerState> WorldObjectWithHandlerState::GetHandler(const std::string& id) const {
    for (const auto& handler : handlers) {
        if (handler && handler->id == id) {
            return handler;
        }
    }
    return nullptr;
}

}  // namespace Cobbleton::World
