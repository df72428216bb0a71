#pragma once

#include "platform/ecs/Entity.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Kestrel::Engine {
class ParticleSystem;
class Transform;
}  // namespace Kestrel::Engine

namespace Cobbleton::Ui {
class CarriageWindowRouter;
class InteractEntityButton;
}  // namespace Cobbleton::Ui

namespace Cobbleton::Home {

// A tappable carriage slot or the locomotive, as the train's world shows it.
struct CarriageView {
    // Named by the carriage view system with the carriage's routing id.
    Kestrel::Engine::Ref<Ui::CarriageWindowRouter> router;
    Kestrel::Engine::Ref<Ui::InteractEntityButton> interactEntityButton;
    // Where the state view is pinned.
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> statusTarget;
    // After an upgrade (level index 1 or more) and after the first construction.
    Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem> upgradeVfx;
    Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem> buildVfx;

    // "router", "interactEntityButton", "statusTarget", "upgradeVfx", "buildVfx".
    static void DeclareFields(Kestrel::Engine::FieldList<CarriageView>& fields);
};

// Hands its entity to the router, puts the view on it, and lets the entity go with the systems.
class CarriageViewProvider final : public Kestrel::Ecs::ComponentProvider<CarriageView> {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<CarriageViewProvider>& fields) {
        ComponentProvider::DeclareFields(fields);
    }

private:
    void Initialize() override;
};

// On an entity of its own, made each time a carriage window initializes.
struct CarriagesWindowReinitializeRequest {};
// On a one-frame entity: the open carriage windows set their close-up model in this frame.
struct CarriagesWindowReinitializeFrame {};

// Turns each reinitialize request into a one-frame marker (the request's entity goes).
class CarriagesWindowReinitializationSystem final
    : public Ecs::Systems::SimpleUpdateSystem<CarriagesWindowReinitializeRequest> {
protected:
    void Process(Kestrel::Ecs::Entity entity, CarriagesWindowReinitializeRequest& request, float deltaTime) override;
};

// Registers the scene components of the train's views by name.
void RegisterHomeUiComponents();

}  // namespace Cobbleton::Home
