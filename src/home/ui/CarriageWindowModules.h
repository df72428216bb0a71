#pragma once

#include <memory>

#include "home/ui/BaseCarriageWindowModule.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/localization/LocalizedString.h"
#include "world/systems/BaseUpdateSystem.h"

namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Kestrel::Ecs {
class Filter;
}

namespace Cobbleton::Home {

// Fills the description panel from a level's entries, keyed "parameter_{i}" (the panel cleared
// first). Shared by the modules that list a level's parameters.
void FillLevelDescriptionRows(UpgradeDescriptionPanel& panel, const CarriageTemplate::Level& level);

// The storage capacity per resource, now and after the next upgrade, keyed by item id.
class WarehouseModule final : public BaseCarriageWindowModule {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<WarehouseModule>& fields);

    // The label of each capacity row.
    Kestrel::Engine::LocalizedString description;

protected:
    void UpdateViewInternal() override;
};

// The level's parameters and the button that opens the equipment workshop window.
class WorkshopModule final : public BaseCarriageWindowModule {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<WorkshopModule>& fields);
    using ConstructDependencies =
        Kestrel::Di::Inject<UpgradeCarriageView::Data, Kestrel::Ecs::World*,
                            Kestrel::Di::Optional<Kestrel::Ui::WindowManager>,
                            Kestrel::Di::Optional<CarriageUpgradeDescriptionPool>,
                            Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>>;
    void Construct(UpgradeCarriageView::Data data, Kestrel::Ecs::World* world,
                   std::shared_ptr<Kestrel::Ui::WindowManager> windowManager,
                   std::shared_ptr<CarriageUpgradeDescriptionPool> descriptionPool,
                   std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender);

    // The workshop button.
    void OpenWorkshopWindow();

protected:
    void UpdateViewInternal() override;

private:
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    Kestrel::Ecs::Filter* workshopFilter = nullptr;
};

// The locomotive's level parameters.
class LocomotiveModule final : public BaseCarriageWindowModule {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<LocomotiveModule>& fields);

protected:
    void UpdateViewInternal() override;
};

// The workshop module's button and its notice, shown by WorkshopViewSystem.
struct WorkshopModuleView {
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> openEquipmentButton;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> findWorkerHint;
    static void DeclareFields(Kestrel::Engine::FieldList<WorkshopModuleView>& fields);
};

class WorkshopModuleViewProvider final : public Kestrel::Ecs::ComponentProvider<WorkshopModuleView> {};

// Late: the notice until the master is saved, then the button unless a construction runs.
class WorkshopViewSystem final : public Ecs::Systems::BaseUpdateSystem<>, public virtual Kestrel::Ecs::ILateSystem {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* views = nullptr;
    Kestrel::Ecs::Filter* workshopCarriages = nullptr;
};

}  // namespace Cobbleton::Home
