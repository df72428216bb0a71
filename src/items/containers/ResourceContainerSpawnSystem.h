#pragma once

#include <memory>

#include "items/containers/ResourceContainer.h"
#include "items/containers/ResourceContainerComponents.h"
#include "items/records/ResourceContainerState.h"
#include "platform/di/Inject.h"
#include "stages/spawn/SpawnSystem.h"

namespace Kestrel {
class IAssetLoader;
}
namespace Cobbleton::App {
class IModelsRepository;
}

namespace Cobbleton::Items {

class ItemTemplateLoader;

// Spawns the placed resource containers: one template per data model (its reward's item template
// loaded), then per container a collision target, its interactable, animator, component, bar flag
// and locked look; a saved record restores the step, and a running countdown by wall-clock time.
// A data model without steps fails its template (its containers stay out; the stage loads).
class ResourceContainerSpawnSystem
    : public Stages::SpawnSystem<ResourceContainer, ResourceContainerTemplate, ResourceContainerComponent,
                                 ResourceContainerState> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<ItemTemplateLoader>, std::shared_ptr<App::IModelsRepository>,
                                             std::shared_ptr<Kestrel::IAssetLoader>,
                                             Kestrel::Di::Optional<ResourceContainerSettings>>;
    // `settings`: the stage's; unset, the models repository's.
    ResourceContainerSpawnSystem(std::shared_ptr<ItemTemplateLoader> itemTemplateLoader,
                                 std::shared_ptr<App::IModelsRepository> modelsRepository,
                                 std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                 std::shared_ptr<ResourceContainerSettings> settings = nullptr);

    void OnAwake() override;

    // Seconds left of a countdown of `respawnTime` started at `savedAt`; a date later than now
    // counts as none elapsed.
    static float RemainingRespawnTime(float respawnTime, Kestrel::Json::UtcDateTime savedAt,
                                      Kestrel::Json::UtcDateTime now);

protected:
    Kestrel::Task<ResourceContainerTemplate> CreateTemplate(ResourceContainer data,
                                                            Kestrel::CancellationToken token) override;
    void CreateRuntimeComponent(const ResourceContainer& data, const ResourceContainerTemplate& objectTemplate,
                                Kestrel::Ecs::Entity entity) override;
    void CreateRuntimeComponent(const ResourceContainer& data, const ResourceContainerTemplate& objectTemplate,
                                const ResourceContainerState& objectState, Kestrel::Ecs::Entity entity) override;

private:
    void SetupStage(Kestrel::Ecs::Entity entity, int stage);
    void RestoreRespawn(Kestrel::Ecs::Entity entity, const ResourceContainerState& record, float respawnTime);
    void InitializeVisualStages(const ResourceContainer& data, const ResourceContainerTemplate& objectTemplate,
                                Kestrel::Ecs::Entity entity);

    std::shared_ptr<ItemTemplateLoader> itemTemplateLoader;
    std::shared_ptr<App::IModelsRepository> modelsRepository;
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader;
    std::shared_ptr<ResourceContainerSettings> settings;
    Kestrel::Ecs::Filter* performers = nullptr;
};

}  // namespace Cobbleton::Items
