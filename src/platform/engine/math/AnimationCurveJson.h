#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/math/AnimationCurve.h"
#include "platform/json/Reader.h"

// Settings files write a curve as its keys: [{"time", "value", "inTangent", "outTangent"}].
namespace Kestrel::Engine {

struct CurveKeyRecord {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    void ReadJson(const Kestrel::Json::Reader& reader) {
        reader("time", time);
        reader("value", value);
        reader("inTangent", inTangent);
        reader("outTangent", outTangent);
    }
};

// Reads the curve under `name`; an absent, null or empty member leaves `out` as it is.
inline void ReadCurve(const Kestrel::Json::Reader& reader, std::string_view name, AnimationCurve& out) {
    std::optional<std::vector<CurveKeyRecord>> keys;
    reader(name, keys);
    if (!keys || keys->empty()) {
        return;
    }
    std::vector<Keyframe> frames;
    frames.reserve(keys->size());
    for (const auto& key : *keys) {
        Keyframe frame;
        frame.time = key.time;
        frame.value = key.value;
        frame.inTangent = key.inTangent;
        frame.outTangent = key.outTangent;
        frames.push_back(frame);
    }
    out = AnimationCurve(std::move(frames));
}

}  // namespace Kestrel::Engine
