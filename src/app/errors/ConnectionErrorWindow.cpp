#include "app/errors/ConnectionErrorWindow.h"

namespace Cobbleton::App {

void ConnectionErrorWindow::Reload() {
    if (data_ && !data_->completionSource.Task().IsCompleted()) {
        data_->completionSource.TrySetResult();
    }
}

}  // namespace Cobbleton::App
