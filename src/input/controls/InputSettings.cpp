#include "input/controls/InputSettings.h"

#include "platform/engine/math/AnimationCurveJson.h"
#include "platform/json/Reader.h"

namespace Kestrel::Input {

namespace {

using Engine::ReadCurve;

template <class T>
void ReadRecord(const Json::Reader& reader, std::string_view name, T& record) {
    if (const auto* node = reader.Find(name); node != nullptr && !node->is_null()) {
        reader.Member(name, *node).Populate(record);
    }
}

}  // namespace

void CameraInputSettings::ReadJson(const Json::Reader& reader) {
    ReadCurve(reader, "moveDamping", moveDamping);
    reader("dragDampingCoefficient", dragDampingCoefficient);
    ReadCurve(reader, "zoomDamping", zoomDamping);
    reader("zoomDampingTime", zoomDampingTime);
    reader("zoomDistances", zoomDistances);
    reader("zoomStartIndex", zoomStartIndex);
}

void KestrelInputSettings::ReadJson(const Json::Reader& reader) {
    reader("activateOnLoad", activateOnLoad);
    ReadRecord(reader, "raycastSettings", raycastSettings);
    ReadRecord(reader, "touchInputSettings", touchInputSettings);
    ReadRecord(reader, "cameraInputSettings", cameraInputSettings);
}

}  // namespace Kestrel::Input
