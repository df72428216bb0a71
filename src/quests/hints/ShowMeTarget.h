#pragma once

#include <string>

#include "app/models/BaseDataModel.h"
#include "app/models/ModelLink.h"
#include "app/models/ObjectId.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/json/JsonFwd.h"

namespace Cobbleton::Quest {

// One target the hints lead the player to: every placed object of `model`, or, with useUniqueId,
// the one object whose unique id `id` holds. (`uniqueId` is kept in the data and never read.)
struct ShowMeTarget {
    void ReadJson(const Kestrel::Json::Reader& reader);

    const std::string& UniqueId() const { return id.id; }

    bool useUniqueId = false;
    // A world object's data model.
    App::ModelLink<App::BaseDataModel> model;
    std::string uniqueId;
    App::ObjectId id;

    friend bool operator==(const ShowMeTarget&, const ShowMeTarget&) = default;
};

}  // namespace Cobbleton::Quest
