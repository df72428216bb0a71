/*
 * Fills a tile's container with its view, settings, model and construction. The settings held by
 * the component are copied into shared objects first, so later changes to the component's fields
 * do not reach what was bound. The tile id goes to both the model and the construction, which ties
 * the two to the same tile.
 */
#include "stages/tiles/TileInstaller.h"

#include "buildings/construction/ConstructionInstaller.h"
#include "platform/di/Container.h"
#include "stages/tiles/ITiledStageModel.h"
#include "stages/tiles/TileModel.h"
#include "stages/tiles/TileView.h"
#include "world/actions/ActionsFactory.h"

namespace Cobbleton::Stages {

void TileInstaller::DeclareFields(Kestrel::Engine::FieldList<TileInstaller>& fields) {
    fields.Add("tileSettings", &TileInstaller::tileSettings)
        .Add("priceParent", &TileInstaller::priceParent)
        .Add("animationSettings", &TileInstaller::animationSettings);
}

void TileInstaller::InstallBindings(Kestrel::Di::Container& c) {
    auto settings = std::make_shared<TileSettings>(tileSettings);
    c.Bind<TileView>().FromComponentInHierarchy().AsSingle();
    c.Bind<TileSettings>().FromInstance(settings);
    c.BindInterfacesAndSelfTo<TileModel>().AsSingle().WithArguments(Id());
    c.Bind<TileAnimationSettings>().FromInstance(std::make_shared<TileAnimationSettings>(animationSettings));
    c.Bind<Ecs::Actions::ActionsFactory>().AsSingle();
    // The construction gets a copy of its own, separate from the one inside the bound
    // TileSettings.
    Buildings::ConstructionInstaller::InstallConstructionModel(
        c, std::make_shared<Buildings::ConstructionSettings>(settings->construction), priceParent.Get(), Id());
}

}  // namespace Cobbleton::Stages
