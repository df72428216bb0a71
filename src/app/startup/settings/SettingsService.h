#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/ISettingsService.h"
#include "platform/di/Inject.h"

namespace Kestrel {
class IDataStorage;
class IGraphicsFidelity;
}  // namespace Kestrel
namespace Cobbleton::Audio {
class IAudioSettings;
}
namespace Cobbleton::Stages {
class GameStateChunk;
struct SettingsState;
}  // namespace Cobbleton::Stages

namespace Cobbleton::App {

// The settings kept in the "game-state" chunk's "settings" record (saved at once on change) and
// applied to the audio tracks; graphics fidelity belongs to the fidelity service.
class SettingsService final : public ISettingsService {
public:
    static constexpr const char* BudgetGpuWord = "powervr";

    using Dependencies =
        Kestrel::Di::Inject<Kestrel::Di::InjectionConstructor, std::shared_ptr<Kestrel::IDataStorage>,
                            std::shared_ptr<Audio::IAudioSettings>, std::shared_ptr<Kestrel::IGraphicsFidelity>>;
    // The device's graphics name comes from the engine's system information.
    SettingsService(Kestrel::Di::InjectionConstructor, std::shared_ptr<Kestrel::IDataStorage> dataStorage,
                    std::shared_ptr<Audio::IAudioSettings> audioSettings,
                    std::shared_ptr<Kestrel::IGraphicsFidelity> graphicsFidelity);
    SettingsService(std::shared_ptr<Kestrel::IDataStorage> dataStorage,
                    std::shared_ptr<Audio::IAudioSettings> audioSettings,
                    std::shared_ptr<Kestrel::IGraphicsFidelity> graphicsFidelity,
                    std::function<std::string()> graphicsDeviceName);

    bool IsSoundActive() const override;
    void SetIsSoundActive(bool value) override { ChangeSound(value, false); }
    bool IsMusicActive() const override;
    void SetIsMusicActive(bool value) override { ChangeMusic(value, false); }
    bool IsVibrationActive() const override;
    void SetIsVibrationActive(bool value) override { ChangeVibration(value, false); }
    bool IsHighGraphicsFidelity() const override;
    void SetIsHighGraphicsFidelity(bool value) override;
    bool ShouldShowExchangeConfirmation() const override;
    Kestrel::Task<> Initialize(Kestrel::CancellationToken token) override;
    void DontShowExchangeConfirmation() override;

    // Whether a graphics device of that name counts as a budget one ("powervr", any case).
    static bool IsBudgetDevice(const std::string& graphicsDeviceName);

private:
    void ChangeSound(bool value, bool force);
    void ChangeMusic(bool value, bool force);
    void ChangeVibration(bool value, bool force);
    void Save();
    // Before Initialize there is no chunk.
    Stages::SettingsState& Settings() const;

    std::shared_ptr<Kestrel::IDataStorage> dataStorage;
    std::shared_ptr<Audio::IAudioSettings> audioSettings;
    std::shared_ptr<Kestrel::IGraphicsFidelity> graphicsFidelity;
    std::function<std::string()> graphicsDeviceName;
    std::shared_ptr<Stages::GameStateChunk> gameStateChunk;
};

}  // namespace Cobbleton::App
