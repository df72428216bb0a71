/*
 * Fills the frame-rate targets and the high-fidelity layer mask of the graphics modes from JSON.
 */
#include "camera/GraphicsFidelitySettings.h"

#include "platform/json/Reader.h"

namespace Kestrel {

namespace {
TargetFPS ReadFps(const Json::Reader& reader, std::string_view name, TargetFPS fallback) {
    // Seeded with the fallback, so the field keeps its value if the reader writes nothing.
    int value = static_cast<int>(fallback);
    reader(name, value);
    return static_cast<TargetFPS>(value);
}
}  // namespace

void GraphicsFidelitySettings::ReadJson(const Json::Reader& reader) {
    lowTargetFPS = ReadFps(reader, "lowTargetFPS", lowTargetFPS);
    highTargetFPS = ReadFps(reader, "highTargetFPS", highTargetFPS);
    reader("highFidelityLayers", highFidelityLayers.value);
}

}  // namespace Kestrel
