#pragma once

#include <memory>
#include <vector>

#include "items/components/CountedItems.h"
#include "items/components/ItemDataModels.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/EngineEvent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class Image;
class Text;
}  // namespace Kestrel::Engine

namespace Cobbleton::Ui {

class ResourcesView;

// A resources panel of the scene.
struct ResourcesViewComponent {
    Kestrel::Engine::Ref<ResourcesView> view;

    // "view".
    static void DeclareFields(Kestrel::Engine::FieldList<ResourcesViewComponent>& fields);
};

// Takes the panel on its own object when "view" is not set; marks the entity dirty whenever it is
// enabled, so that the panel catches up with the changes it missed while hidden.
class ResourcesViewComponentProvider final : public Kestrel::Ecs::ComponentProvider<ResourcesViewComponent> {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ResourcesViewComponentProvider>& fields) {
        ComponentProvider::DeclareFields(fields);
    }

private:
    void Initialize() override;
    void OnEnable() override;
    void MarkDirty();
};

// The kinds the panel shows, in its order, each with a running count. One per stage.
struct ResourcesViewMirror {
    std::vector<Items::CountedEntityItem> sortedItems;
};

// A slot placed in a scene for one resource.
struct StaticItemSlot {
    std::shared_ptr<Items::ItemDataModel> resource;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> count;
    // Shared by every copy, so that listeners added to the provider's data hear the entity's slot.
    std::shared_ptr<Kestrel::Engine::EngineEvent<>> onUpdated = std::make_shared<Kestrel::Engine::EngineEvent<>>();
    bool isShownWhenEmpty = false;
    // The slot's own object (the provider's when not set).
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> gameObject;
    Items::CountedEntityItem item;

    // "resource", "icon", "count", "onUpdated", "isShownWhenEmpty", "gameObject".
    static void DeclareFields(Kestrel::Engine::FieldList<StaticItemSlot>& fields);
};

// The loaded template entity of a static slot's resource.
struct ItemSlotLoadedItem {
    Kestrel::Ecs::Entity entityItem;
};

// The static slot shows its resource.
struct InitializedSlotFlag {};

// The static slot's template did not load: it stays hidden until its provider is enabled again.
struct ItemSlotLoadFailedFlag {};

// Leaving (disabled or destroyed) drops InitializedSlotFlag, so the slot re-reads its count when it
// is back; enabling again lets a failed load try once more.
class StaticItemSlotProvider final : public Kestrel::Ecs::ComponentProvider<StaticItemSlot> {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<StaticItemSlotProvider>& fields) {
        ComponentProvider::DeclareFields(fields);
    }

private:
    void Initialize() override;
    void Deinitialize() override;
    void OnEnable() override;
    void OnDisable() override;
    bool HasLiveEntity() const;
};

}  // namespace Cobbleton::Ui
