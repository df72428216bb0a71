#pragma once

#include <memory>

#include "platform/di/Installer.h"

namespace Kestrel::Ui {

class IWindowPathResolver;

// One window system for a scene: filter, input locker, manager, factories, windows root and the
// scene's path resolver.
class WindowsSystemInstaller final : public Di::Installer {
public:
    explicit WindowsSystemInstaller(std::shared_ptr<IWindowPathResolver> windowPathResolver);

    void InstallBindings(Di::Container& c) override;

private:
    std::shared_ptr<IWindowPathResolver> windowPathResolver;
};

}  // namespace Kestrel::Ui
