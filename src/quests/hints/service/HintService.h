/*
 * Ties quest hint requests to a switch that can hold them back. HintService exposes awaitable
 * calls for showing hints, an event for shown hints and a plain lock flag. HintLocker takes the
 * service as a dependency, handles activated quests and gives out disposable handles, and the flag
 * stays set while a handle is alive. The dependency runs one way: the service has no knowledge of
 * HintLocker and is switched through ILockable.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/ILockable.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "quests/hints/IHintService.h"

namespace Kestrel {
// Names are enough here because the classes below hold these types through shared_ptr, which
// accepts an incomplete type. Code that calls into them has to include the full headers.
class DoorKeeper;
}
namespace Kestrel::Ui {
class WindowManager;
}
namespace Cobbleton::Stages {
class CurrentStageProvider;
}
namespace Cobbleton::Ui {
class IRouterManager;
}

namespace Cobbleton::Quest {

class IHintFactory;
class IPopupMessage;
class IQuestService;
class QuestModel;
class WorldTargetHighlighter;
struct HintSettings;

// Answers hint requests: a UI route for a condition with an address, else the nearest world target
// highlighted, else (when asked) the not-found popup. Requests wait while hints are locked.
class HintService final : public IHintService, public Kestrel::ILockable {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<IHintFactory>, std::shared_ptr<WorldTargetHighlighter>,
                            std::shared_ptr<Ui::IRouterManager>, std::shared_ptr<HintSettings>,
                            std::shared_ptr<IPopupMessage>, std::shared_ptr<Stages::CurrentStageProvider>>;
    // The arguments follow the order of the Dependencies list above, so a dependency that is added
    // or moved has to change in both places.
    HintService(std::shared_ptr<IHintFactory> factory, std::shared_ptr<WorldTargetHighlighter> highlighter,
                std::shared_ptr<Ui::IRouterManager> routerManager, std::shared_ptr<HintSettings> settings,
                std::shared_ptr<IPopupMessage> popup, std::shared_ptr<Stages::CurrentStageProvider> stageProvider);

    Kestrel::Event<>& OnHintShown() override { return onHintShown; }
    // Arguments come by value, so a suspended task keeps its own copies after the caller's are
    // gone. An absent target list (nullopt) is a different input from an empty one.
    Kestrel::Task<bool> TryShow(std::shared_ptr<const Conditions::IConditionData> conditionData,
                                std::optional<std::vector<ShowMeTarget>> showMeTargets,
                                bool shouldShowNotFoundMessage, bool isPermanent,
                                Kestrel::CancellationToken token) override;
    Kestrel::Task<void> Show(std::vector<ShowMeTarget> targets, Kestrel::CancellationToken token) override;
    Kestrel::Task<void> Show(WorldTarget target, Kestrel::CancellationToken token) override;

    // Only the lock keeper calls these.
    void Lock() override { isLocked = true; }
    // The lock is a flag, not a counter: Lock, Lock, Unlock leaves it open. Holds that may overlap
    // therefore have to go through HintLocker::LockHints.
    void Unlock() override { isLocked = false; }
    bool IsLocked() const { return isLocked; }

private:
    std::shared_ptr<IHintFactory> factory;
    std::shared_ptr<WorldTargetHighlighter> highlighter;
    std::shared_ptr<Ui::IRouterManager> routerManager;
    std::shared_ptr<HintSettings> settings;
    std::shared_ptr<IPopupMessage> popup;
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider;
    bool isLocked = false;
    Kestrel::Event<> onHintShown;
};

// Holds hints back while windows are open after the activation of a quest that asks for it.
class HintLocker final : public Kestrel::Di::IInitializable, public Kestrel::Di::IDisposable {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<HintService>, std::shared_ptr<Kestrel::DoorKeeper>,
                            std::shared_ptr<IQuestService>, std::shared_ptr<Kestrel::Ui::WindowManager>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;
    HintLocker(std::shared_ptr<HintService> hintService, std::shared_ptr<Kestrel::DoorKeeper> doorKeeper,
               std::shared_ptr<IQuestService> questService, std::shared_ptr<Kestrel::Ui::WindowManager> windowManager,
               Kestrel::CancellationToken sessionToken);

    void Initialize() override;
    void Dispose() override;

    // While any handle is alive the hint service is locked.
    std::shared_ptr<Kestrel::IDisposable> LockHints();

private:
    void OnQuestActivated(const std::shared_ptr<QuestModel>& quest);
    // Static, with everything passed by value, so a pending run uses no HintLocker member and can
    // outlast the object. Its hold parameter keeps the handle referenced while the run lasts.
    static Kestrel::Task<void> LockWhileWindows(std::shared_ptr<Kestrel::IDisposable> hold,
                                                std::shared_ptr<Kestrel::Ui::WindowManager> windowManager,
                                                Kestrel::CancellationToken token);

    std::shared_ptr<HintService> hintService;
    std::shared_ptr<Kestrel::DoorKeeper> doorKeeper;
    std::shared_ptr<IQuestService> questService;
    std::shared_ptr<Kestrel::Ui::WindowManager> windowManager;
    Kestrel::CancellationToken sessionToken;
    // An event handler is removed by its subscription value, so the value has to be kept.
    Kestrel::EventSubscription activated;
};

}  // namespace Cobbleton::Quest
