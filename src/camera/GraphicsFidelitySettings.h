#pragma once

#include <cstdint>

#include "core/assets/DataAsset.h"
#include "platform/engine/objects/TagsAndLayers.h"

namespace Kestrel {

// The engine's quality-level indexes of the two graphics modes.
enum class Quality { Low = 0, High = 1 };

enum class TargetFPS { FramerateUnlimited = 0, Framerate30 = 30, Framerate60 = 60 };

// Editor data of the graphics modes. In the pack:
// {"type": "GraphicsFidelitySettings", "lowTargetFPS": 30, "highTargetFPS": 60, "highFidelityLayers": 1024}.
struct GraphicsFidelitySettings final : DataAsset {
    TargetFPS lowTargetFPS = TargetFPS::Framerate30;
    TargetFPS highTargetFPS = TargetFPS::Framerate60;
    // Drawn in high fidelity, hidden in low fidelity.
    Engine::LayerMask highFidelityLayers;

    std::int32_t LowTargetFPS() const { return static_cast<std::int32_t>(lowTargetFPS); }
    std::int32_t HighTargetFPS() const { return static_cast<std::int32_t>(highTargetFPS); }
    std::int32_t HighFidelityLayers() const { return highFidelityLayers.value; }

    void ReadJson(const Json::Reader& reader) override;
};

}  // namespace Kestrel
