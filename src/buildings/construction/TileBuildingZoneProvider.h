#pragma once

#include <string>

#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/components/TileComponents.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Buildings {

// A building zone of a tile, on the world's entity of the zone object.
struct TileBuildingZoneComponent {
    Kestrel::Engine::Ref<Stages::TileView> tile;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> priceBalloonParent;
    float showMeArrowOffsetY = 0;
    // The zone's price and condition balloon holders (the hints ask whether either shows).
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> priceContainer;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> conditionBalloonParent;
};

// A tile's building zone: it puts a TileBuildingZoneComponent on its entity; its price container and
// condition-balloon parent are the tile's to show and hide.
class TileBuildingZoneProvider final : public Kestrel::Ecs::EntityProvider {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<TileBuildingZoneProvider>& fields) {
        fields.Add("tile", &TileBuildingZoneProvider::tile)
            .Add("priceBalloonParent", &TileBuildingZoneProvider::priceBalloonParent)
            .Add("showMeArrowOffsetY", &TileBuildingZoneProvider::showMeArrowOffsetY)
            .Add("priceContainer", &TileBuildingZoneProvider::priceContainer)
            .Add("conditionBalloonParent", &TileBuildingZoneProvider::conditionBalloonParent);
    }

    Kestrel::Engine::Ref<Stages::TileView> tile;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> priceBalloonParent;
    float showMeArrowOffsetY = 0;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> priceContainer;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> conditionBalloonParent;

private:
    void Initialize() override {
        GetWorld()->GetStash<TileBuildingZoneComponent>().Set(
            GetEntity(), TileBuildingZoneComponent{tile, priceBalloonParent, showMeArrowOffsetY,
                                                    priceContainer, conditionBalloonParent});
        GetWorld()->GetStash<Ecs::Common::TransformComponent>().Set(
            GetEntity(), Ecs::Common::TransformComponent{Kestrel::Engine::Ref<Kestrel::Engine::Transform>(&GetTransform())});
        // A live hint target.
        GetWorld()->GetStash<Ecs::Common::Activation::IsActive>().Set(GetEntity(), {});
        Ecs::Extensions::DestroyWithSystems(GetEntity());
    }
    void Deinitialize() override {
        if (GetWorld() != nullptr && GetEntity().IsAlive()) {
            GetWorld()->GetStash<TileBuildingZoneComponent>().Remove(GetEntity());
        }
    }
};

}  // namespace Cobbleton::Buildings
