#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/helpers/ColorToggler.h"
#include "core/localization/LocalizedTextArgumentDisplay.h"
#include "home/ui/ShownText.h"
#include "platform/base/Event.h"
#include "platform/di/MemoryPool.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Handle.h"

namespace Kestrel {
class LocalizedTimer;
}
namespace Kestrel::Engine {
class GameObject;
class Image;
class LocalizeStringEvent;
class RectTransform;
class Sprite;
class Text;
class Transform;
}  // namespace Kestrel::Engine

namespace Cobbleton::Home {

// What the state view of a carriage shows; set on the view's entity by the factory.
struct CarriageStateViewComponent {
    Kestrel::Ecs::Entity carriageEntity;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> parent;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> transform;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> completeState;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> repairState;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> carriageName;
    // One argument: the level counted from 1.
    Kestrel::LocalizedTextArgumentDisplay levelLabel;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> upgradeNotification;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> poolableBalloonsRoot;
    Kestrel::Engine::Ref<Kestrel::LocalizedTimer> timer;
    // Set every frame while a construction runs: the label is formatted once a second.
    ShownCountdown countdown;

    Kestrel::Engine::RectTransform* Transform() const { return transform.Get(); }
    Kestrel::Engine::Transform* PoolableBalloonsRoot() const { return poolableBalloonsRoot.Get(); }

    void SetData(int levelIndex, const Kestrel::Engine::LocalizedString& name,
                 const std::shared_ptr<Kestrel::Engine::Sprite>& contextIcon);
    void SetCompleteState();
    void SetActiveState(bool canBeUpgraded);
    void SetRepairState();
    void SetTimer(float timeLeft);
    void SetPosition(float x, float y);

    // "transform", "completeState", "repairState", "icon", "carriageName", "levelLabel",
    // "upgradeNotification", "poolableBalloonsRoot", "timer".
    static void DeclareFields(Kestrel::Engine::FieldList<CarriageStateViewComponent>& fields);
};

// On a carriage or the locomotive once its state view exists.
struct CarriageStateViewHolder {
    Kestrel::Ecs::Entity entity;
};

// The root of a state view template.
class CarriageStateView : public Kestrel::Engine::Component {
public:
    struct Data {
        Kestrel::Ecs::Entity carriageEntity;
        Kestrel::Engine::RectTransform* parent = nullptr;
        friend bool operator==(const Data&, const Data&) = default;
    };

    // "component".
    static void DeclareFields(Kestrel::Engine::FieldList<CarriageStateView>& fields);

    void InitializeEntity(Kestrel::Ecs::Entity entity, const Data& data);
    const Kestrel::Ecs::Entity& Entity() const { return entity; }

    CarriageStateViewComponent component;

protected:
    virtual void InitializeEntityInternal(Kestrel::Ecs::Entity entity, const Data& data);

private:
    Kestrel::Ecs::Entity entity;
};

// Makes the state view of a carriage: the view's entity dies with the carriage's.
class CarriageStateViewFactory {
public:
    virtual ~CarriageStateViewFactory() = default;
    virtual Kestrel::Ecs::Entity Create(Kestrel::Ecs::Entity carriageEntity, CarriageStateView* viewTemplate,
                                        const std::string& name, const CarriageStateView::Data& data) = 0;
};

// Instantiates the template through a callback (the container's, in the game) under data.parent.
class TemplateCarriageStateViewFactory final : public CarriageStateViewFactory {
public:
    using Instantiate = std::function<CarriageStateView*(CarriageStateView& viewTemplate)>;
    explicit TemplateCarriageStateViewFactory(Instantiate instantiate);
    Kestrel::Ecs::Entity Create(Kestrel::Ecs::Entity carriageEntity, CarriageStateView* viewTemplate,
                                const std::string& name, const CarriageStateView::Data& data) override;

private:
    Instantiate instantiate;
};

// A balloon over the warehouse's view: one item reached the warehouse's capacity.
class WarehouseFullBalloon final : public Kestrel::Engine::Component {
public:
    // Spawned with (parent, icon).
    class Pool final : public Kestrel::Di::ObjectMemoryPool<WarehouseFullBalloon, Kestrel::Engine::Transform*,
                                                            std::shared_ptr<Kestrel::Engine::Sprite>> {
    protected:
        void Reinitialize(const std::shared_ptr<WarehouseFullBalloon>& item, Kestrel::Engine::Transform* parent,
                          std::shared_ptr<Kestrel::Engine::Sprite> icon) override;
    };

    // "icon".
    static void DeclareFields(Kestrel::Engine::FieldList<WarehouseFullBalloon>& fields);

    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;
};

// On the warehouse's state view entity: the balloon of each item held at capacity.
struct WarehouseStateViewComponent {
    std::unordered_map<std::string, std::shared_ptr<WarehouseFullBalloon>> fullStateBalloons;
};

class FactoryStateView;

// On the factory's state view entity: its production balloon.
struct FactoryStateViewBalloon {
    Kestrel::Engine::Ref<Kestrel::Engine::Image> completeIcon;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> progressIcon;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> completeBalloon;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> progressBalloon;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> count;
    Kestrel::Engine::Ref<FactoryStateView> view;

    void SetCollectAvailable(bool isAvailable);
    void SetProgress(float progress);
};

// Put on the factory view's entity when its balloon is tapped.
struct FactoryBalloonStoreRequest {};
// On the factory carriage once its show-me hook is set.
struct FactoryView {};

// The state view of the factory, with its production balloon and a failure wobble.
class FactoryStateView final : public CarriageStateView {
public:
    struct AnimationData {
        float duration = 0.3f;
        // Degrees about z by the tween's value.
        Kestrel::Engine::AnimationCurve value;
        Kestrel::Tween::Ease ease = Kestrel::Tween::Ease::Linear;
        static void DeclareFields(Kestrel::Engine::FieldList<AnimationData>& fields);
    };

    // The base's fields and "completeIcon", "progressIcon", "completeBalloon", "progressBalloon",
    // "progressBar", "completeBalloonBg", "completeBalloonColors", "counter", "failureAnimation".
    static void DeclareFields(Kestrel::Engine::FieldList<FactoryStateView>& fields);

    Kestrel::Event<>& OnTapped() { return onTapped; }
    Kestrel::Engine::Image* CompleteIcon() const { return completeIcon.Get(); }

    // Bound to the balloon's button.
    void OnTap();
    void AnimateFailure();
    bool IsAnimatingFailure() const;
    void SetCollectAvailable(bool isAvailable);
    void SetProgress(float progress);

    Kestrel::Engine::Ref<Kestrel::Engine::Image> completeIcon;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> progressIcon;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> completeBalloon;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> progressBalloon;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> progressBar;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> completeBalloonBg;
    Helpers::ColorToggler completeBalloonColors;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> counter;
    AnimationData failureAnimation;

protected:
    void InitializeEntityInternal(Kestrel::Ecs::Entity entity, const Data& data) override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Kestrel::Event<> onTapped;
    Kestrel::Tween::Handle tween;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> completeBalloonRect;
};

}  // namespace Cobbleton::Home
