/*
 * Builds the table through which the content pack's data files find their C++ classes. One
 * function fills a registry passed in, either by registering a class directly or by handing the
 * registry to a subsystem's own function; the other makes a fresh registry, fills it and returns
 * it shared. Some calls in between take no registry: they register kinds that are read inside data
 * models, so their effect lies outside the returned object. A type or kind has to be registered
 * before a file that needs it is read.
 */
#include "app/GameDataAssets.h"

#include "analytics/api/AnalyticsSettings.h"
#include "audio/AudioModuleInstaller.h"
#include "audio/feedback/UnitFeedback.h"
#include "fx/prewarm/VfxPrewarmSystem.h"
#include "analytics/performance/PerformanceTracker.h"
#include "app/backend/BackendApiSettings.h"
#include "app/ShaderPreloadingSettings.h"
#include "app/demo/DemoPanel.h"
#include "app/network/NetworkClientSettings.h"
#include "buildings/conditions/Registration.h"
#include "buildings/craft/CraftBuilding.h"
#include "buildings/transformers/Transformer.h"
#include "buildings/getters/ResourceGetter.h"
#include "buildings/showme/ShowMeObject.h"
#include "buildings/upgrade/Upgrade.h"
#include "camera/CamerasInstaller.h"
#include "combat/enemies/EnemyDataModels.h"
#include "combat/skills/SkillDataModels.h"
#include "combat/turrets/TurretModel.h"
#include "buildings/exchange/ExchangeBuilding.h"
#include "buildings/workshop/Workshop.h"
#include "content/chest/ChestDataModel.h"
#include "content/choice/ChoiceObject.h"
#include "world/actions/ActionDataTypes.h"
#include "home/inhabitants/InhabitantHomeDataModel.h"
#include "content/treasure/TreasureModels.h"
#include "home/settings/HomeSettings.h"
#include "home/workshop/WorkshopCarriage.h"
#include "core/addressables/AddressableSettings.h"
#include "core/localization/LocalizationPreloadingSettings.h"
#include "input/controls/InputSystemInstaller.h"
#include "items/Registration.h"
#include "stages/StageDataModel.h"
#include "quests/data/QuestData.h"
#include "quests/hints/HintSettings.h"
#include "ui/hints/Registration.h"
#include "ui/hud/HUDResourceAnimatorSettings.h"
#include "ui/home/HomeHUDResourceAnimatorSettings.h"
#include "stages/commands/StageCommands.h"
#include "stages/map/MapData.h"
#include "stages/teleports/TeleportDataModel.h"
#include "stages/tiles/TileConditions.h"
#include "stages/train/TrainDataModels.h"
#include "units/Unit.h"
#include "units/fsm/FsmRegistration.h"
#include "units/inhabitants/InhabitantDataModel.h"
#include "units/interaction/InteractionComponents.h"
#include "units/interaction/PerformSystems.h"
#include "units/player/PlayerRespawn.h"
#include "units/player/PlayerUnitData.h"
#include "ui/UIInstallers.h"
#include "app/settings/EulaURLs.h"
#include "world/conditions/kinds/InteractionDurationCondition.h"
#include "ui/fade/ScreenFadeSettings.h"
#include "ui/loading/LoadingUiInstaller.h"

namespace Cobbleton::App {

// Adds to whatever the registry already holds; nothing is cleared first. A new data class needs a
// line here, or one in a subsystem function called from here, before files naming its type can be
// read through this registry.
void RegisterGameDataAssets(Kestrel::DataAssetRegistry& registry) {
    // Framework settings read at boot.
    registry.Register<Kestrel::AddressableAssets::Settings::AddressableSettings>();
    registry.Register<Kestrel::LocalizationPreloadingSettings>();
    // Its file holds a "collections" list of keys, which ShaderPreloadingSettings::ReadJson turns
    // into asset references.
    registry.Register<ShaderPreloadingSettings>();
    // Here and below, a subsystem function that receives the registry keeps its own list of
    // classes, so a type that does not appear in this body may still be registered by one of them.
    Kestrel::Ui::RegisterUiDataAssets(registry);
    Audio::RegisterAudioDataAssets(registry);
    Kestrel::RegisterCameraDataAssets(registry);
    Kestrel::Input::RegisterInputDataAssets(registry);
    // The screens: loading, fade, the user agreement's links.
    Ui::RegisterLoadingDataAssets(registry);
    registry.Register<Ui::ScreenFadeSettings>();
    registry.Register<EulaURLs>();
    // The boot's settings files, named by the boot scene's installers by content key.
    registry.Register<Kestrel::Backend::BackendApiSettings>(
        std::string(Kestrel::Backend::BackendApiSettings::TypeName));
    // Like the backend settings above, this class is registered under its TypeName, passed
    // explicitly. BackendApiSettings declares that constant as a string_view, which does not
    // convert to std::string implicitly, hence the spelled-out copy. Its WriteJson writes the same
    // constant as "type", so the written file and the registry agree on the name.
    registry.Register<Kestrel::NetworkClient::NetworkClientSettings>(
        std::string(Kestrel::NetworkClient::NetworkClientSettings::TypeName));
    registry.Register<Kestrel::Analytics::AnalyticsSettings>();
    registry.Register<Kestrel::Analytics::PerformanceSettings>();
    registry.Register<Demo::DemoPageDataModel>();
    // The stages and the settings that name them.
    registry.Register<Stages::ExplorationStageDataModel>();
    registry.Register<Stages::HomeStageDataModel>();
    registry.Register<Stages::StageSequenceSettings>();
    registry.Register<Stages::StageRedirectionSettings>();
    registry.Register<Content::ComicsDataModel>();
    registry.Register<Stages::TeleportDataModel>();
    Buildings::RegisterShowMeObjectDataAssets(registry);
    Buildings::RegisterUpgradeDataAssets(registry);
    Buildings::RegisterResourceGetterDataAssets(registry);
    Buildings::RegisterCraftBuildingDataAssets(registry);
    Buildings::RegisterTransformerDataAssets(registry);
    // The tile kinds are read inside data models too (a show-me object's conditions), and so is the
    // build-object kind (a spawn point's conditions).
    Stages::RegisterTileConditionKinds();
    // Neither this call nor the one above gets the registry, so filling a second registry runs
    // both again rather than giving it a set of its own.
    Buildings::RegisterBuildingKinds();
    registry.Register<Stages::MapData>();
    registry.Register<Stages::MapSettings>();
    // The train of the home stage.
    registry.Register<Stages::LocomotiveDataModel>();
    registry.Register<Stages::WarehouseDataModel>();
    registry.Register<Stages::ReceptionDataModel>();
    registry.Register<Stages::FactoryDataModel>();
    Home::RegisterWorkshopCarriageDataAssets(registry);
    registry.Register<Home::InhabitantHomeDataModel>();
    registry.Register<Home::HomeSettings>();
    // The home's unlock conditions (a rescue) are read inside its settings.
    Ecs::Conditions::RegisterConditionKinds();
    // Quests and their rewards' flight to the HUD.
    registry.Register<Quest::QuestData>();
    registry.Register<Quest::QuestLocationInitialState>();
    registry.Register<Quest::HintSettings>();
    Quest::RegisterHintUiDataAssets(registry);
    registry.Register<Ui::HUDResourceAnimatorSettings>();
    registry.Register<Ui::HomeHUDResourceAnimatorSettings>();
    // Items.
    Items::RegisterDataAssets(registry);
    // Units.
    registry.Register<Units::UnitSettings>();
    Units::RegisterFsmDataAssets(registry);
    registry.Register<Units::PerformSystemSettings>();
    registry.Register<Units::InteractAnimationSettings>();
    registry.Register<Units::PlayerUnitDataModel>();
    registry.Register<Units::PlayerUnitDataState>();
    registry.Register<Units::PlayerRespawnSettings>();
    registry.Register<Audio::PlayerAudioFeedbackSettings>();
    // Enemies.
    Combat::RegisterEnemyDataAssets(registry);
    registry.Register<Fx::VfxPrewarmSettings>();
    // Turrets.
    Combat::RegisterTurretDataAssets(registry);
    // Inhabitants.
    Units::RegisterInhabitantDataAssets(registry);
    // Skills.
    Combat::RegisterSkillDataAssets(registry);
    // Chests.
    Content::RegisterChestDataAssets(registry);
    // Exchange buildings and their recipes.
    Buildings::RegisterExchangeDataAssets(registry);
    // Workshops and their recipes.
    Buildings::RegisterWorkshopDataAssets(registry);
    // Choice objects.
    Content::RegisterChoiceObjectDataAssets(registry);
    // A choice object's answers hold actions (a show-me, a removal) read inside its data model.
    Ecs::Actions::RegisterActionDataTypes();
    // The choice kinds are registered apart from the choice objects' data assets and, like the
    // action types, without the registry.
    Content::RegisterChoiceKinds();
    // Treasures.
    Content::RegisterTreasureDataAssets(registry);
}

// Each call builds and fills a new registry, so two callers do not share one, and a class added
// later to one is not seen in the other. Code that needs the same table must pass the returned
// pointer on.
std::shared_ptr<Kestrel::DataAssetRegistry> GameDataAssets() {
    auto registry = std::make_shared<Kestrel::DataAssetRegistry>();
    // Filling comes before the return, so a caller does not see a partly filled registry. If a
    // registration throws, the exception leaves this function and the registry is released with
    // its pointer, but kinds already registered outside it are not undone here.
    RegisterGameDataAssets(*registry);
    return registry;
}

}  // namespace Cobbleton::App
