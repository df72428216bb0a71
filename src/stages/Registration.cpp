/*
 * Fills the global component registry with the stage layer's scene components, each under the name
 * by which scene files refer to it. It must run before such a scene is loaded, or its component
 * names have no type to resolve to. Tile condition kinds are registered in the same pass.
 */
#include "stages/Registration.h"

#include "core/assets/DataAssetFields.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "stages/HomeStageModel.h"
#include "stages/entries/StagePointProvider.h"
#include "stages/exploration/ExplorationStageModel.h"
#include "stages/exploration/ExplorationStageView.h"
#include "stages/render/SceneSettings.h"
#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/errors/IReloadingLocker.h"
#include "app/interfaces/ILogger.h"
#include "audio/AudioCueSource.h"
#include "fx/IVFXPlayer.h"
#include "stages/StageTokenSource.h"
#include "stages/tiles/TileModel.h"
#include "world/ICobbleWorld.h"
#include "buildings/construction/TileBuildingZoneProvider.h"
#include "stages/teleports/Teleport.h"
#include "stages/tiles/BuildingZoneContainer.h"
#include "stages/tiles/Tile.h"
#include "stages/tiles/TileAnimator.h"
#include "stages/tiles/TileConditions.h"
#include "stages/tiles/TileInstaller.h"
#include "stages/tiles/TileView.h"

namespace Cobbleton::Stages {

// There is no guard against a second run here, so calling it again relies on the registry
// accepting a name it already holds.
void RegisterComponents() {
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    // The root views are given their model by the stage's container (Construct).
    Kestrel::Engine::RegisterComponent<HomeStageView>("HomeStageView");
    // Registered on the registry directly, while the views that a container injects go through the
    // RegisterComponent helper from the injection header.
    registry.Register<StagePointProvider>("StagePointProvider");
    Kestrel::Engine::RegisterComponent<ExplorationStageView>("ExplorationStageView");
    registry.Register<TeleportProvider>("TeleportProvider");
    // A tile's parts, injected by the tile's own container.
    Kestrel::Engine::RegisterComponent<TileView>("TileView");
    Kestrel::Engine::RegisterComponent<TileProvider>("TileProvider");
    Kestrel::Engine::RegisterComponent<TileAnimator>("TileAnimator");
    registry.Register<TileInstaller>("TileInstaller");
    registry.Register<BuildingZoneContainer>("BuildingZoneContainer");
    registry.Register<TileParentProvider>("TileParentProvider");
    registry.Register<Buildings::TileBuildingZoneProvider>("TileBuildingZoneProvider");
    // The string is the key, not the class name: the type is AudioCueSourceComponent, but scene
    // files say AudioCueSource. Renaming a class is harmless to them, while changing a string is
    // not.
    registry.Register<Audio::AudioCueSourceComponent>("AudioCueSource");
    // Tile conditions have kinds of their own, registered by a separate function so that this list
    // need not name them.
    RegisterTileConditionKinds();
    // The stage scene's shader globals.
    registry.Register<SceneMasksSettings>("SceneMasksSettings");
    registry.Register<SceneShadowSettings>("SceneShadowSettings");
    registry.Register<ColliderNavMeshCutSync>("ColliderNavMeshCutSync");
}

}  // namespace Cobbleton::Stages
