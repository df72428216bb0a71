/*
 * Decides which snapshot is sent next and when the waiting one moves up. Progress is read from
 * each request's upload handle, so a request without a handle counts as not done and keeps the
 * first slot.
 */
#include "app/saves/SnapshotSaveQueue.h"

#include "platform/base/Exceptions.h"

namespace Cobbleton::App {

namespace Net = Kestrel::NetworkClient;

bool SaveRequest::IsDone() const {
    if (!requestHandler) {
        return false;
    }
    const Net::Status status = requestHandler->Status();
    return status == Net::Status::Cancelled || status == Net::Status::Error ||
           status == Net::Status::Complete;
}

bool SnapshotSaveQueue::TrySchedule(std::string payload) {
    auto request = std::make_shared<SaveRequest>(std::move(payload));
    if (!firstRequest) {
        firstRequest = std::move(request);
        return true;
    }
    // Saves A, B and C in a row leave A first and C second; B is dropped.
    secondRequest = std::move(request);
    return false;
}

std::shared_ptr<SaveRequest> SnapshotSaveQueue::FetchNext() {
    if (!firstRequest || firstRequest->IsDone()) {
        firstRequest = std::move(secondRequest);
        secondRequest.reset();
    }
    return firstRequest;
}

void SnapshotSaveQueue::Pop(const std::shared_ptr<SaveRequest>& request) {
    // With A uploading and B waiting, popping A cancels its upload and leaves B first with the
    // second slot empty.
    if (request && request == firstRequest) {
        if (!firstRequest->IsDone() && firstRequest->requestHandler) {
            firstRequest->requestHandler->Cancel();
        }
        firstRequest = std::move(secondRequest);
        secondRequest.reset();
        return;
    }
    if (request && request == secondRequest) {
        secondRequest.reset();
        return;
    }
    throw Kestrel::ArgumentOutOfRangeException("Такого элемента не найдено в очереди");
}

}  // namespace Cobbleton::App
