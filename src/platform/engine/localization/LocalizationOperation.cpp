/*
 * Records one outcome and then runs the waiting handlers. The status is set before they run, so a
 * handler sees a finished operation.
 */
#include "platform/engine/localization/LocalizationOperation.h"

namespace Kestrel::Engine {

void LocalizationOperation::OnCompleted(std::function<void(LocalizationOperation&)> handler) {
    if (IsDone()) {
        handler(*this);
        return;
    }
    handlers_.push_back(std::move(handler));
}

void LocalizationOperation::Succeed() {
    if (IsDone()) {
        return;
    }
    status_ = Status::Succeeded;
    Finish();
}

void LocalizationOperation::Fail(std::exception_ptr error) {
    if (IsDone()) {
        return;
    }
    status_ = Status::Failed;
    error_ = std::move(error);
    Finish();
}

void LocalizationOperation::Finish() {
    // Taken out of the operation, so the handlers and what they captured are released when this
    // returns.
    auto handlers = std::move(handlers_);
    handlers_.clear();
    for (auto& handler : handlers) {
        handler(*this);
    }
}

}  // namespace Kestrel::Engine
