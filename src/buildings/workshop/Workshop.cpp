/*
 * Loads, spawns, repairs and saves workshop buildings. JSON models are turned asynchronously into
 * a WorkshopTemplate, and spawning turns that into components on the workshop entity and on a
 * separate price zone entity. The two entities point at each other through ItemStorageZone and
 * ItemStorageZoneOwner. IsLocked on the workshop stands for an unpaid repair: spawning sets it, a
 * filled zone raises the unlock and repair requests, and saving reads its absence as repaired.
 * Payments reach the stage state through the dirty flag.
 */
#include "buildings/workshop/Workshop.h"

#include <charconv>
#include <utility>

#include <fmt/format.h>

#include "buildings/repair/RepairCompleteFrame.h"
#include "buildings/repair/RepairComponents.h"
#include "core/assets/DataAssetFields.h"
#include "core/assets/DataAssetRegistry.h"
#include "items/components/ItemStorage.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "items/receivers/ItemReceiver.h"
#include "items/receivers/ItemReceiverView.h"
#include "items/storage/ItemStorageComponents.h"
#include "platform/async/WhenAll.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/animation/AnimatorStateInfo.h"
#include "platform/engine/entities/EntityProvider.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/json/JsonException.h"
#include "platform/json/Reader.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/spawn/CountedItemLoader.h"
#include "units/collision/CollisionComponents.h"
#include "world/actions/UnlockComponents.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/EntityExtensions.h"
#include "world/utilities/AnimatorStateChanger.h"

namespace Cobbleton::Buildings {

using Kestrel::Ecs::Entity;

namespace {

// The function-local static hashes the name on the first call and reuses the result, so nothing
// runs during static initialization.
int CurrentStateHash() {
    static const int hash = Kestrel::Engine::AnimatorStringToHash("CurrentState");
    return hash;
}

int ChangeStateHash() {
    static const int hash = Kestrel::Engine::AnimatorStringToHash("ChangeState");
    return hash;
}

// The state the building's animator shows once its repair has started or is done.
constexpr int RepairedState = 2;

// A reference that resolves to no provider is ignored, so callers may pass a zone the scene left
// unset.
void SetZoneActive(const Kestrel::Engine::Ref<Kestrel::Ecs::EntityProvider>& zone, bool isActive) {
    if (Kestrel::Ecs::EntityProvider* provider = zone.Get()) {
        provider->GetGameObject().SetActive(isActive);
    }
}

// Keeps order and duplicates; only the repair price is merged later, once its items are loaded.
std::vector<Items::CountedItem> ToCountedItems(const std::vector<Items::CountedItemData>& list) {
    std::vector<Items::CountedItem> items;
    items.reserve(list.size());
    for (const Items::CountedItemData& data : list) {
        items.push_back(data.Get());
    }
    return items;
}

}  // namespace

// The storage keys items by id, so a price naming an item twice could not be pre-filled otherwise.
std::vector<Items::CountedEntityItem> MergeRepairPrice(std::vector<Items::CountedEntityItem> items) {
    // Each input is looked up among the entries kept so far. Wood 2, stone 1, wood 3 becomes wood
    // 5, stone 1: the second wood raises the first entry and adds none of its own.
    std::vector<Items::CountedEntityItem> merged;
    merged.reserve(items.size());
    for (const Items::CountedEntityItem& item : items) {
        bool found = false;
        for (Items::CountedEntityItem& kept : merged) {
            if (kept.Id() == item.Id()) {
                kept.count += item.count;
                found = true;
                break;
            }
        }
        if (!found) {
            merged.push_back(item);
        }
    }
    return merged;
}

template <class T>
void WorkshopRecipeDataModel<T>::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("item", item);
    // JSON object keys are text, so the lists are read under their text first. That map sorts "10"
    // before "2"; the int keys of price restore numeric order.
    std::map<std::string, std::vector<Items::CountedItemData>> byText;
    reader("price", byText);
    // Reading the model again must not keep levels from the earlier read.
    price.clear();
    for (auto& [key, list] : byText) {
        int level = 0;
        // from_chars stops at the first character that is no digit, so the error code alone would
        // accept "2a" as 2. Comparing end with the end of the key rejects it, while an empty key
        // fails through the error code. "02" and "2" give the same level, and the one later in
        // text order replaces the other.
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), level);
        if (error != std::errc() || end != key.data() + key.size()) {
            throw Kestrel::Json::JsonException(
                fmt::format("Recipe {}: the price key \"{}\" is not a level number", Id(), key));
        }
        price[level] = std::move(list);
    }
    // Has to come after the loop, when every list has been moved into price.
    Validate();
}

template <class T>
void WorkshopRecipeDataModel<T>::Validate() {
    for (auto& [level, list] : price) {
        if (list.size() > MaxPriceItems) {
            // A list of five loses its fourth and fifth entries without a message; lists of three
            // or fewer, empty ones included, are left alone.
            list.resize(MaxPriceItems);
        }
    }
}

// The template's member bodies live in this source file, so other files can link only against the
// instantiations named here. A recipe for another item type needs its own line.
template class WorkshopRecipeDataModel<Items::ToolDataModel>;
template class WorkshopRecipeDataModel<Items::EquipmentDataModel>;

void WorkshopDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    // The override replaces the base reader, so the base has to be called explicitly for its own
    // fields to be read.
    Stages::WorldObjectDataModel::ReadJson(reader);
    reader("repairPrice", repairPrice);
}

void ToolWorkshopDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    WorkshopDataModel::ReadJson(reader);
    reader("recipes", recipes);
}

// Links are resolved at the time of the call and handed out as the common interface, which lets
// CreateTemplate treat tool and equipment recipes alike.
std::vector<std::shared_ptr<const IWorkshopRecipeDataModel>> ToolWorkshopDataModel::Recipes() const {
    std::vector<std::shared_ptr<const IWorkshopRecipeDataModel>> list;
    list.reserve(recipes.size());
    for (const auto& recipe : recipes) {
        list.push_back(recipe.Get());
    }
    return list;
}

void EquipmentWorkshopDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    WorkshopDataModel::ReadJson(reader);
    reader("recipes", recipes);
}

// Repeats the tool version because the links have a different model type; a change to one usually
// belongs in both.
std::vector<std::shared_ptr<const IWorkshopRecipeDataModel>> EquipmentWorkshopDataModel::Recipes() const {
    std::vector<std::shared_ptr<const IWorkshopRecipeDataModel>> list;
    list.reserve(recipes.size());
    for (const auto& recipe : recipes) {
        list.push_back(recipe.Get());
    }
    return list;
}

// The strings are the field names used in scene data, so renaming one here breaks scenes that
// already use it, while the C++ members can be renamed freely.
void Workshop::DeclareFields(Kestrel::Engine::FieldList<Workshop>& fields) {
    fields.Add("transform", &Workshop::transform)
        .Add("physics", &Workshop::physics)
        .Add("model", &Workshop::model)
        .Add("animator", &Workshop::animator)
        .Add("repairTime", &Workshop::repairTime)
        .Add("priceInputZone", &Workshop::priceInputZone)
        .Add("receivePriceTarget", &Workshop::receivePriceTarget)
        .Add("balloonParent", &Workshop::balloonParent);
}

void WorkshopProvider::AddComponentTo(Kestrel::Ecs::World& world, const Entity& entity) {
    // Works on a copy, so the fallback transform goes into the entity's component and the
    // provider's authored data keeps its unset one.
    Workshop workshop = GetData();
    if (!workshop.transform) {
        workshop.transform = &GetTransform();
    }
    world.GetStash<Workshop>().Set(entity, std::move(workshop));
}

// The balloon pool is an optional dependency and may be null; CreatePriceZone checks it before
// use.
WorkshopSpawnSystem::WorkshopSpawnSystem(std::shared_ptr<Items::ItemTemplateLoader> itemTemplateLoader,
                                         std::shared_ptr<Stages::CountedItemLoader> countedItemLoader,
                                         std::shared_ptr<Items::ItemReceiverBalloon::Pool> balloons)
    : itemTemplateLoader(std::move(itemTemplateLoader)),
      countedItemLoader(std::move(countedItemLoader)),
      balloons(std::move(balloons)) {}

// The data is taken by value because the coroutine can suspend: a reference could outlive the
// caller's object.
Kestrel::Task<WorkshopTemplate> WorkshopSpawnSystem::CreateTemplate(Workshop data, Kestrel::CancellationToken token) {
    const std::shared_ptr<WorkshopDataModel> model = data.model;
    std::vector<Kestrel::Task<WorkshopRecipe>> loads;
    // The list returned by Recipes() is a temporary that lives until the loop ends, so its
    // pointers can be moved into the tasks.
    for (auto& recipe : model->Recipes()) {
        loads.push_back(CreateRecipe(std::move(recipe), token));
    }
    auto all = Kestrel::WhenAll(std::move(loads));
    WorkshopTemplate result;
    result.id = model->Id();
    result.recipes = co_await all;
    auto loadPrice = countedItemLoader->LoadAsync(ToCountedItems(model->repairPrice), token);
    // Merging waits for the load because it compares the ids of loaded items. Later steps rely on
    // one entry per item: with wood 2 and wood 3 kept apart, a saved payment of 5 would be cut to
    // 2 and then to 3 instead of being matched against 5.
    result.repairPrice = MergeRepairPrice(co_await loadPrice);
    co_return result;
}

// The by-value pointer keeps the recipe alive in the coroutine frame across each await. Both the
// recipe and its item must be non-null, since they are dereferenced unchecked.
Kestrel::Task<WorkshopRecipe> WorkshopSpawnSystem::CreateRecipe(std::shared_ptr<const IWorkshopRecipeDataModel> recipe,
                                                                Kestrel::CancellationToken token) {
    WorkshopRecipe result;
    const std::shared_ptr<const Items::WearableDataModel> item = recipe->Item();
    result.itemId = item->Id();
    auto loadItem = itemTemplateLoader->LoadAsync(item, token);
    result.item = co_await loadItem;
    // Walks the model's own map by reference between awaits, so that map must not change while
    // loading runs. Levels load one after another and keep their numbers as keys.
    for (const auto& [level, list] : recipe->Price()) {
        auto loadPrice = countedItemLoader->LoadAsync(ToCountedItems(list), token);
        result.price[level] = co_await loadPrice;
    }
    co_return result;
}

// Used without a saved state: nothing is paid yet, and the building starts broken if its template
// has a repair price.
void WorkshopSpawnSystem::CreateRuntimeComponent(const Workshop& data, const WorkshopTemplate& objectTemplate,
                                                 Entity entity) {
    CreateCommon(data, objectTemplate, entity);
    CreateRepair(data, objectTemplate, false, entity);
    CreatePriceZone(data, objectTemplate, {}, false, entity);
}

void WorkshopSpawnSystem::CreateRuntimeComponent(const Workshop& data, const WorkshopTemplate& objectTemplate,
                                                 const WorkshopState& objectState, Entity entity) {
    CreateCommon(data, objectTemplate, entity);
    // Saved counts stay within the price: a record cannot overfill the zone.
    std::vector<Items::CountedEntityItem> paid;
    // Walks the current price and not the record, so a saved item that the price no longer names
    // is dropped, and an item missing from the record counts as unpaid.
    for (const Items::CountedEntityItem& item : objectTemplate.repairPrice) {
        const auto found = objectState.repairPricePaid.find(item.Id());
        if (found == objectState.repairPricePaid.end()) {
            continue;
        }
        // With a price of 5, a saved 8 becomes 5, a saved -2 becomes 0 and a saved 3 stays 3.
        // std::clamp requires item.count to be zero or more.
        const int count = std::clamp(found->second, 0, item.count);
        paid.emplace_back(item.item, count);
    }
    CreateRepair(data, objectTemplate, objectState.isRepaired, entity);
    CreatePriceZone(data, objectTemplate, paid, objectState.isRepaired, entity);
}

void WorkshopSpawnSystem::CreateCommon(const Workshop& data, const WorkshopTemplate& objectTemplate, Entity entity) {
    Kestrel::Ecs::World& world = *World();
    world.GetStash<Units::CollisionTarget>().Set(entity, Units::CollisionTarget{});
    world.GetStash<WorkshopViewComponent>().Set(entity, WorkshopViewComponent{data.animator, false});
    // All recipes go into a single template level.
    world.GetStash<WorkshopComponent>().Set(
        entity, WorkshopComponent{objectTemplate.id, data.priceInputZone, {WorkshopTemplateLevel{objectTemplate.recipes}}});
    const WorkshopDataModel* model = data.model.get();
    // The model's concrete type picks the tag component that tells the two kinds apart. A further
    // subclass would get no tag until it has a branch here.
    if (dynamic_cast<const ToolWorkshopDataModel*>(model) != nullptr) {
        world.GetStash<ToolWorkshopComponent>().Set(entity, {});
    } else if (dynamic_cast<const EquipmentWorkshopDataModel*>(model) != nullptr) {
        world.GetStash<EquipmentWorkshopComponent>().Set(entity, {});
    }
}

// Gives the entity exactly one of two components. An empty price counts as repaired even when
// isRepaired is false.
void WorkshopSpawnSystem::CreateRepair(const Workshop& data, const WorkshopTemplate& objectTemplate, bool isRepaired,
                                       Entity entity) {
    Kestrel::Ecs::World& world = *World();
    if (!objectTemplate.repairPrice.empty() && !isRepaired) {
        world.GetStash<BrokenObjectComponent>().Set(entity, BrokenObjectComponent{data.repairTime, 0});
        return;
    }
    // Sends an already repaired building through the same view path as one that has just been
    // finished.
    world.GetStash<RepairCompleteFrame>().Set(entity, RepairCompleteFrame{});
}

void WorkshopSpawnSystem::CreatePriceZone(const Workshop& data, const WorkshopTemplate& objectTemplate,
                                          const std::vector<Items::CountedEntityItem>& paid, bool isRepaired,
                                          Entity entity) {
    // Must stay the same test as in CreateRepair: if they differed, a building could be broken
    // with no zone to pay at, or ask for payment while repaired. No lock is set on this path, so
    // the workshop is saved as repaired.
    if (isRepaired || objectTemplate.repairPrice.empty()) {
        SetZoneActive(data.priceInputZone, false);
        return;
    }
    Kestrel::Ecs::World& world = *World();
    Kestrel::Ecs::EntityProvider* provider = data.priceInputZone.Get();
    // The zone's entity must already be alive when the workshop spawns, because its components are
    // added right here.
    if (provider == nullptr || !world.IsAlive(provider->GetEntity())) {
        // Without its zone a broken workshop cannot be paid: it stays locked and says why.
        Kestrel::Engine::Debug::LogError(
            fmt::format("Workshop {} has no price zone: its repair price cannot be paid", objectTemplate.id));
        // The lock also keeps the save honest: without it this workshop would be written as
        // repaired.
        world.GetStash<Ecs::Actions::IsLocked>().Set(entity, {});
        return;
    }
    const Entity zone = provider->GetEntity();
    Items::ItemStorage storage = Items::ItemStorage::Create(data.receivePriceTarget.Get());
    for (const Items::CountedEntityItem& item : paid) {
        // An item with nothing paid gets no entry in the storage.
        if (item.count > 0) {
            storage.AddItem(item);
        }
    }
    world.GetStash<Items::ItemStorage>().Set(zone, std::move(storage));
    Items::ItemReceiverView view;
    if (balloons) {
        view.balloon = balloons->Spawn(data.balloonParent.Get(), objectTemplate.repairPrice);
    }
    // The receiver gets the whole price and not the remainder, because earlier payments already
    // lie in the storage. For a price of 5 with 3 paid, the receiver names 5 and the storage holds
    // 3.
    world.GetStash<Items::ItemReceiver>().Set(
        zone, Items::ItemReceiver{Items::SpendResourceType::Build, objectTemplate.id, objectTemplate.repairPrice, {},
                                  false, 0});
    world.GetStash<Items::ItemReceiverView>().Set(zone, std::move(view));
    // This link leads from the zone to the workshop for WorkshopUnlockSystem; the
    // ItemStorageZoneOwner below leads back for WorkshopSerializationSystem. Both must be set
    // together.
    world.GetStash<Items::ItemStorageZone>().Set(zone, Items::ItemStorageZone{entity});
    world.GetStash<WorkshopInputZone>().Set(zone, {});
    world.GetStash<Items::ItemStorageZoneOwner>().Set(entity, Items::ItemStorageZoneOwner{zone});
    world.GetStash<Ecs::Actions::IsLocked>().Set(entity, {});
}

void WorkshopUnlockSystem::OnAwake() {
    // The changed-frame component limits the work to zones whose storage has just changed, and the
    // WorkshopInputZone tag keeps out receivers that belong to other kinds of object.
    zones = &World()
                 ->Filter()
                 .With<Items::ItemStorageZone>()
                 .With<Items::ItemReceiver>()
                 .With<Items::ItemStorageChangedFrame>()
                 .With<WorkshopInputZone>()
                 .Build();
}

void WorkshopUnlockSystem::OnUpdate(float) {
    if (zones->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& receivers = world.GetAspectFactory<Items::ItemReceiverAspect>();
    auto& owners = world.GetStash<Items::ItemStorageZone>();
    for (const Entity zone : *zones) {
        const Entity owner = owners.Get(zone).owner;
        // The zone is an entity of its own and can outlast its workshop, so the owner is checked
        // before anything is set on it.
        if (!world.IsAlive(owner)) {
            continue;
        }
        if (receivers.Get(zone).IsFilled()) {
            // Both requests go on the workshop, not on the zone: one is for the lock, the other
            // for the repair.
            world.GetStash<Ecs::Actions::UnlockRequest>().Set(owner, {});
            world.GetStash<RepairRequest>().Set(owner, {});
        }
        // Stands outside the filled check so that a part payment is saved too: 3 of 5 paid leaves
        // the workshop locked but still writes the 3.
        Ecs::Extensions::SetDirty(owner);
    }
}

void WorkshopRepairingViewSystem::OnAwake() {
    auto& world = *World();
    started = &world.Filter()
                   .With<WorkshopComponent>()
                   .With<WorkshopViewComponent>()
                   .With<RepairStartFrame>()
                   .Build();
    completed = &world.Filter()
                     .With<WorkshopComponent>()
                     .With<WorkshopViewComponent>()
                     .With<RepairCompleteFrame>()
                     .Build();
}

void WorkshopRepairingViewSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& views = world.GetStash<WorkshopViewComponent>();
    auto& workshops = world.GetStash<WorkshopComponent>();
    for (const Entity workshop : *started) {
        if (Utils::AnimatorStateChanger* animator = views.Get(workshop).animator.Get()) {
            // The integer is set before the trigger, so the new state is already in place when the
            // trigger asks for the change.
            animator->SetInteger(CurrentStateHash(), RepairedState);
            animator->SetTrigger(ChangeStateHash());
        }
        // Not tied to the animator: the zone is hidden even when the building has none.
        SetZoneActive(workshops.Get(workshop).priceInputZone, false);
    }
    // Sets the state without the trigger. The zone needs no work here, since it was hidden when
    // the repair started or, for a building spawned as repaired, by CreatePriceZone.
    for (const Entity workshop : *completed) {
        if (Utils::AnimatorStateChanger* animator = views.Get(workshop).animator.Get()) {
            animator->SetInteger(CurrentStateHash(), RepairedState);
        }
    }
}

WorkshopSerializationSystem::WorkshopSerializationSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates,
                                                         std::shared_ptr<Stages::CurrentStageProvider> currentStage)
    : stageStates(std::move(stageStates)), currentStage(std::move(currentStage)) {}

void WorkshopSerializationSystem::OnAwake() {
    // WorldObjectComponent is required because its model id and unique id address the saved
    // record.
    dirty = &World()
                 ->Filter()
                 .With<WorkshopComponent>()
                 .With<Stages::WorldObjectComponent>()
                 .With<Ecs::Database::IsDirtyFlag>()
                 .Build();
}

void WorkshopSerializationSystem::OnUpdate(float) {
    if (dirty->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    const std::string stageId = currentStage->Id().value_or(std::string());
    auto& owners = world.GetStash<Items::ItemStorageZoneOwner>();
    auto& storages = world.GetStash<Items::ItemStorage>();
    auto& locks = world.GetStash<Ecs::Actions::IsLocked>();
    for (const Entity workshop : *dirty) {
        const auto& object = world.GetStash<Stages::WorldObjectComponent>().Get(workshop);
        // Repair state is derived from the lock and not stored separately, so a workshop with no
        // repair price, which never gets a lock from spawning, is written as repaired.
        const bool isRepaired = !locks.Has(workshop);
        Kestrel::OrderedDictionary<std::string, int> paid;
        // A workshop without a price zone has nothing paid to write.
        if (const auto* owner = owners.TryGet(workshop); owner != nullptr && world.IsAlive(owner->storageZone)) {
            // The items are read only while their container has not been released; otherwise paid
            // stays empty.
            if (const auto* storage = storages.TryGet(owner->storageZone);
                storage != nullptr && !storage->items.IsReleased()) {
                for (const auto& [id, item] : *storage->items) {
                    // Counts are stored under the item id, the same key the spawn system looks up
                    // when it restores them.
                    paid[id] = item.count;
                }
            }
        }
        std::shared_ptr<World::WorldObjectState> existing;
        auto* record = stageStates->TryGetObjectState(stageId, object.modelId, object.uniqueId, existing) && existing
                           ? dynamic_cast<WorkshopState*>(existing.get())
                           : nullptr;
        // Three outcomes follow: a record of another type is reported and left untouched, a
        // matching one is updated in place, and a missing one is created. In the first case the
        // workshop's current state is not stored.
        if (existing && record == nullptr) {
            Kestrel::Engine::Debug::LogError(
                fmt::format("Stage \"{}\": the record under the unique id \"{}\" is \"{}\", not \"{}\"; it is left as it is",
                            stageId, object.uniqueId, existing->type, WorkshopState::TypeName));
        } else if (record != nullptr) {
            record->isRepaired = isRepaired;
            record->repairPricePaid = std::move(paid);
        } else {
            auto created = std::make_shared<WorkshopState>(object.modelId, object.uniqueId);
            created->isRepaired = isRepaired;
            created->repairPricePaid = std::move(paid);
            stageStates->AddObjectState(stageId, std::move(created));
        }
        // Cleared in all three cases, so a mismatched record logs one error per change instead of
        // one every frame.
        Ecs::Extensions::RemoveDirty(workshop);
    }
}

// The strings are the "type" names in scene data and must match them exactly. Registration has to
// happen before a scene that uses them is read.
void RegisterWorkshopComponents() {
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    registry.Register<WorkshopProvider>("WorkshopProvider");
    registry.Register<WorkshopButtonViewProvider>("WorkshopButtonViewProvider");
}

// WorkshopDataModel is abstract, so the concrete models are registered instead. A new kind of
// workshop needs its entry here as well as a tag branch in CreateCommon.
void RegisterWorkshopDataAssets(Kestrel::DataAssetRegistry& registry) {
    registry.Register<ToolWorkshopRecipeDataModel>();
    registry.Register<EquipmentWorkshopRecipeDataModel>();
    registry.Register<ToolWorkshopDataModel>();
    registry.Register<EquipmentWorkshopDataModel>();
}

}  // namespace Cobbleton::Buildings
