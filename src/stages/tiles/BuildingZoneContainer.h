#pragma once

#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Stages {

// The building zones of a tile: the price container and the condition-balloon parent of each.
class BuildingZoneContainer final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<BuildingZoneContainer>&) {}

    // Collects the zones below (inactive ones too) and hides their containers and balloons.
    void Init();

    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>> zones;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>> conditionBalloons;
};

}  // namespace Cobbleton::Stages
