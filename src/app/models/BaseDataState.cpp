/*
 * Gives the asset a fresh random uid on reset and reads a stored one from the JSON key "uid".
 */
#include "app/models/BaseDataState.h"

#include "platform/bytes/Guid.h"
#include "platform/json/Reader.h"

namespace Cobbleton::App {

void BaseDataState::Reset() {
    uid = Kestrel::Guid::NewGuid().ToStringD();
}

void BaseDataState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("uid", uid);
}

}  // namespace Cobbleton::App
