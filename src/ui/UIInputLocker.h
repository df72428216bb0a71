#pragma once

#include <memory>

#include "core/DoorKeeper.h"
#include "core/IInputLocker.h"
#include "platform/di/Inject.h"
#include "ui/UIFilter.h"

namespace Kestrel::Ui {

// Input locks as counted holds on the UI filter: the first hold locks it, the last release unlocks it.
class UIInputLocker final : public IInputLocker {
public:
    using Dependencies = Di::Inject<std::shared_ptr<DoorKeeper>, std::shared_ptr<IUIFilter>>;

    UIInputLocker(std::shared_ptr<DoorKeeper> doorKeeper, std::shared_ptr<IUIFilter> uiFilter);

    std::shared_ptr<IDisposable> LockInput() override;

private:
    std::shared_ptr<DoorKeeper> doorKeeper;
    std::shared_ptr<ILockable> uiFilter;
};

}  // namespace Kestrel::Ui
