#pragma once

#include <memory>

#include "platform/di/Installer.h"

namespace Kestrel {
class DataAssetRegistry;
}

namespace Kestrel::Input {

class KestrelInputSettings;

// The input framework in a private sub-container whose services run with the installing
// container's. It exposes PointerInputManager, ControlsMap, ISceneTappingController and the six
// gesture handlers, in dispatch order.
class InputSystemInstaller final : public Di::Installer {
public:
    explicit InputSystemInstaller(std::shared_ptr<KestrelInputSettings> kestrelInputSettings);

    void InstallBindings(Di::Container& c) override;

private:
    std::shared_ptr<KestrelInputSettings> kestrelInputSettings;
};

// Registers the "PointerInput" composite and the "ScreenNormalization" processor (harmless twice).
void RegisterInputLayouts();
// "InputListener".
void RegisterInputComponents();
// KestrelInputSettings.
void RegisterInputDataAssets(DataAssetRegistry& registry);

}  // namespace Kestrel::Input
