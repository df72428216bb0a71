#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/localization/LocalizedTextArgumentDisplay.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Handle.h"
#include "ui/routing/Routers.h"
#include "world/systems/SimpleCleanupSystem.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Kestrel {
class CancellationToken;
}
namespace Kestrel::Engine {
class GameObject;
class HorizontalLayoutGroup;
class Image;
class RectTransform;
class ScrollRect;
class Transform;
}  // namespace Kestrel::Engine
namespace Cobbleton::Fx {
class IVFXPlayer;
class VFX;
}  // namespace Cobbleton::Fx

namespace Cobbleton::Home {

// The ECS side of one tab of the carriage window's row.
struct CarriageScrollViewComponent {
    Kestrel::Ecs::Entity carriageEntity;
    bool isSelected = false;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> root;
    // One argument: the level counted from 1.
    Kestrel::LocalizedTextArgumentDisplay level;
    float selectedHeight = 0;
    float deselectedHeight = 0;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> notification;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> upgrade;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> completed;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> progressRoot;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> progress;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> vfxRoot;
    Kestrel::Engine::Ref<Fx::VFX> buildVFX;
    Kestrel::Engine::Ref<Fx::VFX> upgradeVFX;

    // "root", "level", "selectedHeight", "deselectedHeight", "notification", "upgrade", "completed",
    // "progressRoot", "progress", "vfxRoot", "buildVFX", "upgradeVFX".
    static void DeclareFields(Kestrel::Engine::FieldList<CarriageScrollViewComponent>& fields);
};

// On a tab's entity: present through the late update after the tab was initialized.
struct CarriageScrollViewInitializeRequest {
    bool isInitialized = false;
};
// On a tab's entity: the selection the tab shows (applied every frame).
struct CarriageSelectionUpdateRequest {
    bool isSelected = false;
};
// Marks the factory carriage's tab.
struct FactoryScrollViewComponent {};

class CarriageScrollViewProvider final : public Kestrel::Ecs::ComponentProvider<CarriageScrollViewComponent> {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<CarriageScrollViewProvider>& fields) {
        ComponentProvider::DeclareFields(fields);
    }
};

class CarriageScrollRouter;

// One tab of the row.
class CarriageScrollView : public Kestrel::Engine::Component {
public:
    struct Data {
        Kestrel::Ecs::Entity entity;
        float index = 0;
        bool isSelected = false;
        std::string id;
        std::function<void()> scrollCallback;
    };

    // "root", "provider".
    static void DeclareFields(Kestrel::Engine::FieldList<CarriageScrollView>& fields);

    void Initialize(Data value);
    void Select();
    void ScrollToSelf();
    float Width() const;
    const Kestrel::Ecs::Entity& Entity() const { return data.entity; }
    float Index() const { return data.index; }
    bool IsValid() const;
    const Data& CurrentData() const { return data; }
    const Kestrel::Ecs::Entity& TabEntity() const { return entity; }
    Kestrel::Event<Kestrel::Ecs::Entity>& OnSelected() { return onSelected; }

    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> root;
    Kestrel::Engine::Ref<CarriageScrollViewProvider> provider;

protected:
    virtual void InitializeInternal(const Data& value, Kestrel::Ecs::Entity tabEntity);

private:
    Data data;
    Kestrel::Ecs::Entity entity;
    Kestrel::Event<Kestrel::Ecs::Entity> onSelected;
};

// The factory carriage's tab: its entity is tagged for the output-ready notification.
class FactoryScrollView final : public CarriageScrollView {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<FactoryScrollView>& fields) {
        fields.Include<CarriageScrollView>();
    }

protected:
    void InitializeInternal(const Data& value, Kestrel::Ecs::Entity tabEntity) override;
};

// A show-me router on a tab: the row glides to the tab before the highlight.
class CarriageScrollRouter final : public Ui::BaseRouter {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<CarriageScrollRouter>& fields) {
        BaseRouter::DeclareFields(fields);
    }

protected:
    void Awake() override;
    Kestrel::Task<void> Highlight(Kestrel::CancellationToken token) override;

private:
    Kestrel::Engine::Ref<CarriageScrollView> scrollView;
};

// Makes a tab from its template under the row.
class CarriageScrollViewFactory {
public:
    virtual ~CarriageScrollViewFactory() = default;
    virtual CarriageScrollView* Create(CarriageScrollView* viewTemplate, Kestrel::Engine::RectTransform* parent,
                                       CarriageScrollView::Data data) = 0;
};

// Instantiates through a callback (the container's, in the game), keeps the local placement under
// the parent, and initializes the tab.
class TemplateCarriageScrollViewFactory final : public CarriageScrollViewFactory {
public:
    using Instantiate = std::function<CarriageScrollView*(CarriageScrollView& viewTemplate)>;
    explicit TemplateCarriageScrollViewFactory(Instantiate instantiate);
    CarriageScrollView* Create(CarriageScrollView* viewTemplate, Kestrel::Engine::RectTransform* parent,
                               CarriageScrollView::Data data) override;

private:
    Instantiate instantiate;
};

// Centres the selected tab: at once the first time, with a glide afterwards.
class CarriageScrollCenterer final : public Kestrel::Engine::Component {
public:
    struct AnimationData {
        // Glide duration by the distance.
        Kestrel::Engine::AnimationCurve durationPerDistance;
        Kestrel::Engine::AnimationCurve ease;
        static void DeclareFields(Kestrel::Engine::FieldList<AnimationData>& fields);
    };

    // "root", "window", "scrollRect", "layoutGroup", "animationData".
    static void DeclareFields(Kestrel::Engine::FieldList<CarriageScrollCenterer>& fields);

    float GetCenteredPositionX(const std::vector<CarriageScrollView*>& tabs, Kestrel::Ecs::Entity entity) const;
    void CenterSelected(const std::vector<CarriageScrollView*>& tabs, Kestrel::Ecs::Entity entity);
    void ScrollTo(const std::vector<CarriageScrollView*>& tabs, Kestrel::Ecs::Entity entity);
    void Reset();
    // The duration of the last glide started.
    float LastDuration() const { return lastDuration; }

    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> root;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> window;
    Kestrel::Engine::Ref<Kestrel::Engine::ScrollRect> scrollRect;
    Kestrel::Engine::Ref<Kestrel::Engine::HorizontalLayoutGroup> layoutGroup;
    AnimationData animationData;

private:
    bool shouldAnimateScroll = false;
    Kestrel::Tween::Handle tween;
    float lastDuration = 0;
};

// The carriage window's row of tabs.
class CarriageScrollController {
public:
    struct Data {
        struct CarriageSpawnData {
            Kestrel::Ecs::Entity entity;
            CarriageScrollView* view = nullptr;
            float index = 0;
            std::string id;
        };
        std::function<void(Kestrel::Ecs::Entity)> handleSelection;
        std::shared_ptr<CarriageScrollViewFactory> carriageScrollViewFactory;
        Kestrel::Ecs::Entity selectedEntity;
        std::vector<CarriageSpawnData> carriagesSpawnData;
    };

    // "root", "centerer".
    static void DeclareFields(Kestrel::Engine::FieldList<CarriageScrollController>& fields);

    void Initialize(Data value);
    void Dispose();
    const std::vector<CarriageScrollView*>& Carriages() const { return carriages; }

    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> root;
    Kestrel::Engine::Ref<CarriageScrollCenterer> centerer;

private:
    void HandleSelection(Kestrel::Ecs::Entity entity);

    Data data;
    std::vector<CarriageScrollView*> carriages;
    std::vector<std::pair<CarriageScrollView*, Kestrel::EventSubscription>> subscriptions;
};

// Marks each newly initialized tab's request as seen.
class CarriageScrollViewInitializeSystem final
    : public Ecs::Systems::SimpleLateUpdateSystem<CarriageScrollViewInitializeRequest> {
protected:
    void Process(Kestrel::Ecs::Entity entity, CarriageScrollViewInitializeRequest& request, float deltaTime) override;
};

// Removes the seen requests at the end of the frame.
class CarriageScrollViewCleanupSystem final
    : public Ecs::Systems::SimpleCleanupSystem<CarriageScrollViewInitializeRequest> {
protected:
    void Process(Kestrel::Ecs::Entity entity, CarriageScrollViewInitializeRequest& request, float deltaTime) override;
};

// Keeps the tabs' level, progress, upgrade marker and selection current while a carriage window
// is open; plays the build or upgrade effect when a construction ends.
class CarriageScrollViewSystem final : public Ecs::Systems::SimpleLateUpdateSystem<CarriageScrollViewComponent> {
public:
    // Without an effect player the tabs show no effects.
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Fx::IVFXPlayer>>;
    explicit CarriageScrollViewSystem(std::shared_ptr<Fx::IVFXPlayer> vfxPlayer);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

protected:
    void Process(Kestrel::Ecs::Entity entity, CarriageScrollViewComponent& tab, float deltaTime) override;

private:
    std::shared_ptr<Fx::IVFXPlayer> vfxPlayer;
    Kestrel::Ecs::Filter* openWindows = nullptr;
    Kestrel::Ecs::Filter* locomotives = nullptr;
    Kestrel::Ecs::Filter* players = nullptr;
};

// The factory tab's output-ready notification.
class FactoryScrollViewSystem final
    : public Ecs::Systems::SimpleLateUpdateSystem<CarriageScrollViewComponent, FactoryScrollViewComponent> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

protected:
    void Process(Kestrel::Ecs::Entity entity, CarriageScrollViewComponent& tab, FactoryScrollViewComponent& factory,
                 float deltaTime) override;

private:
    Kestrel::Ecs::Filter* openWindows = nullptr;
};

// Whether the carriage's next level can be bought now (shared with the carriage window).
bool IsUpgradeAvailable(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity carriage);
// The same with the locomotive (LocomotiveComponent, BaseCarriageComponent) and player
// (PlayerUnitStateComponent, ItemStorage) filters built once, for per-frame callers.
bool IsUpgradeAvailable(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity carriage, Kestrel::Ecs::Filter& locomotives,
                        Kestrel::Ecs::Filter& players);

}  // namespace Cobbleton::Home
