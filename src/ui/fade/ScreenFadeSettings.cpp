/*
 * Loads the fade's duration, curve and shader from JSON, resolving the shader by name while
 * reading.
 */
#include "ui/fade/ScreenFadeSettings.h"

#include <optional>
#include <string>

#include "platform/engine/rendering/Shader.h"
#include "platform/json/Reader.h"
#include "ui/loading/SettingsRecords.h"

namespace Cobbleton::Ui {

void ScreenFadeSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("fadeTime", fadeTime);
    Records::ReadCurve(reader, "curve", curve);
    std::optional<std::string> shader;
    reader("screenFadeShader", shader);
    // A missing or empty name leaves screenFadeShader untouched, and while it is null Create looks
    // up defaultShaderName.
    if (shader && !shader->empty()) {
        screenFadeShader = Kestrel::Engine::Shader::Find(*shader);
    }
}

}  // namespace Cobbleton::Ui
