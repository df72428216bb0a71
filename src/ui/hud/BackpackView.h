#pragma once

#include <memory>
#include <string>

#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/EngineEvent.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class Text;
}
namespace Cobbleton::Items {
struct BackpackModel;
class InventoryModel;
}  // namespace Cobbleton::Items

namespace Cobbleton::Ui {

// The backpack counter: the sum of the limited resources, " / ", the capacity. Its button opens
// the inventory (through the exploration HUD controller).
class BackpackView final : public Kestrel::Engine::Component {
public:
    // "counter", "onUpdated"; the method "OpenInventory".
    static void DeclareFields(Kestrel::Engine::FieldList<BackpackView>& fields);
    using ConstructDependencies = Kestrel::Di::Inject<std::shared_ptr<Items::BackpackModel>,
                                                      std::shared_ptr<Items::InventoryModel>>;
    void Construct(std::shared_ptr<Items::BackpackModel> backpackModel,
                   std::shared_ptr<Items::InventoryModel> inventoryModel);

    // Writes the counter when the sum changed.
    void UpdateData();
    void OpenInventory() { OnOpenInventory.Raise(); }
    const std::string& Text() const { return text; }

    Kestrel::Engine::Ref<Kestrel::Engine::Text> counter;
    Kestrel::Engine::EngineEvent<> onUpdated;
    Kestrel::Event<> OnOpenInventory;
    // With each new counter text.
    Kestrel::Event<const std::string&> OnTextChanged;

private:
    void Start() override;

    std::shared_ptr<Items::InventoryModel> inventoryModel;
    std::string capacity;
    std::string text;
    int currentCount = -1;
};

}  // namespace Cobbleton::Ui
