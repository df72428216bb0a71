/*
 * Reads and writes the id behind a model link, keeping the JSON parser out of the template's
 * header.
 */
#include "app/models/ModelLink.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::App {

std::string ReadModelLinkId(const Kestrel::Json::Reader& reader) {
    const auto& node = reader.Node();
    if (node.is_null()) {
        return {};
    }
    if (!node.is_string()) {
        reader.Fail(std::string("Expected the id of a data model, found ") + node.type_name());
    }
    return node.get<std::string>();
}

std::string ModelLinkPath(const Kestrel::Json::Reader& reader) {
    return reader.Path();
}

// An empty id is written as null, which ReadModelLinkId turns back into an empty id, so an unset
// link survives a round trip.
void WriteModelLinkId(Kestrel::Json::Writer& writer, const std::string& id) {
    if (id.empty()) {
        writer.Null();
    } else {
        writer.String(id);
    }
}

}  // namespace Cobbleton::App
