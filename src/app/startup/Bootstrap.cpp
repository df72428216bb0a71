/*
 * Runs the start-up as one coroutine, InitializeAsync, inside RunAsync, which turns an escaping
 * exception into an error report. The steps are awaited in turn because later ones build on
 * earlier ones: stale data is purged before settings and game state are initialized, and the
 * restored stage entry feeds both stage commands. The shader warm-up, the integrations and the
 * stage load overlap other work instead of holding up the line. A failed fetch, ping or session
 * ends the sequence by a plain return, so RunAsync sees an ordinary end. Either way out releases
 * the loading screen and the reloading lock.
 */
#include "app/startup/Bootstrap.h"

#include <exception>

#include "analytics/records/Config.h"
#include "analytics/sender/IAnalyticEventsSender.h"
#include "analytics/integrations/Integrations.h"
#include "app/ISettingsService.h"
#include "app/backend/IBackendSessionApi.h"
#include "app/errors/IErrorHandler.h"
#include "app/errors/IReloadingLocker.h"
#include "app/models/IModelsRepositoryInitializer.h"
#include "app/ping/IPingService.h"
#include "app/startup/ContentDelivery.h"
#include "app/startup/ShaderPreloader.h"
#include "core/localization/ILocalizationPreloader.h"
#include "core/logging/IClientLogger.h"
#include "core/storage/IDataStorage.h"
#include "core/storage/IDataVersionController.h"
#include "core/storage/PersistentStorageManager.h"
#include "fx/haptic/HapticInstaller.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/async/WhenAll.h"
#include "platform/engine/Debug.h"
#include "stages/game/IGameStateService.h"
#include "ui/loading/ILoadingUIController.h"
#include "units/player/PlayerStateService.h"
#include "world/systems/global/IGlobalSystemsInitializer.h"

namespace Cobbleton::App {

using namespace Kestrel;

namespace {

// Disposes a hold when the sequence ends, however it ends.
struct HoldRelease {
    // Each HoldRelease disposes what it points to, so a copy would dispose the same hold a second
    // time; construct it in place and do not pass it by value.
    std::shared_ptr<IDisposable> hold;
    ~HoldRelease() {
        // An empty pointer is accepted and means there is nothing to release.
        if (hold) {
            hold->Dispose();
        }
    }
};

}  // namespace

// Inside the initializers sessionToken names the parameter, not the member: lifetime is linked to
// the injected token, and the member then takes lifetime's own token. The steps therefore see an
// end of the session as well as a Dispose of this object.
Bootstrap::Bootstrap(std::shared_ptr<Stages::LoadStageCommand::Factory> loadStageFactory,
                     std::shared_ptr<Stages::ReadyStageCommand::Factory> readyStageFactory,
                     std::shared_ptr<Ui::ILoadingUIController> loadingUIController,
                     std::shared_ptr<IModelsRepositoryInitializer> modelsInitializer,
                     std::shared_ptr<Units::IPlayerStateService> playerStateService,
                     std::shared_ptr<Integrations::IIntegrationsInitializer> integrationsInitializer,
                     std::shared_ptr<ILocalizationPreloader> localizationPreloader,
                     std::shared_ptr<Fx::IHapticInitializer> hapticInitializer,
                     std::shared_ptr<IShaderPreloader> shaderPreloader,
                     std::shared_ptr<IEulaWindowOpener> windowManager,
                     std::shared_ptr<Stages::IGameStateService> gameStateService,
                     std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender,
                     std::shared_ptr<Backend::IBackendSessionApi> backendSessionApi,
                     std::shared_ptr<PersistentStorageManager> persistentStorageManager,
                     std::shared_ptr<IDataVersionController> dataVersionController,
                     std::shared_ptr<IDataStorage> dataStorage, std::shared_ptr<IClientLogger> logger,
                     std::shared_ptr<IPingService> pingService, std::shared_ptr<IReloadingLocker> reloadingLocker,
                     std::shared_ptr<ISettingsService> settingsService, std::shared_ptr<IErrorHandler> errorHandler,
                     std::shared_ptr<Ecs::Systems::Global::IGlobalSystemsInitializer> globalSystemsInitializer,
                     std::shared_ptr<ContentDelivery> contentDelivery, CancellationToken sessionToken)
    : loadStageFactory(std::move(loadStageFactory)),
      readyStageFactory(std::move(readyStageFactory)),
      loadingUIController(std::move(loadingUIController)),
      modelsInitializer(std::move(modelsInitializer)),
      playerStateService(std::move(playerStateService)),
      integrationsInitializer(std::move(integrationsInitializer)),
      localizationPreloader(std::move(localizationPreloader)),
      hapticInitializer(std::move(hapticInitializer)),
      shaderPreloader(std::move(shaderPreloader)),
      windowManager(std::move(windowManager)),
      gameStateService(std::move(gameStateService)),
      analyticEventsSender(std::move(analyticEventsSender)),
      backendSessionApi(std::move(backendSessionApi)),
      persistentStorageManager(std::move(persistentStorageManager)),
      dataVersionController(std::move(dataVersionController)),
      dataStorage(std::move(dataStorage)),
      logger(std::move(logger)),
      pingService(std::move(pingService)),
      reloadingLocker(std::move(reloadingLocker)),
      settingsService(std::move(settingsService)),
      errorHandler(std::move(errorHandler)),
      globalSystemsInitializer(std::move(globalSystemsInitializer)),
      contentDelivery(std::move(contentDelivery)),
      lifetime(CancellationTokenSource::CreateLinkedTokenSource(sessionToken)),
      sessionToken(lifetime.Token()) {}

Bootstrap::~Bootstrap() = default;

void Bootstrap::Initialize() {
    // shared_from_this needs an object already owned by a shared_ptr, so this cannot be called on
    // a stack object or from the constructor.
    running = RunAsync(shared_from_this());
}

void Bootstrap::Dispose() {
    // The sequence may have ended before it reached RunAutoPing, for example on a failed fetch, so
    // this call can come without a periodic ping ever having been started.
    pingService->StopAutoPing();
    lifetime.Cancel();
}

Task<> Bootstrap::RunAsync(std::shared_ptr<Bootstrap> self) {
    std::exception_ptr failure;
    try {
        // InitializeAsync is a member coroutine and its frame holds a plain this; the self
        // parameter in this frame is what keeps the object alive across its suspensions.
        auto sequence = self->InitializeAsync();
        co_await sequence;
    } catch (const OperationCanceledException&) {
        // The session ended (a reload): nothing to report.
    } catch (...) {
        // The exception_ptr keeps the exception alive after the catch block ends, so it can be
        // reported below.
        failure = std::current_exception();
    }
    // Still null after success, a cancellation or a plain early return. When it is set, the
    // sequence's locals have been unwound already, so this HandleError runs with the loading
    // screen and the lock released, unlike the calls made inside InitializeAsync.
    if (failure) {
        Engine::Debug::LogException(failure);
        self->errorHandler->HandleError(failure);
    }
    // The task is kept by its owner: it must not keep its owner in turn.
    self.reset();
}

Task<> Bootstrap::InitializeAsync() {
    Log(StartLine);
    // Declared in this order so that the loading screen goes first, then the reloading lock.
    const HoldRelease reloadingHold{reloadingLocker->Lock()};
    // Held to the end of this coroutine, so the early returns and exceptions below release it too,
    // with no clean-up code of their own.
    const HoldRelease loadingHold{loadingUIController->ShowLoadingScreen()};

    auto fetch = contentDelivery->TryFetchContent();
    const bool fetched = co_await fetch;
    if (!fetched) {
        // A fetch cut short by the session's end (a reload) is no connection error.
        if (!sessionToken.IsCancellationRequested()) {
            errorHandler->HandleError();
        }
        // A plain return carries no exception, so RunAsync reports nothing for it; that is why the
        // handler is called here and at the other early returns.
        co_return;
    }

    // Runs alongside everything up to the stage load, which waits for it.
    Task<> shaderWarmUp = shaderPreloader->PreloadShaderVariantCollectionAsync(sessionToken);

    auto mainLocalization = localizationPreloader->PreloadMainLocalizationAsync(sessionToken);
    co_await mainLocalization;
    Log(LocalizationLine);

    // The purge has to come before the settings and game state are initialized, or they could
    // start from data that is about to be removed. It also precedes the commit: if either clean-up
    // call throws, the sequence ends with the new version uncommitted.
    if (dataVersionController->HasVersionUpdate()) {
        Log(PurgeLine);
        persistentStorageManager->PurgeData();
        dataStorage->ClearStorage();
    }
    // Runs with or without an update, on every sequence that gets this far.
    dataVersionController->CommitDataVersion();

    auto settings = settingsService->Initialize(sessionToken);
    co_await settings;

    Log(PingLine);
    auto ping = pingService->Ping(sessionToken);
    const bool reachable = co_await ping;
    if (!reachable) {
        errorHandler->HandleError();
        co_return;
    }

    // Must precede the agreement check, which asks this service whether the agreement was
    // accepted.
    gameStateService->Initialize();
    auto eula = TryWaitForEULAConfirmation();
    const bool hasJustAcceptedEula = co_await eula;

    loadingUIController->ShowLoadingBar();
    Status(SessionStatus);
    Log(SessionLine);
    auto session = backendSessionApi->TryInitializeSessionAsync(sessionToken);
    const bool sessionOpened = co_await session;
    if (!sessionOpened) {
        Log(SessionFailedLine);
        errorHandler->HandleError();
        co_return;
    }

    Status(AnalyticsStatus);
    Log(AnalyticsLine);
    // Not awaited: start-up goes on while the integrations initialize, so nothing below may assume
    // that they are ready.
    integrationsInitializer->InitializeAsync(sessionToken).Forget();
    Analytics::AnalyticsConfig config;
    config.sendPerformance = true;
    auto analytics = analyticEventsSender->InitializeAsync(config);
    co_await analytics;

    // The agreement was accepted before the sender was initialized, so its events could not go out
    // at that moment; the flag carries the fact to this point. On a later run with the agreement
    // already saved it is false and neither event is sent.
    if (hasJustAcceptedEula) {
        analyticEventsSender->SendPrivacyClose();
        analyticEventsSender->SendInitialGameSettings();
    }

    pingService->RunAutoPing();
    hapticInitializer->Initialize();

    Status(ModelsStatus);
    Log(ModelsLine);
    auto models = modelsInitializer->InitializeAsync(sessionToken);
    co_await models;

    Status(DynamicLocalizationStatus);
    Log(DynamicLocalizationLine);
    auto dynamicLocalization = localizationPreloader->PreloadMainLocalizationAsync(sessionToken);
    co_await dynamicLocalization;

    Status(ProgressStatus);
    Log(ProgressLine);
    auto restore = playerStateService->RestoreProgressAsync(sessionToken);
    // The same entry goes to the load command and later to the ready command, so both work on one
    // stage.
    const Stages::StageEntry stageEntry = co_await restore;

    globalSystemsInitializer->Initialize();

    Task<> fakeProgress = loadingUIController->AnimateFakeProgress();
    Status(ResourcesStatus);
    const auto loadStage = loadStageFactory->Create(stageEntry);
    Task<> stageLoad = loadStage->ExecuteAsync(sessionToken);
    // The fake progress knows no token: a reload must not wait for its animation.
    auto loaded = WhenAll(stageLoad, fakeProgress, shaderWarmUp).WithCancellation(sessionToken);
    // The slowest of the three sets the wait: with 4 s of stage load, 2 s of animation and 1 s of
    // warm-up left, the bar stays for 4 s.
    co_await loaded;

    loadingUIController->HideLoadingBar();
    const auto readyStage = readyStageFactory->Create(stageEntry);
    Task<> ready = readyStage->ExecuteAsync(sessionToken);
    // Taken from the same command object that is executing, and awaited together with it. Until
    // both finish, the loading screen's hold and the reloading lock stay in place, although the
    // bar is already hidden.
    Task<> comics = readyStage->PlayingComicsTask();
    auto readied = WhenAll(ready, comics).WithCancellation(sessionToken);
    co_await readied;
}

Task<bool> Bootstrap::TryWaitForEULAConfirmation() {
    if (gameStateService->IsEulaAccepted()) {
        co_return false;
    }
    Log(EulaOpenLine);
    auto accepted = windowManager->OpenEulaWindow();
    co_await accepted;
    Log(EulaAcceptLine);
    // Reached only once the window's task has completed; if it throws, nothing is accepted or
    // saved and the question is still open. Save follows AcceptEula so that the saved state
    // includes the acceptance.
    gameStateService->AcceptEula();
    gameStateService->Save();
    co_return true;
}

void Bootstrap::Log(const char* line) {
    logger->Log(line);
}

void Bootstrap::Status(const char* text) {
    loadingUIController->UpdateText(text);
}

}  // namespace Cobbleton::App
