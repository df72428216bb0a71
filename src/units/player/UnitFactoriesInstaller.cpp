#include "units/player/UnitFactoriesInstaller.h"

#include "audio/feedback/UnitFeedback.h"
#include "fx/VFXPlayer.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemLoaders.h"
#include "items/equipment/EquipmentFactory.h"
#include "items/equipment/EquipmentStateLoader.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "platform/di/Container.h"
#include "platform/di/Instantiator.h"
#include "stages/components/TileViewFinder.h"
#include "units/UnitFactory.h"
#include "units/player/PlayerFactory.h"

namespace Cobbleton::Units {

void UnitFactoriesInstaller::InstallBindings(Kestrel::Di::Container& c) {
    c.Bind<UnitFactory>().AsSingle();
    c.Bind<UnitDisposer>().AsSingle();
    c.Bind<PlayerUnitStateLoader>().AsSingle();
    c.Bind<PlayerFactory>().AsSingle();
    c.Bind<PlayerUnitDisposer>().AsSingle();
    c.Bind<Items::EquipmentStateLoader>().AsSingle().IfNotBound();
    c.Bind<Items::ToolStateLoader>().AsSingle().IfNotBound();
    c.Bind<Items::EquipmentFactory>().AsSingle().IfNotBound();
    c.Bind<Items::ToolFactory>().AsSingle().IfNotBound();
    c.Bind<Items::BackpackModel>().AsSingle().IfNotBound();
    c.Bind<Items::InventoryModel>().AsSingle().IfNotBound();
    c.Bind<Fx::IVFXPlayer>().To<Fx::VFXPlayer>().AsSingle().IfNotBound();
    c.Bind<Stages::TileViewFinder>().AsSingle().IfNotBound();
}

}  // namespace Cobbleton::Units
