/*
 * Declares the start-up object that the container builds, initializes and disposes through its
 * lifecycle interfaces. Initialize stores the wrapped sequence in a task and Running exposes that
 * task, so a caller can follow the boot without owning it. Collaborators arrive through the
 * constructor and are held as shared pointers for the object's whole life. Dispose acts through
 * the linked token source, whose token is handed to those steps that accept one. The object must
 * be owned by a shared_ptr, because the running task takes a share in it.
 */
#pragma once

#include <memory>

#include "app/startup/IEulaWindowOpener.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "stages/commands/StageCommands.h"

namespace Kestrel {
// These types are used here just as shared_ptr arguments, for which a declaration is enough; the
// source file includes the full definitions. The stage commands need their header, since a nested
// type such as LoadStageCommand::Factory cannot be named while its outer class is incomplete.
class IClientLogger;
class IDataStorage;
class IDataVersionController;
class ILocalizationPreloader;
class PersistentStorageManager;
}  // namespace Kestrel
namespace Kestrel::Backend {
class IBackendSessionApi;
}
namespace Kestrel::Integrations {
class IIntegrationsInitializer;
}
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::Ecs::Systems::Global {
class IGlobalSystemsInitializer;
}
namespace Cobbleton::Fx {
class IHapticInitializer;
}
namespace Cobbleton::Stages {
class IGameStateService;
}
namespace Cobbleton::Units {
class IPlayerStateService;
}

namespace Cobbleton::App {

class ContentDelivery;
class IErrorHandler;
class IModelsRepositoryInitializer;
class IPingService;
class IReloadingLocker;
class IShaderPreloader;
class ISettingsService;

// Brings the game up once per boot: content, local data, the backend's reachability, the user
// agreement on a first run, the session, analytics, the data models, and the first stage, under
// the reloading lock and the loading screen. Every failure ends in the error handler; a cancelled
// session ends it silently.
class Bootstrap final : public Kestrel::Di::IInitializable,
                        public Kestrel::Di::IDisposable,
                        public std::enable_shared_from_this<Bootstrap> {
public:
    // Names ending in Line go to the logger through Log; names ending in Status are shown on the
    // loading screen through Status. This one reads "Initialization start".
    static constexpr const char* StartLine = "Старт инициализации";
    // "Default localization loaded": written after its step has finished, while the lines for the
    // ping, session, analytics, models and progress are written before theirs.
    static constexpr const char* LocalizationLine = "Дефолтная локализация загружена";
    // "Clearing saves because the versions differ": its presence in a log means that the local
    // data was about to be purged in that run.
    static constexpr const char* PurgeLine = "Очистка сохранений по причине разности версий";
    static constexpr const char* PingLine = "Проверка мирового интернета";
    static constexpr const char* EulaOpenLine = "UI: Окно принятия политики открыть";
    static constexpr const char* EulaAcceptLine = "UI: Окно принятия политики принять";
    static constexpr const char* SessionStatus = "Инициализация сессии";
    static constexpr const char* SessionLine = "Инициализация серверной сессии";
    // "Failed to initialize the session". A failed fetch or ping writes no such line of its own
    // from the sequence.
    static constexpr const char* SessionFailedLine = "Не удалось инициализировать сессию";
    static constexpr const char* AnalyticsStatus = "Инициализация аналитики";
    // Same text as AnalyticsStatus but a different destination, so either can be reworded without
    // the other.
    static constexpr const char* AnalyticsLine = "Инициализация аналитики";
    static constexpr const char* ModelsStatus = "Загружаем модели";
    static constexpr const char* ModelsLine = "Загрузка моделей";
    static constexpr const char* DynamicLocalizationStatus = "Загружаем локализацию";
    static constexpr const char* DynamicLocalizationLine = "Загрузка динамической локализации";
    static constexpr const char* ProgressStatus = "Восстанавливаем игровой стейт";
    static constexpr const char* ProgressLine = "Восстановление игрового прогресса";
    // Display text with no matching log line: the stage load leaves no entry of its own from this
    // class.
    static constexpr const char* ResourcesStatus = "Загружаем ресурсы";

    using Dependencies = Kestrel::Di::Inject<
        std::shared_ptr<Stages::LoadStageCommand::Factory>, std::shared_ptr<Stages::ReadyStageCommand::Factory>,
        std::shared_ptr<Ui::ILoadingUIController>, std::shared_ptr<IModelsRepositoryInitializer>,
        std::shared_ptr<Units::IPlayerStateService>, std::shared_ptr<Kestrel::Integrations::IIntegrationsInitializer>,
        std::shared_ptr<Kestrel::ILocalizationPreloader>, std::shared_ptr<Fx::IHapticInitializer>,
        std::shared_ptr<IShaderPreloader>, std::shared_ptr<IEulaWindowOpener>,
        std::shared_ptr<Stages::IGameStateService>, std::shared_ptr<Analytics::IAnalyticEventsSender>,
        std::shared_ptr<Kestrel::Backend::IBackendSessionApi>, std::shared_ptr<Kestrel::PersistentStorageManager>,
        std::shared_ptr<Kestrel::IDataVersionController>, std::shared_ptr<Kestrel::IDataStorage>,
        std::shared_ptr<Kestrel::IClientLogger>, std::shared_ptr<IPingService>, std::shared_ptr<IReloadingLocker>,
        std::shared_ptr<ISettingsService>, std::shared_ptr<IErrorHandler>,
        std::shared_ptr<Ecs::Systems::Global::IGlobalSystemsInitializer>, std::shared_ptr<ContentDelivery>,
        Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;

    // The parameters follow the Dependencies list above one for one, ending with the token bound
    // under the Session id; adding, removing or moving one means changing both. The constructor
    // starts no work, it just stores the collaborators and links the token.
    Bootstrap(std::shared_ptr<Stages::LoadStageCommand::Factory> loadStageFactory,
              std::shared_ptr<Stages::ReadyStageCommand::Factory> readyStageFactory,
              std::shared_ptr<Ui::ILoadingUIController> loadingUIController,
              std::shared_ptr<IModelsRepositoryInitializer> modelsInitializer,
              std::shared_ptr<Units::IPlayerStateService> playerStateService,
              std::shared_ptr<Kestrel::Integrations::IIntegrationsInitializer> integrationsInitializer,
              std::shared_ptr<Kestrel::ILocalizationPreloader> localizationPreloader,
              std::shared_ptr<Fx::IHapticInitializer> hapticInitializer,
              std::shared_ptr<IShaderPreloader> shaderPreloader, std::shared_ptr<IEulaWindowOpener> windowManager,
              std::shared_ptr<Stages::IGameStateService> gameStateService,
              std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender,
              std::shared_ptr<Kestrel::Backend::IBackendSessionApi> backendSessionApi,
              std::shared_ptr<Kestrel::PersistentStorageManager> persistentStorageManager,
              std::shared_ptr<Kestrel::IDataVersionController> dataVersionController,
              std::shared_ptr<Kestrel::IDataStorage> dataStorage, std::shared_ptr<Kestrel::IClientLogger> logger,
              std::shared_ptr<IPingService> pingService, std::shared_ptr<IReloadingLocker> reloadingLocker,
              std::shared_ptr<ISettingsService> settingsService, std::shared_ptr<IErrorHandler> errorHandler,
              std::shared_ptr<Ecs::Systems::Global::IGlobalSystemsInitializer> globalSystemsInitializer,
              std::shared_ptr<ContentDelivery> contentDelivery, Kestrel::CancellationToken sessionToken);
    ~Bootstrap() override;
    // A suspended sequence refers to this object by address, so it cannot be copied; deleting the
    // copy operations also leaves it without implicit moves.
    Bootstrap(const Bootstrap&) = delete;
    Bootstrap& operator=(const Bootstrap&) = delete;

    // Starts the sequence and returns at once.
    void Initialize() override;
    // Stops the periodic ping and ends a sequence still running.
    void Dispose() override;

    // The sequence itself; the error wrapper runs it.
    Kestrel::Task<> InitializeAsync();
    // True when the player accepted the agreement during this run, false when it was accepted before.
    Kestrel::Task<bool> TryWaitForEULAConfirmation();

    // The running sequence with its error wrapper (invalid before Initialize).
    const Kestrel::Task<>& Running() const { return running; }

private:
    // Static, with the owner passed by value: a coroutine stores its parameters in its frame, so
    // the frame holds a real share in the object. A non-static member would hold just a bare this.
    static Kestrel::Task<> RunAsync(std::shared_ptr<Bootstrap> self);
    void Log(const char* line);
    // Called from the session step onwards, after the loading bar has been shown.
    void Status(const char* text);

    // The two factories are used late, once the progress restore has produced the stage entry that
    // their commands need.
    std::shared_ptr<Stages::LoadStageCommand::Factory> loadStageFactory;
    std::shared_ptr<Stages::ReadyStageCommand::Factory> readyStageFactory;
    std::shared_ptr<Ui::ILoadingUIController> loadingUIController;
    std::shared_ptr<IModelsRepositoryInitializer> modelsInitializer;
    std::shared_ptr<Units::IPlayerStateService> playerStateService;
    std::shared_ptr<Kestrel::Integrations::IIntegrationsInitializer> integrationsInitializer;
    std::shared_ptr<Kestrel::ILocalizationPreloader> localizationPreloader;
    std::shared_ptr<Fx::IHapticInitializer> hapticInitializer;
    std::shared_ptr<IShaderPreloader> shaderPreloader;
    // Used for one thing here, opening the agreement window and waiting for its result.
    std::shared_ptr<IEulaWindowOpener> windowManager;
    std::shared_ptr<Stages::IGameStateService> gameStateService;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    std::shared_ptr<Kestrel::Backend::IBackendSessionApi> backendSessionApi;
    std::shared_ptr<Kestrel::PersistentStorageManager> persistentStorageManager;
    // Decides whether the two stores around it, persistentStorageManager and dataStorage, are
    // emptied at start-up.
    std::shared_ptr<Kestrel::IDataVersionController> dataVersionController;
    std::shared_ptr<Kestrel::IDataStorage> dataStorage;
    std::shared_ptr<Kestrel::IClientLogger> logger;
    std::shared_ptr<IPingService> pingService;
    std::shared_ptr<IReloadingLocker> reloadingLocker;
    std::shared_ptr<ISettingsService> settingsService;
    // Called in two forms: with the exception when one escapes the sequence, and without arguments
    // when a step answers false.
    std::shared_ptr<IErrorHandler> errorHandler;
    std::shared_ptr<Ecs::Systems::Global::IGlobalSystemsInitializer> globalSystemsInitializer;
    std::shared_ptr<ContentDelivery> contentDelivery;
    // The session token, and this object's own end: a disposed Bootstrap runs nothing more.
    Kestrel::CancellationTokenSource lifetime;
    // Must stay declared after lifetime: members are initialized in declaration order, and this
    // one is read from lifetime. It is the linked token, not the one passed to the constructor.
    Kestrel::CancellationToken sessionToken;
    // While the sequence runs, this object owns the task and the task's frame owns this object.
    // Dropping the outside references therefore does not end a running sequence; Dispose is the
    // way to cancel it.
    Kestrel::Task<> running;
};

}  // namespace Cobbleton::App
