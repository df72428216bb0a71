/*
 * Applies the low or high graphics mode to the engine and keeps the choice in storage. Initialize
 * loads the stored mode and applies it; later changes come through SetIsLowFidelityMode, which
 * switches first and saves afterwards. Both paths meet in SwitchFidelityMode, which updates the
 * engine and then tells listeners. Storage exceptions are logged and go no further, so they cannot
 * stop a switch.
 */
#include "camera/GraphicsFidelityController.h"

#include <exception>
#include <utility>

#include <fmt/format.h>

#include "platform/engine/Debug.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/rendering/GraphicsState.h"
#include "platform/engine/rendering/Shader.h"

namespace Kestrel {

namespace {
const char* BoolText(bool value) {
    return value ? "True" : "False";
}
}  // namespace

GraphicsFidelityController::GraphicsFidelityController(
    std::shared_ptr<GraphicsFidelitySettings> fidelitySettings,
    std::shared_ptr<AppLifecycleDispatcher> appLifecycleDispatcher,
    std::shared_ptr<Storage> graphicsModeStorage)
    : fidelitySettings(std::move(fidelitySettings)),
      appLifecycleDispatcher(std::move(appLifecycleDispatcher)),
      graphicsModeStorage(std::move(graphicsModeStorage)) {}

// Calls the switch directly, not SetIsLowFidelityMode: the flag starts as false, so a loaded high
// mode would look unchanged there and its frame rate and quality level would never be applied.
void GraphicsFidelityController::Initialize() {
    pauseSubscription_ = appLifecycleDispatcher->OnPause().Add([this](bool isPaused) {
        if (isPaused) {
            Save();
        }
    });
    SwitchFidelityMode(LoadIsLow());
}

void GraphicsFidelityController::Dispose() {
    if (pauseSubscription_) {
        // The exchange empties the handle as it passes the old one on, so a second Dispose does
        // nothing.
        appLifecycleDispatcher->OnPause().Remove(std::exchange(pauseSubscription_, {}));
    }
}

void GraphicsFidelityController::SetIsLowFidelityMode(bool isLow) {
    // Asking for the present mode causes no engine work, no event and no write.
    if (isLow == isLowFidelityMode) {
        return;
    }
    SwitchFidelityMode(isLow);
    // Kept at once: a change followed by a crash before the next pause is not lost.
    Save();
}

// Sets the rate directly without storing it; the next mode switch replaces it with the rate from
// the settings.
void GraphicsFidelityController::SetTargetFramerate(std::int32_t framesPerSecond) {
    Engine::Debug::Log(fmt::format("Application target FPS set to <b>{}</b>", framesPerSecond));
    Engine::Application::SetTargetFrameRate(framesPerSecond);
}

void GraphicsFidelityController::SwitchFidelityMode(bool isLow) {
    Engine::Debug::Log(fmt::format("SwitchFidelityMode is low <b>{}</b>", BoolText(isLow)));
    const Quality quality = isLow ? Quality::Low : Quality::High;
    SetTargetFramerate(isLow ? fidelitySettings->LowTargetFPS() : fidelitySettings->HighTargetFPS());
    Engine::Shader::SetKeyword(LowQualityKeyword, isLow);
    Engine::QualitySettings::SetQualityLevel(static_cast<int>(quality), true);
    // Set after the engine calls but before the event, so a listener that queries the mode gets
    // the new one with the engine settings already applied.
    isLowFidelityMode = isLow;
    Engine::Debug::Log(fmt::format("Quality switched to {}: <b>{}</b>", isLow ? "low" : "high",
                                   Engine::QualitySettings::CurrentLevelName()));
    onFidelityChanged_.Raise(isLowFidelityMode);
}

// Writes the current flag, so callers must switch before they save.
void GraphicsFidelityController::Save() {
    try {
        graphicsModeStorage->SaveData(GraphicsFidelityModeData{isLowFidelityMode});
    } catch (...) {
        // The mode stays switched; the next change or pause tries again.
        Engine::Debug::LogException(std::current_exception());
    }
}

bool GraphicsFidelityController::LoadIsLow() {
    try {
        const auto record = graphicsModeStorage->LoadData();
        // A missing record counts as false, the same result as a failed load.
        return record && record->isLowFidelityMode;
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
        return false;
    }
}

}  // namespace Kestrel
