#pragma once

#include <memory>
#include <vector>

#include "home/locomotive/CarriageInfo.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {
class Collider;
class GameObject;
class Transform;
}  // namespace Kestrel::Engine
namespace Cobbleton::Stages {
class LocomotiveDataModel;
}

namespace Cobbleton::Home {

// The scene side of the locomotive, until it is spawned.
struct Locomotive {
    std::shared_ptr<Stages::LocomotiveDataModel> model;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> carriageLineContainer;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> Transform;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> Physics;
};

// The spawned locomotive: its lines and the carriages standing on the train.
struct LocomotiveComponent {
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> carriageLineContainer;
    std::shared_ptr<Kestrel::Engine::GameObject> carriageStub;
    std::shared_ptr<Kestrel::Engine::GameObject> comingSoonCarriage;
    // The home player's storage is anchored here.
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform;
    Kestrel::Engine::LocalizedString comingSoonHint;
    // Line entities, index = line index.
    std::vector<Kestrel::Ecs::Entity> carriageLines;
    // One entry per carriage standing on the train, in spawn order.
    std::vector<CarriageDataModelInfo> builtTemplates;
};

// On the locomotive's template entity: the carriages each locomotive level unlocks.
struct LocomotiveTemplate {
    struct Level {
        std::vector<CarriageDataModelInfo> carriageModels;
    };

    std::vector<Level> levels;
    std::shared_ptr<Kestrel::Engine::GameObject> carriageStub;
    std::shared_ptr<Kestrel::Engine::GameObject> comingSoonCarriage;
    std::shared_ptr<Kestrel::Engine::GameObject> playerPrefab;
    Kestrel::Engine::LocalizedString comingSoonHint;
};

}  // namespace Cobbleton::Home
