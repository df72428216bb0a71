/*
 * Takes each input lock as a door keeper's hold on the UI filter.
 */
#include "ui/UIInputLocker.h"

#include "platform/base/Exceptions.h"

namespace Kestrel::Ui {

UIInputLocker::UIInputLocker(std::shared_ptr<DoorKeeper> keeper, std::shared_ptr<IUIFilter> filter)
    : doorKeeper(std::move(keeper)), uiFilter(std::dynamic_pointer_cast<ILockable>(filter)) {
    // A filter that does not implement ILockable casts to null and is refused like a missing one.
    if (!doorKeeper || !uiFilter) {
        throw ArgumentNullException(!doorKeeper ? "doorKeeper" : "uiFilter");
    }
}

std::shared_ptr<IDisposable> UIInputLocker::LockInput() {
    return doorKeeper->Lock(uiFilter);
}

}  // namespace Kestrel::Ui
