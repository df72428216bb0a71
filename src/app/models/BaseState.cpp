/*
 * Writes and reads the id under one JSON key; both names must match for a record to load back.
 */
#include "app/models/BaseState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::App {

void BaseState::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("id", id);
}

void BaseState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
}

}  // namespace Cobbleton::App
