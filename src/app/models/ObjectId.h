#pragma once

#include <string>

#include "platform/engine/scenes/Fields.h"
#include "platform/json/JsonFwd.h"

namespace Cobbleton::App {

// One id as editor data names it (a tile, a placed object): {"id": "tile-3"}.
struct ObjectId {
    static void DeclareFields(Kestrel::Engine::FieldList<ObjectId>& fields) {
        fields.Add("id", &ObjectId::id);
    }
    void ReadJson(const Kestrel::Json::Reader& reader);

    const std::string& Id() const { return id; }

    std::string id;

    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

}  // namespace Cobbleton::App
