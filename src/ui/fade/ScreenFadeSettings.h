#pragma once

#include <memory>
#include <string_view>

#include "app/models/BaseSettings.h"
#include "platform/engine/math/AnimationCurve.h"

namespace Kestrel::Engine {
class Shader;
}

namespace Cobbleton::Ui {

// The fade's timing and ease. In the pack: {"type": "ScreenFadeSettings", "fadeTime": 1,
// "curve": [{"time", "value", "inTangent", "outTangent"}], "screenFadeShader": "Shader Graphs/FullscreenFade"}.
class ScreenFadeSettings final : public App::BaseSettings {
public:
    static constexpr std::string_view defaultShaderName = "Shader Graphs/FullscreenFade";

    void ReadJson(const Kestrel::Json::Reader& reader) override;

    float fadeTime = 1;
    // The fade-out's ease; the fade-in runs it backwards.
    Kestrel::Engine::AnimationCurve curve = Kestrel::Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Null: the shader of defaultShaderName.
    std::shared_ptr<Kestrel::Engine::Shader> screenFadeShader;
};

}  // namespace Cobbleton::Ui
