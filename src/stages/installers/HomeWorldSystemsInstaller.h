#pragma once

#include <memory>

#include "platform/engine/scenes/Fields.h"
#include "world/BaseSystemInstaller.h"
#include "world/IWorldSystemSettings.h"

namespace Cobbleton::Items {
class InventorySettings;
class ItemTransactionSettings;
}  // namespace Cobbleton::Items
namespace Cobbleton::Home {
class HomeSettings;
}
namespace Cobbleton::Ui {
class HomeHUDResourceAnimatorSettings;
}

namespace Cobbleton::Stages {

// The settings the home stage's system list reads, set in the home stage's installer: the first
// into the stage's container (BindGlobal), the rest into the system group's own (BindSubContainer).
// One left empty is not bound.
struct HomeWorldSystemsSettings final : Ecs::IWorldSystemSettings {
    static void DeclareFields(Kestrel::Engine::FieldList<HomeWorldSystemsSettings>& fields);

    void BindGlobal(Kestrel::Di::Container& container) override;
    void BindSubContainer(Kestrel::Di::Container& container);

    std::shared_ptr<Items::ItemTransactionSettings> itemTransactionSettings;
    std::shared_ptr<Items::InventorySettings> inventorySettings;
    std::shared_ptr<Home::HomeSettings> homeSettings;
    std::shared_ptr<Ui::HomeHUDResourceAnimatorSettings> HomeHUDResourceAnimatorSettings;
};

// Builds the home stage's Stage system group: the train's systems in their phases and run order
// (the binding order below); no fixed-step systems. Installed by HomeStageInstaller.
class HomeWorldSystemsInstaller final
    : public Ecs::BaseSystemInstaller<HomeWorldSystemsSettings, HomeWorldSystemsInstaller> {
public:
    using BaseSystemInstaller::BaseSystemInstaller;

    void InstallBindings(Kestrel::Di::Container& c) override;

    // Fills the group's private container.
    void BindMainSystemGroup(Kestrel::Di::Container& subContainer);

private:
    static void BindInventoryState(Kestrel::Di::Container& subContainer);
    static void BindWorkshop(Kestrel::Di::Container& subContainer);
    static void BindSerialization(Kestrel::Di::Container& subContainer);
};

}  // namespace Cobbleton::Stages
