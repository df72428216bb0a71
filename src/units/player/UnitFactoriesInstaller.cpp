/*
 * Registers the services that build and dispose of units and the player in a stage's container.
 * The unit and player services are bound unconditionally, while the player's audio settings and
 * the item, effect and tile services are fallbacks that yield to an existing binding. Because of
 * that, anything meant to replace a fallback has to be bound before this installer runs.
 */
#include "units/player/UnitFactoriesInstaller.h"

#include "app/models/IModelsRepository.h"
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
    // The player's cues come from the models; without them (or the repository) the player is silent.
    c.Bind<Audio::PlayerAudioFeedbackSettings>()
        .FromMethod([](Kestrel::Di::InjectContext& context) {
            // The repository is optional, so it is tested for null before HasSettings is called on
            // it. Default settings stand in for either one missing, and whoever takes the settings
            // gets an object rather than null.
            const auto models = context.Container().TryResolve<App::IModelsRepository>();
            return models && models->HasSettings<Audio::PlayerAudioFeedbackSettings>()
                       ? models->GetSettings<Audio::PlayerAudioFeedbackSettings>()
                       : std::make_shared<Audio::PlayerAudioFeedbackSettings>();
        })
        .AsSingle()
        .IfNotBound();
    c.Bind<PlayerUnitDisposer>().AsSingle();
    c.Bind<Items::EquipmentStateLoader>().AsSingle().IfNotBound();
    c.Bind<Items::ToolStateLoader>().AsSingle().IfNotBound();
    c.Bind<Items::EquipmentFactory>().AsSingle().IfNotBound();
    c.Bind<Items::ToolFactory>().AsSingle().IfNotBound();
    c.Bind<Items::BackpackModel>().AsSingle().IfNotBound();
    c.Bind<Items::InventoryModel>().AsSingle().IfNotBound();
    // Bound under the interface, so a replacement has to be bound as IVFXPlayer to be noticed
    // here.
    c.Bind<Fx::IVFXPlayer>().To<Fx::VFXPlayer>().AsSingle().IfNotBound();
    c.Bind<Stages::TileViewFinder>().AsSingle().IfNotBound();
}

}  // namespace Cobbleton::Units
