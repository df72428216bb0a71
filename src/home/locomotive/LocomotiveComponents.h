#pragma once

#include <memory>
#include <vector>

#include "home/locomotive/CarriageInfo.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/json/UtcDateTime.h"
#include "stages/spawn/IDataComponent.h"

namespace Kestrel::Engine {
class Collider;
class GameObject;
class Transform;
}  // namespace Kestrel::Engine
namespace Cobbleton::Stages {
class LocomotiveDataModel;
}

namespace Cobbleton::Home {

// The scene side of the locomotive, until it is spawned ({"type": "LocomotiveProvider", "fields":
// {"model": "LOCOMOTIVE", "carriageLineContainer": ..., "physics": ...}}; the transform left unset
// is the provider's own).
struct Locomotive final : Stages::IDataComponent, Stages::IPhysicalComponent {
    static void DeclareFields(Kestrel::Engine::FieldList<Locomotive>& fields);

    std::shared_ptr<App::BaseDataModel> Model() const override;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> Transform() const override { return transform; }
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> Physics() const override { return physics; }

    std::shared_ptr<Stages::LocomotiveDataModel> model;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> carriageLineContainer;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> physics;
};

class LocomotiveProvider final : public Kestrel::Ecs::ComponentProvider<Locomotive> {
private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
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

// On a locomotive spawned from its saved record: resume or end the saved upgrade construction
// (consumed by the restore right after the spawn, in the same update).
struct LocomotiveStateRestoreRequest {
    Kestrel::Json::UtcDateTime constructionTimeDate = Kestrel::Json::MinUtcDateTime;
    bool isLocked = false;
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
