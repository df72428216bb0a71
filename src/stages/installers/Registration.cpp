/*
 * Ties the installers and the hint provider to the names under which scene files refer to them.
 * The names are plain string literals, so renaming a class does not change them, and changing a
 * literal cuts the link to scene data that still uses the old name.
 */
#include "stages/installers/Registration.h"

#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "stages/hints/ContextHints.h"
#include "stages/installers/ExplorationStageInstaller.h"
#include "stages/installers/GameplayInstaller.h"
#include "stages/installers/HomeStageInstaller.h"
#include "stages/installers/MapInstaller.h"
#include "stages/installers/SettingsInstaller.h"
#include "stages/installers/StageLoadingInstaller.h"

namespace Cobbleton::Stages {

void RegisterStageInstallers() {
    Kestrel::Engine::RegisterComponent<GameplayInstaller>("GameplayInstaller");
    Kestrel::Engine::RegisterComponent<SettingsInstaller>("SettingsInstaller");
    // Unlike the map and settings installers, this one derives from the container's plain
    // Installer and declares no scene fields, hence the different registration call.
    Kestrel::Engine::RegisterInstaller<StageLoadingInstaller>("StageLoadingInstaller");
    Kestrel::Engine::RegisterComponent<MapInstaller>("MapInstaller");
    Kestrel::Engine::RegisterComponent<ExplorationStageInstaller>("ExplorationStageInstaller");
    Kestrel::Engine::RegisterComponent<HomeStageInstaller>("HomeStageInstaller");
    // Objects that show their conditions' hints in the player's balloon.
    Kestrel::Engine::ComponentRegistry::Global().Register<ConditionHintObjectProvider>("ConditionHintObjectProvider");
}

}  // namespace Cobbleton::Stages
