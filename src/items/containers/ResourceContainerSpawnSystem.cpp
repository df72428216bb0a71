/*
 * Builds the runtime entity of each placed container and brings it to the state a saved record
 * describes. CreateTemplate loads what containers of one model share; the first
 * CreateRuntimeComponent then sets up a full container, and the overload with a record calls it
 * before adjusting the result. InitializeVisualStages ends the basic setup by choosing the locked
 * or unlocked look from the tools that the performers hold at that moment. Restored steps are
 * announced with the same one-frame marker that harvesting uses, flagged as restored.
 */
#include "items/containers/ResourceContainerSpawnSystem.h"

#include <chrono>

#include "app/models/IModelsRepository.h"
#include "core/assets/IAssetLoader.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "items/components/ToolStateComponent.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/Renderer.h"
#include "units/collision/CollisionComponents.h"
#include "units/interaction/InteractableComponent.h"
#include "units/interaction/PerformComponent.h"

namespace Cobbleton::Items {

using Kestrel::Ecs::Entity;

ResourceContainerSpawnSystem::ResourceContainerSpawnSystem(std::shared_ptr<ItemTemplateLoader> itemTemplateLoader,
                                                           std::shared_ptr<App::IModelsRepository> modelsRepository,
                                                           std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                                           std::shared_ptr<ResourceContainerSettings> settings)
    : itemTemplateLoader(std::move(itemTemplateLoader)),
      modelsRepository(std::move(modelsRepository)),
      assetLoader(std::move(assetLoader)),
      settings(std::move(settings)) {}

void ResourceContainerSpawnSystem::OnAwake() {
    SpawnSystem::OnAwake();
    // InitializeVisualStages walks this filter for every container, so it has to be built before
    // the first one spawns.
    performers = &World()->Filter().With<Units::PerformComponent>().Build();
}

float ResourceContainerSpawnSystem::RemainingRespawnTime(float respawnTime, Kestrel::Json::UtcDateTime savedAt,
                                                         Kestrel::Json::UtcDateTime now) {
    double elapsed = std::chrono::duration<double>(now - savedAt).count();
    // A clock set back never keeps a container consumed beyond its respawn time.
    if (elapsed < 0) {
        elapsed = 0;
    }
    // With a respawn time of 10 s, a record saved 4 s ago leaves 6, and one saved 15 s ago gives
    // -5. The result isn't clamped at zero; RestoreRespawn takes zero or less as a finished
    // countdown.
    return static_cast<float>(static_cast<double>(respawnTime) - elapsed);
}

// Both parameters are taken by value, so they live in the coroutine and stay valid across the
// awaits below.
Kestrel::Task<ResourceContainerTemplate> ResourceContainerSpawnSystem::CreateTemplate(
    ResourceContainer data, Kestrel::CancellationToken token) {
    const std::shared_ptr<ResourceContainerDataModel> model = data.model;
    // Without steps, stage 0 would already equal the step count and the container would count as
    // consumed from the start.
    if (model->stages.empty()) {
        throw Kestrel::InvalidOperationException("Resource container model " + model->Id() + " has no stages");
    }
    // Injected settings win over the repository's. With neither, the template carries no default
    // locked materials, and a container has only those set on it in the scene.
    std::shared_ptr<ResourceContainerSettings> used = settings;
    if (!used && modelsRepository && modelsRepository->HasSettings<ResourceContainerSettings>()) {
        used = modelsRepository->GetSettings<ResourceContainerSettings>();
    }
    std::shared_ptr<const ItemDataModel> resource = model->resource.Get();
    auto rewardLoad = itemTemplateLoader->LoadAsync(std::move(resource), token);
    const Entity reward = co_await rewardLoad;
    std::vector<std::shared_ptr<Kestrel::Engine::Material>> lockedMaterials;
    if (used) {
        // Loaded one after another, which keeps the materials in the order of their keys.
        for (const auto& reference : used->lockedVisualState) {
            auto load = assetLoader->LoadAsync<Kestrel::Engine::Material>(reference.RuntimeKey(), token);
            auto material = co_await load;
            lockedMaterials.push_back(std::move(material));
        }
    }
    // The tool level is stored 0-based here: a level of 2 in the data becomes 1, ready to compare
    // with a tool's state level.
    co_return ResourceContainerTemplate{model->Id(),          reward,
                                        model->tool,          model->ToolLevel(),
                                        model->dropRadius,    model->respawnTime,
                                        model->stages,        std::move(lockedMaterials),
                                        model->shouldRespawn};
}

void ResourceContainerSpawnSystem::CreateRuntimeComponent(const ResourceContainer& data,
                                                          const ResourceContainerTemplate& objectTemplate,
                                                          Entity entity) {
    Kestrel::Ecs::World& world = *World();
    world.GetStash<Units::CollisionTarget>().Set(entity, {});
    world.GetStash<Units::InteractableComponent>().Set(
        entity, Units::InteractableComponent{true, objectTemplate.tool, objectTemplate.toolLevel});
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> physics;
    if (auto* collider = data.physics.Get()) {
        physics = &collider->GetGameObject();
    }
    world.GetStash<ResourceContainerAnimator>().Set(
        entity, ResourceContainerAnimator{physics, data.levelChangeParticleSystem, data.animationSettings});
    // The 0 is the starting stage and the first false the locked flag, which
    // InitializeVisualStages overwrites below.
    world.GetStash<ResourceContainerComponent>().Set(
        entity, ResourceContainerComponent{objectTemplate.id, objectTemplate.reward, objectTemplate.respawnTime,
                                           objectTemplate.dropRadius, 0, objectTemplate.stages, data.pushOutMask,
                                           false, objectTemplate.shouldRespawn});
    if (data.model->shouldShowTimer) {
        world.GetStash<ShouldShowRespawnProgressBar>().Set(entity, {});
    }
    // Must come after the container component is set, because it writes the locked flag into it.
    InitializeVisualStages(data, objectTemplate, entity);
}

void ResourceContainerSpawnSystem::CreateRuntimeComponent(const ResourceContainer& data,
                                                          const ResourceContainerTemplate& objectTemplate,
                                                          const ResourceContainerState& objectState, Entity entity) {
    // Starts from a full container, so each branch below changes only what the record makes
    // different. With 3 steps, a saved stage of 0 keeps it full, 1 or 2 resumes partway, and 3 or
    // more means consumed.
    CreateRuntimeComponent(data, objectTemplate, entity);
    const int stageCount = static_cast<int>(objectTemplate.stages.size());
    if (objectState.stage <= 0) {
        return;
    }
    if (objectState.stage < stageCount) {
        SetupStage(entity, objectState.stage);
        return;
    }
    if (objectTemplate.shouldRespawn) {
        RestoreRespawn(entity, objectState, objectTemplate.respawnTime);
        return;
    }
    Kestrel::Ecs::World& world = *World();
    // A consumed container that doesn't respawn gets no countdown. The saved stage is kept even
    // when it exceeds the present step count, since being consumed is tested with "at least".
    world.GetStash<ResourceContainerComponent>().Get(entity).stage = objectState.stage;
    world.GetStash<ResourceContainerLevelChangedFrame>().Set(
        entity, ResourceContainerLevelChangedFrame{objectState.stage, true, true});
    world.GetStash<Units::CollisionTarget>().Remove(entity);
}

// Used for a partly harvested container: it remains a collision target, because steps are left to
// harvest.
void ResourceContainerSpawnSystem::SetupStage(Entity entity, int stage) {
    Kestrel::Ecs::World& world = *World();
    world.GetStash<ResourceContainerComponent>().Get(entity).stage = stage;
    world.GetStash<ResourceContainerLevelChangedFrame>().Set(entity,
                                                             ResourceContainerLevelChangedFrame{stage, false, true});
}

void ResourceContainerSpawnSystem::RestoreRespawn(Entity entity, const ResourceContainerState& record,
                                                  float respawnTime) {
    const Kestrel::Engine::FrameLoop* loop = Kestrel::Engine::FrameLoop::TryCurrent();
    // The frame loop's clock is used when there is a current loop, the system clock otherwise.
    const auto now =
        Kestrel::Json::ToUtcDateTime(loop != nullptr ? loop->Time().UtcNow() : std::chrono::system_clock::now());
    const float left = RemainingRespawnTime(respawnTime, record.respawnTimeDate, now);
    // The countdown ran out in the meantime, so the container stays as the basic setup left it:
    // full, at stage 0 and a collision target.
    if (left <= 0) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    world.GetStash<ResourceContainerComponent>().Get(entity).stage = record.stage;
    world.GetStash<ResourceContainerLevelChangedFrame>().Set(
        entity, ResourceContainerLevelChangedFrame{record.stage, true, true});
    // Only the remaining seconds are stored, so the countdown resumes where wall-clock time puts
    // it instead of starting over.
    world.GetStash<ResourceContainerRespawning>().Set(entity, ResourceContainerRespawning{left});
    world.GetStash<ResourceContainerRespawnStartFrame>().Set(entity, {});
    // Takes back the collision target that the basic setup added.
    world.GetStash<Units::CollisionTarget>().Remove(entity);
}

void ResourceContainerSpawnSystem::InitializeVisualStages(const ResourceContainer& data,
                                                          const ResourceContainerTemplate& objectTemplate,
                                                          Entity entity) {
    Kestrel::Ecs::World& world = *World();
    ResourceContainerView view;
    view.canvas = data.canvas;
    view.timedProgressBar = data.timedProgressBar;
    view.visualStages = data.visualStages;
    // The container's own materials replace the defaults as a whole; the two lists are never
    // mixed.
    view.lockedMaterials =
        !data.lockedVisualStateMaterial.empty() ? data.lockedVisualStateMaterial : objectTemplate.defaultLockedMaterials;
    // The original materials are recorded before Initialize applies a look, so that they can be
    // put back on unlocking. Unset references are skipped, and a renderer listed twice keeps its
    // first entry.
    for (const auto& reference : data.visualStages) {
        if (auto* renderer = reference.Get()) {
            view.unlockedMaterials.emplace(renderer, renderer->SharedMaterials());
        }
    }
    // One performer without a good enough tool locks the container, whatever the others hold; with
    // no performers it starts unlocked. If the template asks for level 1, a tool at level 0 locks
    // it and one at level 1 does not.
    bool isLocked = false;
    auto& performs = world.GetStash<Units::PerformComponent>();
    const auto& toolStates = world.GetStash<ToolStateComponent>();
    for (const Entity unit : *performers) {
        const Units::PerformComponent& perform = performs.Get(unit);
        const Entity tool = perform.GetTool(objectTemplate.tool);
        // A missing or dead tool, or one without a ToolStateComponent, ends up as null and counts
        // as too weak.
        const ToolStateComponent* state =
            perform.HasTool(objectTemplate.tool) && world.IsAlive(tool) ? toolStates.TryGet(tool) : nullptr;
        if (state == nullptr || state->level < objectTemplate.toolLevel) {
            isLocked = true;
            break;
        }
    }
    // The flag starts with the look: left false, the view system would unlock the look next frame
    // for a unit created before the container spawned (its lock pass has run already).
    world.GetStash<ResourceContainerComponent>().Get(entity).isLocked = isLocked;
    // The look is applied before the view is moved into its stash, as the local one must not be
    // used after that.
    view.Initialize(isLocked);
    world.GetStash<ResourceContainerView>().Set(entity, std::move(view));
}

}  // namespace Cobbleton::Items
