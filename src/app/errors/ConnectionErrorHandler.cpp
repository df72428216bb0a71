/*
 * Takes the game from a reported failure to a reload. HandleError lets one failure through and
 * starts a coroutine that waits for the reloading lock, tears gameplay down and opens the error
 * window; a second coroutine waits for the button and then reloads. The session token ends either
 * wait. ReloadingLocker is how other code holds the lock that the first one waits on.
 */
#include "app/errors/ConnectionErrorHandler.h"

#include <string>

#include "app/errors/InternetUnreachableException.h"
#include "app/errors/NetworkFailures.h"
#include "platform/async/FrameWaits.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "stages/entries/StageRequests.h"

namespace Cobbleton::App {

using namespace Kestrel;

ConnectionErrorHandler::ConnectionErrorHandler(
    std::shared_ptr<IAppReloader> appReloader, std::shared_ptr<IErrorWindowOpener> windowManager,
    std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld,
    std::shared_ptr<Content::ComicsSceneController> comicsSceneController,
    std::shared_ptr<GameSubSystems> gameSubSystems, std::shared_ptr<Ui::IScreenFade> screenFade,
    std::shared_ptr<IDataStorage> dataStorage, std::shared_ptr<Analytics::IAnalyticsService> analyticsService,
    std::shared_ptr<ILogger> logger, CancellationToken sessionToken)
    : appReloader(std::move(appReloader)),
      windowManager(std::move(windowManager)),
      cobbleWorld(std::move(cobbleWorld)),
      comicsSceneController(std::move(comicsSceneController)),
      gameSubSystems(std::move(gameSubSystems)),
      screenFade(std::move(screenFade)),
      dataStorage(std::move(dataStorage)),
      analyticsService(std::move(analyticsService)),
      logger(std::move(logger)),
      sessionToken(std::move(sessionToken)) {
    // The comics controller, the subsystems and the fade may be null; TearDown tests each before
    // using it.
    if (!this->appReloader || !this->windowManager || !this->cobbleWorld || !this->dataStorage ||
        !this->analyticsService || !this->logger) {
        throw ArgumentNullException(
            "ConnectionErrorHandler: a reloader, a window manager, a world, a storage, "
            "an analytics service and a log are needed");
    }
}

void ConnectionErrorHandler::HandleError(std::exception_ptr failure) {
    if (handling_) {
        return;  // joins the handling that waits or has run
    }
    // Set before the coroutine starts, so a failure reported from inside the handling is joined
    // too. It is never cleared: this object handles one failure in its lifetime.
    handling_ = true;
    HandleErrorAsync(shared_from_this(), std::move(failure)).Forget();
}

// Static, with the handler passed as a shared pointer, so the coroutine keeps it alive across
// suspensions. The raw pointer in the wait's predicate relies on that.
Task<void> ConnectionErrorHandler::HandleErrorAsync(std::shared_ptr<ConnectionErrorHandler> self,
                                                    std::exception_ptr failure) {
    // The kind is settled once and steers the log lines, the save reason and the window. Only a
    // local fault carries its message text into the log.
    const bool isNetwork = IsNetworkFailure(failure);
    const std::string message = isNetwork ? std::string() : FailureMessage(failure);
    self->logger->LogMessage(isNetwork ? std::string(RequestLine) : LocalRequestLine + message);
    if (self->isLocked) {
        auto wait = WaitWhile([raw = self.get()] { return raw->isLocked; }, self->sessionToken)
                        .SuppressCancellation();
        const bool cancelled = co_await wait;
        if (cancelled) {
            co_return;  // the application reloads anyway
        }
    }
    // Needed even when the lock was free and no wait took place: a session that has already ended
    // must not be torn down or get a window.
    if (self->sessionToken.IsCancellationRequested()) {
        co_return;
    }
    self->logger->LogMessage(isNetwork ? std::string(DisableLine) : LocalDisableLine + message);
    self->TearDown(failure, isNetwork);

    auto data = std::make_shared<ConnectionErrorWindow::Data>();
    data->kind = isNetwork ? ConnectionErrorKind::Connection : ConnectionErrorKind::DataFault;
    // Taken before the data is moved into the window call, since the local pointer is empty
    // afterwards.
    Task<void> pressed = data->completionSource.Task();
    self->windowManager->OpenConnectionErrorWindow(std::move(data));
    WaitAndReload(self, std::move(pressed)).Forget();
}

// Logs whatever the step throws and returns normally, so the steps after it still run.
template <class F>
void ConnectionErrorHandler::Step(F&& step) {
    try {
        step();
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
}

void ConnectionErrorHandler::TearDown(const std::exception_ptr& failure, bool isNetwork) {
    // These three share one step: if SaveAll throws, the analytics commit and the save line are
    // skipped, so the log doesn't report a save that failed.
    Step([&] {
        dataStorage->SaveAll();
        analyticsService->OnStateCommit();
        logger->LogSave(isNetwork ? SaveReason : LocalSaveReason);
    });
    Step([&] {
        if (comicsSceneController) {
            comicsSceneController->UnloadScene();
        }
    });
    Step([&] {
        if (screenFade) {
            screenFade->Disable();
        }
    });
    Step([&] {
        if (gameSubSystems) {
            gameSubSystems->Unpause();
        }
    });
    Step([&] {
        Kestrel::Ecs::World& world = cobbleWorld->Get();
        // Only posts the request, on an entity of its own; the unloading isn't done here.
        world.GetStash<Stages::UnloadStageRequest>().Add(world.CreateEntity());
    });
    if (isNetwork) {
        // A network failure is logged under this one exception type, whatever was caught; a local
        // fault keeps its original exception.
        Engine::Debug::LogException(InternetUnreachableException());
    } else {
        Engine::Debug::LogException(failure);
    }
}

Task<void> ConnectionErrorHandler::WaitAndReload(std::shared_ptr<ConnectionErrorHandler> self,
                                                 Task<void> pressed) {
    // The window's data holds the source: when the window goes without a press, the wait ends
    // cancelled; a reload ends it through the session token.
    co_await pressed.WithCancellation(self->sessionToken);
    // Reached only after a press, because a cancelled wait leaves the coroutine at the co_await.
    self->appReloader->Reload();
}

ReloadingLocker::ReloadingLocker(std::shared_ptr<DoorKeeper> doorKeeper,
                                 std::shared_ptr<ConnectionErrorHandler> handler)
    : doorKeeper(std::move(doorKeeper)), handler(std::move(handler)) {
    if (!this->doorKeeper || !this->handler) {
        throw ArgumentNullException("ReloadingLocker: a door keeper and the handler are needed");
    }
}

std::shared_ptr<IDisposable> ReloadingLocker::Lock() {
    // The keeper locks the handler itself, which sets the flag that HandleErrorAsync polls.
    return doorKeeper->Lock(handler);
}

}  // namespace Cobbleton::App
