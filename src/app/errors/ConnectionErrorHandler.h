#pragma once

#include <exception>
#include <memory>

#include "analytics/api/IAnalyticsService.h"
#include "app/errors/ConnectionErrorWindow.h"
#include "app/errors/GameSubSystems.h"
#include "app/errors/IErrorHandler.h"
#include "app/errors/IReloadingLocker.h"
#include "app/interfaces/ILogger.h"
#include "content/comics/ComicsSceneController.h"
#include "core/DoorKeeper.h"
#include "core/ILockable.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "core/lifecycle/IAppReloader.h"
#include "core/storage/IDataStorage.h"
#include "ui/fade/IScreenFade.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::App {

// Stops gameplay in order when the game loses its backend (or hits a local fault) and offers the
// reload: it waits while anybody holds the reloading lock, saves locally, clears what could hide
// the error, asks the stage to unload and opens the error window, whose button reloads.
//
// One handling per session: a call while an earlier one waits or has run joins it (one save, one
// unload request, one window). A failing teardown step is logged and skipped, so the window always
// opens. A failure that is not a network one is logged as a local fault and opens the window with
// the data-fault kind.
class ConnectionErrorHandler final : public IErrorHandler,
                                     public Kestrel::ILockable,
                                     public std::enable_shared_from_this<ConnectionErrorHandler> {
public:
    static constexpr const char* RequestLine = "Запрос отключения геймплея по причине отсутствия интернета";
    static constexpr const char* DisableLine = "Отключение геймплея по причине отсутствия интернета";
    static constexpr const char* SaveReason = "Потеря интернет соединения";
    static constexpr const char* LocalRequestLine = "Запрос отключения геймплея из-за локальной ошибки: ";
    static constexpr const char* LocalDisableLine = "Отключение геймплея из-за локальной ошибки: ";
    static constexpr const char* LocalSaveReason = "Локальная ошибка";

    using Dependencies = Kestrel::Di::Inject<
        std::shared_ptr<Kestrel::IAppReloader>, std::shared_ptr<IErrorWindowOpener>,
        std::shared_ptr<Ecs::ICobbleWorld>, std::shared_ptr<Content::ComicsSceneController>,
        std::shared_ptr<GameSubSystems>, std::shared_ptr<Ui::IScreenFade>,
        std::shared_ptr<Kestrel::IDataStorage>, std::shared_ptr<Kestrel::Analytics::IAnalyticsService>,
        std::shared_ptr<ILogger>,
        Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;

    ConnectionErrorHandler(std::shared_ptr<Kestrel::IAppReloader> appReloader,
                           std::shared_ptr<IErrorWindowOpener> windowManager,
                           std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld,
                           std::shared_ptr<Content::ComicsSceneController> comicsSceneController,
                           std::shared_ptr<GameSubSystems> gameSubSystems,
                           std::shared_ptr<Ui::IScreenFade> screenFade,
                           std::shared_ptr<Kestrel::IDataStorage> dataStorage,
                           std::shared_ptr<Kestrel::Analytics::IAnalyticsService> analyticsService,
                           std::shared_ptr<ILogger> logger, Kestrel::CancellationToken sessionToken);

    using IErrorHandler::HandleError;
    void HandleError(std::exception_ptr failure) override;

    void Lock() override { isLocked = true; }
    void Unlock() override { isLocked = false; }
    bool IsLocked() const { return isLocked; }

private:
    static Kestrel::Task<void> HandleErrorAsync(std::shared_ptr<ConnectionErrorHandler> self,
                                                std::exception_ptr failure);
    static Kestrel::Task<void> WaitAndReload(std::shared_ptr<ConnectionErrorHandler> self,
                                             Kestrel::Task<void> pressed);
    void TearDown(const std::exception_ptr& failure, bool isNetwork);
    template <class F>
    void Step(F&& step);

    std::shared_ptr<Kestrel::IAppReloader> appReloader;
    std::shared_ptr<IErrorWindowOpener> windowManager;
    std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld;
    std::shared_ptr<Content::ComicsSceneController> comicsSceneController;
    std::shared_ptr<GameSubSystems> gameSubSystems;
    std::shared_ptr<Ui::IScreenFade> screenFade;
    std::shared_ptr<Kestrel::IDataStorage> dataStorage;
    std::shared_ptr<Kestrel::Analytics::IAnalyticsService> analyticsService;
    std::shared_ptr<ILogger> logger;
    Kestrel::CancellationToken sessionToken;
    bool isLocked = false;
    bool handling_ = false;
};

// Holds of the reloading lock, counted by the door keeper on the handler.
class ReloadingLocker final : public IReloadingLocker {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Kestrel::DoorKeeper>, std::shared_ptr<ConnectionErrorHandler>>;
    ReloadingLocker(std::shared_ptr<Kestrel::DoorKeeper> doorKeeper,
                    std::shared_ptr<ConnectionErrorHandler> handler);

    std::shared_ptr<Kestrel::IDisposable> Lock() override;

private:
    std::shared_ptr<Kestrel::DoorKeeper> doorKeeper;
    std::shared_ptr<ConnectionErrorHandler> handler;
};

}  // namespace Cobbleton::App
