#pragma once

#include <memory>
#include <vector>

#include "items/components/ItemDataModels.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Kestrel::Engine {
class RectTransform;
class Text;
}  // namespace Kestrel::Engine

namespace Cobbleton::Home {

// A row of counters in a home window: owned items (optionally over the warehouses' maximum) and
// the reception's working inhabitants.
struct ResourcePanel {
    class ItemCounter {
    public:
        struct ColorSettings {
            Kestrel::Engine::Color color = Kestrel::Engine::Color::White();
            Kestrel::Engine::Color maxColor = Kestrel::Engine::Color::Red();
            static void DeclareFields(Kestrel::Engine::FieldList<ColorSettings>& fields);
        };

        // "item", "counter", "shouldShowMaxCount", "settings".
        static void DeclareFields(Kestrel::Engine::FieldList<ItemCounter>& fields);

        // The text is rewritten only on a change; true when it was.
        bool TrySetCount(int value);
        bool TrySetCount(int value, int maxValue);
        void SetColor(bool isMaxCount);
        int Count() const { return count; }
        int MaxCount() const { return maxCount; }

        std::shared_ptr<Items::ItemDataModel> item;
        Kestrel::Engine::Ref<Kestrel::Engine::Text> counter;
        bool shouldShowMaxCount = false;
        ColorSettings settings;

    private:
        int count = 0;
        int maxCount = 0;
    };

    Kestrel::Engine::Ref<Kestrel::Engine::Text> inhabitantCounter;
    std::vector<ItemCounter> itemCounters;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> layoutGroup;

    // "inhabitantCounter", "itemCounters", "layoutGroup".
    static void DeclareFields(Kestrel::Engine::FieldList<ResourcePanel>& fields);
};

// Marks its entity dirty and rebuilds the layout whenever it is enabled (its window opens).
class ResourcePanelProvider final : public Kestrel::Ecs::ComponentProvider<ResourcePanel> {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ResourcePanelProvider>& fields) {
        ComponentProvider::DeclareFields(fields);
    }

private:
    void Initialize() override;
    void OnEnable() override;
    void MarkDirty();
};

// Keeps every panel's counters current.
class ResourcePanelSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void UpdateItemCounters(Kestrel::Ecs::Entity player);
    void UpdateInhabitantCounter();

    Kestrel::Ecs::Filter* playerCreateFilter = nullptr;
    Kestrel::Ecs::Filter* playerUpdateFilter = nullptr;
    Kestrel::Ecs::Filter* inhabitantSpawnFilter = nullptr;
    Kestrel::Ecs::Filter* warehouseSpawnFilter = nullptr;
    Kestrel::Ecs::Filter* warehouseUpgradeFilter = nullptr;
    Kestrel::Ecs::Filter* assignmentChangedFilter = nullptr;
    Kestrel::Ecs::Filter* resourcePanelUpdateFilter = nullptr;
    Kestrel::Ecs::Filter* resourcePanelFilter = nullptr;
    Kestrel::Ecs::Filter* receptionFilter = nullptr;
    Kestrel::Ecs::Filter* playerFilter = nullptr;
    Kestrel::Ecs::Filter* warehouseFilter = nullptr;
};

}  // namespace Cobbleton::Home
