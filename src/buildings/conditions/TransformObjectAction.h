#pragma once

#include <memory>
#include <string>

#include "platform/engine/scenes/AssetReference.h"
#include "world/actions/IAction.h"
#include "world/systems/SimpleCleanupSystem.h"

namespace Kestrel::Ecs {
class EntityProvider;
class Filter;
}  // namespace Kestrel::Ecs

namespace Cobbleton::Buildings {

// "TransformObjectActionData": replaces the handler's object by a new dynamic object made from a
// template, at the same place, with a fixed turn about the vertical axis.
class TransformObjectActionData final : public Ecs::Actions::IActionData {
public:
    // Loads the template; an empty or unknown key fails naming the key.
    Kestrel::Task<std::shared_ptr<Ecs::Actions::IAction>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator, std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
        Kestrel::CancellationToken token) const override;
    // "referencePrefab" (the template's key), "rotationY" (degrees).
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    Kestrel::Engine::AssetReference referencePrefab;
    float rotationY = 0;
};

class TransformObjectAction final : public Ecs::Actions::IAction {
public:
    TransformObjectAction(std::shared_ptr<Kestrel::Ecs::EntityProvider> prefab, std::string prefabRef, float rotationY);

    // Asks for the new object (AddObjectRequest) and marks the entity to be removed.
    void DoAction(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override;

    const std::shared_ptr<Kestrel::Ecs::EntityProvider>& Prefab() const { return prefab; }
    const std::string& PrefabRef() const { return prefabRef; }
    float RotationY() const { return rotationY; }

private:
    std::shared_ptr<Kestrel::Ecs::EntityProvider> prefab;
    std::string prefabRef;
    float rotationY;
};

// Cleanup: destroys the scene object of every entity marked for removal (the entities themselves
// go with the later cleanups); a pooled object goes back to its pool with its entity instead.
class TransformDestroySystem final : public Ecs::Systems::SimpleCleanupSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter = nullptr;
};

// Registers the action data by name.
void RegisterTransformObjectAction();

}  // namespace Cobbleton::Buildings
