/*
 * Fills the input settings objects from a JSON reader. KestrelInputSettings hands its nested
 * objects to ReadRecord, and the camera part turns key lists into engine curves through ReadCurve.
 * Both helpers look the name up first, so a missing entry leaves the value the object already had.
 */
#include "input/controls/InputSettings.h"

#include "platform/json/Reader.h"

namespace Kestrel::Input {

namespace {

struct Key {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    void ReadJson(const Json::Reader& reader) {
        reader("time", time);
        reader("value", value);
        reader("inTangent", inTangent);
        reader("outTangent", outTangent);
    }
};

// A curve as a list of keys [{"time", "value", "inTangent", "outTangent"}].
void ReadCurve(const Json::Reader& reader, std::string_view name, Engine::AnimationCurve& curve) {
    // Without this return a missing entry would go on with an empty key list and replace the
    // default curve.
    if (reader.Find(name) == nullptr) {
        return;
    }
    // A list that is present replaces the whole curve. A key such as {"time": 0.5, "value": 1}
    // keeps both tangents at 0.
    std::vector<Key> keys;
    reader(name, keys);
    std::vector<Engine::Keyframe> frames;
    frames.reserve(keys.size());
    for (const Key& key : keys) {
        Engine::Keyframe frame;
        frame.time = key.time;
        frame.value = key.value;
        frame.inTangent = key.inTangent;
        frame.outTangent = key.outTangent;
        frames.push_back(frame);
    }
    curve = Engine::AnimationCurve(std::move(frames));
}

template <class T>
void ReadRecord(const Json::Reader& reader, std::string_view name, T& record) {
    // An explicit null counts as absent. Otherwise the record is filled in place, not built anew.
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
