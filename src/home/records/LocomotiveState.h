#pragma once

#include "platform/json/JsonFwd.h"
#include "platform/json/UtcDateTime.h"

namespace Cobbleton::Home {

// The saved locomotive, held by the home stage state (a plain record, no "type").
struct LocomotiveState {
    void WriteJson(Kestrel::Json::Writer& writer) const;
    void ReadJson(const Kestrel::Json::Reader& reader);

    int levelIndex = 0;
    bool isLocked = false;
    // The smallest date while no upgrade was ever started.
    Kestrel::Json::UtcDateTime constructionTimeDate = Kestrel::Json::MinUtcDateTime;
};

}  // namespace Cobbleton::Home
