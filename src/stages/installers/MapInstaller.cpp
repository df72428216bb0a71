/*
 * Sets up the map service in a private container together with the data and creators it is built
 * from, and gives the scene the service, the map input and, if present, the map settings.
 */
#include "stages/installers/MapInstaller.h"

#include "core/assets/DataAssetFields.h"
#include "platform/di/Container.h"
#include "stages/map/IMapService.h"
#include "stages/map/MapCreators.h"
#include "input/handlers/GestureHandlers.h"
#include "ui/screens/map/MapInput.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Stages {

void MapInstaller::DeclareFields(Kestrel::Engine::FieldList<MapInstaller>& fields) {
    fields.Add("mapSettings", &MapInstaller::mapSettings).Add("playerIcon", &MapInstaller::playerIcon);
}

void MapInstaller::InstallBindings(Kestrel::Di::Container& c) {
    c.BindInterfacesAndSelfTo<MapService, IMapService>()
        .FromSubContainerResolve()
        // The sub-container is built on first use, maybe after the installer is gone: keep a copy.
        .ByMethod([icon = playerIcon](Kestrel::Di::Container& sub) {
            sub.Bind<MapDataContainer>().AsSingle();
            // The icon goes to this creator alone as an argument, so it is not available for
            // injection elsewhere.
            sub.Bind<PlayerIconDataCreator>().AsSingle().WithArguments(icon);
            sub.Bind<RuntimeMapCreator>().AsSingle();
            sub.Bind<MapService>().AsSingle();
        })
        .AsSingle();
    c.BindInterfacesAndSelfTo<Ui::MapInput>().AsSingle();
    // An empty reference is left unbound, so no null settings are registered here.
    if (mapSettings) {
        c.BindInstance(mapSettings);
    }
}

}  // namespace Cobbleton::Stages
