#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "content/comics/ComicsAwaiter.h"
#include "platform/di/Inject.h"
#include "stages/records/TeleportState.h"
#include "stages/spawn/SpawnSystem.h"
#include "stages/teleports/Teleport.h"
#include "stages/teleports/TeleportComponents.h"
#include "stages/teleports/TeleportTemplate.h"
#include "world/conditions/IConditionStateProvider.h"

namespace Kestrel {
class IAssetLoader;
}
namespace Cobbleton::Ecs::Conditions {
class ConditionsFactory;
}

namespace Cobbleton::Stages {

// Spawns teleports. One without a saved record, or whose record's activation handler is not
// performed, starts locked: its zone off, IsLocked on it, and an "activation_handler" handler
// entity (destroyed with it) that unlocks it once its conditions are met; a saved record without
// handler records counts as unlocked.
class TeleportSpawnSystem final
    : public SpawnSystem<Teleport, TeleportTemplate, TeleportComponent, TeleportState> {
public:
    static constexpr const char* ActivationHandlerId = "activation_handler";

    // The saved progress of a teleport's activation handler, for the conditions factory.
    struct StateProvider final : Ecs::Conditions::IConditionStateProvider {
        bool isHandlerPerformed = false;
        Ecs::Conditions::SimpleConditionStateProvider conditionStatesProvider;

    protected:
        bool TryFind(RecordTest test, std::shared_ptr<World::ConditionState>& state) const override;
    };

    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Ecs::Conditions::ConditionsFactory>,
                                             std::shared_ptr<Kestrel::IAssetLoader>,
                                             std::shared_ptr<Content::ComicsAwaiter::IFactory>>;
    TeleportSpawnSystem(std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory,
                        std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                        std::shared_ptr<Content::ComicsAwaiter::IFactory> comicsAwaiterFactory);

protected:
    Kestrel::Task<TeleportTemplate> CreateTemplate(Teleport data, Kestrel::CancellationToken token) override;
    void CreateRuntimeComponent(const Teleport& data, const TeleportTemplate& objectTemplate,
                                Kestrel::Ecs::Entity entity) override;
    void CreateRuntimeComponent(const Teleport& data, const TeleportTemplate& objectTemplate,
                                const TeleportState& objectState, Kestrel::Ecs::Entity entity) override;

private:
    void CreateRuntime(const Teleport& data, const TeleportTemplate& objectTemplate,
                       const StateProvider& provider, Kestrel::Ecs::Entity entity);
    void SetUpActivation(const Teleport& data, const TeleportTemplate& objectTemplate,
                         const StateProvider& provider, Kestrel::Ecs::Entity entity);

    std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory;
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader;
    std::shared_ptr<Content::ComicsAwaiter::IFactory> comicsAwaiterFactory;
};

}  // namespace Cobbleton::Stages
