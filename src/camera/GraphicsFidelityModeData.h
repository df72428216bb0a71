#pragma once

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Kestrel {

// The graphics mode kept across launches, in "data_GraphicsFidelityModeData.dat".
struct GraphicsFidelityModeData {
    bool isLowFidelityMode = false;

    void WriteJson(Json::Writer& writer) const { writer("isLowFidelityMode", isLowFidelityMode); }
    void ReadJson(const Json::Reader& reader) { reader("isLowFidelityMode", isLowFidelityMode); }
};

}  // namespace Kestrel
