#pragma once

#include <memory>
#include <string>

#include "app/models/BaseSettings.h"
#include "fx/PointType.h"
#include "platform/engine/scenes/AssetReference.h"
#include "world/transition/TransitionAnimation.h"

namespace Cobbleton::Items {

// How pickups fly out, land, expire and are collected ("Game/Settings/PickupSystemSettings").
// Each layer mask names exactly one physics layer; reading fails, naming the field, when one
// holds no bit.
class PickupSystemSettings final : public App::BaseSettings {
public:
    // "collectPickupSettings", "collectPickupTime", "spawnPickupSettings", "spawnPickupTime",
    // "pickupLifetime", "resourcePickupLayerMask", "equipmentPickupLayerMask",
    // "defaultPickupLayerMask", "groupDivider", "groupDelay", "collectPoint" (a point name),
    // "collectResourceVFX", "collectEquipmentVFX", "collectToolVFX" (asset keys).
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::shared_ptr<Ecs::Transition::TransitionAnimation::Settings> collectPickupSettings =
        std::make_shared<Ecs::Transition::TransitionAnimation::Settings>();
    float collectPickupTime = 0.2f;
    std::shared_ptr<Ecs::Transition::TransitionAnimation::Settings> spawnPickupSettings =
        std::make_shared<Ecs::Transition::TransitionAnimation::Settings>();
    float spawnPickupTime = 0.7f;
    float pickupLifetime = 0;
    int resourcePickupLayerMask = 1;
    int equipmentPickupLayerMask = 1;
    int defaultPickupLayerMask = 1;
    int groupDivider = 0;
    float groupDelay = 0;
    Fx::PointType collectPoint = Fx::PointType::BodyCenter;
    Kestrel::Engine::AssetReference collectResourceVFX;
    Kestrel::Engine::AssetReference collectEquipmentVFX;
    Kestrel::Engine::AssetReference collectToolVFX;
    // Read by nothing.
    int positionCreationTryCount = 5;
    float pickupMinDistance = 0;

    // The physics layer of a one-bit mask: the whole part of its base-2 logarithm.
    static int LayerOf(int mask);
};

}  // namespace Cobbleton::Items
