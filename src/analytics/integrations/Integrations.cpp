/*
 * Starts the outside SDKs and wires them into the dependency container.
 * IntegrationsServiceInstaller is the way in: it binds the SDK objects and the log chain, then
 * installs IntegrationsInstaller, which adds the adapters and the two initializers. Crash
 * reporting begins when its initializer is created, while the integrations wait for a call to
 * IntegrationsInitializer::InitializeAsync. In a build both paths meet in one
 * TelemetrySdkInitializer, so the vendor start-up runs once, whichever arrives first.
 */
#include "analytics/integrations/Integrations.h"

#include "analytics/logging/ClientLoggerInstaller.h"
#include "analytics/logging/CrashReportingLogger.h"
#include "analytics/logging/DebugLogHandler.h"
#include "analytics/logging/TelemetryCrashReporting.h"
#include "core/logging/IClientLogger.h"
#include "platform/di/Container.h"
#include "platform/engine/Debug.h"
#include "platform/engine/app/Application.h"

namespace Kestrel::Integrations {

// An empty adapter list counts as initialized, and one adapter that is not ready makes the answer
// false. After a telemetry start that returned false this stays false, although InitializeAsync
// finished without an error.
bool IntegrationsInitializer::IsInitialize() const {
    for (const auto& adapter : adapters_) {
        if (!adapter->IsInitialized()) {
            return false;
        }
    }
    return true;
}

namespace {

// Every task runs to its end; the first failure, if any, is raised afterwards.
Task<> AwaitAll(std::vector<Task<>> tasks) {
    std::exception_ptr failure;
    for (auto& task : tasks) {
        try {
            co_await std::move(task);
        } catch (...) {
            // Chosen by list order, not by time: if the second and third of three tasks fail, the
            // third is still awaited and the second's exception is the one raised. Later failures
            // are dropped.
            if (!failure) {
                failure = std::current_exception();
            }
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace

// Not a coroutine itself: it collects a task from each adapter before the first is awaited, then
// moves the list into AwaitAll, whose frame owns the tasks until they finish.
Task<> IntegrationsInitializer::InitializeAsync(CancellationToken token) {
    std::vector<Task<>> tasks;
    for (const auto& adapter : adapters_) {
        tasks.push_back(adapter->InitializeAsync(token));
    }
    return AwaitAll(std::move(tasks));
}

// Each reporter gets its own copy of the token, so one cancellation reaches them all.
Task<> CrashReportingInitializer::InitializeAsync(CancellationToken token) {
    std::vector<Task<>> tasks;
    for (const auto& reporter : reporters_) {
        tasks.push_back(reporter->InitializeReportingAsync(token));
    }
    return AwaitAll(std::move(tasks));
}

// Three cases: a finished start gives true at once, the first call creates startup_ and launches
// Run, and a call in between joins that run. startup_ is never cleared, so a run that ended in
// false or an exception hands the same outcome to later callers and is not repeated.
Task<bool> TelemetrySdkInitializer::InitializeAsync(CancellationToken token) {
    if (isInitialized_) {
        return Task<bool>::FromResult(true);
    }
    if (!startup_) {
        // The first caller's token governs the one run.
        startup_.emplace();
        // startup_ has to exist before this call, because Run settles it and may get that far
        // before returning. The task itself can be forgotten, as callers learn the outcome from
        // startup_.
        Run(std::move(token)).Forget();
    }
    return startup_->Task();
}

Task<> TelemetrySdkInitializer::Run(CancellationToken token) {
    try {
        Engine::Debug::Log("Telemetry: switching to the main thread to check the dependencies");
        Engine::Debug::Log("Telemetry: checking the dependencies");
        const Sdk::DependencyStatus status = co_await sdk_->CheckAndFixDependenciesAsync(token);
        // Unresolved dependencies give an ordinary false and not an exception, so callers can skip
        // their own setup and carry on.
        if (status != Sdk::DependencyStatus::Available) {
            Engine::Debug::LogError("Telemetry: could not resolve all dependencies: " +
                                    std::string(Sdk::ToString(status)));
            startup_->TrySetResult(false);
            co_return;
        }
        (void)sdk_->DefaultInstance();
        // Set before the result is published, so a caller woken by that result already sees
        // IsInitialized() as true.
        isInitialized_ = true;
        startup_->TrySetResult(true);
    } catch (...) {
        // Passes the failure on to the waiting callers. Nobody watches the forgotten task, so
        // without this they would wait forever.
        startup_->TrySetException(std::current_exception());
    }
}

// Turns crash collection on only if the shared start-up succeeded. On false the setting is left
// untouched and the outcome still logged; an exception skips the log line and goes to the caller.
Task<> VendorCrashReporting::InitializeReportingAsync(CancellationToken token) {
    const bool started = co_await initializer_->InitializeAsync(std::move(token));
    if (started) {
        sdk_->SetCrashCollectionEnabled(true);
    }
    Engine::Debug::Log(std::string("Crash reporting initialized: ") + (started ? "true" : "false"));
}

// The token is copied into the first call because the loop needs it again. Post-processes run one
// at a time in list order, and one that throws keeps the later ones from running. A start that
// returns false ends quietly, so only IsInitialized() reveals it.
Task<> TelemetrySdkIntegration::InitializeAsync(CancellationToken token) {
    const bool started = co_await initializer_->InitializeAsync(token);
    if (!started) {
        co_return;
    }
    for (const auto& postProcess : postProcesses_) {
        co_await postProcess->PostProcessAsync(token);
    }
}

Task<> TelemetrySdkIntegrationPostProcessor::PostProcessAsync(CancellationToken) {
    Engine::Debug::Log("Telemetry: post-setup");
    // An unknown user becomes an empty string, so both user id calls below are still made.
    const std::string userId = userIdProvider_->UserId().value_or(std::string());
    sdk_->SetCrashUserId(userId);
    sdk_->SetAnalyticsCollectionEnabled(true);
    sdk_->SetAnalyticsUserId(userId);
    return Task<>::CompletedTask();
}

// The order matters: waiting for a user id is turned on before InitSdk, then the id is fetched,
// and StartSdk comes last. A missing or empty id turns the waiting off again, since none will
// follow. If the fetch throws, StartSdk is not reached.
Task<> AttributionSdkIntegration::InitializeAsync(CancellationToken token) {
    sdk_->WaitForCustomerUserId(true);
    sdk_->InitSdk(settings_->devKey, settings_->appId);
    sdk_->SetIsDebug(false);
    const std::optional<std::string> userId = co_await dataProvider_->FetchUserId(std::move(token));
    if (!userId || userId->empty()) {
        sdk_->WaitForCustomerUserId(false);
        Engine::Debug::LogError("Attribution: the customer user id is missing, starting the SDK without it");
    } else {
        sdk_->SetCustomerUserId(*userId);
    }
    sdk_->StartSdk();
}

// Answers at once with the id the provider has at this moment; it does not wait for one to appear.
Task<std::optional<std::string>> IntegrationDataProvider::FetchUserId(CancellationToken) {
    return Task<std::optional<std::string>>::FromResult(userIdProvider_->UserId());
}

Task<> TelemetrySdkIntegrationStub::InitializeAsync(CancellationToken) {
    Engine::Debug::Log("Editor telemetry integration initialized");
    return Task<>::CompletedTask();
}

Task<> TelemetrySdkIntegrationStub::InitializeReportingAsync(CancellationToken) {
    Engine::Debug::Log("Editor crash reporting initialized");
    return Task<>::CompletedTask();
}

Task<> AttributionSdkIntegrationStub::InitializeAsync(CancellationToken) {
    Engine::Debug::Log("Editor attribution integration initialized");
    return Task<>::CompletedTask();
}

template <class T>
void AdapterInstaller<T>::InstallBindings(Di::Container& c) {
    if (Engine::Application::IsEditor()) {
        InstallEditorIntegration(c);
    } else {
        InstallBuildIntegration(c);
    }
    // Resolves through T, so asking for IIntegration gives the adapter bound above and not a
    // second one. Each adapter installer adds one such binding, and IntegrationsInitializer
    // receives them together as a list.
    c.Bind<IIntegration>().template To<T>().FromResolve().AsCached();
}

// The single ITelemetrySdkInitializer is shared by the integration and crash reporting; separate
// instances would each run the vendor start-up.
void TelemetrySdkInstaller::InstallBuildIntegration(Di::Container& c) {
    c.Bind<ITelemetrySdkInitializer>().To<TelemetrySdkInitializer>().AsSingle();
    c.Bind<ITelemetrySdk>().To<TelemetrySdkIntegration>().AsSingle();
    c.Bind<ICrashReporting>().To<VendorCrashReporting>().AsSingle();
}

void TelemetrySdkInstaller::InstallEditorIntegration(Di::Container& c) {
    c.Bind<ITelemetrySdk>().To<TelemetrySdkIntegrationStub>().AsSingle();
    // One stub object plays both roles. The two interfaces are unrelated, hence the dynamic cast,
    // which would give null if ITelemetrySdk were bound to another type.
    c.Bind<ICrashReporting>().FromMethod([](Di::InjectContext& ctx) {
        return std::dynamic_pointer_cast<TelemetrySdkIntegrationStub>(ctx.Container().Resolve<ITelemetrySdk>());
    }).AsCached();
}

void AttributionSdkInstaller::InstallBuildIntegration(Di::Container& c) {
    c.Bind<IAttributionSdk>().To<AttributionSdkIntegration>().AsSingle();
}

void AttributionSdkInstaller::InstallEditorIntegration(Di::Container& c) {
    c.Bind<IAttributionSdk>().To<AttributionSdkIntegrationStub>().AsSingle();
}

std::vector<std::shared_ptr<AdapterInstallerBase>> CreateAdapterInstallers() {
    return {std::make_shared<TelemetrySdkInstaller>(), std::make_shared<AttributionSdkInstaller>()};
}

void IntegrationsInstaller::InstallBindings(Di::Container& c) {
    for (const auto& settings : settings_) {
        // Settings of another type fail the cast and are passed over.
        if (auto attribution = std::dynamic_pointer_cast<AttributionSdkSettings>(settings)) {
            c.Bind<AttributionSdkSettings>().FromInstance(attribution).AsSingle();
        }
    }
    for (const auto& installer : CreateAdapterInstallers()) {
        c.Install(*installer);
    }
    c.Bind<IIntegrationsInitializer>().To<IntegrationsInitializer>().AsSingle();
    // A local copy, so the factory below holds its own token and no pointer to this installer,
    // which may be gone when the factory runs.
    const CancellationToken token = token_;
    c.Bind<ICrashReportingInitializer>()
        .FromMethod([token](Di::InjectContext& ctx) {
            auto initializer = ctx.Container().Instantiate<CrashReportingInitializer>();
            Engine::Debug::Log("Инциализация крэш репортов");
            // Does not wait: the container gets the initializer while the reporters are still
            // starting. NonLazy makes this happen without anyone asking for the initializer.
            initializer->InitializeAsync(token).Forget();
            return initializer;
        })
        .AsSingle()
        .NonLazy();
}

namespace {

// The start-up tasks are forgotten and outlive the frame that starts them; their coroutines hold
// the adapters of this container. Cancelling them when the container tears down (disposables go
// first, while every instance is still alive) ends them before those adapters are freed, also
// when the boot fails and the owner's destroy token never fires.
class IntegrationsStartupScope final : public Di::IDisposable {
public:
    // Linking makes the token fire on whichever comes first, the owner's cancellation or
    // Dispose().
    explicit IntegrationsStartupScope(const CancellationToken& owner)
        : source_(CancellationTokenSource::CreateLinkedTokenSource(owner)) {}
    CancellationToken Token() const noexcept { return source_.Token(); }
    void Dispose() override { source_.Cancel(); }

private:
    CancellationTokenSource source_;
};

}  // namespace

// The scope is created first because the logger factory and IntegrationsInstaller both take its
// token.
void IntegrationsServiceInstaller::InstallBindings(Di::Container& c) {
    auto scope = std::make_shared<IntegrationsStartupScope>(token_);
    c.Bind<Di::IDisposable>().FromInstance(scope).AsCached();
    const CancellationToken startupToken = scope->Token();
    const auto dataFolder = Engine::Application::PersistentDataPath();
    c.Bind<Sdk::TelemetrySdk>()
        .FromMethod([dataFolder](Di::InjectContext&) {
            Sdk::TelemetrySettings settings;
            settings.dataFolder = dataFolder;
            return std::make_shared<Sdk::TelemetrySdk>(settings);
        })
        .AsSingle()
        .IfNotBound();
    c.Bind<Sdk::AttributionSdk>()
        .FromMethod([dataFolder](Di::InjectContext&) {
            return std::make_shared<Sdk::AttributionSdk>(Sdk::AttributionSettings{dataFolder});
        })
        .AsSingle()
        .IfNotBound();
    c.BindInterfacesAndSelfTo<DebugLogHandler, Di::IInitializable>().AsSingle();
    c.Bind<ITelemetrySdkPostProcess>().To<TelemetrySdkIntegrationPostProcessor>().AsSingle();

    // The logger and its crash reporting SDK are bound in a sub-container; the outer one forwards
    // just the two logging interfaces below.
    auto logging = c.CreateSubContainerWithKernel();
    logging->Bind<ICrashReportingSdk>().To<TelemetryCrashReporting>().AsSingle();
    const CancellationToken token = startupToken;
    logging->Bind<CrashReportingLogger>()
        .FromMethod([token](Di::InjectContext& ctx) {
            auto logger = ctx.Container().Instantiate<CrashReportingLogger>();
            logger->EnableCrashReportingLogging(token).Forget();
            return logger;
        })
        .AsCached()
        .NonLazy();
    logging->Install<ClientLoggerInstaller<CrashReportingLogger>>(Json::DefaultSettings);
    c.Bind<IClientLogger>().FromSubContainerResolve(logging).AsSingle();
    c.Bind<IExceptionLogEvents>().FromSubContainerResolve(logging).AsSingle();

    c.Bind<IIntegrationDataProvider>().To<IntegrationDataProvider>().AsSingle();
    // Takes the scope's token and not token_, so the crash reporting start is also cancelled when
    // this container is disposed.
    c.Install<IntegrationsInstaller>(settings_, startupToken);
}

}  // namespace Kestrel::Integrations
