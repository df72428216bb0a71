#pragma once

#include <memory>

#include "platform/base/Event.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Ui {
class WindowManager;
}
namespace Cobbleton::Home {
class VerticalWorldScroll;
}

namespace Cobbleton::Ui {

class IRouterManager;

// Glides the train's column so that a transform is centred; a drag by the player stops the glide
// and the running show-me route. Without a scroll (off the home scene) it only records its calls.
class CarriageScrollFocus : public Kestrel::Di::IInitializable,
                            public Kestrel::Di::ITickable,
                            public Kestrel::Di::IDisposable {
public:
    struct ScrollFocusSettings {
        // Progress per second.
        float speed = 2;
        // Progress to the fraction of the way.
        Kestrel::Engine::AnimationCurve easing;
        bool waitForMainScreen = true;
        // "speed", "easing", "waitForMainScreen".
        static void DeclareFields(Kestrel::Engine::FieldList<ScrollFocusSettings>& fields);
    };

    CarriageScrollFocus() = default;
    CarriageScrollFocus(Home::VerticalWorldScroll* scrollRect, ScrollFocusSettings settings,
                        std::shared_ptr<Kestrel::Ui::WindowManager> windowManager,
                        std::shared_ptr<IRouterManager> routerManager);
    ~CarriageScrollFocus() override;

    void Initialize() override;
    void Tick() override;
    void Dispose() override;
    // The glide's step with the scaled frame time.
    void Step(float deltaTime);

    virtual void CenterOn(Kestrel::Engine::Transform& transform);
    void DisableFocus();

    bool IsFocusing() const { return shouldFocus; }
    float Progress() const { return progress; }
    float TargetPosition() const { return targetPosition; }
    const Kestrel::Engine::Ref<Kestrel::Engine::Transform>& CentredOn() const { return centredOn; }
    int CentredCount() const { return centredCount; }

private:
    Kestrel::Engine::Ref<Home::VerticalWorldScroll> scrollRect;
    ScrollFocusSettings settings;
    std::shared_ptr<Kestrel::Ui::WindowManager> windowManager;
    std::shared_ptr<IRouterManager> routerManager;
    Kestrel::EventSubscription dragSubscription;
    float startPosition = 0;
    float targetPosition = 0;
    float progress = 0;
    bool shouldFocus = false;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> centredOn;
    int centredCount = 0;
};

}  // namespace Cobbleton::Ui
