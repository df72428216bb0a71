/*
 * Leads the player along an address, highlighting one router per step and moving on when the
 * awaited page opens or the router's processing finishes. Pages form a stack, routers are grouped
 * by name, and changes to either wake a waiting route through promises. A temporary route runs
 * once inside RouteTo; a permanent one runs detached, gives way to other routes and resumes after
 * them. Both kinds share the step promise and target name, so RouteTo cancels what is running
 * before it starts a route. Pages and routers are kept as raw pointers and must be taken out
 * before they are destroyed.
 */
#include "ui/routing/RouterManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/async/FrameWaits.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/async/WhenAll.h"
#include "platform/base/Exceptions.h"
#include "platform/base/TypeName.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "quests/hints/HintSettings.h"
#include "quests/hints/IPopupMessage.h"
#include "stages/StageTokenSource.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Ui {

using namespace Kestrel;

namespace {

// Shortens a qualified type name for the log: "Ui::NameMatcher" with id "Build" gives
// "NameMatcher(Build)".
std::string Describe(const MatchBuildData& step) {
    std::string type = TypeName(step.Type);
    if (const auto colon = type.rfind(':'); colon != std::string::npos) {
        type = type.substr(colon + 1);
    }
    return type + "(" + step.Id + ")";
}

// Rounds to whole milliseconds, so 0.25 gives 250; zero, negative, infinite and NaN inputs give 0.
int DelayMilliseconds(float seconds) {
    return std::isfinite(seconds) && seconds > 0 ? static_cast<int>(std::lround(seconds * 1000.0f)) : 0;
}

}  // namespace

RouterManager::RouterManager(std::shared_ptr<Stages::IStageTokenProvider> stageTokenProvider,
                             std::shared_ptr<Quest::HintSettings> hintSettings, std::shared_ptr<MatcherFactory> matchers,
                             std::shared_ptr<Quest::IPopupMessage> popupMessage,
                             std::shared_ptr<Ecs::ICobbleWorld> world)
    : stageTokenProvider_(std::move(stageTokenProvider)),
      hintSettings_(std::move(hintSettings)),
      matchers_(std::move(matchers)),
      popupMessage_(std::move(popupMessage)),
      world_(std::move(world)) {
    // The popup and the world may be null; the code that uses them tests for that.
    if (!stageTokenProvider_ || !hintSettings_ || !matchers_) {
        throw ArgumentException("RouterManager needs the stage token, the hint settings and the matchers");
    }
}

RouterManager::~RouterManager() {
    // Routes use this manager: end them while it is whole, and start nothing new.
    disposing_ = true;
    // Cancelling can resume waiting routes inside these calls. The permanent runner tests
    // disposing_ before another pass, so it returns.
    tokenSource_.Cancel();
    permanentTokenSource_.Cancel();
    pageStackPromise_.reset();
    idle_.reset();
    changed_.reset();
    routeToPromise_.reset();
    supersededSignals_.clear();
}

std::string RouterManager::CurrentPageName() const { return pageStack_.empty() ? std::string() : pageStack_.back()->Name(); }

std::string RouterManager::PageRoot() const { return pageStack_.empty() ? std::string() : pageStack_.front()->Name(); }

void RouterManager::Cancel() { tokenSource_.Cancel(); }

void RouterManager::AddRouter(IRouter& router) {
    // The newest router of a name stands last and is the one used; when it is removed, the one
    // before it takes over. Adding a router twice changes nothing, not even its place.
    auto& routers = routerMap_[router.Name()];
    if (std::find(routers.begin(), routers.end(), &router) == routers.end()) {
        routers.push_back(&router);
        NotifyChanged();
    }
}

void RouterManager::RemoveRouter(IRouter& router) {
    // The key is the router's present name, so a router has to keep its name while it is
    // registered.
    const std::string name = router.Name();
    auto found = routerMap_.find(name);
    if (found == routerMap_.end()) {
        return;
    }
    auto& routers = found->second;
    const auto at = std::find(routers.begin(), routers.end(), &router);
    if (at == routers.end()) {
        return;
    }
    routers.erase(at);
    if (routers.empty()) {
        // `routers` refers into this entry and must not be touched after the erase.
        routerMap_.erase(name);
    }
    NotifyChanged();
}

// Ends the wait of the current step, if there is one. A step that was not reached is cancelled,
// which ends a temporary route and makes a permanent one begin a new pass.
void RouterManager::ResolveStep(bool reached) {
    if (!IsStepWaiting()) {
        return;
    }
    // A copy: resolving resumes the route at once, which may replace the member.
    CompletionSource<void> step = *pageStackPromise_;
    if (reached) {
        step.TrySetResult();
    } else {
        step.TrySetCanceled();
    }
}

void RouterManager::StackPage(IPage& page) {
    pageStack_.push_back(&page);
    // The page is already on the stack here, because the resumed route reads it. The comparison is
    // exact, case included: while "Inventory" is awaited, opening "Settings" cancels the step.
    ResolveStep(page.Name() == targetPageName_);
    NotifyChanged();
}

void RouterManager::PopPage(IPage& page) {
    if (pageStack_.empty()) {
        return;
    }
    if (pageStack_.back() != &page) {
        Engine::Debug::LogError(
            fmt::format("Попытка закрыть страницу {0} не на вершине стака RouteManager-a. Так же нельзя", page.Name()));
        return;
    }
    pageStack_.pop_back();
    ResolveStep(false);
    NotifyChanged();
}

void RouterManager::RenameTopPage(IPage& targetPage) {
    if (pageStack_.empty() || pageStack_.back() != &targetPage) {
        return;
    }
    if (targetPage.Name() != targetPageName_) {
        ResolveStep(false);
    }
    NotifyChanged();
}

void RouterManager::NotifyChanged() {
    if (changed_) {
        CompletionSource<void> changed = *changed_;
        // Cleared before completing: the resumed route may put a fresh promise here, which a later
        // reset would drop.
        changed_.reset();
        changed.TrySetResult();
    }
}

void RouterManager::CompleteRouteSignals() {
    std::vector<CompletionSource<void>> signals;
    // Moved to a local list first, since completing a signal resumes code that may start a route
    // and change the member.
    signals.swap(supersededSignals_);
    if (routeToPromise_) {
        signals.push_back(*routeToPromise_);
    }
    for (auto& signal : signals) {
        signal.TrySetResult();
    }
}

void RouterManager::CommitWorld() {
    if (world_) {
        world_->Get().Commit();
    }
}

// Makes the matchers for the whole address at once, so an unknown kind throws before a page is
// closed or a router highlighted.
std::vector<std::shared_ptr<IMatcher>> RouterManager::CreateMatchers(const RouterData& data) const {
    std::vector<std::shared_ptr<IMatcher>> matchers;
    matchers.reserve(data.Steps().size());
    for (const auto& step : data.Steps()) {
        matchers.push_back(matchers_->Create(step));
    }
    return matchers;
}

// Asks only the newest router of each name; if several names match, the first in map order wins.
IRouter* RouterManager::ChooseRouter(const IMatcher& matcher) const {
    for (const auto& [name, routers] : routerMap_) {
        if (!routers.empty() && matcher.IsMatch(*routers.back())) {
            return routers.back();
        }
    }
    return nullptr;
}

IRouter* RouterManager::LatestUnder(const std::string& name) const {
    const auto found = routerMap_.find(name);
    return found == routerMap_.end() || found->second.empty() ? nullptr : found->second.back();
}

Task<void> RouterManager::RouteTo(std::optional<RouterData> routerData, CancellationToken token) {
    const bool temporary = routerData && !routerData->IsPermanent;
    // Counts overlapping temporary routes. When B replaces A, the count goes 1, 2, 1, 0, and idle_
    // completes only at the final 0.
    if (temporary && temporaryRunning_++ == 0) {
        idle_.emplace();
    }
    // A permanent runner may be waiting on the promise about to be replaced, so it is kept for
    // CompleteRouteSignals.
    if (routeToPromise_ && !routeToPromise_->IsCompleted()) {
        supersededSignals_.push_back(*routeToPromise_);
    }
    // Must be in place before the cancelling below, which can resume the permanent runner at once;
    // the runner reads this promise to learn which route to wait for.
    routeToPromise_.emplace();
    tokenSource_.CancelAndReload(stageTokenProvider_->Token(), token);
    permanentTokenSource_.Cancel();
    if (!routerData) {
        Engine::Debug::LogError("Попытка передать пустой адрес шоуми для UI. Ничего не делаем");
        co_return;
    }
    if (routerData->IsPermanent) {
        // The caller's task ends now while the route runs on. Raising the generation makes an
        // older permanent runner return when it wakes.
        PermanentRouteRunner(*routerData, token, ++permanentGeneration_).Forget();
        co_return;
    }
    std::exception_ptr failure;
    try {
        auto route = RouteToInternal(*routerData, tokenSource_.Token());
        const bool cancelled = co_await route.SuppressCancellation();
        (void)cancelled;
    } catch (...) {
        // Held back until the count and signals are settled; otherwise a failed route would leave
        // a permanent one waiting. Cancellation counts as a normal end and is not passed to the
        // caller.
        failure = std::current_exception();
    }
    if (--temporaryRunning_ == 0 && idle_) {
        CompletionSource<void> idle = *idle_;
        idle_.reset();
        idle.TrySetResult();
    }
    CompleteRouteSignals();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

Task<void> RouterManager::RouteToInternal(RouterData data, CancellationToken token) {
    const auto matchers = CreateMatchers(data);
    // Stays 0 for a relative address: no page is closed, and the search begins with the first
    // step.
    std::size_t first = 0;
    if (!data.IsRelative) {
        // Index of the last page in the matching start of the stack. With Home, Inventory,
        // Settings open and steps Home, Inventory, Upgrade it is 1: Settings is closed and step 2
        // is highlighted.
        int lastIndex = -1;
        for (std::size_t i = 0; i < matchers.size() && i < pageStack_.size() && matchers[i]->IsMatch(*pageStack_[i]);
             ++i) {
            lastIndex = static_cast<int>(i);
        }
        for (int i = static_cast<int>(pageStack_.size()) - 1; i >= lastIndex + 1; --i) {
            // Pages can leave the stack during each wait, so the top is read afresh and emptiness
            // is tested every round.
            if (pageStack_.empty()) {
                break;
            }
            auto exit = pageStack_.back()->Exit(token);
            co_await exit;
        }
        first = static_cast<std::size_t>(lastIndex + 1);
    }
    for (std::size_t i = first; i < matchers.size(); ++i) {
        IRouter* router = ChooseRouter(*matchers[i]);
        if (!router) {
            // A missing first step is told to the player; a later one means the route broke midway
            // and goes to the log. Either way the route ends without an exception.
            if (i != first) {
                Engine::Debug::LogWarning(
                    fmt::format("Не получилось найти путь до {0}. Обратитесь к ближайшему разработчику",
                                Describe(data.Steps()[i])));
            } else if (popupMessage_) {
                popupMessage_->ShowText(hintSettings_->notFoundMessage);
            }
            co_return;
        }
        auto process = router->Process(token);
        auto delay = ToTask(Delay(DelayMilliseconds(hintSettings_->uiHideDelay), DelayType::DeltaTime, token));
        // A router and the page it opens share a name, which StackPage compares with this one.
        targetPageName_ = router->Name();
        pageStackPromise_.emplace();
        auto pageReached = pageStackPromise_->Task();
        // The order matters: index 0 is the delay, which gives the step up below, while a reached
        // page or a finished process moves on.
        auto anyDone = WhenAny(delay, pageReached, process);
        std::size_t winner = 0;
        bool cancelled = false;
        try {
            winner = co_await anyDone;
        } catch (const OperationCanceledException&) {
            cancelled = true;
        }
        if (cancelled || winner == 0) {
            router->Hide();
            pageStackPromise_.reset();
            targetPageName_.clear();
            co_return;
        }
        // Commits pending ECS changes before the next step's matchers query the world.
        CommitWorld();
    }
}

// Repeats passes until one ends without being cancelled. Its arguments are values because it
// outlives the RouteTo call that started it.
Task<void> RouterManager::PermanentRouteRunner(RouterData data, CancellationToken token, std::uint64_t generation) {
    while (!disposing_) {
        // Each pass needs a new token, as the previous one was cancelled.
        permanentTokenSource_.CancelAndReload(stageTokenProvider_->Token(), token);
        auto pass = PermanentRouteTo(data, permanentTokenSource_.Token());
        const bool interrupted = co_await pass.SuppressCancellation();
        if (!interrupted) {
            co_return;
        }
        // Another route cut it: resume once that one, and any that follows it, has ended.
        auto waitSource = CancellationTokenSource::CreateLinkedTokenSource(stageTokenProvider_->Token(), token);
        bool waitCancelled = false;
        try {
            auto signal = routeToPromise_->Task();
            co_await signal.WithCancellation(waitSource.Token());
            // An ending route also completes the current promise, so the signal can fire while a
            // newer route still runs. The count decides, and the loop covers a route that starts
            // before this one resumes.
            while (temporaryRunning_ > 0 && idle_) {
                auto idle = idle_->Task();
                co_await idle.WithCancellation(waitSource.Token());
            }
        } catch (const OperationCanceledException&) {
            waitCancelled = true;
        }
        if (waitCancelled) {
            co_return;
        }
        if (disposing_ || generation != permanentGeneration_ || waitSource.Token().IsCancellationRequested()) {
            co_return;  // a newer permanent route took over, or the stage or the caller ended it
        }
    }
}

// Starts at the deepest step that an open page already meets, and begins again by awaiting itself
// after the last step or a cancelled one.
Task<void> RouterManager::PermanentRouteTo(RouterData data, CancellationToken token) {
    // Stops the chain of restarts once the token is cancelled. Throwing, rather than returning,
    // tells the runner that the pass was interrupted.
    if (token.IsCancellationRequested() || disposing_) {
        throw OperationCanceledException(token);
    }
    const auto matchers = CreateMatchers(data);
    const auto& steps = data.Steps();
    if (matchers.empty()) {
        co_return;
    }
    const bool hasDifferentRoot = PageRoot() != steps[0].Id;
    std::size_t first = 0;
    // Searches from the last step back. With Home, Inventory open and steps Home, Inventory,
    // Upgrade, `first` becomes 1; step 1 is then passed over because its page is current, and
    // Upgrade is highlighted.
    for (std::size_t s = matchers.size(); s-- > 0 && first == 0;) {
        for (auto page = pageStack_.rbegin(); page != pageStack_.rend(); ++page) {
            if (matchers[s]->IsMatch(**page)) {
                first = s;
                break;
            }
        }
    }
    bool selectedAny = false;
    for (std::size_t i = first; i < matchers.size(); ++i) {
        IRouter* router = ChooseRouter(*matchers[i]);
        IRouter* selected = nullptr;
        if (router && router->Name() != CurrentPageName()) {
            selected = router;
        } else if (hasDifferentRoot) {
            // The open stack has another root, so the newest router under that root's name is
            // used: for an address from Home with Exploration at the bottom, one named
            // "Exploration".
            selected = LatestUnder(PageRoot());
            if (!selected) {
                throw InvalidOperationException("No router is registered under the root page \"" + PageRoot() +
                                                "\" to lead back to it");
            }
        } else {
            continue;
        }
        selectedAny = true;
        auto process = selected->Process(token);
        targetPageName_ = selected->Name();
        pageStackPromise_.emplace();
        auto pageReached = pageStackPromise_->Task();
        // Has no delay, unlike a temporary route: the step waits for the process, a page change or
        // cancellation.
        auto either = WhenAny(process, pageReached);
        bool stepCancelled = false;
        try {
            const std::size_t winner = co_await either;
            (void)winner;
        } catch (const OperationCanceledException&) {
            stepCancelled = true;
        }
        selected->Hide();
        pageStackPromise_.reset();
        targetPageName_.clear();
        // Gives UI changes a frame to take effect and keeps restarted passes from spinning within
        // one frame.
        const bool frameCancelled = co_await NextFrame(token).SuppressCancellation();
        if (stepCancelled || frameCancelled || i + 1 == matchers.size()) {
            auto next = PermanentRouteTo(data, token);
            co_await next;
        }
    }
    // The last step belongs on the page of the step before it: for Home, Inventory, Upgrade that
    // is Inventory. On another page the route looks again; the size test keeps the index valid.
    if (matchers.size() > 1 && CurrentPageName() != steps[steps.size() - 2].Id) {
        if (!selectedAny) {
            // Nothing to highlight now: look again once the pages or the routers change.
            if (!changed_) {
                changed_.emplace();
            }
            auto changed = changed_->Task();
            co_await changed.WithCancellation(token);
        }
        auto next = PermanentRouteTo(data, token);
        co_await next;
    }
}

}  // namespace Cobbleton::Ui
