/*
 * Creates a carriage window module from its template and keeps its display in step with the
 * upgrade data. The factory passes data and world to Construct, which only stores them and hands
 * the pool to the description panel; UpdateView then draws. Both child views are optional
 * references, so each use looks them up and skips a missing one.
 */
#include "home/ui/BaseCarriageWindowModule.h"

#include "home/ui/UpgradeDescriptionPanel.h"
#include "platform/di/Container.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/objects/GameObject.h"

namespace Cobbleton::Home {

std::shared_ptr<BaseCarriageWindowModule> BaseCarriageWindowModule::PrefabFactory::Create(
    const std::shared_ptr<Kestrel::Engine::GameObject>& prefab, const UpgradeCarriageView::Data& data,
    Kestrel::Ecs::World* world) {
    // The data and the world reach Construct before the module wakes.
    auto module = instantiator->Container().InstantiatePrefabForComponent<BaseCarriageWindowModule>(
        prefab, nullptr, UpgradeCarriageView::Data(data), world);
    // Construct draws nothing, so the first drawing happens here; a failed instantiation goes back
    // to the caller as null.
    if (module) {
        module->UpdateView(data);
    }
    return module;
}

void BaseCarriageWindowModule::ReturnPooledViews() {
    if (UpgradeDescriptionPanel* panel = upgradeDescriptionPanel.Get()) {
        panel->Dispose();
    }
    if (UpgradeCarriageView* view = upgradeView.Get()) {
        view->ReturnPriceViews();
    }
}

void BaseCarriageWindowModule::DeclareFields(Kestrel::Engine::FieldList<BaseCarriageWindowModule>& fields) {
    fields.Add("upgradeView", &BaseCarriageWindowModule::upgradeView)
        .Add("upgradeDescriptionPanel", &BaseCarriageWindowModule::upgradeDescriptionPanel);
}

void BaseCarriageWindowModule::Construct(UpgradeCarriageView::Data value, Kestrel::Ecs::World* ecsWorld,
                                         std::shared_ptr<Kestrel::Ui::WindowManager> manager,
                                         std::shared_ptr<CarriageUpgradeDescriptionPool> pool) {
    data = std::move(value);
    world = ecsWorld;
    windowManager = std::move(manager);
    descriptionPool = std::move(pool);
    // The panel needs its pool before the first UpdateView, when a derived module may fill its
    // rows.
    if (UpgradeDescriptionPanel* panel = upgradeDescriptionPanel.Get()) {
        panel->Initialize(descriptionPool);
    }
}

void BaseCarriageWindowModule::UpdateView(const UpgradeCarriageView::Data& value) {
    // Stored before the hook runs, because UpdateViewInternal takes no argument and overrides read
    // the member.
    data = value;
    UpdateViewInternal();
    if (UpgradeCarriageView* view = upgradeView.Get()) {
        view->SetData(data);
        view->RebuildLayout();
    }
}

void BaseCarriageWindowModule::UpdateTimer(float remainTime, float progress01) {
    if (UpgradeCarriageView* view = upgradeView.Get()) {
        view->UpdateTimer(remainTime, progress01);
    }
}

Kestrel::EventSubscription BaseCarriageWindowModule::SubscribeOnHintShown(std::function<void()> handler) {
    UpgradeCarriageView* view = upgradeView.Get();
    // Without an upgrade view the handler is dropped and the caller gets an empty subscription.
    return view != nullptr ? view->OnHintShown().Add(std::move(handler)) : Kestrel::EventSubscription{};
}

void BaseCarriageWindowModule::UnsubscribeOnHintShown(Kestrel::EventSubscription subscription) {
    if (UpgradeCarriageView* view = upgradeView.Get()) {
        view->OnHintShown().Remove(subscription);
    }
}

}  // namespace Cobbleton::Home
