/*
 * Reads an object's id from the JSON field "id".
 */
#include "app/models/ObjectId.h"

#include "platform/json/Reader.h"

namespace Cobbleton::App {

void ObjectId::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
}

}  // namespace Cobbleton::App
