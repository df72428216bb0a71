/*
 * Builds the player's unit from its saved state in two stages. PlayerUnitStateLoader does the
 * waiting: it loads assets, writes the model's levels as a PlayerUnitTemplate onto the template
 * entity and returns a PlayerUnitCreationData. PlayerFactory::Create then works without waiting,
 * reading that template and data to make the unit and add the player's components, items,
 * equipment and tools. The loader must therefore have finished for the same template entity first.
 * The balloon template passes through UnitSettings, so both need the same settings object.
 * PlayerUnitDisposer takes a unit apart again, also when Create fails halfway.
 */
#include "units/player/PlayerFactory.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "audio/feedback/UnitFeedback.h"
#include "combat/modifications/AddModifications.h"
#include "combat/modifications/ModificationsFactory.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "combat/turrets/TurretOperator.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemStorage.h"
#include "items/components/ToolComponent.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "stages/components/ContextBalloonComponent.h"
#include "units/animation/UnitAnimator.h"
#include "units/canvas/UnitCanvasView.h"
#include "units/collision/CollisionComponents.h"
#include "units/interaction/PerformComponent.h"
#include "units/player/PlayerComponents.h"
#include "units/player/PlayerUnitData.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/TransformComponent.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Units {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::EngineObjectModel;

namespace {

// A missing text, an empty one and one of only white space all count as blank; " a" does not, and
// callers pass it on with its space. The character is taken as unsigned char because std::isspace
// is undefined for negative values other than EOF.
bool IsBlank(const std::optional<std::string>& text) {
    return !text ||
           std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

// The base class is initialised before the members, so it receives a copy of assetLoader and the
// member may then take the parameter by move. Moving it into the base would leave assetLoader_
// null.
PlayerUnitStateLoader::PlayerUnitStateLoader(std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                             std::shared_ptr<Ecs::Database::IRuntimeDatabase> database,
                                             std::shared_ptr<App::IModelsRepository> models,
                                             std::shared_ptr<Items::ToolStateLoader> toolLoader,
                                             std::shared_ptr<Items::EquipmentStateLoader> equipmentLoader,
                                             std::shared_ptr<UnitSettings> settings,
                                             std::shared_ptr<Items::ItemTemplateLoader> itemLoader)
    : UnitStateLoader(assetLoader, std::move(database), std::move(models)),
      toolLoader_(std::move(toolLoader)),
      equipmentLoader_(std::move(equipmentLoader)),
      assetLoader_(std::move(assetLoader)),
      settings_(std::move(settings)),
      itemLoader_(std::move(itemLoader)) {}

Kestrel::Task<std::shared_ptr<PlayerUnitCreationData>> PlayerUnitStateLoader::LoadInternalAsync(
    Kestrel::Ecs::World& world, const PlayerUnitState& state, Entity templateEntity,
    Kestrel::CancellationToken token) {
    // The settings name the canvas every unit gets by its key; its template is loaded once, here,
    // before the first unit is made.
    if (settings_ && !settings_->unitCanvasTemplate && !settings_->unitCanvas.key.empty() && assetLoader_) {
        // The template is kept in the settings, so later loads with the same settings skip this.
        // Without settings, a key or an asset loader it stays as it is and loading goes on.
        auto canvasLoad = assetLoader_->LoadAsync<UnitCanvasView>(settings_->unitCanvas.RuntimeKey(), token);
        settings_->unitCanvasTemplate = co_await canvasLoad;
    }
    // So is the context balloon's, which the player's canvas carries.
    if (settings_ && !settings_->contextBalloonTemplate && !settings_->contextBalloon.key.empty() && assetLoader_) {
        // Create copies this template for the unit; if it stays null, the unit simply gets no
        // balloon view.
        auto balloonLoad = assetLoader_->LoadAsync<Stages::ContextBalloon>(settings_->contextBalloon.RuntimeKey(), token);
        settings_->contextBalloonTemplate = co_await balloonLoad;
    }
    const std::shared_ptr<PlayerUnitDataModel> model = Models().GetModel<PlayerUnitDataModel>(state.model);
    // Levels count from 0: with three levels, 0 to 2 pass and 3 throws, and a model without levels
    // refuses every state. The sign is tested before the cast, which would turn -1 into a huge
    // number.
    if (state.level < 0 || static_cast<std::size_t>(state.level) >= model->levels.size()) {
        throw Kestrel::InvalidOperationException(
            fmt::format("Player \"{}\": the saved level {} is past the {} levels of \"{}\"", state.id,
                        state.level, model->levels.size(), model->Id()));
    }
    PlayerUnitTemplate unitTemplate;
    unitTemplate.levels.reserve(model->levels.size());
    // Each level's modifications are made once, here, and shared by every unit of the level.
    const Combat::ModificationsFactory modifications(assetLoader_);
    // Every level is converted, not just the saved one, because PlayerUnitAspect::GetLevel can be
    // asked for any index, such as the next level's price.
    for (const PlayerLevel& level : model->levels) {
        PlayerUnitTemplate::Level converted;
        if (!level.modifications.empty()) {
            auto load = modifications.LoadAsync(level.modifications, token);
            converted.modifications = co_await load;
        }
        // A count of 0 leaves the price default-constructed and its item is not looked at. For any
        // other count the item must be loadable, so one bad price fails the whole load even when
        // it belongs to a level the player has not reached.
        if (level.priceCount != 0) {
            if (!itemLoader_ || level.priceItem.Get() == nullptr) {
                throw Kestrel::InvalidOperationException(fmt::format(
                    "Player \"{}\": the price \"{}\" of {} cannot be loaded", state.id, level.priceItem.Id(),
                    level.id));
            }
            auto priceLoad = itemLoader_->LoadAsync(level.priceItem.Get(), token);
            converted.price = Items::CountedEntityItem(co_await priceLoad, level.priceCount);
        }
        converted.stats = level.stats;
        converted.idleHealthRegen = level.idleHealthRegen;
        converted.battleHealthRegen = level.battleHealthRegen;
        unitTemplate.levels.push_back(std::move(converted));
    }
    // Stored only after the whole list is converted, so a load that fails on a level leaves no
    // half-filled template behind.
    world.GetStash<PlayerUnitTemplate>().Set(templateEntity, std::move(unitTemplate));

    // Without a tool loader an empty saved list is fine, but saved tools are reported through
    // ThrowNotBuiltYet instead of being dropped silently. Equipment below follows the same rule.
    std::vector<Items::ToolCreationData> tools;
    if (toolLoader_) {
        auto toolTask = toolLoader_->LoadAsync(state.tools, token);
        tools = co_await toolTask;
    } else if (!state.tools.empty()) {
        Items::Detail::ThrowNotBuiltYet("ToolState");
    }
    std::vector<Items::EquipmentCreationData> equipment;
    if (equipmentLoader_) {
        auto equipmentTask = equipmentLoader_->LoadAsync(state.equipment, token);
        equipment = co_await equipmentTask;
    } else if (!state.equipment.empty()) {
        Items::Detail::ThrowNotBuiltYet("EquipmentState");
    }

    // The stats are not filled in here; Create takes them from the template's level. The carried
    // item's id and the skin key are copied as saved, and Create decides whether they are blank.
    auto data = std::make_shared<PlayerUnitCreationData>(templateEntity);
    data->id = state.id;
    data->level = state.level;
    data->toolStates = std::move(tools);
    data->equipmentStates = std::move(equipment);
    data->pickedUpEquipmentIds = state.previouslyAddedEquipmentIds;
    data->carryItemUniqueId = state.carryItemUniqueId;
    data->skinGuid = state.skinGuid;
    co_return data;
}

PlayerUnitDisposer::PlayerUnitDisposer(std::shared_ptr<UnitDisposer> unitDisposer)
    : unitDisposer_(std::move(unitDisposer)) {}

// Tools and equipment are entities of their own, so they are disposed one by one, skipping those
// already dead. Either component may be missing, as on a unit whose creation failed early. The
// lists are not cleared, so a caller that keeps the unit is left with references to disposed
// entities.
void PlayerUnitDisposer::DisposeEquipment(Kestrel::Ecs::World& world, Entity entity) {
    if (const PerformComponent* perform = world.GetStash<PerformComponent>().TryGet(entity)) {
        for (const auto& [type, tool] : perform->availableTools) {
            if (world.IsAlive(tool)) {
                world.DisposeEntity(tool);
            }
        }
    }
    if (const UnitEquipmentComponent* equipment = world.GetStash<UnitEquipmentComponent>().TryGet(entity)) {
        for (const Entity item : equipment->equipmentStorage) {
            if (world.IsAlive(item)) {
                world.DisposeEntity(item);
            }
        }
    }
}

void PlayerUnitDisposer::Dispose(Kestrel::Ecs::World& world, Entity entity) {
    // Equipment goes first because the lists of it are components of the unit and must still be
    // readable. Without a unit disposer the unit itself stays.
    DisposeEquipment(world, entity);
    if (unitDisposer_) {
        unitDisposer_->Dispose(world, entity);
    }
}

PlayerFactory::PlayerFactory(std::shared_ptr<UnitFactory> unitFactory,
                             std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
                             std::shared_ptr<UnitSettings> settings,
                             std::shared_ptr<Items::InventoryModel> inventory,
                             std::shared_ptr<Items::ToolFactory> toolFactory,
                             std::shared_ptr<Items::EquipmentFactory> equipmentFactory,
                             std::shared_ptr<Audio::PlayerAudioFeedbackSettings> audioFeedback)
    : unitFactory_(std::move(unitFactory)),
      instantiator_(std::move(instantiator)),
      settings_(std::move(settings)),
      inventory_(std::move(inventory)),
      toolFactory_(std::move(toolFactory)),
      equipmentFactory_(std::move(equipmentFactory)),
      audioFeedback_(std::move(audioFeedback)) {}

Entity PlayerFactory::Create(Kestrel::Ecs::World& world, PlayerUnitCreationData& data,
                             Kestrel::Engine::Vector3 position, Kestrel::Engine::Quaternion rotation,
                             Entity team) {
    const PlayerUnitTemplate* unitTemplate = world.GetStash<PlayerUnitTemplate>().TryGet(data.Template());
    // This check and the next come before any entity is made, so these failures leave nothing to
    // undo.
    if (unitTemplate == nullptr) {
        throw Kestrel::InvalidOperationException(
            fmt::format("Player \"{}\": its template entity has no PlayerUnitTemplate", data.id));
    }
    // The level is checked again, against the template this time, since the data is a changeable
    // object and its level is used as an index below.
    if (data.level < 0 || static_cast<std::size_t>(data.level) >= unitTemplate->levels.size()) {
        throw Kestrel::InvalidOperationException(fmt::format("Player \"{}\": level {} is past the {} levels",
                                                             data.id, data.level,
                                                             unitTemplate->levels.size()));
    }
    // A copy, because the level is needed until the end of the method and the pointer leads into a
    // stash of a world that is changed in between.
    const PlayerUnitTemplate::Level level = unitTemplate->levels[static_cast<std::size_t>(data.level)];
    // The stats must be in the data before the unit factory receives it on the next step.
    data.stats = level.stats;

    const Entity unit = unitFactory_->Create(world, data, position, rotation, team);
    // From here on the unit exists, so any exception must pass through the handler below, which
    // disposes of it.
    try {
        const PlayerUnit* playerUnitData = world.GetStash<PlayerUnit>().TryGet(unit);
        if (playerUnitData == nullptr) {
            throw Kestrel::InvalidOperationException(
                fmt::format("Player \"{}\": its object template has no PlayerUnitProvider", data.id));
        }
        // Copied for the same reason as the level: the anchors are read between many component
        // writes.
        const PlayerUnit playerUnit = *playerUnitData;

        // The detector is widened by the unit's own body radius. A unit with a detector must also
        // have a PhysicsComponent; one without a detector skips both.
        if (CollisionDetector* detector = world.GetStash<CollisionDetector>().TryGet(unit)) {
            detector->ExpandRadius(world.GetStash<Ecs::Common::PhysicsComponent>().Get(unit).radius);
        }
        world.GetStash<UnitAnimator>().Get(unit).OverrideAnimator();
        // The empty PerformComponent and UnitEquipmentComponent must be in place before the loops
        // below, which fetch them with Get to add tools and equipment.
        world.GetStash<PerformComponent>().Set(unit, {});
        world.GetStash<PerformBlockFlag>().Set(unit, {});
        world.GetStash<UnitEquipmentComponent>().Set(unit, {});
        world.GetStash<UnitWearableComponent>().Set(unit, {playerUnit.wearablePoints, {}, {}});
        world.GetStash<PlayerPreviewReference>().Set(unit, {playerUnit.skin, Entity{}});
        world.GetStash<Items::PickupTransformComponent>().Set(
            unit, {playerUnit.pickupInputAnchor, playerUnit.pickupOutputAnchor});

        // The canvas component is required, but its view may be null; the balloon and the display
        // settings at the end are then skipped.
        UnitCanvasView* canvasView = world.GetStash<UnitCanvasComponent>().Get(unit).view.Get();
        Stages::ContextBalloonComponent balloon;
        if (settings_ && settings_->contextBalloonTemplate && canvasView != nullptr) {
            const Kestrel::Di::ObjectPtr copy = instantiator_->Container().InstantiatePrefab(
                EngineObjectModel::ObjectPtrOf(settings_->contextBalloonTemplate->GetGameObject()),
                EngineObjectModel::ObjectPtrOf(canvasView->GetGameObject()));
            if (auto* object = EngineObjectModel::GameObjectOf(copy)) {
                balloon.view = Kestrel::Engine::Ref<Stages::ContextBalloon>(
                    object->GetComponent<Stages::ContextBalloon>());
            }
        }
        // Set even when no copy was made, so the component can be found on the unit while its view
        // may be empty.
        world.GetStash<Stages::ContextBalloonComponent>().Set(unit, balloon);

        Items::ItemCarrier carrier;
        carrier.backpack = playerUnit.backpack;
        carrier.hands = playerUnit.hands;
        carrier.cooldownDuration = playerUnit.carryItemCooldown;
        world.GetStash<Items::ItemCarrier>().Set(unit, carrier);

        Items::ItemStorage backpack = Items::ItemStorage::Create(
            world.GetStash<Ecs::Common::TransformComponent>().Get(unit).Transform());
        // The backpack's contents come from the inventory model, not from the creation data.
        // Without an inventory the storage starts empty.
        if (inventory_) {
            for (const Items::CountedEntityItem& item : inventory_->AvailableItems()) {
                backpack.AddItem(item.item, item.count);
            }
        }
        world.GetStash<Items::ItemStorage>().Set(unit, std::move(backpack));
        // Marked as changed even if nothing was added, so whoever watches for changes also sees
        // the starting contents.
        world.GetStash<Items::ItemStorageChangedFrame>().Set(unit, Items::ItemStorageChangedFrame::Create());

        Audio::UnitFeedback feedback;
        if (audioFeedback_) {
            feedback.defaultFeedback = audioFeedback_->defaultFeedback;
        }
        world.GetStash<Audio::UnitFeedback>().Set(unit, std::move(feedback));

        // The seen kinds come back whether or not any equipment was saved.
        UnitEquipmentComponent& equipment = world.GetStash<UnitEquipmentComponent>().Get(unit);
        equipment.previouslyAddedEquipmentIds.insert(data.pickedUpEquipmentIds.begin(),
                                                     data.pickedUpEquipmentIds.end());
        PendingEquipRequests pending;
        for (const Items::EquipmentCreationData& itemData : data.equipmentStates) {
            const Entity item = equipmentFactory_->Create(world, itemData);
            // All saved equipment goes into storage, worn or not; only the worn pieces also get a
            // request. The component is fetched anew after each factory call, so no reference is
            // held while the factory changes the world.
            world.GetStash<UnitEquipmentComponent>().Get(unit).AddEquipment(item);
            const std::string& templateId = Items::CountedEntityItem{itemData.template_, 1}.Id();
            // Owned equipment counts as seen even if the saved list of seen kinds lacks it; an
            // empty id is not recorded.
            if (!templateId.empty()) {
                world.GetStash<UnitEquipmentComponent>().Get(unit).previouslyAddedEquipmentIds.insert(
                    templateId);
            }
            if (itemData.worn) {
                pending.items.push_back(item);
            }
        }
        // One request a frame (an entity holds one): the first now, the rest as each is consumed.
        if (!pending.items.empty()) {
            // With A, B and C worn, A is requested now and B and C wait in PendingEquipRequests.
            // With only A worn, that component is not added.
            world.GetStash<EquipRequest>().Set(unit, {pending.items.front(), RequestType::Auto, true});
            pending.items.erase(pending.items.begin());
            if (!pending.items.empty()) {
                world.GetStash<PendingEquipRequests>().Set(unit, std::move(pending));
            }
        }

        // The last tool marked worn is the one in hand.
        for (const Items::ToolCreationData& toolData : data.toolStates) {
            const Entity tool = toolFactory_->Create(world, toolData);
            const Items::ToolComponent* values = world.GetStash<Items::ToolComponent>().TryGet(tool);
            PerformComponent& perform = world.GetStash<PerformComponent>().Get(unit);
            // A tool entity without a ToolComponent is filed under None.
            perform.AddTool(values != nullptr ? values->performType : Items::ToolPerformType::None, tool);
            if (toolData.worn) {
                perform.tool = tool;
            }
        }

        // The carried item is not made here; the unit only gets a request naming its id. A blank
        // id makes no request, and the same goes for the skin below.
        if (!IsBlank(data.carryItemUniqueId)) {
            world.GetStash<Items::RestoreCarryItemRequest>().Set(unit, {*data.carryItemUniqueId});
        }
        if (!IsBlank(data.skinGuid)) {
            world.GetStash<RestoreSkinRequest>().Set(unit, {*data.skinGuid});
        }

        // The level's modifications are handed over on a separate one-frame entity that names the
        // unit, not written to the unit here.
        const Entity modifications = Ecs::Extensions::CreateOneFrameEntity(world);
        world.GetStash<Combat::AddModifications>().Set(modifications, {unit, unit, level.modifications});

        world.GetStash<Combat::HealthRegenerationComponent>().Set(
            unit, {level.idleHealthRegen, level.battleHealthRegen, 0, false});
        world.GetStash<Combat::TurretOperator>().Set(unit, {});
        world.GetStash<ControlledByPlayer>().Set(unit, {});
        // The template entity is stored with the level because PlayerUnitAspect finds the level's
        // data through it.
        world.GetStash<PlayerUnitStateComponent>().Set(unit, {data.id, data.level, data.Template()});
        // This component makes the unit one of the wearers that OverrideSkinAction dresses.
        world.GetStash<SkinWearerComponent>().Set(unit, {playerUnit.skin});
        world.GetStash<PlayerStageDataComponent>().Set(unit, {0});

        if (canvasView != nullptr) {
            canvasView->SetColor(false);
            canvasView->SetLevelDisplay(false);
            canvasView->SetHealthBarActive(false);
        }
        return unit;
    } catch (...) {
        // The unit may have only some of its components by now, which DisposeEquipment allows for.
        // Equipment and tools already added to it go too, and the caller then gets the original
        // exception.
        PlayerUnitDisposer(std::make_shared<UnitDisposer>()).Dispose(world, unit);
        throw;
    }
}

}  // namespace Cobbleton::Units
