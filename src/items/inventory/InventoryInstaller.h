#pragma once

#include <memory>

#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Ui {
class HUDResourceAnimatorSettings;
}

namespace Cobbleton::Items {

class InventorySettings;

// The player's inventory for the life of its context: the model (built in a private container
// with a kernel), its backpack and the HUD services beside it.
class InventoryInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<InventoryInstaller>& fields);
    void InstallBindings(Kestrel::Di::Container& c) override;

    std::shared_ptr<InventorySettings> inventorySettings;
    std::shared_ptr<Ui::HUDResourceAnimatorSettings> animatorSettings;
};

}  // namespace Cobbleton::Items
