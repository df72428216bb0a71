/*
 * Computes a factory carriage's output per cycle, its time to full and whether its goods can be
 * collected, joining data from the slot, its template, its timer, its workers and the warehouses.
 * OnGetAspectFactory fills the stash and filter pointers the queries use, so it must run before
 * them. Output per cycle feeds the time figures: the items still missing are divided by it to get
 * cycles, which are then multiplied by the level's duration. No result is cached, so a query
 * reflects the components as they are at the call.
 */
#include "home/factory/FactoryAspect.h"

#include <cmath>
#include <limits>

#include "home/warehouse/WarehouseComponents.h"
#include "units/components/PlayerComponents.h"

namespace Cobbleton::Home {

void FactoryAspect::OnGetAspectFactory(Kestrel::Ecs::World& world) {
    factoryStash = &world.GetStash<Home::FactoryComponent>();
    carriageStash = &world.GetStash<BaseCarriageComponent>();
    placementStash = &world.GetStash<WorkerPlacementComponent>();
    templateStash = &world.GetStash<FactoryTemplate>();
    storageStash = &world.GetStash<Items::ItemStorage>();
    timerStash = &world.GetStash<Ecs::Timers::Timer>();
    pausedStash = &world.GetStash<Ecs::Timers::TimerPausedFlag>();
    inhabitantStash = &world.GetStash<InhabitantHomeComponent>();
    inhabitantTemplateStash = &world.GetStash<InhabitantHomeTemplate>();
    itemTemplateStash = &world.GetStash<Items::ItemTemplate>();
    receivers = &world.GetAspectFactory<Items::ItemReceiverAspect>();
    inhabitants = &world.GetAspectFactory<InhabitantHomeAspect>();
    warehouses = &world.Filter().With<WarehouseComponent>().With<Items::ItemReceiver>().Build();
    playerStorages = &world.Filter().With<Items::ItemStorage>().With<Units::PlayerUnitStateComponent>().Build();
}

FactoryTemplate::Level& FactoryAspect::LevelOf(FactoryTemplate& factoryTemplate, int level) {
    std::vector<FactoryTemplate::Level>& levels = factoryTemplate.levels;
    if (level < 0 || level >= static_cast<int>(levels.size())) {
        // With an empty list size() - 1 wraps to the largest size_t, and at() then throws
        // std::out_of_range where plain indexing would be undefined behaviour.
        return levels.at(levels.size() - 1);
    }
    return levels[static_cast<std::size_t>(level)];
}

int FactoryAspect::CurrentItemCount() const { return StoredCount(Item()); }

int FactoryAspect::StoredCount(const Items::CountedEntityItem& item) const {
    // An item entity without a template has no id to look up and counts as 0 stored. The slot
    // itself must have an ItemStorage, which is fetched unchecked.
    const Items::ItemTemplate* itemTemplate = itemTemplateStash->TryGet(item.item);
    return itemTemplate != nullptr ? storageStash->Get(entity).GetItemCount(itemTemplate->id) : 0;
}

bool FactoryAspect::IsComplete() const { return receivers->Get(entity).IsFilled(); }

long long FactoryAspect::WorkersProductivity() const {
    // Summed in 64 bits so that many workers cannot overflow; ProductivityAt does the narrowing.
    long long total = 0;
    if (const WorkerPlacementComponent* placement = placementStash->TryGet(entity)) {
        for (const Kestrel::Ecs::Entity worker : placement->workers) {
            // A gone worker holds nothing; a figure without levels (the workshop's master) adds nothing.
            const InhabitantHomeComponent* inhabitant = inhabitantStash->TryGet(worker);
            if (inhabitant == nullptr) {
                continue;
            }
            const InhabitantHomeTemplate* levels = inhabitantTemplateStash->TryGet(inhabitant->templateEntity);
            if (levels == nullptr || inhabitant->levelIndex < 0 ||
                inhabitant->levelIndex >= static_cast<int>(levels->levels.size())) {
                continue;
            }
            total += levels->levels[static_cast<std::size_t>(inhabitant->levelIndex)].productivity;
        }
    }
    return total;
}

int FactoryAspect::ProductivityAt(const FactoryTemplate::Level& data) const {
    // A level count of 2 with workers giving 3 and 4 makes 9 per cycle. Totals above the int range
    // are capped, and negative ones become 0, which TimingOf treats as standing still.
    const long long total = data.resource.count + WorkersProductivity();
    if (total > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    return total < 0 ? 0 : static_cast<int>(total);
}

int FactoryAspect::GetProductivity(int level) const { return ProductivityAt(LevelAt(level)); }

FactoryAspect::Timing FactoryAspect::CurrentTiming() const {
    // One carriage lookup serves both the template and the level index; going through Level()
    // would fetch it twice.
    const BaseCarriageComponent& carriage = Carriage();
    return TimingOf(LevelOf(templateStash->Get(carriage.templateEntity), carriage.currentLevelIndex));
}

FactoryAspect::Timing FactoryAspect::TimingOf(const FactoryTemplate::Level& data) const {
    Timing timing;
    timing.productivity = ProductivityAt(data);
    // Leaves before the divisions below, which would otherwise divide by zero.
    if (timing.productivity <= 0) {
        timing.maxTime = timing.timeLeft = std::numeric_limits<float>::infinity();
        return timing;
    }
    const auto productivity = static_cast<float>(timing.productivity);
    // Part cycles count as whole ones: capacity 10 at 4 per cycle is 2.5, so 3 cycles, and 90
    // seconds at a duration of 30.
    timing.maxTime = std::ceil(static_cast<float>(data.capacity) / productivity) * data.duration;
    // The cycles still to run after the current one, plus what the current one has left.
    const float cycles = std::ceil(static_cast<float>(data.capacity - StoredCount(data.resource)) / productivity - 1.0f);
    const Ecs::Timers::Timer* timer = timerStash->TryGet(FactoryComponent().timerEntity);
    timing.timeLeft = cycles * data.duration + (timer != nullptr ? timer->remainTime : 0.0f);
    return timing;
}

float FactoryAspect::Timing::Progress() const {
    // Infinity divided by infinity would be NaN, so unbounded times are caught before the
    // division.
    if (!std::isfinite(maxTime) || !std::isfinite(timeLeft) || maxTime <= 0) {
        return 0;
    }
    return 1.0f - timeLeft / maxTime;
}

bool FactoryAspect::CanBeCollected() const {
    const std::string& itemId = Item().Id();
    for (const Kestrel::Ecs::Entity player : *playerStorages) {
        for (const Kestrel::Ecs::Entity warehouse : *warehouses) {
            Items::ReceivedItemData data;
            // One pair of player storage and warehouse with room for a single item is enough.
            // Without a player storage or a warehouse the loops do not run and the answer is
            // false.
            if (receivers->Get(warehouse).TryGetRemainItem(player, entity, itemId, data) && data.item.count >= 1) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace Cobbleton::Home
