/*
 * Turns the enable, disable and teardown calls of the resource panel and the static slots into
 * flags on their ECS entities. The initialisers fill a reference only where the scene left it
 * unset, so a value set there wins. Flags are written only while the world and the entity are
 * alive; a call that comes too early or too late does nothing.
 */
#include "ui/hud/ResourcesViewComponents.h"

#include "core/assets/DataAssetFields.h"
#include "platform/ecs/World.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "ui/hud/ItemSlots.h"
#include "world/database/IsDirtyFlag.h"

namespace Cobbleton::Ui {

void ResourcesViewComponent::DeclareFields(Kestrel::Engine::FieldList<ResourcesViewComponent>& fields) {
    fields.Add("view", &ResourcesViewComponent::view);
}

void ResourcesViewComponentProvider::Initialize() {
    ResourcesViewComponent& component = GetComponent();
    if (!component.view.IsSet()) {
        component.view = GetGameObject().GetComponent<ResourcesView>();
    }
    MarkDirty();
}

void ResourcesViewComponentProvider::OnEnable() {
    MarkDirty();
}

void ResourcesViewComponentProvider::MarkDirty() {
    Kestrel::Ecs::World* world = GetWorld();
    // The order matters: the world pointer is tested before it is used, and the entity is looked
    // up only in a world that is not disposed.
    if (IsInitialized() && world != nullptr && !world->IsDisposed() && world->IsAlive(GetEntity())) {
        world->GetStash<Ecs::Database::IsDirtyFlag>().Set(GetEntity(), {});
    }
}

void StaticItemSlot::DeclareFields(Kestrel::Engine::FieldList<StaticItemSlot>& fields) {
    fields.Add("resource", &StaticItemSlot::resource)
        .Add("icon", &StaticItemSlot::icon)
        .Add("count", &StaticItemSlot::count)
        .Add("onUpdated",
             [](StaticItemSlot& slot, const Kestrel::Engine::FieldValue& value) {
                 // A fresh event is made before reading, so copies that share the previous one are
                 // not changed by the read.
                 slot.onUpdated = std::make_shared<Kestrel::Engine::EngineEvent<>>();
                 value.Read(*slot.onUpdated);
             })
        .Add("isShownWhenEmpty", &StaticItemSlot::isShownWhenEmpty)
        .Add("gameObject", &StaticItemSlot::gameObject);
}

bool StaticItemSlotProvider::HasLiveEntity() const {
    Kestrel::Ecs::World* world = GetWorld();
    return IsInitialized() && world != nullptr && !world->IsDisposed() && world->IsAlive(GetEntity());
}

void StaticItemSlotProvider::Initialize() {
    StaticItemSlot& slot = GetComponent();
    if (!slot.gameObject.IsSet()) {
        slot.gameObject = &GetGameObject();
    }
}

void StaticItemSlotProvider::Deinitialize() {
    if (HasLiveEntity()) {
        GetWorld()->GetStash<InitializedSlotFlag>().Remove(GetEntity());
    }
}

void StaticItemSlotProvider::OnEnable() {
    if (HasLiveEntity()) {
        GetWorld()->GetStash<ItemSlotLoadFailedFlag>().Remove(GetEntity());
    }
}

void StaticItemSlotProvider::OnDisable() {
    // Deinitialize only drops the flag, so the slot keeps its component data while disabled.
    Deinitialize();
}

}  // namespace Cobbleton::Ui
