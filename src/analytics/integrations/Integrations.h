/*
 * Declares the contracts and classes that start the telemetry and attribution SDKs, and the
 * installers that bind them. IIntegration is the common face of an adapter:
 * IntegrationsInitializer receives the bound adapters and starts them as a group, while crash
 * reporting takes its own path through ICrashReporting. In the editor, stubs stand behind the same
 * interfaces, so callers need no special case. Collaborators are shared pointers that arrive
 * through the constructors, whose parameter types are listed in Dependencies.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/integrations/ITelemetrySdkInitializer.h"
#include "app/backend/IUserIdProvider.h"
#include "platform/async/CompletionSource.h"
#include "platform/di/Inject.h"
#include "platform/di/Installer.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/TelemetrySdk.h"

namespace Kestrel::Integrations {

// An outside SDK the game starts.
class IIntegration {
public:
    virtual ~IIntegration() = default;
    virtual bool IsInitialized() const = 0;
    virtual Task<> InitializeAsync(CancellationToken token) = 0;
};

// Adds no members. The separate types give each SDK its own contract in the container, which
// AdapterInstaller<T> binds and then reuses for IIntegration.
class ITelemetrySdk : public IIntegration {};
class IAttributionSdk : public IIntegration {};

// Starts every integration together.
class IIntegrationsInitializer {
public:
    virtual ~IIntegrationsInitializer() = default;
    // Spelled without the final "d" of IIntegration::IsInitialized(); it sums up the answers of
    // the adapters.
    virtual bool IsInitialize() const = 0;
    virtual Task<> InitializeAsync(CancellationToken token) = 0;
};

// Not an IIntegration, so crash reporting is started by its own initializer and does not count in
// IsInitialize().
class ICrashReporting {
public:
    virtual ~ICrashReporting() = default;
    virtual Task<> InitializeReportingAsync(CancellationToken token) = 0;
};

class ICrashReportingInitializer {
public:
    virtual ~ICrashReportingInitializer() = default;
    virtual Task<> InitializeAsync(CancellationToken token) = 0;
};

// A step that needs a started telemetry SDK: TelemetrySdkIntegration calls it only after the
// start-up has given true.
class ITelemetrySdkPostProcess {
public:
    virtual ~ITelemetrySdkPostProcess() = default;
    virtual Task<> PostProcessAsync(CancellationToken token) = 0;
};

class IIntegrationDataProvider {
public:
    virtual ~IIntegrationDataProvider() = default;
    // AttributionSdkIntegration treats nullopt and an empty string alike, as a missing id, and
    // then starts its SDK without one.
    virtual Task<std::optional<std::string>> FetchUserId(CancellationToken token) = 0;
};

// The settings assets of the adapters.
struct IntegrationSettings {
    // Makes the type polymorphic, which the dynamic_pointer_cast in IntegrationsInstaller needs to
    // pick out a concrete settings type.
    virtual ~IntegrationSettings() = default;
};

struct AttributionSdkSettings final : IntegrationSettings {
    // A secret: kept here only, never logged or written.
    std::string devKey;
    std::string appId;
};

class IntegrationsInitializer final : public IIntegrationsInitializer {
public:
    using Dependencies = Di::Inject<std::vector<std::shared_ptr<IIntegration>>>;
    // The parameter types match Dependencies in order; change both together.
    explicit IntegrationsInitializer(std::vector<std::shared_ptr<IIntegration>> adapters)
        : adapters_(std::move(adapters)) {}
    bool IsInitialize() const override;
    Task<> InitializeAsync(CancellationToken token) override;

private:
    // Set once at construction. The order is the one in which adapters are asked to start, and it
    // also decides which failure is raised when several fail.
    std::vector<std::shared_ptr<IIntegration>> adapters_;
};

class CrashReportingInitializer final : public ICrashReportingInitializer {
public:
    using Dependencies = Di::Inject<std::vector<std::shared_ptr<ICrashReporting>>>;
    explicit CrashReportingInitializer(std::vector<std::shared_ptr<ICrashReporting>> reporters)
        : reporters_(std::move(reporters)) {}
    Task<> InitializeAsync(CancellationToken token) override;

private:
    std::vector<std::shared_ptr<ICrashReporting>> reporters_;
};

// The telemetry vendor's start-up, run once: later and concurrent callers share its result.
class TelemetrySdkInitializer final : public ITelemetrySdkInitializer {
public:
    using Dependencies = Di::Inject<std::shared_ptr<Sdk::TelemetrySdk>>;
    explicit TelemetrySdkInitializer(std::shared_ptr<Sdk::TelemetrySdk> sdk) : sdk_(std::move(sdk)) {}
    bool IsInitialized() const override { return isInitialized_; }
    Task<bool> InitializeAsync(CancellationToken token) override;

private:
    // Launched once, by the first InitializeAsync. It has to settle startup_ on every path, or the
    // callers sharing it would never resume.
    Task<> Run(CancellationToken token);

    std::shared_ptr<Sdk::TelemetrySdk> sdk_;
    // Turns true only after a successful run and is never set back.
    bool isInitialized_ = false;
    // Empty until the first InitializeAsync. From then on it both marks that a run has begun and
    // holds the result that callers share; resetting it would let a second run start.
    std::optional<CompletionSource<bool>> startup_;
};

// Depends on the shared initializer and not on TelemetrySdkIntegration, so crash reporting can
// come up before the integrations are started.
class VendorCrashReporting final : public ICrashReporting {
public:
    using Dependencies = Di::Inject<std::shared_ptr<ITelemetrySdkInitializer>, std::shared_ptr<Sdk::TelemetrySdk>>;
    VendorCrashReporting(std::shared_ptr<ITelemetrySdkInitializer> initializer, std::shared_ptr<Sdk::TelemetrySdk> sdk)
        : initializer_(std::move(initializer)), sdk_(std::move(sdk)) {}
    Task<> InitializeReportingAsync(CancellationToken token) override;

private:
    std::shared_ptr<ITelemetrySdkInitializer> initializer_;
    std::shared_ptr<Sdk::TelemetrySdk> sdk_;
};

class TelemetrySdkIntegration final : public ITelemetrySdk {
public:
    using Dependencies = Di::Inject<std::shared_ptr<ITelemetrySdkInitializer>,
                                    std::vector<std::shared_ptr<ITelemetrySdkPostProcess>>>;
    TelemetrySdkIntegration(std::shared_ptr<ITelemetrySdkInitializer> initializer,
                            std::vector<std::shared_ptr<ITelemetrySdkPostProcess>> postProcesses)
        : initializer_(std::move(initializer)), postProcesses_(std::move(postProcesses)) {}
    // Follows the shared start-up, so it can be true while post-processes have yet to run, or when
    // only crash reporting has triggered the start. Await InitializeAsync where the user id must
    // already be set.
    bool IsInitialized() const override { return initializer_->IsInitialized(); }
    Task<> InitializeAsync(CancellationToken token) override;

private:
    std::shared_ptr<ITelemetrySdkInitializer> initializer_;
    std::vector<std::shared_ptr<ITelemetrySdkPostProcess>> postProcesses_;
};

// Hands the user id to the crash and analytics sides and turns analytics collection on. The id is
// read once per call, so a later change is not picked up until this runs again.
class TelemetrySdkIntegrationPostProcessor final : public ITelemetrySdkPostProcess {
public:
    using Dependencies = Di::Inject<std::shared_ptr<Backend::IUserIdProvider>, std::shared_ptr<Sdk::TelemetrySdk>>;
    TelemetrySdkIntegrationPostProcessor(std::shared_ptr<Backend::IUserIdProvider> userIdProvider,
                                         std::shared_ptr<Sdk::TelemetrySdk> sdk)
        : userIdProvider_(std::move(userIdProvider)), sdk_(std::move(sdk)) {}
    Task<> PostProcessAsync(CancellationToken token) override;

private:
    std::shared_ptr<Backend::IUserIdProvider> userIdProvider_;
    std::shared_ptr<Sdk::TelemetrySdk> sdk_;
};

class AttributionSdkIntegration final : public IAttributionSdk {
public:
    using Dependencies = Di::Inject<std::shared_ptr<AttributionSdkSettings>, std::shared_ptr<IIntegrationDataProvider>,
                                    std::shared_ptr<Sdk::AttributionSdk>>;
    AttributionSdkIntegration(std::shared_ptr<AttributionSdkSettings> settings,
                              std::shared_ptr<IIntegrationDataProvider> dataProvider,
                              std::shared_ptr<Sdk::AttributionSdk> sdk)
        : settings_(std::move(settings)), dataProvider_(std::move(dataProvider)), sdk_(std::move(sdk)) {}
    // Asks the SDK itself, so there is no separate flag to keep in step with it.
    bool IsInitialized() const override { return sdk_->IsInitialized(); }
    Task<> InitializeAsync(CancellationToken token) override;

private:
    std::shared_ptr<AttributionSdkSettings> settings_;
    std::shared_ptr<IIntegrationDataProvider> dataProvider_;
    std::shared_ptr<Sdk::AttributionSdk> sdk_;
};

// Puts the backend's user id behind a task, so the attribution adapter can await it without
// knowing where it comes from.
class IntegrationDataProvider final : public IIntegrationDataProvider {
public:
    using Dependencies = Di::Inject<std::shared_ptr<Backend::IUserIdProvider>>;
    explicit IntegrationDataProvider(std::shared_ptr<Backend::IUserIdProvider> userIdProvider)
        : userIdProvider_(std::move(userIdProvider)) {}
    Task<std::optional<std::string>> FetchUserId(CancellationToken token) override;

private:
    std::shared_ptr<Backend::IUserIdProvider> userIdProvider_;
};

// Editor stand-ins: they only log.
class TelemetrySdkIntegrationStub final : public ITelemetrySdk, public ICrashReporting {
public:
    // True even before InitializeAsync, so in the editor this adapter never holds back
    // IsInitialize().
    bool IsInitialized() const override { return true; }
    Task<> InitializeAsync(CancellationToken token) override;
    Task<> InitializeReportingAsync(CancellationToken token) override;
};

class AttributionSdkIntegrationStub final : public IAttributionSdk {
public:
    bool IsInitialized() const override { return true; }
    Task<> InitializeAsync(CancellationToken token) override;
};

// The common base of the adapter installers.
class AdapterInstallerBase : public Di::Installer {};

// Binds the adapter T (the editor stub inside the editor, the SDK adapter otherwise) and
// IIntegration to it.
template <class T>
class AdapterInstaller : public AdapterInstallerBase {
public:
    // Defined in the .cpp, so it is instantiated only for the adapter types used there. An
    // installer for a new T placed in another source file would need an explicit instantiation to
    // link.
    void InstallBindings(Di::Container& container) override;
    // Has to bind T, as does the editor hook: the IIntegration binding added afterwards resolves
    // through it. Only one of the two runs.
    virtual void InstallBuildIntegration(Di::Container& container) = 0;
    virtual void InstallEditorIntegration(Di::Container& container) = 0;
};

// Binds ICrashReporting along with its own T. ITelemetrySdkInitializer comes from the build hook
// only, as the stub has no use for it.
class TelemetrySdkInstaller final : public AdapterInstaller<ITelemetrySdk> {
public:
    void InstallBuildIntegration(Di::Container& container) override;
    void InstallEditorIntegration(Di::Container& container) override;
};

class AttributionSdkInstaller final : public AdapterInstaller<IAttributionSdk> {
public:
    void InstallBuildIntegration(Di::Container& container) override;
    void InstallEditorIntegration(Di::Container& container) override;
};

// The adapter installers, telemetry first: adding an adapter is one line here.
std::vector<std::shared_ptr<AdapterInstallerBase>> CreateAdapterInstallers();

class IntegrationsInstaller final : public Di::Installer {
public:
    IntegrationsInstaller(std::vector<std::shared_ptr<IntegrationSettings>> settings, CancellationToken token)
        : settings_(std::move(settings)), token_(std::move(token)) {}
    void InstallBindings(Di::Container& container) override;

private:
    std::vector<std::shared_ptr<IntegrationSettings>> settings_;
    // Governs the crash reporting start only; the integrations use the token given to
    // IIntegrationsInitializer::InitializeAsync.
    CancellationToken token_;
};

// The log chain ending in crash reporting, the integrations and their start-up. Binds the vendor
// stand-ins (recording below the persistent data folder) unless they are bound already.
class IntegrationsServiceInstaller final : public Di::Installer {
public:
    IntegrationsServiceInstaller(std::vector<std::shared_ptr<IntegrationSettings>> settings, CancellationToken token)
        : settings_(std::move(settings)), token_(std::move(token)) {}
    void InstallBindings(Di::Container& container) override;

private:
    std::vector<std::shared_ptr<IntegrationSettings>> settings_;
    // The owner's token. Start-up work does not get it directly but through a linked source that
    // also fires when the container is disposed.
    CancellationToken token_;
};

}  // namespace Kestrel::Integrations
