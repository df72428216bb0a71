#pragma once

#include <memory>
#include <string>

#include "app/saves/SaveRequest.h"

namespace Cobbleton::App {

// Two slots: the upload in flight (or the next one to send) and the one waiting behind it. A newer
// snapshot replaces the waiting one, so the backend gets the latest state without a backlog; it
// never cuts the upload in flight short.
class SnapshotSaveQueue {
public:
    // True when the request took the first slot: the caller starts the sending loop. Otherwise it
    // waits in the second slot, dropping any request that waited there unsent.
    bool TrySchedule(std::string payload);
    // Moves the waiting request up when the first slot is empty or done; the first slot's request.
    std::shared_ptr<SaveRequest> FetchNext();
    // Takes the request out (cancelling the first slot's upload when it still runs). A request in
    // neither slot is an ArgumentOutOfRangeException.
    void Pop(const std::shared_ptr<SaveRequest>& request);

    bool IsPending() const { return firstRequest != nullptr; }
    const std::shared_ptr<SaveRequest>& First() const { return firstRequest; }
    const std::shared_ptr<SaveRequest>& Second() const { return secondRequest; }

private:
    std::shared_ptr<SaveRequest> firstRequest;
    std::shared_ptr<SaveRequest> secondRequest;
};

}  // namespace Cobbleton::App
