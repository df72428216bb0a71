/*
 * Serves the player's settings from a record inside the stored game-state chunk and pushes sound
 * and music changes on to the audio settings. Initialize must run first: it loads the chunk, and
 * Settings(), through which the stored values are read and changed, throws without it. Graphics
 * fidelity is the exception, as it is read from and written to its own service and not kept in the
 * record.
 */
#include "app/startup/settings/SettingsService.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "audio/IAudioSettings.h"
#include "camera/IGraphicsFidelity.h"
#include "core/storage/IDataStorage.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/app/Application.h"
#include "stages/game/GameStateChunk.h"

namespace Cobbleton::App {

using Audio::IAudioSettings;

// The tag parameter keeps this overload apart from the one below, to which it delegates with a
// supplier that asks the engine for the device name when called.
SettingsService::SettingsService(Kestrel::Di::InjectionConstructor,
                                 std::shared_ptr<Kestrel::IDataStorage> dataStorage,
                                 std::shared_ptr<IAudioSettings> audioSettings,
                                 std::shared_ptr<Kestrel::IGraphicsFidelity> graphicsFidelity)
    : SettingsService(std::move(dataStorage), std::move(audioSettings), std::move(graphicsFidelity),
                      [] { return std::string(Kestrel::Engine::SystemInfo::GraphicsDeviceName()); }) {}

SettingsService::SettingsService(std::shared_ptr<Kestrel::IDataStorage> dataStorage,
                                 std::shared_ptr<IAudioSettings> audioSettings,
                                 std::shared_ptr<Kestrel::IGraphicsFidelity> graphicsFidelity,
                                 std::function<std::string()> graphicsDeviceName)
    : dataStorage(std::move(dataStorage)),
      audioSettings(std::move(audioSettings)),
      graphicsFidelity(std::move(graphicsFidelity)),
      graphicsDeviceName(std::move(graphicsDeviceName)) {}

bool SettingsService::IsSoundActive() const {
    return Settings().isSoundActive;
}

bool SettingsService::IsMusicActive() const {
    return Settings().isMusicActive;
}

bool SettingsService::IsVibrationActive() const {
    return Settings().isVibrationActive;
}

// The fidelity service stores the opposite flag, so reading and writing both negate it. Neither
// touches the chunk, so both work before Initialize.
bool SettingsService::IsHighGraphicsFidelity() const {
    return !graphicsFidelity->IsLowFidelityMode();
}

void SettingsService::SetIsHighGraphicsFidelity(bool value) {
    graphicsFidelity->SetIsLowFidelityMode(!value);
}

bool SettingsService::ShouldShowExchangeConfirmation() const {
    return Settings().shouldShowExchangeConfirmation;
}

Kestrel::Task<> SettingsService::Initialize(Kestrel::CancellationToken token) {
    // Once this is assigned, Settings() stops throwing; the missing records are filled in before
    // the first suspension, so no other caller meets a chunk without them.
    gameStateChunk = dataStorage->SafeLoadChunk<Stages::GameStateChunk>(Stages::GameStateChunk::Key);
    // A chunk written before the settings record existed has none: it starts from the defaults.
    if (!gameStateChunk->settingsState) {
        gameStateChunk->settingsState = std::make_shared<Stages::SettingsState>();
    }
    if (!gameStateChunk->privacyPolicyState) {
        gameStateChunk->privacyPolicyState = std::make_shared<Stages::PrivacyPolicyState>();
    }
    auto audio = audioSettings->Initialize(token);
    co_await audio;
    auto& settings = Settings();
    // The values passed are those already stored, so without force the three calls would return
    // early and the audio tracks would never receive the saved state.
    ChangeSound(settings.isSoundActive, true);
    ChangeMusic(settings.isMusicActive, true);
    ChangeVibration(settings.isVibrationActive, true);
    // Graphics are chosen automatically only while the record is unmarked; later starts leave the
    // fidelity service's value alone.
    if (!settings.isBeenInitialized) {
        const std::string device = graphicsDeviceName();
        const bool budget = IsBudgetDevice(device);
        Kestrel::Engine::Debug::Log(
            fmt::format("Автонастройка графики. GPU: {0}, бюджетный: {1}", device, budget ? "True" : "False"));
        SetIsHighGraphicsFidelity(!budget);
    }
    // Reaches the file with the chunk's next save.
    settings.isBeenInitialized = true;
}

void SettingsService::DontShowExchangeConfirmation() {
    Settings().shouldShowExchangeConfirmation = false;
    Save();
}

bool SettingsService::IsBudgetDevice(const std::string& graphicsDeviceName) {
    std::string lower = graphicsDeviceName;
    // The lambda takes unsigned char because std::tolower has undefined behaviour for negative
    // char values. "PowerVR Rogue" becomes "powervr rogue", which contains the word; an empty name
    // never matches.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(BudgetGpuWord) != std::string::npos;
}

// An unchanged value is ignored unless forced; otherwise the record is updated and saved before
// audio is told. The one sound flag drives both the SFX and the UI track.
void SettingsService::ChangeSound(bool value, bool force) {
    auto& settings = Settings();
    if (!force && settings.isSoundActive == value) {
        return;
    }
    settings.isSoundActive = value;
    Save();
    audioSettings->Toggle(IAudioSettings::Track::SFX, value);
    audioSettings->Toggle(IAudioSettings::Track::UI, value);
}

void SettingsService::ChangeMusic(bool value, bool force) {
    auto& settings = Settings();
    if (!force && settings.isMusicActive == value) {
        return;
    }
    settings.isMusicActive = value;
    Save();
    audioSettings->Toggle(IAudioSettings::Track::Music, value);
}

// Vibration has no track to toggle: the stored flag is the whole effect here.
void SettingsService::ChangeVibration(bool value, bool force) {
    auto& settings = Settings();
    if (!force && settings.isVibrationActive == value) {
        return;
    }
    settings.isVibrationActive = value;
    Save();
}

// Writes the whole chunk, not just the settings record, so changes made elsewhere in the same
// chunk object go with it.
void SettingsService::Save() {
    dataStorage->SaveChunk(gameStateChunk);
}

// Returns a mutable reference even from const getters; writing through it changes the chunk in
// memory, and Save is still needed to store it.
Stages::SettingsState& SettingsService::Settings() const {
    if (!gameStateChunk) {
        throw Kestrel::InvalidOperationException("SettingsService is used before Initialize");
    }
    return *gameStateChunk->settingsState;
}

}  // namespace Cobbleton::App
