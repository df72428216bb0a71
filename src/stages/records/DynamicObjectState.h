#pragma once

#include <string>

#include "core/storage/IntPair.h"

namespace Cobbleton::Stages {

// An object placed at run time (a drop, a dug treasure, a transformed object).
struct DynamicObjectState {
    void WriteJson(Kestrel::Json::Writer& writer) const;
    void ReadJson(const Kestrel::Json::Reader& reader);

    std::string id;
    Kestrel::IntTriplet position;
    int rotationY = 0;
    std::string tileParentId;
    std::string prefabRef;
};

}  // namespace Cobbleton::Stages
