#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/helpers/ColorToggler.h"
#include "home/factory/FactoryAspect.h"
#include "home/ui/BaseCarriageWindowModule.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Kestrel {
class LocalizedTimer;
}
namespace Kestrel::Ecs {
class Filter;
}
namespace Kestrel::Engine {
class Animation;
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace Kestrel::Engine

namespace Cobbleton::Home {

struct FactoryAspect;

// The factory module's popup: the product against the capacity, the time left with its bar, the
// pause notice, and the collect button. Three looks: production, collect and paused.
class FactoryActionPopup final : public Kestrel::Engine::Component {
public:
    struct TimerBox {
        Kestrel::Engine::Ref<Kestrel::Engine::GameObject> box;
        Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;
        // "box", "icon".
        static void DeclareFields(Kestrel::Engine::FieldList<TimerBox>& fields);
    };

    // Every field below by its name. "counterFormat" must format two numbers (count, then
    // capacity): any other text fails the read, naming the file and the object.
    static void DeclareFields(Kestrel::Engine::FieldList<FactoryActionPopup>& fields);
    // Whether a counter format takes (count, capacity).
    static bool IsValidCounterFormat(const std::string& format);

    void SetProductionState(float timeLeft, float progress);
    void SetCollectState(bool canBeCollected);
    void SetPausedState(float timeLeft, float progress, bool isDescriptionActive);
    void SetEmptyState(float timeLeft);
    void UpdateProductionProgress(float timeLeft, float progress);
    // The same from a factory's time figures, read once.
    void SetProductionState(const FactoryAspect::Timing& timing) { SetProductionState(timing.timeLeft, timing.Progress()); }
    void SetPausedState(const FactoryAspect::Timing& timing, bool isDescriptionActive) {
        SetPausedState(timing.timeLeft, timing.Progress(), isDescriptionActive);
    }
    void UpdateProductionProgress(const FactoryAspect::Timing& timing) {
        UpdateProductionProgress(timing.timeLeft, timing.Progress());
    }
    void SetItem(const std::shared_ptr<Kestrel::Engine::Sprite>& icon, int count, int max);
    void UpdateCount(int count, int max);
    void PlayCollectAnimation();

    // "production", "collect" or "paused", the last one set.
    const char* StateName() const { return stateName; }

    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> pauseDescription;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> itemIcon;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> itemCounter;
    std::string counterFormat = "{0}/{1}";
    Kestrel::Engine::Ref<Kestrel::LocalizedTimer> timer;
    std::vector<TimerBox> timers;
    std::shared_ptr<Kestrel::Engine::Sprite> pause;
    std::shared_ptr<Kestrel::Engine::Sprite> clock;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> collectText;
    Kestrel::Engine::Ref<Kestrel::Engine::Button> collectButton;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> pauseBackground;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> productionBackground;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> productionProgress;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> pauseProgress;
    Kestrel::Engine::Ref<Kestrel::Engine::Animation> collectAnimation;
    Helpers::ColorToggler collectButtonColors;

private:
    void SetTimerBoxes(bool isShown, const std::shared_ptr<Kestrel::Engine::Sprite>& sprite);
    void ShowTime(float seconds);
    void StopCollectAnimation();
    void Report(const char* state);

    const char* stateName = "";
    long long shownWholeSeconds = -1;
};

// One workplace of the factory: the worker's portrait, or the free-place mark.
class WorkerView final : public Kestrel::Engine::Component {
public:
    // "icon", "emptyIcon".
    static void DeclareFields(Kestrel::Engine::FieldList<WorkerView>& fields);

    void SetActive(bool isActive);
    void SetData(const std::shared_ptr<Kestrel::Engine::Sprite>& sprite);
    void SetEmpty(bool isEmpty);

    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> emptyIcon;
};

// The factory's carriage window module: the popup, the level's rows, one view per workplace, and
// the point resources fly from while it shows. Its destruction takes that point off the factory.
class FactoryModule final : public BaseCarriageWindowModule {
public:
    // The base's fields, "popup", "workerViews", "resourceAnimationOrigin"; method "Collect".
    static void DeclareFields(Kestrel::Engine::FieldList<FactoryModule>& fields);

    // The popup's collect button: one store request on a one-frame entity.
    void Collect();

    Kestrel::Engine::Ref<FactoryActionPopup> popup;
    std::vector<Kestrel::Engine::Ref<WorkerView>> workerViews;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> resourceAnimationOrigin;

protected:
    void UpdateViewInternal() override;

private:
    void OnDestroy() override;
    bool IsLiveFactory() const;
    void SetUpPopup(const FactoryAspect& factory);
    void SetUpWorkers(const FactoryAspect& factory);

    // The factory the origin point was put on.
    Kestrel::Ecs::Entity originOwner;
};

// On an entity of the module's own: the popup of a shown factory module.
struct FactoryModuleComponent {
    Kestrel::Engine::Ref<FactoryActionPopup> popup;
    // "popup".
    static void DeclareFields(Kestrel::Engine::FieldList<FactoryModuleComponent>& fields);
};

class FactoryModuleComponentProvider final : public Kestrel::Ecs::ComponentProvider<FactoryModuleComponent> {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<FactoryModuleComponentProvider>& fields) {
        ComponentProvider::DeclareFields(fields);
    }
};

// Late: keeps the popups of a shown factory module in step with the factory shown by the first
// open carriage window (storage, upgrades, stores, running production). Nothing runs without a
// module.
class FactoryModuleSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Entity ShownCarriage() const;

    Kestrel::Ecs::Filter* producing = nullptr;
    Kestrel::Ecs::Filter* upgradeStarted = nullptr;
    Kestrel::Ecs::Filter* upgradeFinished = nullptr;
    Kestrel::Ecs::Filter* storageChanged = nullptr;
    Kestrel::Ecs::Filter* stored = nullptr;
    Kestrel::Ecs::Filter* modules = nullptr;
    Kestrel::Ecs::Filter* openWindows = nullptr;
};

// Late: the balloons over the factory's state view: a wobble on a failed store, the store request of
// a tapped complete balloon, the progress or complete look after the changes that move them, and the
// running progress. The balloons start hidden (the view's template) and only the refresh shows them,
// so the running progress goes to the factories whose progress balloon a refresh left shown; with
// nothing changing and no progress balloon shown, an update returns at once.
class FactoryBalloonSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    // One factory's balloons; a factory without a live state view is left alone.
    void Refresh(Kestrel::Ecs::Entity factory);

private:
    void RefreshAll(Kestrel::Ecs::Filter& filter);

    Kestrel::Ecs::Filter* failures = nullptr;
    Kestrel::Ecs::Filter* storeRequested = nullptr;
    Kestrel::Ecs::Filter* withView = nullptr;
    Kestrel::Ecs::Filter* assignmentChanged = nullptr;
    Kestrel::Ecs::Filter* storageChanged = nullptr;
    Kestrel::Ecs::Filter* spawned = nullptr;
    Kestrel::Ecs::Filter* upgradeStarted = nullptr;
    Kestrel::Ecs::Filter* timerStarted = nullptr;
    Kestrel::Ecs::Filter* unlocked = nullptr;
    Kestrel::Ecs::Filter* playerStorageChanged = nullptr;
    // Factories whose progress balloon the last refresh left shown.
    std::vector<Kestrel::Ecs::Entity> showingProgress;
};

// The popup, the worker view, the module and its provider as scene components.
void RegisterFactoryModuleComponents();

}  // namespace Cobbleton::Home
