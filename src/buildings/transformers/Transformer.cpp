/*
 * Runs buildings that the player upgrades level by level by delivering items to an input zone.
 * Model data becomes a template of handlers, prices and durations; TransformerFactory::Create
 * combines it with fresh or saved state into components on the building, its zone and one entity
 * per handler. The view system animates units the zone takes and lands them as
 * StorageInputComplete. An UpgradeFlag advances the level, starts a timed process and prices the
 * zone anew, while OnLevelUpgradedFrame tells the activation system to switch handlers. The
 * serialization system records the level and deliveries that ReadState later restores.
 */
#include "buildings/transformers/Transformer.h"

#include <algorithm>

#include <fmt/format.h>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/interfaces/ILogger.h"
#include "audio/feedback/PlayFeedbackEvent.h"
#include "buildings/conditions/TransformObjectAction.h"
#include "buildings/storage/ZoneTimeData.h"
#include "buildings/transformers/TransformerConditions.h"
#include "buildings/upgrade/Upgrade.h"
#include "core/assets/DataAssetFields.h"
#include "core/assets/DataAssetRegistry.h"
#include "items/animation/ResourceDynamicPickupAnimator.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/di/Instantiator.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/json/Reader.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "stages/components/WorldObjectComponent.h"
#include "ui/canvas/EntityCanvas.h"
#include "ui/canvas/PinCanvasRequest.h"
#include "ui/common/CommonControls.h"
#include "units/collision/CollisionComponents.h"
#include "world/ICobbleWorld.h"
#include "world/actions/ActionComponent.h"
#include "world/actions/ActionDataTypes.h"
#include "world/actions/ActionsFactory.h"
#include "world/common/CommonTags.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/conditions/IConditionStateProvider.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"
#include "world/handlers/HandlerComponents.h"
#include "world/handlers/HandlerEntities.h"

namespace Cobbleton::Buildings {

using Ecs::Common::ProcessorComponent;
using Ecs::Common::Activation::IsActive;
using Kestrel::Ecs::Entity;

// Data.

void TransformerBuildingLevelDataModel::ReadJson(const Kestrel::Json::Reader& reader) { reader("level", level); }

// Level numbers come from position, overwriting whatever each entry's own "level" said: the third
// entry is level 3. BuildTemplate and Create rely on this 1-based, gapless numbering to match
// handlers, pick durations and recognise the last level.
void TransformerBuildingDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("handlers", handlers);
    reader("levels", levels);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        levels[i].level = static_cast<int>(i) + 1;
    }
}

// Names the handler after its future position, so with two handlers present the new one is
// "handler_3". The id matters later: Create and IsTransformed match saved entries to handlers by
// id, not by position.
void TransformerBuildingDataModel::AddHandler() {
    Ecs::Handlers::HandlerData handler;
    handler.id = fmt::format("handler_{}", handlers.size() + 1);
    handlers.push_back(std::move(handler));
}

void TransformerCanvas::DeclareFields(Kestrel::Engine::FieldList<TransformerCanvas>& fields) {
    fields.Add("progressBar", &TransformerCanvas::progressBar);
}

// Looks the component up on each call and yields null when the canvas object has no RectTransform.
Kestrel::Engine::RectTransform* TransformerCanvas::Rectangle() const {
    return GetGameObject().GetComponent<Kestrel::Engine::RectTransform>();
}

void TransformerInteractClip::DeclareFields(Kestrel::Engine::FieldList<TransformerInteractClip>& fields) {
    fields.Add("variant", &TransformerInteractClip::variant).Add("clip", &TransformerInteractClip::clip);
}

void TransformerBuilding::DeclareFields(Kestrel::Engine::FieldList<TransformerBuilding>& fields) {
    fields.Add("model", &TransformerBuilding::model)
        .Add("upgradeLevelDurations", &TransformerBuilding::upgradeLevelDurations)
        .Add("transform", &TransformerBuilding::transform)
        .Add("physics", &TransformerBuilding::physics)
        .Add("inputZoneTrigger", &TransformerBuilding::inputZoneTrigger)
        .Add("pickupAnimator", &TransformerBuilding::pickupAnimator)
        .Add("balloonParent", &TransformerBuilding::balloonParent)
        .Add("canvasPoint", &TransformerBuilding::canvasPoint)
        .Add("transformerCanvasPrefab", &TransformerBuilding::transformerCanvasPrefab);
    // Uses explicit read and copy functions instead of a member pointer so that the value passes
    // through the checks in ReadZoneTimeData. The copy function needs no check, because it takes a
    // value that an owner already holds.
    fields.Add(
        "inputTickBehaviour",
        [](TransformerBuilding& owner, const Kestrel::Engine::FieldValue& value) {
            ReadZoneTimeData(value, owner.inputTickBehaviour);
        },
        [](const TransformerBuilding& from, TransformerBuilding& to, const Kestrel::Engine::CopyMap&) {
            to.inputTickBehaviour = from.inputTickBehaviour;
        });
    fields.Add("interactClip", &TransformerBuilding::interactClip);
}

// Works on a copy of the provider's data. When no transform was assigned, the provider's own is
// filled in, so spawn code that uses data.transform has one for the interaction clip and for
// removing an already transformed building.
void TransformerBuildingProvider::AddComponentTo(Kestrel::Ecs::World& world, const Entity& entity) {
    TransformerBuilding data = GetData();
    if (!data.transform) {
        data.transform = &GetTransform();
    }
    world.GetStash<TransformerBuilding>().Set(entity, std::move(data));
}

// Template.

namespace {

// Finds the first condition of the requested type by dynamic cast, or null when the handler has
// none. The pointer refers to an object owned by the handler, so it must not outlive those
// conditions.
template <class T>
const T* FirstOf(const Ecs::Handlers::Handler& handler) {
    for (const auto& condition : handler.conditions) {
        if (const auto* found = dynamic_cast<const T*>(condition.get())) {
            return found;
        }
    }
    return nullptr;
}

// Stands in as the price of a level that has no price condition, so a level's price list always
// has an entry. ZonePrice relies on HasPrice to see through it and move on to the fallback.
std::vector<Items::CountedEntityItem> OneEmptyItem() { return {Items::CountedEntityItem()}; }

}  // namespace

// Turns model levels and built handlers into the template that spawns work from. Each level takes
// its price from the handler whose level condition names it, and its duration from the list by
// position. Prices are copied out of the conditions before the handlers are moved into the result.
TransformerTemplate TransformerFactory::BuildTemplate(const TransformerBuildingDataModel& model,
                                                      const std::vector<float>& upgradeLevelDurations,
                                                      std::vector<Ecs::Handlers::Handler> handlers) {
    // Later code indexes levels and clamps to the last one, so an empty list is rejected here;
    // ReadState would otherwise clamp to an upper bound of -1.
    if (model.levels.empty()) {
        throw Kestrel::InvalidOperationException(
            fmt::format("Трансформер \"{}\" не имеет уровней", model.Id()));
    }
    auto levels = std::make_shared<std::vector<TransformerBuildingLevel>>();
    for (const TransformerBuildingLevelDataModel& entry : model.levels) {
        const TransformerItemPriceConditionSpecification* price = nullptr;
        for (const Ecs::Handlers::Handler& handler : handlers) {
            const auto* level = FirstOf<TransformerLevelConditionSpecification>(handler);
            // The condition counts levels from 0 and the model from 1, so a handler with
            // LevelIndex 0 supplies the price of level 1. The first matching handler decides, even
            // when it carries no price.
            if (level != nullptr && level->LevelIndex() + 1 == entry.level) {
                price = FirstOf<TransformerItemPriceConditionSpecification>(handler);
                break;
            }
        }
        // Level 1 reads duration 0 of the list. A level past the end of the list gets 0, which
        // makes its upgrade finish the first time the process is ticked.
        const std::size_t position = static_cast<std::size_t>(std::max(0, entry.level - 1));
        const float duration = position < upgradeLevelDurations.size() ? upgradeLevelDurations[position] : 0.0f;
        levels->push_back(TransformerBuildingLevel{entry.level, price != nullptr ? price->Price() : OneEmptyItem(),
                                                   duration});
    }
    // The fallback price comes from the first handler without a level condition. The search stops
    // there whether or not that handler has a price, so a later one without a level condition is
    // not consulted.
    std::shared_ptr<const std::vector<Items::CountedEntityItem>> anyLevel;
    for (const Ecs::Handlers::Handler& handler : handlers) {
        if (FirstOf<TransformerLevelConditionSpecification>(handler) != nullptr) {
            continue;
        }
        if (const auto* price = FirstOf<TransformerItemPriceConditionSpecification>(handler)) {
            anyLevel = std::make_shared<const std::vector<Items::CountedEntityItem>>(price->Price());
        }
        break;
    }
    return TransformerTemplate{std::move(handlers), std::move(levels), std::move(anyLevel)};
}

// Creates one entry per template handler. The entries matter because AllPerformed is true for an
// empty list, which would make a new building with a single level look finished and hide its zone.
TransformerSpawnState TransformerFactory::Fresh(const TransformerTemplate& objectTemplate) {
    TransformerSpawnState state;
    state.handlers.reserve(objectTemplate.handlers.size());
    for (std::size_t i = 0; i < objectTemplate.handlers.size(); ++i) {
        state.handlers.push_back(std::make_shared<World::HandlerState>());
    }
    return state;
}

// A null list, an empty list and a list of nothing but empty items all mean "no price"; one
// non-empty item is enough to count as a price.
bool TransformerFactory::HasPrice(const std::vector<Items::CountedEntityItem>* price) {
    return price != nullptr && std::any_of(price->begin(), price->end(),
                                           [](const Items::CountedEntityItem& item) { return !item.IsEmpty(); });
}

// Tells whether a saved building has already run its TransformObjectAction. Saved entries that are
// null, not performed, or whose id is no longer in the template are skipped. The spawn system uses
// the answer to remove the building instead of rebuilding it.
bool TransformerFactory::IsTransformed(const TransformerTemplate& objectTemplate, const TransformerBuildingState& state) {
    for (const auto& saved : state.handlers) {
        if (!saved || !saved->isPerformed) {
            continue;
        }
        const auto handler = std::find_if(objectTemplate.handlers.begin(), objectTemplate.handlers.end(),
                                          [&](const Ecs::Handlers::Handler& h) { return h.id == saved->id; });
        if (handler == objectTemplate.handlers.end()) {
            continue;
        }
        for (const auto& action : handler->actions) {
            if (dynamic_cast<const TransformObjectAction*>(action.get()) != nullptr) {
                return true;
            }
        }
    }
    return false;
}

namespace {

// The price the zone asks at a level: its own, else the fallback, else none.
const std::vector<Items::CountedEntityItem>* ZonePrice(const TransformerBuildingLevel& level,
                                                      const std::vector<Items::CountedEntityItem>* anyLevel) {
    // The result points into one of the arguments and is not a copy, so the level or fallback list
    // must stay alive while the caller uses it.
    if (TransformerFactory::HasPrice(&level.price)) {
        return &level.price;
    }
    return TransformerFactory::HasPrice(anyLevel) ? anyLevel : nullptr;
}

// Sums every entry of the same item, which matches how SetUpInputZone merges duplicates: a price
// listing one item as 3 and again as 2 gives 5. An id the price does not mention gives 0.
int LimitOf(const std::vector<Items::CountedEntityItem>& price, const std::string& id) {
    int limit = 0;
    for (const Items::CountedEntityItem& item : price) {
        if (!item.IsEmpty() && item.Id() == id) {
            limit += item.count;
        }
    }
    return limit;
}

}  // namespace

// Fits a saved record to the current template, whose levels or prices may differ from those it was
// saved with. The level is settled first because the price that bounds the saved deliveries
// depends on it. Handler entries are passed through as they are; Create matches them by id.
TransformerSpawnState TransformerFactory::ReadState(const TransformerTemplate& objectTemplate,
                                                    const TransformerBuildingState& state) {
    TransformerSpawnState read;
    read.handlers = state.handlers;
    const int count = static_cast<int>(objectTemplate.levels->size());
    read.level = state.level;
    // Level is a 0-based index: with 3 levels, a saved 5 is read as 2 and a saved -1 as 0. The
    // clamp needs at least one level, which BuildTemplate guarantees.
    if (read.level < 0 || read.level >= count) {
        read.level = std::clamp(read.level, 0, count - 1);
        Kestrel::Engine::Debug::LogWarning(
            fmt::format("Transformer \"{}\": the saved level {} is outside its {} levels; read as {}", state.uniqueId,
                        state.level, count, read.level));
    }
    // A record without input leaves read.input unset, so Create passes no deliveries and the zone
    // starts from nothing.
    if (!state.input) {
        return read;
    }
    const TransformerBuildingLevel& level = (*objectTemplate.levels)[static_cast<std::size_t>(read.level)];
    const auto* price = ZonePrice(level, objectTemplate.anyLevelUpgradePrice.get());
    read.input.emplace();
    for (const auto& [id, saved] : *state.input) {
        const int limit = price != nullptr ? LimitOf(*price, id) : 0;
        // Keeps deliveries within what the zone now asks: a saved 14 against a limit of 10 is read
        // as 10. If the item left the price, or there is no price at all, the limit is 0 and the
        // saved amount is dropped.
        const int count = std::clamp(saved, 0, limit);
        if (count != saved) {
            Kestrel::Engine::Debug::LogWarning(fmt::format(
                "Transformer \"{}\": the saved input {} of \"{}\" is outside 0 to {}; read as {}", state.uniqueId, saved,
                id, limit, count));
        }
        (*read.input)[id] = count;
    }
    return read;
}

// Builds the zone's contents from a price and replaces any earlier input and processor components,
// so old limits, stock and timing do not carry over. Delivered amounts are restored when given;
// null starts each resource at 0. A zone that is not alive is left alone. Deliveries are expected
// to be within the limits already, as ReadState leaves them.
void TransformerFactory::SetUpInputZone(Kestrel::Ecs::World& world, Entity zone, const std::string& id,
                                        const std::vector<Items::CountedEntityItem>& price,
                                        const ProcessorComponent::TimeData& timeData,
                                        const Kestrel::OrderedDictionary<std::string, int>* delivered) {
    if (!world.IsAlive(zone)) {
        return;
    }
    ResourceStorageInputZone input;
    input.id = id;
    input.type = Items::SpendResourceType::Upgrade;
    for (const Items::CountedEntityItem& item : price) {
        if (item.IsEmpty()) {
            continue;
        }
        // An item named twice is one resource with the summed limit.
        auto [found, inserted] = input.limitedResources.try_emplace(
            item.Id(), Utils::LimitedResource(Items::CountedEntityItem(item.item, 0), 0));
        found->second.limit += item.count;
        // Saved amounts are kept per item id, so the lookup runs once, when the resource is first
        // seen; a repeated price entry only raises the limit.
        if (inserted && delivered != nullptr) {
            const auto saved = delivered->find(item.Id());
            found->second.item.count = saved != delivered->end() ? saved->second : 0;
        }
    }
    // Totals are taken after merging, when each limit is final. Price entries of 3 and 2 for one
    // item and 4 for another give limits 5 and 4, and a total of 9.
    for (const auto& [itemId, resource] : input.limitedResources) {
        input.totalLimit += resource.limit;
    }
    world.GetStash<ResourceStorageInputZone>().Set(zone, std::move(input));
    // A new processor starts the pacing over with the supplied time data, also when the zone is
    // set up again for the next level.
    ProcessorComponent processor;
    processor.timeData = timeData;
    world.GetStash<ProcessorComponent>().Set(zone, std::move(processor));
    // The collision system ignores entities without this flag, so contact with a zone is tracked
    // only once it has been set up.
    world.GetStash<ResourceStorageFlag>().Set(zone, {});
}

namespace {

// Goes through the zone's TransformComponent to reach its game object. A dead zone, or one without
// a transform, is silently skipped, so Create must attach that component before hiding the zone.
void SetZoneShown(Kestrel::Ecs::World& world, Entity zone, bool shown) {
    const auto* transform =
        world.IsAlive(zone) ? world.GetStash<Ecs::Common::TransformComponent>().TryGet(zone) : nullptr;
    if (transform != nullptr && transform->Transform() != nullptr) {
        transform->Transform()->GetGameObject().SetActive(shown);
    }
}

// A null entry counts as not performed, while an empty list counts as all performed.
bool AllPerformed(const std::vector<std::shared_ptr<World::HandlerState>>& handlers) {
    return std::all_of(handlers.begin(), handlers.end(), [](const auto& state) { return state && state->isPerformed; });
}

}  // namespace

// Assembles a building from its template and state: zone first, then handler entities, then the
// components on the building itself. The entity must already have a WorldObjectComponent, because
// its uniqueId is read without a check, and state.level must be a valid index into the template's
// levels. Zone and canvas are optional; the parts that need them are skipped when they are
// missing.
void TransformerFactory::Create(Kestrel::Ecs::World& world, const TransformerBuilding& data,
                                const TransformerTemplate& objectTemplate, const TransformerSpawnState& state,
                                const Ecs::Conditions::ConditionsFactory& conditionsFactory, Entity entity, Entity zone,
                                TransformerCanvas* canvas) {
    const std::string modelId = data.model ? data.model->Id() : std::string();
    const auto& levels = *objectTemplate.levels;
    const TransformerBuildingLevel& current = levels[static_cast<std::size_t>(state.level)];

    // The zone goes with the stage's systems.
    if (world.IsAlive(zone)) {
        world.GetStash<Ecs::Common::VoidComponent>().Set(zone, {});
        Ecs::Extensions::DestroyWithSystems(zone);
        // Attached before the level checks below because SetZoneShown can hide the zone only
        // through this component; the interaction clip also takes its zone transform from here.
        if (data.inputZoneTrigger) {
            world.GetStash<Ecs::Common::TransformComponent>().Set(
                zone, Ecs::Common::TransformComponent{&data.inputZoneTrigger->GetTransform()});
        }
    }

    // A fresh transformer has one unperformed entry per template handler (see Fresh).
    const bool allPerformed = AllPerformed(state.handlers);
    // Compares the 1-based level number with the level count, so with 3 levels only level 3 is the
    // last one.
    const bool isLastLevel = current.level == static_cast<int>(levels.size());
    // Nothing is left to buy or perform, so the zone is hidden and not set up, and no
    // UpgradeComponent is added.
    if (isLastLevel && allPerformed) {
        SetZoneShown(world, zone, false);
    } else {
        if (!isLastLevel) {
            world.GetStash<UpgradeComponent>().Set(entity, UpgradeComponent{current.level, current.price, 0, 0, {}});
        }
        // The last level's handler may still wait for its price (the upgrade into it sets the zone
        // up too), so a reload there must ask it again.
        if (const auto* price = ZonePrice(current, objectTemplate.anyLevelUpgradePrice.get())) {
            SetUpInputZone(world, zone, modelId, *price, data.inputTickBehaviour,
                           state.input ? &*state.input : nullptr);
        }
    }

    // Handlers, each over its saved entry.
    const std::string uniqueId = world.GetStash<Stages::WorldObjectComponent>().Get(entity).uniqueId;
    auto& handlerStash = world.GetStash<Ecs::Handlers::HandlerComponent>();
    auto& conditionStash = world.GetStash<Ecs::Conditions::ConditionComponent>();
    auto& actionStash = world.GetStash<Ecs::Actions::ActionComponent>();
    auto& performedStash = world.GetStash<Ecs::Handlers::HandlerPerformedFlag>();
    std::vector<Entity> entities;
    entities.reserve(objectTemplate.handlers.size());
    LevelRequiredHandlersComponent required;
    for (std::size_t i = 0; i < objectTemplate.handlers.size(); ++i) {
        const Ecs::Handlers::Handler& handler = objectTemplate.handlers[i];
        // Matched by id, so reordering handlers in the model does not hand one handler's progress
        // to another. A handler with no saved entry starts with an empty provider.
        const auto saved = std::find_if(state.handlers.begin(), state.handlers.end(),
                                        [&](const auto& s) { return s && s->id == handler.id; });
        Ecs::Conditions::SimpleConditionStateProvider provider;
        if (saved != state.handlers.end()) {
            provider.conditionStates = (*saved)->conditions;
        }
        // The provider must be filled before this call, since the conditions are created from the
        // states it holds.
        std::vector<std::shared_ptr<Ecs::Conditions::ICondition>> conditions =
            conditionsFactory.CreateCondition(uniqueId, handler.conditions, provider);
        const Entity handlerEntity = world.CreateEntity();
        handlerStash.Set(handlerEntity, Ecs::Handlers::HandlerComponent{handler.id, entity});
        conditionStash.Set(handlerEntity, Ecs::Conditions::ConditionComponent{conditions});
        actionStash.Set(handlerEntity, Ecs::Actions::ActionComponent{handler.actions, entity});
        Ecs::Extensions::DestroyWith(handlerEntity, entity);
        if (saved != state.handlers.end() && (*saved)->isPerformed) {
            performedStash.TryAdd(handlerEntity);
        } else {
            // Handlers still to be performed are listed with the level index they require;
            // performed ones are left out, so the selection below cannot activate them through
            // this list.
            for (const auto& condition : conditions) {
                if (const auto* level = dynamic_cast<const TransformerLevelCondition*>(condition.get())) {
                    required.handlers.emplace_back(static_cast<int>(i), level->LevelIndexRequirement());
                    break;
                }
            }
        }
        // Conditions are attached last, once the handler entity has its handler, condition and
        // action components and any performed flag.
        for (const auto& condition : conditions) {
            condition->OnAdd(world, handlerEntity);
        }
        // Entities stay in template order; the first number of each required pair and the lookups
        // in TransformerHandlerActivationSystem are positions in this list.
        entities.push_back(handlerEntity);
    }

    // One active handler: the only one, or the first that requires the current level.
    auto& active = world.GetStash<IsActive>();
    // A lone handler is activated whatever level it requires, even when it has none.
    if (entities.size() == 1) {
        active.TryAdd(entities.front());
    } else {
        // Sorts a copy so that the stored component keeps template order. The sort is stable, so
        // among handlers for the same level the earliest wins: pairs (0,0), (1,1), (2,1) at level
        // index 1 activate handler 1. Without a match no handler is activated.
        std::vector<std::pair<int, int>> ordered = required.handlers;
        std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        const auto match = std::find_if(ordered.begin(), ordered.end(),
                                        [&](const auto& pair) { return pair.second == state.level; });
        if (match != ordered.end()) {
            active.TryAdd(entities[static_cast<std::size_t>(match->first)]);
        }
    }
    world.GetStash<Ecs::Handlers::HandlerOwnerComponent>().Set(entity, Ecs::Handlers::HandlerOwnerComponent{entities});
    world.GetStash<LevelRequiredHandlersComponent>().Set(entity, std::move(required));

    if (canvas != nullptr) {
        world.GetRequest<UI::PinCanvasRequest>().Publish({entity.Id(), data.canvasPoint, canvas->Rectangle(), 0});
    }
    const Units::InteractClip clip = data.interactClip.ToClip();
    const auto* zoneTransform =
        world.IsAlive(zone) ? world.GetStash<Ecs::Common::TransformComponent>().TryGet(zone) : nullptr;
    // The clip is offered only while some handler is still to be performed; a finished building
    // gets no holder.
    if (clip.IsValid() && !allPerformed) {
        world.GetStash<Units::InteractClipHolder>().Set(
            entity, Units::InteractClipHolder(clip, zoneTransform != nullptr ? zoneTransform->transform : nullptr,
                                              data.transform));
    }
    world.GetStash<Units::CollisionTarget>().Set(entity, {});
    if (canvas != nullptr) {
        world.GetStash<UI::ProgressBarComponent>().Set(
            entity, UI::ProgressBarComponent{canvas->progressBar, &canvas->GetGameObject()});
    }
    world.GetStash<Ecs::Handlers::BalloonParentComponent>().Set(
        entity, Ecs::Handlers::BalloonParentComponent{{data.balloonParent}});

    // Levels and the fallback price are taken from the template as shared pointers, so the upgrade
    // system can look up later levels after the spawn data is gone.
    TransformerComponent component;
    component.id = modelId;
    component.inputTickBehaviour = data.inputTickBehaviour;
    component.storageInputEntity = zone;
    component.levels = objectTemplate.levels;
    component.view = data.pickupAnimator;
    component.anyLevelPrice = objectTemplate.anyLevelUpgradePrice;
    component.currentLevelIndex = state.level;
    world.GetStash<TransformerComponent>().Set(entity, std::move(component));
}

// Spawn.

TransformerSpawnSystem::TransformerSpawnSystem(std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory,
                                               std::shared_ptr<Ecs::Actions::ActionsFactory> actionsFactory,
                                               std::shared_ptr<Kestrel::Di::Instantiator> instantiator)
    : conditionsFactory(std::move(conditionsFactory)),
      actionsFactory(std::move(actionsFactory)),
      instantiator(std::move(instantiator)) {}

// Takes the building data by value because the coroutine can suspend while handlers are created,
// and its parameters then live in the coroutine frame. The level check runs before that work
// starts, so a model without levels fails early; BuildTemplate repeats it for direct callers.
Kestrel::Task<TransformerTemplate> TransformerSpawnSystem::CreateTemplate(TransformerBuilding data,
                                                                          Kestrel::CancellationToken token) {
    const std::shared_ptr<TransformerBuildingDataModel> model = data.model;
    if (!model || model->levels.empty()) {
        throw Kestrel::InvalidOperationException(
            fmt::format("Трансформер \"{}\" не имеет уровней", model ? model->Id() : std::string()));
    }
    auto build = Ecs::Handlers::CreateHandlersAsync(actionsFactory, conditionsFactory, model->handlers, model->Id(),
                                                    token);
    std::vector<Ecs::Handlers::Handler> handlers = co_await build;
    co_return TransformerFactory::BuildTemplate(*model, data.upgradeLevelDurations, std::move(handlers));
}

// Returns null when there is no prefab, no instantiator, or no TransformerCanvas on the copy.
// Create then leaves out the pinned canvas and the progress bar.
TransformerCanvas* TransformerSpawnSystem::InstantiateCanvas(const TransformerBuilding& data) {
    if (!data.transformerCanvasPrefab || !instantiator) {
        return nullptr;
    }
    const Kestrel::Di::ObjectPtr copy = instantiator->Container().InstantiatePrefab(
        Kestrel::Engine::EngineObjectModel::ObjectPtrOf(data.transformerCanvasPrefab->GetGameObject()));
    Kestrel::Engine::GameObject* object = Kestrel::Engine::EngineObjectModel::GameObjectOf(copy);
    return object != nullptr ? object->GetComponent<TransformerCanvas>() : nullptr;
}

void TransformerSpawnSystem::CreateRuntime(const TransformerBuilding& data, const TransformerTemplate& objectTemplate,
                                           const TransformerSpawnState& state, Entity entity) {
    // Without a trigger a default entity is passed on; Create and SetUpInputZone check that the
    // zone is alive before using it.
    const Entity zone = data.inputZoneTrigger ? data.inputZoneTrigger->GetEntity() : Entity();
    TransformerFactory::Create(*World(), data, objectTemplate, state, *conditionsFactory, entity, zone,
                               InstantiateCanvas(data));
}

void TransformerSpawnSystem::CreateRuntimeComponent(const TransformerBuilding& data,
                                                    const TransformerTemplate& objectTemplate, Entity entity) {
    CreateRuntime(data, objectTemplate, TransformerFactory::Fresh(objectTemplate), entity);
}

void TransformerSpawnSystem::CreateRuntimeComponent(const TransformerBuilding& data,
                                                    const TransformerTemplate& objectTemplate,
                                                    const TransformerBuildingState& objectState, Entity entity) {
    Kestrel::Ecs::World& world = *World();
    // A building that already transformed must not come back: it gets a transform and a removal
    // mark, and no zone, handlers or canvas are created.
    if (TransformerFactory::IsTransformed(objectTemplate, objectState)) {
        world.GetStash<Ecs::Common::TransformComponent>().Set(entity, Ecs::Common::TransformComponent{data.transform});
        Ecs::Extensions::MarkToRemove(entity);
        return;
    }
    const TransformerSpawnState state = TransformerFactory::ReadState(objectTemplate, objectState);
    CreateRuntime(data, objectTemplate, state, entity);
    // Restores the look of a level reached earlier. The animation state is 1-based, so level index
    // 2 asks for state 3; index 0 sends nothing.
    if (state.level > 0) {
        world.GetEvent<SetBuildingAnimationStateEvent>().NextFrame({entity, state.level + 1});
    }
}

// Deliveries.

namespace {

// Waits for the pickup animation, then reports the unit as landed. Item, world holder, token and
// zone are passed by value so they stay valid in the coroutine frame during the wait.
Kestrel::Task<> FlyIn(Items::ResourceDynamicPickupAnimator& animator, Kestrel::Engine::Transform* skin,
                      Kestrel::Engine::Transform& origin, Items::CountedEntityItem item,
                      std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld, Kestrel::CancellationToken token, Entity zone) {
    co_await animator.SendResource(skin, origin, item.Id());
    // The stage may have ended during the flight, so cancellation is checked before the world is
    // fetched. The zone can also be gone by then; in either case no landing is reported.
    if (!cobbleWorld || token.IsCancellationRequested()) {
        co_return;
    }
    Kestrel::Ecs::World& world = cobbleWorld->Get();
    if (!world.IsAlive(zone)) {
        co_return;
    }
    const Entity landing = Ecs::Extensions::CreateOneFrameEntity(world);
    world.GetStash<StorageInputComplete>().Set(landing, StorageInputComplete{zone, std::move(item)});
}

}  // namespace

TransformerViewSystem::TransformerViewSystem(std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld,
                                             Kestrel::CancellationToken stageToken)
    : cobbleWorld(std::move(cobbleWorld)), stageToken(std::move(stageToken)) {}

void TransformerViewSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    frames = &world.Filter().With<ResourceStorageInputFrame>().Build();
    transformers = &world.Filter().With<TransformerComponent>().With<IsActive>().Build();
}

// Finds the transformer that owns the zone of each input frame and starts the unit's flight. In
// the frame, first is the player and second is the zone, as ResourceStorageInputSystem fills them.
void TransformerViewSystem::OnUpdate(float) {
    if (frames->IsEmpty() || transformers->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& frameStash = world.GetStash<ResourceStorageInputFrame>();
    auto& components = world.GetStash<TransformerComponent>();
    auto& pickups = world.GetStash<Items::PickupTransformComponent>();
    for (const Entity frameEntity : *frames) {
        const ResourceStorageInputFrame& frame = frameStash.Get(frameEntity);
        for (const Entity entity : *transformers) {
            const TransformerComponent& transformer = components.Get(entity);
            if (transformer.storageInputEntity != frame.second) {
                continue;
            }
            // The player may no longer be alive, or may have no pickup transform; then there is no
            // starting point and the unit lands without a flight.
            const auto* source = world.IsAlive(frame.first) ? pickups.TryGet(frame.first) : nullptr;
            Items::ResourceDynamicPickupAnimator* animator = transformer.view.Get();
            Kestrel::Engine::Transform* origin = source != nullptr ? source->outputTransform.Get() : nullptr;
            if (animator != nullptr && origin != nullptr) {
                const auto* itemTemplate = frame.item.Template();
                Kestrel::Engine::Transform* skin =
                    itemTemplate != nullptr && itemTemplate->prefab ? &itemTemplate->prefab->GetTransform() : nullptr;
                // The flight runs on its own and the update does not wait for it. The unit stays
                // reserved in the zone until FlyIn creates the landing.
                FlyIn(*animator, skin, *origin, frame.item, cobbleWorld, stageToken, frame.second).Forget();
            } else {
                // Nothing to show the flight with: the unit lands at once.
                const Entity landing = Ecs::Extensions::CreateOneFrameEntity(world);
                world.GetStash<StorageInputComplete>().Set(landing, StorageInputComplete{frame.second, frame.item});
            }
            Ecs::Extensions::SetDirty(entity);
        }
    }
}

// Upgrade.

TransformerUpgradeSystem::TransformerUpgradeSystem(std::shared_ptr<Quest::QuestEventHandler> questEvents,
                                                   std::shared_ptr<Analytics::IAnalyticEventsSender> analytics,
                                                   std::shared_ptr<App::ILogger> logger)
    : questEvents(std::move(questEvents)), analytics(std::move(analytics)), logger(std::move(logger)) {}

void TransformerUpgradeSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<OnLevelUpgradedFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    flagged = &world.Filter().With<TransformerComponent>().With<UpgradeFlag>().Build();
    running = &world.Filter().With<TransformerComponent>().With<UpgradeProcess>().Build();
}

// Begins an upgrade: consumes the flag, moves to the next level immediately and leaves a timed
// process behind for Finish. The zone is priced for the new level here, so deliveries do not have
// to wait for the process to end.
void TransformerUpgradeSystem::Start(Entity entity) {
    Kestrel::Ecs::World& world = *World();
    TransformerComponent& transformer = world.GetStash<TransformerComponent>().Get(entity);
    world.GetStash<UpgradeFlag>().Remove(entity);
    // No next level: the flag is dropped and nothing else happens.
    if (transformer.IsAtLastLevel()) {
        return;
    }
    const auto& levels = *transformer.levels;
    // Must run before the index advances, because the duration belongs to the level being left:
    // going from index 0 to 1 uses the duration of level 1.
    world.GetStash<UpgradeProcess>().Set(
        entity, UpgradeProcess{0, levels[static_cast<std::size_t>(transformer.currentLevelIndex)].upgradeClipDuration});
    transformer.currentLevelIndex += 1;
    const int index = transformer.currentLevelIndex;
    // Checked again with the new index. On the last level the zone is hidden if each handler has
    // its performed flag; a building without an owner component counts as fully performed.
    if (transformer.IsAtLastLevel()) {
        const auto* owner = world.GetStash<Ecs::Handlers::HandlerOwnerComponent>().TryGet(entity);
        auto& performed = world.GetStash<Ecs::Handlers::HandlerPerformedFlag>();
        const bool allPerformed = owner == nullptr || std::all_of(owner->handlers.begin(), owner->handlers.end(),
                                                                  [&](Entity h) { return performed.Has(h); });
        if (allPerformed) {
            SetZoneShown(world, transformer.storageInputEntity, false);
        }
    }
    // Quest events and analytics receive the 0-based index, while the logger and the animation
    // receive the 1-based level: moving from index 0 to 1 sends 1 to the former and 2 to the
    // latter. The false marks the start of the upgrade; Finish sends true.
    if (questEvents) {
        questEvents->FireEvent(Quest::TransformerUpgradeEvent(transformer.id, index, false));
    }
    if (analytics) {
        analytics->SendBuildingUpgrade(transformer.id, index);
    }
    world.GetStash<OnLevelUpgradedFrame>().Set(entity, OnLevelUpgradedFrame{false});
    Ecs::Extensions::SetDirty(entity);
    if (logger) {
        logger->LogUpgradeTransformer(transformer.id, index + 1);
    }
    world.GetEvent<ChangeBuildingAnimationStateEvent>().NextFrame({entity, index + 1});
    const TransformerBuildingLevel& level = levels[static_cast<std::size_t>(index)];
    if (const auto* price = ZonePrice(level, transformer.anyLevelPrice.get())) {
        // Null deliveries make the new level start empty instead of inheriting what was paid for
        // the previous one.
        TransformerFactory::SetUpInputZone(world, transformer.storageInputEntity, transformer.id, *price,
                                           transformer.inputTickBehaviour, nullptr);
    }
}

// Ends the timed process. The index already advanced in Start, so UpgradeComponent is now brought
// up to date with the new level, or removed when no further level exists. Until this point it
// still describes the level that was left.
void TransformerUpgradeSystem::Finish(Entity entity) {
    Kestrel::Ecs::World& world = *World();
    const TransformerComponent& transformer = world.GetStash<TransformerComponent>().Get(entity);
    world.GetStash<UpgradeProcess>().Remove(entity);
    if (transformer.IsAtLastLevel()) {
        world.GetStash<UpgradeComponent>().Remove(entity);
    } else {
        const TransformerBuildingLevel& level = (*transformer.levels)[static_cast<std::size_t>(transformer.currentLevelIndex)];
        world.GetStash<UpgradeComponent>().Set(entity, UpgradeComponent{level.level, level.price, 0, 0, {}});
    }
    if (questEvents) {
        questEvents->FireEvent(Quest::TransformerUpgradeEvent(transformer.id, transformer.currentLevelIndex, true));
    }
    world.GetStash<OnLevelUpgradedFrame>().Set(entity, OnLevelUpgradedFrame{true});
    Ecs::Extensions::SetDirty(entity);
    world.GetEvent<Audio::PlayFeedbackEvent>().NextFrame({Audio::FeedbackActionType::Upgrade});
}

void TransformerUpgradeSystem::OnUpdate(float deltaTime) {
    if (!flagged->IsEmpty()) {
        // Entities are collected first because Start removes the UpgradeFlag that this filter
        // selects on; changing it while iterating would alter the set being walked.
        for (const Entity entity : *flagged) {
            pending.push_back(entity);
        }
        for (const Entity entity : pending) {
            Start(entity);
        }
        pending.clear();
    }
    if (running->IsEmpty()) {
        return;
    }
    auto& processes = World()->GetStash<UpgradeProcess>();
    for (const Entity entity : *running) {
        UpgradeProcess& process = processes.Get(entity);
        process.timer += deltaTime;
        // Uses at-or-above, so a duration of 0 completes on its first tick. Finish is deferred to
        // the loop below because it removes the UpgradeProcess this filter depends on.
        if (process.timer >= process.duration) {
            pending.push_back(entity);
        }
    }
    for (const Entity entity : pending) {
        Finish(entity);
    }
    // The list is shared by both phases and kept between updates, so it must be emptied or the
    // same entities would be handled again.
    pending.clear();
}

void TransformerHandlerActivationSystem::OnAwake() {
    upgraded = &World()
                    ->Filter()
                    .With<TransformerComponent>()
                    .With<LevelRequiredHandlersComponent>()
                    .With<Ecs::Handlers::HandlerOwnerComponent>()
                    .With<OnLevelUpgradedFrame>()
                    .Build();
}

// Passes the active mark from the old level's handler to the new one's when an upgrade starts.
// Handlers are looked up by position, using the level index as the position in the owner's list.
void TransformerHandlerActivationSystem::OnUpdate(float) {
    if (upgraded->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& active = world.GetStash<IsActive>();
    for (const Entity entity : *upgraded) {
        // Start and Finish both raise this frame. Only the one from Start is used, so the switch
        // happens as the upgrade begins and is not repeated when it ends.
        if (world.GetStash<OnLevelUpgradedFrame>().Get(entity).isAnimationDone) {
            continue;
        }
        const int index = world.GetStash<TransformerComponent>().Get(entity).currentLevelIndex;
        const auto& handlers = world.GetStash<Ecs::Handlers::HandlerOwnerComponent>().Get(entity).handlers;
        const std::size_t previous = static_cast<std::size_t>(index - 1);
        // Start has already advanced the index, so index 2 deactivates handler 1 and activates
        // handler 2. At index 0 the subtraction wraps to a huge position, which the index >= 1
        // test keeps from being used.
        if (index >= 1 && previous < handlers.size() && world.IsAlive(handlers[previous])) {
            active.Remove(handlers[previous]);
        }
        const std::size_t next = static_cast<std::size_t>(index);
        if (next < handlers.size() && world.IsAlive(handlers[next])) {
            active.TryAdd(handlers[next]);
        }
    }
}

// Saved record.

Kestrel::Ecs::FilterBuilder& TransformerBuildingSerializationSystem::OnPrepareMainFilter(
    Kestrel::Ecs::FilterBuilder& builder) {
    return builder.With<TransformerComponent>();
}

// Writes the 0-based level index and the zone's contents into the record, in the form ReadState
// expects. Handler entries are not touched here.
void TransformerBuildingSerializationSystem::UpdateState(Entity owner, TransformerBuildingState& state) {
    Kestrel::Ecs::World& world = *World();
    const TransformerComponent& transformer = world.GetStash<TransformerComponent>().Get(owner);
    state.level = transformer.currentLevelIndex;
    const auto* zone = world.IsAlive(transformer.storageInputEntity)
                           ? world.GetStash<ResourceStorageInputZone>().TryGet(transformer.storageInputEntity)
                           : nullptr;
    // No zone contents means no input in the record, which ReadState treats differently from an
    // empty list: it leaves the input unset.
    if (zone == nullptr) {
        state.input.reset();
        return;
    }
    if (!state.input) {
        state.input.emplace();
    }
    // Cleared before refilling, so items of an earlier level's price do not linger in a record
    // that is updated repeatedly.
    state.input->clear();
    // Saves the total, which counts units still in flight, since those have already left the
    // inventory. After a load they appear as delivered and nothing is left reserved.
    for (const auto& [id, resource] : zone->limitedResources) {
        (*state.input)[id] = resource.TotalCount();
    }
}

// Fills a new record through UpdateState, so first saves and later updates follow the same rules.
std::shared_ptr<TransformerBuildingState> TransformerBuildingSerializationSystem::CreateState(
    Entity owner, const std::string& modelId, const std::string& uniqueId) {
    auto state = std::make_shared<TransformerBuildingState>(modelId, uniqueId);
    UpdateState(owner, *state);
    return state;
}

// Registers the scene components under the names that scene data refers to. The conditions are
// registered here and in RegisterTransformerDataAssets, so neither function depends on the other
// having run.
void RegisterTransformerComponents() {
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    registry.Register<TransformerBuildingProvider>("TransformerBuildingProvider");
    registry.Register<TransformerCanvas>("TransformerCanvas");
    RegisterTransformerConditions();
}

void RegisterTransformerDataAssets(Kestrel::DataAssetRegistry& registry) {
    // Its handlers' conditions and actions are read with the model.
    RegisterTransformerConditions();
    Ecs::Actions::ActionDataTypes::Register<UpgradeLevelActionData>("UpgradeLevelActionData");
    RegisterTransformObjectAction();
    registry.Register<TransformerBuildingDataModel>();
}

}  // namespace Cobbleton::Buildings
