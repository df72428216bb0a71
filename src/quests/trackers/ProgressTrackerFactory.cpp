/*
 * Turns a quest condition into the tracker that follows it, choosing by the condition's runtime
 * type. Create is a coroutine: it first tries the three kinds that need an item's template entity
 * and waits for that entity, then hands the rest to CreateAtOnce, which does not wait. Either way
 * the tracker gets the given record, or a fresh one of the paired kind, plus what it listens to:
 * the quest event bus, the inventory or the ECS world. A new condition kind needs a branch in one
 * of these two methods, since an unmatched type ends in an exception.
 */
#include "quests/trackers/ProgressTrackerFactory.h"

#include <cxxabi.h>

#include <cstdlib>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "items/components/InventoryModel.h"
#include "items/loaders/ItemTemplateRequestSystem.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "quests/conditions/QuestConditionData.h"
#include "quests/trackers/Trackers.h"

namespace Cobbleton::Quest::Trackers {

namespace {

using namespace Conditions;
using Progress::QuestProgress;

// Keeps the order and the duplicates of the models, so a caller that needs distinct ids builds a
// set from the result.
std::vector<std::string> IdsOf(const std::vector<ModelRef>& models) {
    std::vector<std::string> ids;
    ids.reserve(models.size());
    for (const ModelRef& model : models)
        ids.push_back(IdOf(model));
    return ids;
}

// The short name of a class, as the error names it.
std::string ConditionClassName(const IConditionData& data) {
    int status = 0;
    // typeid on a reference to a polymorphic class gives the runtime type, so this is the concrete
    // condition's name and not that of IConditionData.
    const char* mangled = typeid(data).name();
    // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter; on failure it
    // returns null and the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Everything up to the last scope mark goes: Cobbleton::Quest::Conditions::BuildCarriageData
    // becomes BuildCarriageData. A name left mangled has no such mark and is returned whole.
    const std::size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

// TRecord matters only when no record is given. A given record is passed on with no check here of
// its kind, so the type named at each call has to agree with the one the tracker works on.
template <class TRecord>
std::shared_ptr<QuestProgress> OrFresh(std::shared_ptr<QuestProgress> given) {
    return given ? std::move(given) : std::make_shared<TRecord>();
}

}  // namespace

// Only the World reference is kept, not the cobbleWorld pointer, so the world has to outlive the
// factory and the trackers that receive it. cobbleWorld is dereferenced here and must not be null,
// while inventory is an optional dependency and may be.
ProgressTrackerFactory::ProgressTrackerFactory(std::shared_ptr<QuestEventHandler> questEvents,
                                               std::shared_ptr<Items::InventoryModel> inventory,
                                               std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld)
    : questEvents(std::move(questEvents)), inventory(std::move(inventory)), world(cobbleWorld->Get()) {}

Kestrel::Task<Kestrel::Ecs::Entity> ProgressTrackerFactory::PublishTemplateRequest(
    std::shared_ptr<const Items::ItemDataModel> model) {
    return Items::RequestItemTemplate(world, std::move(model));
}

// item is taken by value so that it lives in the coroutine frame and its count can still be read
// after the wait.
Kestrel::Task<Items::CountedEntityItem> ProgressTrackerFactory::RequestItem(Items::CountedItem item) {
    Kestrel::Task<Kestrel::Ecs::Entity> loaded = PublishTemplateRequest(item.item);
    const Kestrel::Ecs::Entity templateEntity = co_await loaded;
    co_return Items::CountedEntityItem{templateEntity, item.count};
}

// Both parameters are by value, which keeps the condition and the record alive in the coroutine
// frame across the waits; the raw pointers from dynamic_cast stay valid for that reason. The
// factory must also outlive the task, because its members are read after resumption. conditionData
// must not be null, since the last line dereferences it.
Kestrel::Task<std::shared_ptr<IProgressTracker>> ProgressTrackerFactory::Create(
    std::shared_ptr<const IConditionData> conditionData, std::shared_ptr<QuestProgress> questProgress) {
    // The item kinds, first in the dispatch order, wait for their item's template.
    if (const auto* resource = dynamic_cast<const GetResourceConditionData*>(conditionData.get())) {
        Kestrel::Task<Items::CountedEntityItem> request = RequestItem(resource->targetData);
        const Items::CountedEntityItem item = co_await request;
        co_return std::make_shared<GetResourceTracker>(OrFresh<Progress::GetResourceProgress>(questProgress),
                                                       inventory, item);
    }
    if (const auto* equipment = dynamic_cast<const GetEquipmentConditionData*>(conditionData.get())) {
        Kestrel::Task<Items::CountedEntityItem> request =
            RequestItem(Items::CountedItem{equipment->model, 1});
        const Items::CountedEntityItem item = co_await request;
        co_return std::make_shared<GetEquipmentTracker>(
            OrFresh<Progress::GetEquipmentProgress>(questProgress), questEvents, item);
    }
    if (const auto* exchange = dynamic_cast<const ExchangeCompleteConditionData*>(conditionData.get())) {
        Kestrel::Task<Items::CountedEntityItem> request = RequestItem(exchange->item);
        const Items::CountedEntityItem item = co_await request;
        // conditionType goes along because it decides which side of an exchange the tracker
        // counts.
        co_return std::make_shared<ExchangeCompleteTracker>(
            OrFresh<Progress::ExchangeCompleteProgress>(questProgress), questEvents, item,
            exchange->conditionType);
    }
    co_return CreateAtOnce(*conditionData, std::move(questProgress));
}

// The tests run from top to bottom and the first matching cast wins, so a condition class derived
// from another one listed here would have to be tested before its base.
std::shared_ptr<IProgressTracker> ProgressTrackerFactory::CreateAtOnce(const IConditionData& data,
                                                                       std::shared_ptr<QuestProgress> given) {
    const Bus& bus = questEvents;
    if (const auto* d = dynamic_cast<const BuildObjectConditionData*>(&data)) {
        const std::vector<std::string> ids = IdsOf(d->models);
        // The set drops repeated ids, which matters because its size is the tracker's total:
        // models a, b, a give a goal of two objects.
        return std::make_shared<BuildObjectTracker>(OrFresh<Progress::BuildObjectProgress>(given), bus,
                                                    std::set<std::string>(ids.begin(), ids.end()));
    }
    // A built tile is tracked like a built object: the tile ids become the targets compared with
    // the ObjectId of the build event.
    if (const auto* d = dynamic_cast<const BuildTileConditionData*>(&data)) {
        std::set<std::string> ids;
        for (const App::ObjectId& tile : d->tileIds)
            ids.insert(tile.Id());
        return std::make_shared<BuildObjectTracker>(OrFresh<Progress::BuildObjectProgress>(given), bus,
                                                    std::move(ids));
    }
    if (const auto* d = dynamic_cast<const GetToTileConditionData*>(&data)) {
        return std::make_shared<GetToTileTracker>(OrFresh<Progress::CompleteProgress>(given), bus,
                                                  d->tileId.Id());
    }
    if (const auto* d = dynamic_cast<const CarryItemPickConditionData*>(&data)) {
        return std::make_shared<CarryItemPickTracker>(OrFresh<Progress::CompleteProgress>(given), bus,
                                                      IdOf(d->carryItem));
    }
    if (const auto* d = dynamic_cast<const CarryItemPutConditionData*>(&data)) {
        return std::make_shared<CarryItemPutTracker>(OrFresh<Progress::CompleteProgress>(given), bus,
                                                     IdOf(d->carryItem));
    }
    if (const auto* d = dynamic_cast<const ChoiceDoneConditionData*>(&data)) {
        return std::make_shared<ChoiceDoneTracker>(OrFresh<Progress::CompleteProgress>(given), bus,
                                                   IdOf(d->model));
    }
    // This tracker gets no bus, because it listens to an event of the ECS world instead.
    if (const auto* d = dynamic_cast<const TurretUsageConditionData*>(&data)) {
        return std::make_shared<TurretUsageTracker>(OrFresh<Progress::TurretSeatProgress>(given),
                                                    d->TurretId(), world);
    }
    if (const auto* d = dynamic_cast<const KillEnemyConditionData*>(&data)) {
        return std::make_shared<KillEnemyTracker>(OrFresh<Progress::KillEnemyProgress>(given), bus,
                                                  IdsOf(d->enemies), d->count);
    }
    if (const auto* d = dynamic_cast<const OpenChestConditionData*>(&data)) {
        return std::make_shared<OpenChestTracker>(OrFresh<Progress::OpenChestProgress>(given), bus, d->Id());
    }
    if (const auto* d = dynamic_cast<const FindObjectConditionData*>(&data)) {
        return std::make_shared<FindObjectTracker>(OrFresh<Progress::FindObjectProgress>(given), bus, d->Id(),
                                                   world);
    }
    if (const auto* d = dynamic_cast<const UpgradeTransformerConditionData*>(&data)) {
        return std::make_shared<UpgradeTransformerTracker>(
            OrFresh<Progress::UpgradeTransformerProgress>(given), bus, d->ModelId(), d->Level(), world);
    }
    if (const auto* d = dynamic_cast<const InhabitantSavedConditionData*>(&data)) {
        return std::make_shared<InhabitantSavedTracker>(OrFresh<Progress::InhabitantSavedProgress>(given),
                                                        bus, IdsOf(d->inhabitants), d->count);
    }
    if (const auto* d = dynamic_cast<const ProductionCompleteConditionData*>(&data)) {
        return std::make_shared<ProductionCompleteTracker>(OrFresh<Progress::CountProgress>(given), bus,
                                                           IdOf(d->model), d->goal, world);
    }
    if (dynamic_cast<const TrueConditionData*>(&data) != nullptr) {
        return std::make_shared<TrueConditionTracker>(OrFresh<Progress::TrueConditionProgress>(given));
    }
    if (const auto* d = dynamic_cast<const TeleportToLocationConditionData*>(&data)) {
        return std::make_shared<TeleportToLocationTracker>(
            OrFresh<Progress::TeleportToLocationProgress>(given), bus, d->Id());
    }
    if (const auto* d = dynamic_cast<const CraftStartedConditionData*>(&data)) {
        return std::make_shared<CraftStartedTracker>(OrFresh<Progress::CraftStartedProgress>(given), bus,
                                                     IdsOf(d->craftBuildings));
    }
    if (const auto* d = dynamic_cast<const UpgradeItemConditionData*>(&data)) {
        return std::make_shared<UpgradeItemTracker>(OrFresh<Progress::UpgradeItemProgress>(given), bus,
                                                    d->Id(), d->Level(), world);
    }
    if (const auto* d = dynamic_cast<const BuildCarriageData*>(&data)) {
        return std::make_shared<BuildCarriageTracker>(OrFresh<Progress::CompleteProgress>(given), bus,
                                                      d->Id());
    }
    if (const auto* d = dynamic_cast<const UpgradeCarriageData*>(&data)) {
        return std::make_shared<UpgradeCarriageTracker>(OrFresh<Progress::CompleteProgress>(given), bus,
                                                        d->Id(), d->LevelIndex(), world);
    }
    throw Kestrel::NotImplementedException(std::string("IConditionData типа ") + ConditionClassName(data) +
                                           " не поддерживается");
}

}  // namespace Cobbleton::Quest::Trackers
