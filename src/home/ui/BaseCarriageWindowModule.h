#pragma once

#include <memory>

#include "home/ui/UpgradeCarriageView.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Di {
class Instantiator;
}
namespace Kestrel::Ecs {
class World;
}
namespace Kestrel::Engine {
class GameObject;
}
namespace Kestrel::Ui {
class WindowManager;
}

namespace Cobbleton::Home {

class CarriageUpgradeDescriptionPool;
class UpgradeDescriptionPanel;

// The root of every module template of the carriage window: the shared upgrade view and the
// description rows, filled by each carriage kind's override.
class BaseCarriageWindowModule : public Kestrel::Engine::Component {
public:
    // Creates a module from its template; `data` and `world` reach the module's Construct before it
    // wakes, so a module may use the world when it is created.
    class Factory {
    public:
        virtual ~Factory() = default;
        virtual std::shared_ptr<BaseCarriageWindowModule> Create(const std::shared_ptr<Kestrel::Engine::GameObject>& prefab,
                                                                 const UpgradeCarriageView::Data& data,
                                                                 Kestrel::Ecs::World* world) = 0;
    };
    // Instantiates the template through the window's container.
    class PrefabFactory final : public Factory {
    public:
        using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::Di::Instantiator>>;
        explicit PrefabFactory(std::shared_ptr<Kestrel::Di::Instantiator> instantiator)
            : instantiator(std::move(instantiator)) {}
        std::shared_ptr<BaseCarriageWindowModule> Create(const std::shared_ptr<Kestrel::Engine::GameObject>& prefab,
                                                         const UpgradeCarriageView::Data& data,
                                                         Kestrel::Ecs::World* world) override;

    private:
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator;
    };

    static void DeclareFields(Kestrel::Engine::FieldList<BaseCarriageWindowModule>& fields);
    using ConstructDependencies =
        Kestrel::Di::Inject<UpgradeCarriageView::Data, Kestrel::Ecs::World*,
                            Kestrel::Di::Optional<Kestrel::Ui::WindowManager>,
                            Kestrel::Di::Optional<CarriageUpgradeDescriptionPool>>;
    void Construct(UpgradeCarriageView::Data data, Kestrel::Ecs::World* world,
                   std::shared_ptr<Kestrel::Ui::WindowManager> windowManager,
                   std::shared_ptr<CarriageUpgradeDescriptionPool> descriptionPool);

    // The kind fills its rows first; the upgrade view may then clear them (construction) or
    // recolour them (last level).
    void UpdateView(const UpgradeCarriageView::Data& value);
    void UpdateTimer(float remainTime, float progress01);

    // Forwarded to the upgrade view's event of the same name.
    Kestrel::EventSubscription SubscribeOnHintShown(std::function<void()> handler);
    void UnsubscribeOnHintShown(Kestrel::EventSubscription subscription);

    const UpgradeCarriageView::Data& ViewData() const { return data; }
    // Gives the pooled description cells and price views back while they are whole: destroying the
    // module takes its children down with it, and a pool must not keep a destroyed copy.
    void ReturnPooledViews();

    Kestrel::Engine::Ref<UpgradeCarriageView> upgradeView;
    Kestrel::Engine::Ref<UpgradeDescriptionPanel> upgradeDescriptionPanel;

protected:
    virtual void UpdateViewInternal() {}

    Kestrel::Ecs::World* world = nullptr;
    std::shared_ptr<Kestrel::Ui::WindowManager> windowManager;
    std::shared_ptr<CarriageUpgradeDescriptionPool> descriptionPool;
    UpgradeCarriageView::Data data;
};

}  // namespace Cobbleton::Home
