#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ReloadableCancellationTokenSource.h"
#include "platform/async/CompletionSource.h"
#include "platform/base/AsciiText.h"
#include "platform/base/OrderedDictionary.h"
#include "platform/di/Inject.h"
#include "ui/routing/IRouterManager.h"
#include "ui/routing/MatcherFactory.h"

namespace Cobbleton::Stages {
class IStageTokenProvider;
}
namespace Cobbleton::Quest {
struct HintSettings;
class IPopupMessage;
}  // namespace Cobbleton::Quest
namespace Cobbleton::Ecs {
class ICobbleWorld;
}

namespace Cobbleton::Ui {

// Leads the player through pages (the stage's root page and the open routing windows) to the
// routers (tappable elements) an address names, one step at a time.
class RouterManager final : public IRouterManager {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::IStageTokenProvider>,
                                             std::shared_ptr<Quest::HintSettings>, std::shared_ptr<MatcherFactory>,
                                             std::shared_ptr<Quest::IPopupMessage>, std::shared_ptr<Ecs::ICobbleWorld>>;

    RouterManager(std::shared_ptr<Stages::IStageTokenProvider> stageTokenProvider,
                  std::shared_ptr<Quest::HintSettings> hintSettings, std::shared_ptr<MatcherFactory> matchers,
                  std::shared_ptr<Quest::IPopupMessage> popupMessage, std::shared_ptr<Ecs::ICobbleWorld> world);
    ~RouterManager() override;

    Kestrel::Task<void> RouteTo(std::optional<RouterData> routerData, Kestrel::CancellationToken token) override;
    void Cancel() override;
    void RemoveRouter(IRouter& router) override;
    void AddRouter(IRouter& router) override;
    void StackPage(IPage& page) override;
    void PopPage(IPage& page) override;
    void RenameTopPage(IPage& targetPage) override;
    std::string CurrentPageName() const override;
    std::string PageRoot() const;

    // What a step waits on, while one runs.
    const std::string& TargetPageName() const { return targetPageName_; }
    bool IsStepWaiting() const { return pageStackPromise_ && !pageStackPromise_->IsCompleted(); }

private:
    using RouterMap = Kestrel::OrderedDictionary<std::string, std::vector<IRouter*>, Kestrel::IgnoreCaseHash,
                                                 Kestrel::IgnoreCaseEqual>;

    std::vector<std::shared_ptr<IMatcher>> CreateMatchers(const RouterData& data) const;
    IRouter* ChooseRouter(const IMatcher& matcher) const;
    IRouter* LatestUnder(const std::string& name) const;
    void ResolveStep(bool reached);
    void CompleteRouteSignals();
    void NotifyChanged();
    void CommitWorld();

    Kestrel::Task<void> RouteToInternal(RouterData data, Kestrel::CancellationToken token);
    Kestrel::Task<void> PermanentRouteRunner(RouterData data, Kestrel::CancellationToken token,
                                             std::uint64_t generation);
    Kestrel::Task<void> PermanentRouteTo(RouterData data, Kestrel::CancellationToken token);

    std::shared_ptr<Stages::IStageTokenProvider> stageTokenProvider_;
    std::shared_ptr<Quest::HintSettings> hintSettings_;
    std::shared_ptr<MatcherFactory> matchers_;
    std::shared_ptr<Quest::IPopupMessage> popupMessage_;
    std::shared_ptr<Ecs::ICobbleWorld> world_;

    RouterMap routerMap_;
    std::vector<IPage*> pageStack_;
    Kestrel::ReloadableCancellationTokenSource tokenSource_{false};
    Kestrel::ReloadableCancellationTokenSource permanentTokenSource_{false};
    std::string targetPageName_;
    std::optional<Kestrel::CompletionSource<void>> pageStackPromise_;
    std::optional<Kestrel::CompletionSource<void>> routeToPromise_;
    // Signals a newer request replaced; they complete with the current one, so that nobody waits
    // on a signal nothing will complete.
    std::vector<Kestrel::CompletionSource<void>> supersededSignals_;
    // Temporary routes running (counted from their request on); a permanent route resumes only
    // once none runs.
    int temporaryRunning_ = 0;
    std::optional<Kestrel::CompletionSource<void>> idle_;
    std::uint64_t permanentGeneration_ = 0;
    bool disposing_ = false;
    // Completed whenever the page stack or the router map changes.
    std::optional<Kestrel::CompletionSource<void>> changed_;
};

}  // namespace Cobbleton::Ui
