#pragma once

#include <string>
#include <utility>

#include "platform/di/Container.h"
#include "platform/di/Installer.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/Component.h"

namespace Kestrel::Engine {

// An installer placed in a scene as a component, so that a context can name it and its editor
// fields (settings) come from the scene file. Scene installers with fields derive from it and are
// registered with RegisterComponent<T>(name).
class InstallerBehaviour : public Component, public Di::Installer {
protected:
    InstallerBehaviour() { DropAllMessages(); }
};

// The scene form of a plain installer without arguments: installs a new TInstaller.
template <class TInstaller>
class InstallerComponent final : public InstallerBehaviour {
public:
    void InstallBindings(Di::Container& container) override { container.Install<TInstaller>(); }
};

// Makes a plain installer usable in scene files under `name`:
//     RegisterInstaller<ProjectCommonInstaller>("ProjectCommonInstaller");
template <class TInstaller>
const ComponentType& RegisterInstaller(std::string name) {
    return RegisterComponent<InstallerComponent<TInstaller>>(std::move(name));
}

}  // namespace Kestrel::Engine
