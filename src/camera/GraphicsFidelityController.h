#pragma once

#include <memory>
#include <string_view>

#include "camera/GraphicsFidelityModeData.h"
#include "camera/GraphicsFidelitySettings.h"
#include "camera/IGraphicsFidelity.h"
#include "core/lifecycle/AppLifecycleDispatcher.h"
#include "core/storage/PersistentStorage.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"

namespace Kestrel {

// Owns the graphics mode. A switch sets the target frame rate, the global shader keyword
// "_LOWQUALITY_ON" (on in low fidelity), the engine's quality level (0 low, 1 high) and announces
// the new mode. The mode is kept in its record file, written on every change and whenever the
// application is paused, and read when the service starts (no readable record: high fidelity).
class GraphicsFidelityController final : public IGraphicsFidelity,
                                         public Di::IInitializable,
                                         public Di::IDisposable {
public:
    static constexpr std::string_view LowQualityKeyword = "_LOWQUALITY_ON";

    using Storage = PersistentStorage<GraphicsFidelityModeData>;
    using Dependencies = Di::Inject<std::shared_ptr<GraphicsFidelitySettings>,
                                    std::shared_ptr<AppLifecycleDispatcher>, std::shared_ptr<Storage>>;
    using Interfaces = Di::Types<IGraphicsFidelity, Di::IInitializable, Di::IDisposable>;

    GraphicsFidelityController(std::shared_ptr<GraphicsFidelitySettings> fidelitySettings,
                               std::shared_ptr<AppLifecycleDispatcher> appLifecycleDispatcher,
                               std::shared_ptr<Storage> graphicsModeStorage);

    Event<bool>& OnFidelityChanged() override { return onFidelityChanged_; }
    bool IsLowFidelityMode() const override { return isLowFidelityMode; }
    void SetIsLowFidelityMode(bool isLowFidelityMode) override;
    void SetTargetFramerate(std::int32_t framesPerSecond) override;

    void Initialize() override;
    void Dispose() override;

private:
    void SwitchFidelityMode(bool isLow);
    void Save();
    bool LoadIsLow();

    std::shared_ptr<GraphicsFidelitySettings> fidelitySettings;
    std::shared_ptr<AppLifecycleDispatcher> appLifecycleDispatcher;
    std::shared_ptr<Storage> graphicsModeStorage;
    Event<bool> onFidelityChanged_;
    EventSubscription pauseSubscription_;
    bool isLowFidelityMode = false;
};

}  // namespace Kestrel
