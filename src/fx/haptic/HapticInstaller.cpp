#include "fx/haptic/HapticInstaller.h"

#include "platform/di/Container.h"
#include "platform/feedback/Haptics.h"

namespace Cobbleton::Fx {

void HapticInitializer::Initialize() {
    Kestrel::Feedback::Haptics::Initialize();
}

void HapticInstaller::InstallBindings(Kestrel::Di::Container& c) {
    c.Bind<IHapticInitializer>().To<HapticInitializer>().AsSingle();
}

}  // namespace Cobbleton::Fx
