/*
 * Connects a tile's model to its entity. Construct hands over the model and settings, and
 * Initialize, which reads them, puts the components on the entity and subscribes to the model's
 * events. From then on a built tile leaves a report and marks the entity dirty, and a cost change
 * marks it dirty too. Deinitialize undoes the subscriptions and removes the Tile.
 */
#include "stages/tiles/Tile.h"

#include "platform/engine/objects/Transform.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/tiles/TileModel.h"
#include "stages/tiles/TileSettings.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Stages {

const std::string& Tile::Id() const {
    // Static because a reference is returned: it has to outlive the call when there is no model.
    static const std::string none;
    return model ? model->Id() : none;
}

void TileProvider::Construct(std::shared_ptr<TileModel> model, std::shared_ptr<TileSettings> settings) {
    this->model = std::move(model);
    this->settings = std::move(settings);
}

void TileProvider::Initialize() {
    auto& world = *GetWorld();
    Tile tile{view, model, {}};
    // Without settings the tile simply has no conditions.
    if (settings) {
        tile.conditions = settings->construction.conditions;
    }
    world.GetStash<Tile>().Set(GetEntity(), std::move(tile));
    world.GetStash<IsLoadingFlag>().Set(GetEntity(), {});
    // Hints point at tiles: they need its place and count it as a live target.
    world.GetStash<Ecs::Common::TransformComponent>().Set(
        GetEntity(), Ecs::Common::TransformComponent{Kestrel::Engine::Ref<Kestrel::Engine::Transform>(&GetTransform())});
    world.GetStash<Ecs::Common::Activation::IsActive>().Set(GetEntity(), {});
    if (model) {
        builtSubscription = model->OnBuilt.Add([this] { OnTileBuilt(); });
        costsSubscription = model->OnTileCostsChanged.Add([this] { TileCostsChanged(); });
    }
}

void TileProvider::Deinitialize() {
    // Both callbacks capture this provider, so they must be gone before it is, even if the entity
    // is already dead.
    if (model) {
        model->OnBuilt.Remove(builtSubscription);
        model->OnTileCostsChanged.Remove(costsSubscription);
    }
    if (GetWorld() != nullptr && GetEntity().IsAlive()) {
        GetWorld()->GetStash<Tile>().Remove(GetEntity());
    }
}

void TileProvider::OnTileBuilt() {
    // Unsubscribes before the alive check, so the build is handled at most once even when the
    // entity has died.
    model->OnBuilt.Remove(builtSubscription);
    if (!GetEntity().IsAlive()) {
        return;
    }
    GetWorld()->GetStash<TileBuiltReport>().Set(GetEntity(), {model->Id()});
    Ecs::Extensions::SetDirty(GetEntity());
}

void TileProvider::TileCostsChanged() {
    if (GetEntity().IsAlive()) {
        Ecs::Extensions::SetDirty(GetEntity());
    }
}

void TileParentProvider::Initialize() {
    GetWorld()->GetStash<TileParent>().Set(GetEntity(), {id});
}

}  // namespace Cobbleton::Stages
