/*
 * Makes the engine's services available to dependency-injection containers. A Scope publishes a
 * PlatformServices through a thread-local pointer, and the installer reads that pointer and binds
 * each service as an existing instance. A Scope must therefore be alive on the same thread while
 * InstallBindings runs.
 */
#include "platform/engine/services/PlatformServices.h"

#include "platform/addressables/IContentSystem.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Time.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/DeviceInfo.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/localization/LocalizationSettings.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/web/WebRequestService.h"

namespace Kestrel::Engine {

namespace {

thread_local const PlatformServices* currentServices = nullptr;

// The engine owns these; the container only hands them out.
template <class T>
std::shared_ptr<T> Unowned(T& object) {
    // The aliasing constructor with an empty owner gives a pointer with no control block: it is
    // non-null, counts no references and deletes nothing. The object must outlive whoever holds
    // it.
    return std::shared_ptr<T>(std::shared_ptr<T>(), &object);
}

}  // namespace

const PlatformServices* PlatformServices::Current() {
    return currentServices;
}

// Keeps the address of the services, so they must outlive the scope.
PlatformServices::Scope::Scope(const PlatformServices& services)
    : services_(&services), previous_(currentServices) {
    currentServices = services_;
}

PlatformServices::Scope::~Scope() {
    // Steps back to what was current before. With B opened inside A, the end of B brings A's
    // services back, and the end of A brings back what preceded it.
    if (currentServices == services_) {
        currentServices = previous_;
    }
}

void PlatformServicesInstaller::InstallBindings(Di::Container& c) {
    const PlatformServices* services = PlatformServices::Current();
    // Everything is checked before the first Bind, so a failure leaves the container without a
    // partial set of bindings.
    if (services == nullptr || services->runtime == nullptr || !services->web || !services->content) {
        throw InvalidOperationException(
            "PlatformServicesInstaller: the player has not provided the platform services");
    }
    Runtime& runtime = *services->runtime;
    c.Bind<Runtime>().FromInstance(Unowned(runtime));
    c.Bind<FrameLoop>().FromInstance(Unowned(runtime.Loop()));
    c.Bind<Time>().FromInstance(Unowned(runtime.Loop().Time()));
    c.Bind<SceneManager>().FromInstance(Unowned(runtime.GetSceneManager()));
    c.Bind<ApplicationState>().FromInstance(Unowned(runtime.GetApplication()));
    c.Bind<DeviceInfo>().FromInstance(Unowned(runtime.GetDevice()));
    c.Bind<LocalizationSettings>().FromInstance(Unowned(runtime.GetLocalization()));
    // These two are already held by shared_ptr and are handed over as such, without the Unowned
    // wrapper.
    c.Bind<WebRequestService>().FromInstance(services->web);
    c.Bind<Content::IContentSystem>().FromInstance(services->content);
}

void RegisterPlatformServicesComponents() {
    RegisterComponent<PlatformServicesInstaller>("PlatformServicesInstaller");
}

}  // namespace Kestrel::Engine
