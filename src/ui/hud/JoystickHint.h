#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/math/Vector2.h"

namespace Kestrel::Input {
class DragGestureHandler;
struct DragInput;
}  // namespace Kestrel::Input
namespace Cobbleton::Quest {
class HintSettings;
class IHintService;
class IQuestService;
class QuestModel;
}  // namespace Cobbleton::Quest

namespace Cobbleton::Ui {

class OnScreenJoystick;

// The joystick tutorial of the exploration HUD: at the start of a stage the stick wanders between
// its hint anchor and random points on the ring, until the player first drags the unlocked stick.
// With an open current quest that shows its own hint on start, it waits for that hint first.
class JoystickHint : public Kestrel::Di::IInitializable, public Kestrel::Di::IDisposable {
public:
    // Without a drag handler (no touch input) only the stage's end stops the hint.
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Kestrel::Input::DragGestureHandler>,
                                             std::shared_ptr<Quest::IQuestService>, std::shared_ptr<Quest::IHintService>,
                                             std::shared_ptr<Quest::HintSettings>, std::shared_ptr<OnScreenJoystick>>;
    using Interfaces = Kestrel::Di::Types<Kestrel::Di::IInitializable, Kestrel::Di::IDisposable>;

    JoystickHint(std::shared_ptr<Kestrel::Input::DragGestureHandler> dragGestureHandler,
                 std::shared_ptr<Quest::IQuestService> questService, std::shared_ptr<Quest::IHintService> hintService,
                 std::shared_ptr<Quest::HintSettings> hintSettings, std::shared_ptr<OnScreenJoystick> joystick);
    ~JoystickHint() override;

    void Initialize() override;
    void Dispose() override;
    void ShowHint();
    // Ends the hint's look on the stick (the animation ends with Dispose).
    virtual void StopHint();
    Kestrel::Engine::Vector2 GetRandomPosition(float radius);
    bool IsShown() const { return animation.has_value(); }

protected:
    // For doubles.
    JoystickHint() = default;

private:
    void OnQuestServiceInitialized(const std::shared_ptr<Quest::QuestModel>& quest);
    void OnDrag(const Kestrel::Input::DragInput& drag);
    void UnsubscribeStart();
    Kestrel::Task<void> Animate(Kestrel::CancellationToken token);
    float NextFloat();

    std::shared_ptr<Kestrel::Input::DragGestureHandler> dragGestureHandler;
    std::shared_ptr<Quest::IQuestService> questService;
    std::shared_ptr<Quest::IHintService> hintService;
    std::shared_ptr<Quest::HintSettings> hintSettings;
    std::shared_ptr<OnScreenJoystick> joystick;
    std::unique_ptr<Kestrel::CancellationTokenSource> cts;
    std::optional<Kestrel::Task<void>> animation;
    std::uint32_t random = 270369;
    Kestrel::EventSubscription dragSubscription{};
    Kestrel::EventSubscription initializedSubscription{};
    Kestrel::EventSubscription hintShownSubscription{};
    bool dragSubscribed = false;
    bool startSubscribed = false;
    bool disposed = false;
};

}  // namespace Cobbleton::Ui
