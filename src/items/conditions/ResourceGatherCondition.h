/*
 * Splits a gathering goal into the stages of its life: data read from JSON, a blueprint with the
 * loaded item, a condition made from that blueprint, and a tracker with the running count. The
 * blueprint holds no progress, so it can make several conditions, each around the state it is
 * given. The system's own code works on trackers and stored items without knowing the conditions,
 * which meet it only through the tracker type.
 */
#pragma once

#include <memory>
#include <string>

#include "items/components/CountedItems.h"
#include "items/inventory/InventorySettings.h"
#include "items/records/ResourceGatherConditionState.h"
#include "platform/di/Inject.h"
#include "world/conditions/BaseConditionTrackSystem.h"
#include "world/conditions/BaseConditionWithTracker.h"
#include "world/conditions/IConditionData.h"
#include "world/conditions/IConditionSpecification.h"

namespace Cobbleton::Stages {
class CountedItemLoader;
}

namespace Cobbleton::Items {

class ResourceGatherConditionSpecification;

// "resourceGather": met once collectors have stored `item.count` of the item since the condition
// became active.
class ResourceGatherConditionData final : public Ecs::Conditions::BaseConditionData {
public:
    // Made by the instantiator: loads the counted item and builds the condition's blueprint.
    class Factory {
    public:
        using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::CountedItemLoader>>;
        // Shares ownership of the loader, which must not be null, as CreateAsync calls it
        // directly.
        explicit Factory(std::shared_ptr<Stages::CountedItemLoader> countedItemLoader);

        // The arguments are taken by value so that they stay valid while the coroutine is
        // suspended.
        Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> CreateAsync(
            CountedItem item, Kestrel::Engine::LocalizedString hint, Kestrel::CancellationToken token);

    private:
        std::shared_ptr<Stages::CountedItemLoader> countedItemLoader;
    };

    Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator, Kestrel::CancellationToken token) const override;
    // "item": {"itemData": model id, "count": n}.
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    // Filled by ReadJson and unpacked with Get() when the blueprint is created, so reading has to
    // come first.
    CountedItemData item;
};

// The progress of one condition: ConfigureTrackerInternal sets both fields, and the track system
// then raises the count.
struct ResourceGatherTracker : Ecs::Conditions::IConditionTracker {
    CountedEntityItem required;
    int gathered = 0;
};

// Ties the required item to a progress state. While tracking runs, the count grows in the tracker
// and not here.
class ResourceGatherCondition final : public Ecs::Conditions::BaseConditionWithTracker<ResourceGatherTracker> {
public:
    ResourceGatherCondition(CountedEntityItem required, std::shared_ptr<ResourceGatherConditionState> state,
                            std::shared_ptr<const Ecs::Conditions::HintData> hint);
    std::shared_ptr<Ecs::Conditions::ICondition> Clone() const override;

    const CountedEntityItem& Required() const { return required; }

protected:
    void ConfigureTrackerInternal(ResourceGatherTracker& tracker) override;
    bool IsTrackerConditionMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity,
                               ResourceGatherTracker& tracker) override;
    std::shared_ptr<World::ConditionState> GetConditionState(ResourceGatherTracker& tracker) override;

private:
    CountedEntityItem required;
    // Shared with clones and with whoever supplied it. It can lag behind the tracker until
    // GetConditionState copies the count over.
    std::shared_ptr<ResourceGatherConditionState> conditionState;
};

// Its two CreateCondition overloads differ only in the state: one continues from a given state,
// the other starts a new one. Neither uses the unique id.
class ResourceGatherConditionSpecification final
    : public Ecs::Conditions::ConditionSpecification<ResourceGatherConditionState> {
public:
    ResourceGatherConditionSpecification(CountedEntityItem item, std::shared_ptr<const Ecs::Conditions::HintData> hint);
    const CountedEntityItem& Item() const { return item; }

protected:
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(
        const std::string& uniqueId, std::shared_ptr<ResourceGatherConditionState> state) const override;
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(const std::string& uniqueId) const override;

private:
    CountedEntityItem item;
};

// Update, among the condition trackers after the pickup consumers: every store of the frame (by
// any collector) of the required item counts while the tracker tracks.
class ResourceGatherConditionTrackSystem final
    : public Ecs::Conditions::BaseConditionTrackSystem<ResourceGatherTracker> {
protected:
    // Limits the targets to entities with a StoreItem, which ProcessTrackerTarget relies on when
    // it fetches that component without a test.
    Kestrel::Ecs::FilterBuilder& BuildTargetFilter(Kestrel::Ecs::FilterBuilder& builder) override;
    void ProcessTrackerTarget(Kestrel::Ecs::Entity trackerEntity, ResourceGatherTracker& tracker,
                              Kestrel::Ecs::Entity target) override;
};

// Registers the data by name ("ResourceGatherConditionData").
void RegisterResourceGatherCondition();

}  // namespace Cobbleton::Items
