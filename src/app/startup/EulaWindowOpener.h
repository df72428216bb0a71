#pragma once

#include <memory>

#include "app/startup/IEulaWindowOpener.h"
#include "platform/di/Inject.h"

namespace Kestrel::Ui {
class WindowManager;
}

namespace Cobbleton::App {

// Opens the agreement window through the boot scene's window manager.
class EulaWindowOpener final : public IEulaWindowOpener {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::Ui::WindowManager>>;
    explicit EulaWindowOpener(std::shared_ptr<Kestrel::Ui::WindowManager> windowManager);

    Kestrel::Task<bool> OpenEulaWindow() override;

private:
    std::shared_ptr<Kestrel::Ui::WindowManager> windowManager;
};

}  // namespace Cobbleton::App
