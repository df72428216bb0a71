#pragma once

#include <memory>

#include "items/carry/CarryItem.h"
#include "items/carry/CarryItemComponents.h"
#include "items/records/CarryItemState.h"
#include "platform/di/Inject.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "stages/spawn/SpawnSystem.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Kestrel {
class IDataStorage;
}
namespace Cobbleton::Quest {
class QuestEventHandler;
}
namespace Cobbleton::Stages {
class CountedItemLoader;
class CurrentStageProvider;
class IStageStateRepository;
class IWorldObjectRegistry;
}  // namespace Cobbleton::Stages
namespace Cobbleton::Units {
class IPlayerStateRepository;
}

namespace Cobbleton::Items {

// Turns the placed (and restored) carried objects into lying ones; a saved delivered one goes at
// once, a saved dropped one lies where it was let go.
class CarryItemSpawnSystem final
    : public Stages::SpawnSystem<CarryItem, CarryItemTemplate, CarryItemComponent, CarryItemState> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::CountedItemLoader>>;
    explicit CarryItemSpawnSystem(std::shared_ptr<Stages::CountedItemLoader> itemLoader);

protected:
    Kestrel::Task<CarryItemTemplate> CreateTemplate(CarryItem data, Kestrel::CancellationToken token) override;
    void CreateRuntimeComponent(const CarryItem& data, const CarryItemTemplate& objectTemplate,
                                Kestrel::Ecs::Entity entity) override;
    void CreateRuntimeComponent(const CarryItem& data, const CarryItemTemplate& objectTemplate,
                                const CarryItemState& objectState, Kestrel::Ecs::Entity entity) override;

private:
    void AddRuntimeComponents(const CarryItem& data, const CarryItemTemplate& objectTemplate, Kestrel::Ecs::Entity entity);

    std::shared_ptr<Stages::CountedItemLoader> itemLoader;
};

// Loot that holds carried-object items drops one object per such entry (falling near the source)
// instead of pickups; the other items stay pickups.
class CarryItemPickupSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<CarryItemSettings>>;
    explicit CarryItemPickupSystem(std::shared_ptr<CarryItemSettings> settings);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<CarryItemSettings> settings;
    Kestrel::Ecs::Filter* requests = nullptr;
};

// At the stage start, queues the saved dropped objects for their markers; each update adds those
// spawned by now, until every one was found.
class CarryItemMarkerTargetRestoreSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>,
                                             std::shared_ptr<Stages::CurrentStageProvider>>;
    CarryItemMarkerTargetRestoreSystem(std::shared_ptr<Stages::IStageStateRepository> stages,
                                       std::shared_ptr<Stages::CurrentStageProvider> currentStage);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Stages::IStageStateRepository> stages;
    std::shared_ptr<Stages::CurrentStageProvider> currentStage;
    Kestrel::Ecs::Filter* requests = nullptr;
    Kestrel::Ecs::Filter* objects = nullptr;
    Kestrel::Ecs::Filter* queues = nullptr;
};

// A carrier that teleports or dies drops at once.
class CarryItemDropSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* teleporting = nullptr;
    Kestrel::Ecs::Filter* dead = nullptr;
};

// Starts a drop (the item leaves the storage) or a placing on a carrier whose timer is free.
class CarryItemRequestSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Quest::QuestEventHandler>>;
    explicit CarryItemRequestSystem(std::shared_ptr<Quest::QuestEventHandler> questEvents);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Quest::QuestEventHandler> questEvents;
    Kestrel::Ecs::Filter* drops = nullptr;
    Kestrel::Ecs::Filter* places = nullptr;
};

// Restores, picks up and lets go of carried objects, and runs the carrier's cooldown.
class CarryItemSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::IWorldObjectRegistry>,
                                             Kestrel::Di::Optional<Quest::QuestEventHandler>,
                                             Kestrel::Di::Optional<Kestrel::Nav::PathFinderComponent>>;
    CarryItemSystem(std::shared_ptr<Stages::IWorldObjectRegistry> registry,
                    std::shared_ptr<Quest::QuestEventHandler> questEvents,
                    std::shared_ptr<Kestrel::Nav::PathFinderComponent> navigation);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void StartCarrying(Kestrel::Ecs::Entity unit, Kestrel::Ecs::Entity object, bool isRestore);
    void PutBack(Kestrel::Ecs::Entity unit, bool isDrop);

    std::shared_ptr<Stages::IWorldObjectRegistry> registry;
    std::shared_ptr<Quest::QuestEventHandler> questEvents;
    std::shared_ptr<Kestrel::Nav::PathFinderComponent> navigation;
    Kestrel::Ecs::Filter* restores = nullptr;
    Kestrel::Ecs::Filter* pickers = nullptr;
    Kestrel::Ecs::Filter* finished = nullptr;
    Kestrel::Ecs::Filter* cooling = nullptr;
    Kestrel::Ecs::Filter* loading = nullptr;
};

// A carrier whose storage gave its carried item away (a receiver took it) starts the placing.
class CarryItemPlacementSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* carriers = nullptr;
};

// Dropped objects join every marker queue; picked ones leave them.
class CarryItemMarkerQueueSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* dropped = nullptr;
    Kestrel::Ecs::Filter* picked = nullptr;
    Kestrel::Ecs::Filter* queues = nullptr;
};

// The carried visual's show and hide, and the drop button: shown while anyone carries, one drop
// request per click.
class CarryItemViewSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void SwitchDropButton(bool on);

    Kestrel::Ecs::Filter* shows = nullptr;
    Kestrel::Ecs::Filter* hides = nullptr;
    Kestrel::Ecs::Filter* panels = nullptr;
    Kestrel::Ecs::Filter* views = nullptr;
    Kestrel::Ecs::Filter* carrying = nullptr;
    Kestrel::Ecs::Filter* picked = nullptr;
    Kestrel::Ecs::Filter* dropped = nullptr;
    Kestrel::Ecs::Filter* placed = nullptr;
};

// The carrier's animator follows its carry events.
class CarryItemAnimationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* carriers = nullptr;
};

// One feedback per pick-up, drop and placing.
class CarryItemFeedbackSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* picked = nullptr;
    Kestrel::Ecs::Filter* dropped = nullptr;
    Kestrel::Ecs::Filter* placed = nullptr;
};

// Writes the player's carried object and the stage's dropped list at each pick-up, drop and
// placing, with the inventory and the stage chunk in the same step, so the files always agree.
class PlayerCarryItemSerializationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Units::IPlayerStateRepository>, std::shared_ptr<Stages::IStageStateRepository>,
                            std::shared_ptr<Stages::CurrentStageProvider>, Kestrel::Di::Optional<Kestrel::IDataStorage>>;
    PlayerCarryItemSerializationSystem(std::shared_ptr<Units::IPlayerStateRepository> players,
                                       std::shared_ptr<Stages::IStageStateRepository> stages,
                                       std::shared_ptr<Stages::CurrentStageProvider> currentStage,
                                       std::shared_ptr<Kestrel::IDataStorage> dataStorage);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Units::IPlayerStateRepository> players;
    std::shared_ptr<Stages::IStageStateRepository> stages;
    std::shared_ptr<Stages::CurrentStageProvider> currentStage;
    std::shared_ptr<Kestrel::IDataStorage> dataStorage;
    Kestrel::Ecs::Filter* dirty = nullptr;
};

// Writes each let-go object's "carryItem" record: where it lies and whether it was delivered.
class CarryItemSerializationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>,
                                             std::shared_ptr<Stages::CurrentStageProvider>>;
    CarryItemSerializationSystem(std::shared_ptr<Stages::IStageStateRepository> stages,
                                 std::shared_ptr<Stages::CurrentStageProvider> currentStage);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Stages::IStageStateRepository> stages;
    std::shared_ptr<Stages::CurrentStageProvider> currentStage;
    Kestrel::Ecs::Filter* dirty = nullptr;
};

}  // namespace Cobbleton::Items
