#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/di/Inject.h"
#include "platform/engine/math/Vector3.h"
#include "quests/hints/IHintFactory.h"

namespace Cobbleton::Ecs {
class ICobbleWorld;
}
namespace Cobbleton::Stages {
class IWorldObjectRegistry;
}

namespace Cobbleton::Quest {

// Lists the world entities a hint can point at, by one query per condition kind in the world's own
// order, and picks the nearest to the player. Only entities with a TransformComponent are listed.
class HintFactory final : public IHintFactory {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Ecs::ICobbleWorld>, std::shared_ptr<Stages::IWorldObjectRegistry>>;
    HintFactory(std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<Stages::IWorldObjectRegistry> registry);

    Kestrel::Task<std::optional<WorldTarget>> Create(const Conditions::IConditionData& conditionData,
                                                     const std::vector<ShowMeTarget>* showMeTargets,
                                                     Kestrel::CancellationToken token) override;
    Kestrel::Task<WorldTarget> Create(const std::vector<ShowMeTarget>& showMeTargets,
                                      Kestrel::CancellationToken token) override;
    std::vector<Kestrel::Ecs::Entity> GetConditionTargetEntities(const Conditions::IConditionData& conditionData,
                                                                 bool shouldIncludeInactive) override;
    std::vector<std::vector<Kestrel::Ecs::Entity>> GetOverrideTargetEntities(
        const std::vector<ShowMeTarget>& showMeTargets) override;

    // The active entities of the list (all of them when none is active), nearest first met on a tie.
    std::optional<Kestrel::Ecs::Entity> Nearest(const std::vector<Kestrel::Ecs::Entity>& entities,
                                                Kestrel::Engine::Vector3 position);

private:
    Kestrel::Task<Kestrel::Engine::Vector3> PlayerPosition(Kestrel::CancellationToken token);
    std::optional<Kestrel::Ecs::Entity> ClosestShowMeTarget(const std::vector<ShowMeTarget>* showMeTargets,
                                                            Kestrel::Engine::Vector3 position);
    std::vector<Kestrel::Ecs::Entity> ShowMeEntities(const ShowMeTarget& target, bool shouldIncludeInactive);
    void ItemSources(const std::string& itemId, bool shouldIncludeInactive, std::vector<Kestrel::Ecs::Entity>& out);
    void TileTargets(const std::vector<std::string>& tileIds, bool includeBuilt, bool shouldIncludeInactive,
                     std::vector<Kestrel::Ecs::Entity>& out);
    void AddRegistered(const std::string& modelId, Kestrel::Ecs::Entity entity, std::vector<Kestrel::Ecs::Entity>& out);

    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::shared_ptr<Stages::IWorldObjectRegistry> registry;
};

}  // namespace Cobbleton::Quest
