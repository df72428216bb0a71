#pragma once

#include <string>

#include "platform/json/JsonFwd.h"

namespace Cobbleton::Content {

// A comic started on a stage and not finished yet.
struct ComicsState {
    void WriteJson(Kestrel::Json::Writer& writer) const;
    void ReadJson(const Kestrel::Json::Reader& reader);

    std::string comicsId;
    std::string comicsRef;
    std::string musicCueRef;
    int totalSteps = 0;
    bool shouldFadeOut = false;
};

}  // namespace Cobbleton::Content
