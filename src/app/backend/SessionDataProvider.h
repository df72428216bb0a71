#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/backend/IOAuthStateProvider.h"
#include "app/backend/ISessionAnalytics.h"
#include "app/backend/ISessionDataProvider.h"
#include "platform/async/CompletionSource.h"
#include "platform/di/Inject.h"

namespace Kestrel {
template <class T>
class PersistentStorage;
}

namespace Kestrel::Backend {

// The one holder of the session, shared by the session API, the token delegate and analytics.
//
// The session file holds the installation's credentials, so it is kept owner-only: the file is
// written with mode 0600 into a folder of mode 0700 (a folder that cannot be made so fails the
// write), and a file found readable by others is narrowed when it is read.
class SessionDataProvider final : public ISessionDataProvider,
                                  public IOAuthStateProvider,
                                  public ISessionAnalytics {
public:
    using Storage = PersistentStorage<Backend::SessionData>;
    using Dependencies = Di::Inject<std::shared_ptr<Storage>>;
    explicit SessionDataProvider(std::shared_ptr<Storage> storage);

    std::shared_ptr<Backend::SessionData> SessionData() const override { return sessionData_; }
    bool LoadCachedData() override;
    // The file is written first: when that fails, the current record stays as it was.
    void SetCachedData(std::shared_ptr<Backend::SessionData> data) override;

    Task<> PendingAuthorizationRequest() const override;
    void AcquireAuthorizationRequest(std::string tag) override;
    // The section is cleared before its waiters resume, so that a waiter may open the next one.
    void ReleaseAuthorizationRequest() override;

    bool IsInitialSession() const override;

private:
    std::shared_ptr<Storage> storage_;
    std::shared_ptr<Backend::SessionData> sessionData_;
    std::optional<CompletionSource<>> authorizationRequest_;
    std::string authorizationRequestTag_;
};

}  // namespace Kestrel::Backend
