/*
 * Wires a stand-alone construction site into its dependency container. The view is bound in the
 * site's own container, while the model goes into a sub-container together with the settings, the
 * balloon spawner and, when the site's hierarchy has one, a pickup animator. Of these, the model
 * alone is bound outward again, so the view can receive it while the helpers stay inside. The
 * static install method takes the settings, parent and id as arguments and so needs no installer
 * instance.
 */
#include "buildings/construction/ConstructionInstaller.h"

#include "buildings/construction/ConstructionModel.h"
#include "buildings/construction/ConstructionView.h"
#include "items/animation/ResourceDynamicPickupAnimator.h"
#include "items/components/InventoryModel.h"
#include "quests/events/QuestEventHandler.h"
#include "world/ICobbleWorld.h"
#include "platform/di/Container.h"
#include "platform/di/IObjectModel.h"
#include "ui/balloons/Balloons.h"

namespace Cobbleton::Buildings {

namespace {

// The UI's price balloon pool as the site sees it; without a pool nothing is shown.
class PooledPriceBalloons final : public IPriceBalloonSpawner {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Ui::PriceBalloon::Pool>>;
    explicit PooledPriceBalloons(std::shared_ptr<Ui::PriceBalloon::Pool> pool) : pool(std::move(pool)) {}

    std::shared_ptr<Ui::PriceBalloon> Spawn(const std::vector<Items::CountedEntityItem>& prices,
                                            Kestrel::Engine::Transform* parent,
                                            Items::ResourceDynamicPickupAnimator* animator) override {
        // A null result leaves ConstructionModel without a balloon, so its next Show asks for one
        // again instead of updating prices.
        return pool ? pool->Spawn(prices, parent, animator) : nullptr;
    }
    void SetPrices(Ui::PriceBalloon& balloon, const std::vector<Items::CountedEntityItem>& prices,
                   Kestrel::Engine::Transform* parent) override {
        // Needs no pool check: the model calls this only with a balloon that Spawn returned.
        balloon.SetPrices(prices, parent);
    }
    void Despawn(const std::shared_ptr<Ui::PriceBalloon>& balloon) override {
        if (pool) {
            pool->Despawn(balloon);
        }
    }

private:
    std::shared_ptr<Ui::PriceBalloon::Pool> pool;
};

std::shared_ptr<Items::ResourceDynamicPickupAnimator> FindAnimator(Kestrel::Di::Container& container) {
    // Without a root of its own the lookup would search every scene (another site's animator).
    if (!container.HierarchyRoot()) {
        return nullptr;
    }
    std::vector<Kestrel::Di::ObjectPtr> components;
    container.ObjectModel().GetComponentsInHierarchy(container.HierarchyRoot(), components);
    // The first match in the order the hierarchy lists its components wins, so a site uses one
    // animator at most.
    for (const auto& component : components) {
        if (auto found = std::dynamic_pointer_cast<Items::ResourceDynamicPickupAnimator>(component)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void ConstructionInstaller::DeclareFields(Kestrel::Engine::FieldList<ConstructionInstaller>& fields) {
    fields.Add("settings", &ConstructionInstaller::settings).Add("popupParent", &ConstructionInstaller::popupParent);
}

void ConstructionInstaller::InstallBindings(Kestrel::Di::Container& container) {
    container.Bind<ConstructionView>().FromComponentInHierarchy().AsSingle();
    // The model gets its own copy of the settings, so later changes to this component's field do
    // not reach it. The object's name becomes the construction id, which ConstructionView also
    // passes when it looks up the saved record, so a rename affects more than a label.
    InstallConstructionModel(container, std::make_shared<ConstructionSettings>(settings), popupParent.Get(),
                             GetGameObject().Name());
}

void ConstructionInstaller::InstallConstructionModel(Kestrel::Di::Container& container,
                                                     std::shared_ptr<ConstructionSettings> settings,
                                                     Kestrel::Engine::Transform* popupParent, std::string constructionId) {
    // The sub-container's kernel joins the parent's, so the model is initialised and disposed with it.
    const std::shared_ptr<Kestrel::Di::Container> sub = container.CreateSubContainerWithKernel();
    // Nothing is bound when none is found; the model declares the animator as optional.
    if (auto animator = FindAnimator(container)) {
        sub->BindInstance(animator);
    }
    // The id and the parent belong to this one model and are handed over directly; its other
    // dependencies come from bindings.
    sub->BindInterfacesAndSelfTo<ConstructionModel>().AsSingle().WithArguments(
        std::move(constructionId), Kestrel::Engine::Ref<Kestrel::Engine::Transform>(popupParent));
    sub->BindInstance(std::move(settings));
    sub->Bind<IPriceBalloonSpawner>().To<PooledPriceBalloons>().AsSingle();
    container.Bind<ConstructionModel>().FromSubContainerResolve(sub).AsSingle();
}

}  // namespace Cobbleton::Buildings
