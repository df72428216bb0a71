/*
 * Runs the GET of the status address and turns its outcome into a bool plus, on failure, the kept
 * exception. Ping and PeriodicRun both go through PingCore and differ in what they do with that
 * exception: Ping rethrows it unless it is a web failure, PeriodicRun hands it to the error
 * handler. A periodic run lives as long as the token it took from cts: a focus loss cancels it and
 * a return starts another under a new token. isEnabled stays true through such pauses and drops
 * only in StopAutoPing, which a failed run also calls.
 */
#include "app/ping/PingService.h"

#include <string>

#include "app/errors/NetworkFailures.h"
#include "platform/async/FrameWaits.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/web/WebRequestException.h"

namespace Cobbleton::App {

using namespace Kestrel;

namespace {

// The error text of a web-request failure, or the message of any other.
std::string ErrorText(const std::exception_ptr& failure) {
    // Rethrowing is the way to learn the type behind an exception_ptr; the two tests below work
    // the same way.
    try {
        std::rethrow_exception(failure);
    } catch (const Engine::WebRequestException& webFailure) {
        return webFailure.Error();
    } catch (...) {
        return FailureMessage(failure);
    }
}

bool IsWebFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Engine::WebRequestException&) {
        return true;
    } catch (...) {
        return false;
    }
}

bool IsCancellation(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

PingService::PingService(std::shared_ptr<PingServiceSettings> settings,
                         std::shared_ptr<IPingServiceUrlResolver> urlResolver,
                         std::shared_ptr<IFocusService> focusService,
                         std::shared_ptr<NetworkClient::INetworkClient> networkClient,
                         std::shared_ptr<IErrorHandler> errorHandler, std::shared_ptr<IClientLogger> logger,
                         CancellationToken sessionToken)
    : settings(std::move(settings)),
      urlResolver(std::move(urlResolver)),
      focusService(std::move(focusService)),
      networkClient(std::move(networkClient)),
      errorHandler(std::move(errorHandler)),
      logger(std::move(logger)),
      sessionToken(std::move(sessionToken)) {
    // Checked through this-> because the parameters share the members' names and have already been
    // moved from.
    if (!this->settings || !this->urlResolver || !this->focusService || !this->networkClient ||
        !this->errorHandler || !this->logger) {
        throw ArgumentNullException("PingService: every dependency is needed");
    }
}

PingService::~PingService() {
    // The focus handlers capture this, so they must be gone before the object is.
    Unsubscribe();
    cts.Cancel();
}

Task<bool> PingService::PingCore(CancellationToken token, std::shared_ptr<std::exception_ptr> failure) {
    logger->Log("Отправка ping");
    std::exception_ptr caught;
    try {
        auto get = networkClient->GetAsync<std::string>(urlResolver->GetPingUrl(), token, false, false);
        // Ends at once when the token is cancelled, so a stopped run never waits on the request.
        [[maybe_unused]] std::string answer = co_await get.WithCancellation(token);
    } catch (...) {
        caught = std::current_exception();
    }
    if (caught) {
        // Cancellation is an expected end: it is neither logged as an error nor stored, so the
        // caller gets false with an empty failure.
        if (IsCancellation(caught)) {
            co_return false;
        }
        logger->Log("Ошибка отправки ping: " + ErrorText(caught) + ". Ping сервис остановлен");
        *failure = caught;
        co_return false;
    }
    logger->Log("Ping успешно отправлен");
    co_return true;
}

Task<bool> PingService::Ping(CancellationToken token) {
    auto failure = std::make_shared<std::exception_ptr>();
    auto ping = PingCore(std::move(token), failure);
    const bool reached = co_await ping;
    // An empty failure here means success or cancellation, and both are told by the bool alone.
    if (*failure && !IsWebFailure(*failure)) {
        std::rethrow_exception(*failure);  // the start-up ping passes other failures to its caller
    }
    co_return reached;
}

void PingService::RunAutoPing() {
    if (isEnabled) {
        Engine::Debug::LogWarning("PingService уже запущен");
        return;
    }
    if (!subscribed_) {
        focusLostSubscription_ = focusService->OnFocusLost().Add([this] { OnFocusLost(); });
        focusRegainedSubscription_ =
            focusService->OnFocusRegained().Add([this](float away) { OnFocusRegained(away); });
        subscribed_ = true;
    }
    // On before the run starts: a ping that fails at once switches it off again.
    isEnabled = true;
    StartPinging();
}

void PingService::StopAutoPing() {
    Unsubscribe();
    cts.Cancel();
    isEnabled = false;
}

void PingService::Unsubscribe() {
    if (subscribed_) {
        focusService->OnFocusLost().Remove(focusLostSubscription_);
        focusService->OnFocusRegained().Remove(focusRegainedSubscription_);
        subscribed_ = false;
    }
}

void PingService::StartPinging() {
    // The reload must come first: PeriodicRun reads its token from cts when it starts, and the
    // previous run has to see its own token cancelled so that two runs never ping side by side.
    cts.CancelAndReload(sessionToken);
    PeriodicRun().Forget();
}

void PingService::OnFocusLost() {
    if (isEnabled) {
        // Only the run is cancelled; isEnabled and the subscriptions stay, which is what lets
        // OnFocusRegained resume.
        cts.Cancel();
    }
}

void PingService::OnFocusRegained(float) {
    if (isEnabled) {
        StartPinging();
    }
}

Task<void> PingService::PeriodicRun() {
    const CancellationToken token = cts.Token();
    auto failure = std::make_shared<std::exception_ptr>();
    while (true) {
        auto ping = PingCore(token, failure);
        const bool reached = co_await ping;
        if (!reached) {
            break;
        }
        // The wait begins once the ping has ended: with a delay of 10000 and an answer after 300
        // ms, the next ping starts 10300 ms after the previous one did.
        auto delay = Delay(settings->pingEventDelay, DelayType::Realtime, token).SuppressCancellation();
        const bool cancelled = co_await delay;
        if (cancelled) {
            co_return;
        }
    }
    if (token.IsCancellationRequested()) {
        co_return;  // stopped by a focus loss, StopAutoPing or a reload
    }
    logger->Log("Ping Service остановлен по причине отсутствия интернета");
    // Switched off before the handler is called, so a handler that calls RunAutoPing is not turned
    // away as already running.
    StopAutoPing();
    errorHandler->HandleError(*failure);
}

}  // namespace Cobbleton::App
