/*
 * Takes snapshots of the local storage, queues them for upload and fetches the backend's copy
 * back. SaveCore schedules a snapshot and starts SendLoop only when the first slot was free;
 * otherwise the loop already running picks the snapshot up after its current upload. SendLoop and
 * LoadAsync are static and work on shared pointers passed to them, so neither needs the service to
 * outlive its awaits.
 */
#include "app/saves/SnapshotService.h"

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"

namespace Cobbleton::App {

using namespace Kestrel;

SnapshotService::SnapshotService(std::shared_ptr<IAppReloader> appReloader,
                                 std::shared_ptr<IDataStorage> dataStorage,
                                 std::shared_ptr<Backend::IBackendStateApi> backendStateApi,
                                 std::shared_ptr<IExceptionLogEvents> exceptionLogEvents,
                                 CancellationToken sessionToken)
    : appReloader(std::move(appReloader)),
      dataStorage(std::move(dataStorage)),
      exceptionLogEvents(std::move(exceptionLogEvents)),
      state_(
          std::make_shared<SendState>(SendState{std::move(backendStateApi), std::move(sessionToken), {}})) {
    // exceptionLogEvents is left out of the check because it may be null; Initialize then
    // subscribes to nothing.
    if (!this->appReloader || !this->dataStorage || !state_->backendStateApi) {
        throw ArgumentNullException("SnapshotService: a reloader, a storage and a game-state API are needed");
    }
}

SnapshotService::~SnapshotService() {
    Dispose();
}

void SnapshotService::Initialize() {
    if (exceptionLogEvents && !exceptionSubscription_) {
        exceptionSubscription_ = exceptionLogEvents->ExceptionLogged().Add(
            [this](std::exception_ptr exception) { OnExceptionLogged(exception); });
    }
}

void SnapshotService::Dispose() {
    if (exceptionSubscription_) {
        exceptionLogEvents->ExceptionLogged().Remove(exceptionSubscription_);
        exceptionSubscription_ = {};
    }
}

void SnapshotService::OnExceptionLogged(std::exception_ptr) {
    // Once: the snapshot of the files as last written, without the cache that may be what failed.
    Dispose();
    SaveCore(false);
}

void SnapshotService::Save() {
    SaveCore(true);
}

void SnapshotService::SaveCore(bool withCacheSave) {
    std::string snapshot = dataStorage->TakeSnapshotJson(withCacheSave, false);
    // An occupied first slot means a loop is at work, since the loop ends only once the queue is
    // empty. Starting another here would send the same request twice.
    if (state_->saveQueue.TrySchedule(std::move(snapshot))) {
        SendLoop(state_).Forget();
    }
}

Task<void> SnapshotService::SendLoop(std::shared_ptr<SendState> state) {
    while (state->saveQueue.IsPending()) {
        std::shared_ptr<SaveRequest> request = state->saveQueue.FetchNext();
        std::shared_ptr<NetworkClient::IRequestHandler> handler;
        std::exception_ptr failure;
        try {
            handler = state->backendStateApi->SaveState(request->Payload(), state->sessionToken);
            // Stored before the wait so that the queue can read the upload's status and cancel it.
            request->requestHandler = handler;
            if (handler) {
                auto completion = handler->CompleteTask();
                // A cancelled upload (the session ended) ends the wait normally.
                [[maybe_unused]] auto response = co_await completion.SuppressCancellation();
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            Engine::Debug::LogException(failure);
        }
        // Popped after a failure too: if SaveState threw, the request has no handle and never
        // counts as done, so FetchNext would return it again without end. During the wait new
        // saves touch only the second slot, so the request is still the first.
        state->saveQueue.Pop(request);
        if (handler) {
            // Disposed after Pop, which still reads the handle's status.
            handler->Dispose();
        }
    }
}

void SnapshotService::Load() {
    LoadAsync(state_->backendStateApi, appReloader, dataStorage, state_->sessionToken).Forget();
}

Task<void> SnapshotService::LoadAsync(std::shared_ptr<Backend::IBackendStateApi> backendStateApi,
                                      std::shared_ptr<IAppReloader> appReloader,
                                      std::shared_ptr<IDataStorage> dataStorage,
                                      CancellationToken sessionToken) {
    auto fetch = backendStateApi->GetState(sessionToken);
    // A failed or cancelled fetch throws here, before the reload, and leaves the local files
    // untouched.
    std::string snapshot = co_await fetch;
    // The reload only starts here; the chunk files are replaced before the boot scene loads again.
    appReloader->Reload();
    dataStorage->ApplySnapshotJson(snapshot);
}

}  // namespace Cobbleton::App
