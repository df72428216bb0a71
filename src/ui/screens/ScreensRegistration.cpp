/*
 * Registers the screens' components with the engine, each under a string name.
 * RegisterScreenComponents is one flat list of calls that keeps no state of its own. The includes
 * matter as much as the calls: headers such as InventoryWindow.h only forward-declare the services
 * they inject, and the registration templates are instantiated here.
 */
#include "ui/screens/ScreensRegistration.h"

// Injected types are complete where the components are registered.
#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/ISettingsService.h"
#include "app/backend/IUserIdProvider.h"
#include "app/interfaces/ILogger.h"
#include "app/settings/EulaURLs.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "stages/CurrentStageProvider.h"
#include "stages/map/IMapService.h"
#include "ui/lockers/Lockers.h"
#include "ui/screens/map/MapInput.h"
#include "ui/screens/map/MapMovement.h"
#include "ui/screens/map/MapWindow.h"
#include "ui/screens/InventoryWindow.h"
#include "ui/screens/equipment/NewEquipmentWindow.h"
#include "ui/screens/ResizableWindowView.h"
#include "items/components/BackpackModel.h"
#include "ui/screens/choice/ChoiceObjectWindow.h"
#include "quests/events/QuestEventHandler.h"
#include "ui/screens/settings/SettingsWindow.h"
#include "ui/screens/teleport/TeleportConfirmationWindow.h"
#include "ui/screens/upgrade/UpgradeBuildingWindow.h"
#include "world/ICobbleWorld.h"
#include "items/components/InventoryModel.h"

namespace Cobbleton::Ui {

void RegisterScreenComponents() {
    // The type and its name are given separately, so renaming a class does not change the name it
    // is registered under.
    Kestrel::Engine::RegisterComponent<MapWindow>("MapWindow");
    Kestrel::Engine::RegisterComponent<MapMovement>("MapMovement");
    Kestrel::Engine::RegisterComponent<MapIconView>("MapIconView");
    Kestrel::Engine::RegisterComponent<MapWindowInstaller>("MapWindowInstaller");
    Kestrel::Engine::RegisterComponent<SettingsWindow>("SettingsWindow");
    Kestrel::Engine::RegisterComponent<TeleportConfirmationWindow>("TeleportConfirmationWindow");
    // Registered on its own because InventoryWindow only refers to its frame as a separate
    // component.
    Kestrel::Engine::RegisterComponent<ResizableWindowView>("ResizableWindowView");
    Kestrel::Engine::RegisterComponent<ChoiceObjectWindow>("ChoiceObjectWindow");
    Kestrel::Engine::RegisterComponent<ChoiceObjectWindowComponentProvider>("ChoiceObjectWindowComponentProvider");
    Kestrel::Engine::RegisterComponent<UpgradeBuildingWindow>("UpgradeBuildingWindow");
    Kestrel::Engine::RegisterComponent<UpgradeBuildingContentView>("UpgradeBuildingContentView");
    Kestrel::Engine::RegisterComponent<UpgradeButton>("UpgradeButton");
    // The inventory screen needs all four of these types: the window refers to the confirmation
    // view, and the installer holds the slot template. The slot pool is not registered here, as
    // InventoryWindowInstaller binds it in the container.
    Kestrel::Engine::RegisterComponent<InventoryWindow>("InventoryWindow");
    Kestrel::Engine::RegisterComponent<InventorySlot>("InventorySlot");
    Kestrel::Engine::RegisterComponent<InventoryConfirmationView>("InventoryConfirmationView");
    Kestrel::Engine::RegisterComponent<InventoryWindowInstaller>("InventoryWindowInstaller");
    Kestrel::Engine::RegisterComponent<NewEquipmentWindow>("NewEquipmentWindow");
}

}  // namespace Cobbleton::Ui
