/*
 * Binds the user id interface to a single UserIdProvider, shared by those who resolve it from the
 * container.
 */
#include "app/backend/UserIdMonoInstaller.h"

#include "app/backend/UserIdProvider.h"
#include "platform/di/Container.h"

namespace Kestrel::Backend {

void UserIdMonoInstaller::InstallBindings(Di::Container& container) {
    container.Bind<IUserIdProvider>().To<UserIdProvider>().AsSingle();
}

}  // namespace Kestrel::Backend
