#pragma once

#include "platform/di/Installer.h"

namespace Cobbleton::Fx {

// Starts the haptics library; start-up calls it once the periodic ping runs.
class IHapticInitializer {
public:
    virtual ~IHapticInitializer() = default;
    virtual void Initialize() = 0;
};

class HapticInitializer final : public IHapticInitializer {
public:
    void Initialize() override;
};

// Binds IHapticInitializer over the haptics library.
class HapticInstaller final : public Kestrel::Di::Installer {
public:
    void InstallBindings(Kestrel::Di::Container& c) override;

    // Binds into `into` the HapticSettings found under `scene`'s hierarchy, once; nothing when the
    // scene has none (nothing then vibrates).
    static void BindSceneSettings(Kestrel::Di::Container& scene, Kestrel::Di::Container& into);
};

}  // namespace Cobbleton::Fx
