#pragma once

#include <memory>
#include <vector>

#include "core/lifecycle/CancellationTokenIds.h"
#include "items/components/CountedItems.h"
#include "platform/async/CancellationToken.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Items {
class InventoryModel;
class ItemTemplateLoader;
struct ItemStorageChangedFrame;
}  // namespace Cobbleton::Items

namespace Cobbleton::Ui {

struct StaticItemSlot;

// Keeps the stage's resources mirror (made when the player first appears, a respawn keeps it) in
// the panel's order: special kinds first, within each group the kinds that changed this frame in
// front. Re-enabled panels are reordered from the mirror.
class ResourcesViewSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    // Whether the kind may be shown: a resource not hidden on the UI.
    static bool IsShown(const Items::CountedEntityItem& item);

private:
    void Setup();
    void ApplyStorageChanges();
    void Adjust(std::vector<Items::CountedEntityItem>& list, const Items::ItemStorageChangedFrame& changes);
    void Reorder(std::vector<Items::CountedEntityItem>& list, const Items::ItemStorageChangedFrame& changes);
    void UpdateViews(const std::vector<Items::CountedEntityItem>& list);

    Kestrel::Ecs::Filter* createdPlayers = nullptr;
    Kestrel::Ecs::Filter* changedPlayers = nullptr;
    Kestrel::Ecs::Filter* mirrors = nullptr;
    Kestrel::Ecs::Filter* views = nullptr;
    Kestrel::Ecs::Filter* dirtyViews = nullptr;
    // Scratch lists kept between frames, so that a change allocates nothing once they have grown.
    std::vector<Items::CountedEntityItem> ordered;
    std::vector<char> taken;
    std::vector<Kestrel::Ecs::Entity> dirty;
};

// Loads each static slot's resource template (once; a failure is logged and leaves the slot
// hidden until its provider is enabled again), then shows the inventory's count and follows it.
class StaticItemSlotSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Items::InventoryModel>, std::shared_ptr<Items::ItemTemplateLoader>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;
    StaticItemSlotSystem(std::shared_ptr<Items::InventoryModel> inventory,
                         std::shared_ptr<Items::ItemTemplateLoader> loader, Kestrel::CancellationToken sessionToken);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    void OnResourcesUpdate(const Items::CountedEntityItem& changed);
    static void Refresh(StaticItemSlot& slot);

    std::shared_ptr<Items::InventoryModel> inventory;
    std::shared_ptr<Items::ItemTemplateLoader> loader;
    Kestrel::CancellationToken sessionToken;
    Kestrel::EventSubscription subscription;
    bool subscribed = false;
    Kestrel::Ecs::Filter* toLoad = nullptr;
    Kestrel::Ecs::Filter* loaded = nullptr;
    Kestrel::Ecs::Filter* initialized = nullptr;
    std::vector<Kestrel::Ecs::Entity> scratch;
    std::vector<Kestrel::Ecs::Entity> changedSlots;
};

}  // namespace Cobbleton::Ui
