#pragma once

#include <exception>
#include <memory>
#include <string>

#include "app/backend/IBackendStateApi.h"
#include "app/interfaces/ISnapshotService.h"
#include "app/saves/SnapshotSaveQueue.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "core/lifecycle/IAppReloader.h"
#include "core/logging/IExceptionLogEvents.h"
#include "core/storage/IDataStorage.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/base/IDisposable.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"

namespace Cobbleton::App {

// Sends the whole local save to the backend through a two-slot queue (one upload in flight, at
// most one snapshot waiting) and can replace the local save by the backend's copy.
//
// A failed upload is logged and popped, and the loop goes on with the waiting snapshot, so later
// saves always reach the backend; the failed one is not resent (the client has already retried its
// connection errors, and the next save sends a newer state).
//
// The exception hook (one upload of the chunk files as last written, after the first logged
// exception) is armed by Initialize only; the service is bound without its lifecycle hooks, so in
// the game it stays unarmed.
class SnapshotService final : public ISnapshotService,
                              public Kestrel::Di::IInitializable,
                              public Kestrel::IDisposable {
public:
    using Dependencies = Kestrel::Di::Inject<
        std::shared_ptr<Kestrel::IAppReloader>, std::shared_ptr<Kestrel::IDataStorage>,
        std::shared_ptr<Kestrel::Backend::IBackendStateApi>, std::shared_ptr<Kestrel::IExceptionLogEvents>,
        Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;

    SnapshotService(std::shared_ptr<Kestrel::IAppReloader> appReloader,
                    std::shared_ptr<Kestrel::IDataStorage> dataStorage,
                    std::shared_ptr<Kestrel::Backend::IBackendStateApi> backendStateApi,
                    std::shared_ptr<Kestrel::IExceptionLogEvents> exceptionLogEvents,
                    Kestrel::CancellationToken sessionToken);
    ~SnapshotService() override;
    SnapshotService(const SnapshotService&) = delete;
    SnapshotService& operator=(const SnapshotService&) = delete;

    void Load() override;
    void Save() override;

    void Initialize() override;
    void Dispose() override;

    const SnapshotSaveQueue& SaveQueue() const { return state_->saveQueue; }

private:
    // What the sending loop needs, shared with it so that a loop still waiting on an upload when
    // the service goes (at a reload) never reaches into a destroyed service.
    struct SendState {
        std::shared_ptr<Kestrel::Backend::IBackendStateApi> backendStateApi;
        Kestrel::CancellationToken sessionToken;
        SnapshotSaveQueue saveQueue;
    };

    void SaveCore(bool withCacheSave);
    void OnExceptionLogged(std::exception_ptr exception);
    static Kestrel::Task<void> SendLoop(std::shared_ptr<SendState> state);
    static Kestrel::Task<void> LoadAsync(std::shared_ptr<Kestrel::Backend::IBackendStateApi> backendStateApi,
                                         std::shared_ptr<Kestrel::IAppReloader> appReloader,
                                         std::shared_ptr<Kestrel::IDataStorage> dataStorage,
                                         Kestrel::CancellationToken sessionToken);

    std::shared_ptr<Kestrel::IAppReloader> appReloader;
    std::shared_ptr<Kestrel::IDataStorage> dataStorage;
    std::shared_ptr<Kestrel::IExceptionLogEvents> exceptionLogEvents;
    std::shared_ptr<SendState> state_;
    Kestrel::EventSubscription exceptionSubscription_;
};

}  // namespace Cobbleton::App
