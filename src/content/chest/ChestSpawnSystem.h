#pragma once

#include <memory>

#include "content/chest/Chest.h"
#include "content/chest/ChestComponents.h"
#include "content/records/ChestState.h"
#include "items/receivers/views/ItemReceiverBalloon.h"
#include "platform/di/Inject.h"
#include "stages/spawn/CountedItemLoader.h"
#include "stages/spawn/SpawnSystem.h"

namespace Cobbleton::Content {

// Builds a chest's components from its scene data, its template and its saved record (none for a
// fresh chest). A negative saved payment counts as 0.
class ChestFactory {
public:
    // Without a balloon pool a locked chest shows no balloon.
    static void Create(Kestrel::Ecs::World& world, const Chest& data, const ChestTemplate& objectTemplate,
                       const ChestState* state, Kestrel::Ecs::Entity entity,
                       Items::ItemReceiverBalloon::Pool* balloons = nullptr);

private:
    static void CreateBase(Kestrel::Ecs::World& world, const Chest& data, const ChestTemplate& objectTemplate,
                           Kestrel::Ecs::Entity entity);
    static void AddResourceInput(Kestrel::Ecs::World& world, const Chest& data, const ChestTemplate& objectTemplate,
                                 int amountPaid, Kestrel::Ecs::Entity entity, Items::ItemReceiverBalloon::Pool* balloons);
    static void CreateOpened(Kestrel::Ecs::World& world, const Chest& data, Kestrel::Ecs::Entity entity);
};

// Spawns the placed chests (and the chests dropped by treasures): the template loads the price
// item first, then each reward item in turn.
class ChestSpawnSystem final : public Stages::SpawnSystem<Chest, ChestTemplate, ChestComponent, ChestState> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::CountedItemLoader>,
                                             Kestrel::Di::Optional<Items::ItemReceiverBalloon::Pool>>;
    ChestSpawnSystem(std::shared_ptr<Stages::CountedItemLoader> countedItemLoader,
                     std::shared_ptr<Items::ItemReceiverBalloon::Pool> balloons);

protected:
    Kestrel::Task<ChestTemplate> CreateTemplate(Chest data, Kestrel::CancellationToken token) override;
    void CreateRuntimeComponent(const Chest& data, const ChestTemplate& objectTemplate,
                                Kestrel::Ecs::Entity entity) override;
    void CreateRuntimeComponent(const Chest& data, const ChestTemplate& objectTemplate,
                                const ChestState& objectState, Kestrel::Ecs::Entity entity) override;

private:
    std::shared_ptr<Stages::CountedItemLoader> countedItemLoader;
    std::shared_ptr<Items::ItemReceiverBalloon::Pool> balloons;
};

}  // namespace Cobbleton::Content
