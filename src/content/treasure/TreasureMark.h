#pragma once

#include <memory>

#include "content/treasure/TreasureComponents.h"
#include "content/treasure/TreasureModels.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/spawn/IDataComponent.h"

namespace Cobbleton::Content {

// A placed treasure mark as the scene authors it.
struct TreasureMark final : Stages::IDataComponent, Stages::IPhysicalComponent {
    static void DeclareFields(Kestrel::Engine::FieldList<TreasureMark>& fields);

    std::shared_ptr<App::BaseDataModel> Model() const override { return model; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> Transform() const override { return transform; }
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> Physics() const override { return physics; }

    std::shared_ptr<TreasureMarkModel> model;
    // Around the mark: where its drops scatter.
    float spawnRadius = 1;
    // How long a dug mark stays before it goes.
    float timeBeforeDestroy = 1;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform;
    Kestrel::Engine::Ref<Utils::AnimatorStateChanger> animatorStateChanger;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> physics;
};

// {"type": "TreasureMarkProvider", "fields": {"model": "TM_...", ...}}; a transform left unset is
// the provider's own.
class TreasureMarkProvider final : public Kestrel::Ecs::ComponentProvider<TreasureMark> {
private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

struct NavigatorData {
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform;
    static void DeclareFields(Kestrel::Engine::FieldList<NavigatorData>& fields);
};

// {"type": "NavigatorProvider"}: the stage's navigator object (its own transform unless set).
class NavigatorProvider final : public Kestrel::Ecs::ComponentProvider<NavigatorData> {
private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

void RegisterTreasureComponents();

}  // namespace Cobbleton::Content
