#pragma once

#include "platform/json/JsonFwd.h"

namespace Cobbleton::Stages {

// A stage's map (its icons and picture come with the map service).
struct MapData {
    void ReadJson(const Kestrel::Json::Reader&) {}
};

}  // namespace Cobbleton::Stages
