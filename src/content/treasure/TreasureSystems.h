#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "platform/ecs/WorldEvent.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Stages {
class CurrentStageProvider;
class IStageStateRepository;
}  // namespace Cobbleton::Stages

namespace Cobbleton::Content {

struct TreasureMarkDiscoverEvent;
class TreasureSettings;

// Update, once the stage has loaded: sorts new marks into first and hidden ones, shows the current
// mark once its object is active, otherwise makes the next treasure's first mark current, in the
// order in which first marks became active.
class TreasureDiscoverSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void Discover(Kestrel::Ecs::Entity mark);

    Kestrel::Ecs::Filter* loaded = nullptr;
    Kestrel::Ecs::Filter* newMarks = nullptr;
    Kestrel::Ecs::Filter* current = nullptr;
    Kestrel::Ecs::Filter* orderedFirst = nullptr;
    Kestrel::Ecs::Filter* unorderedFirst = nullptr;
    Kestrel::Ecs::WorldEvent<TreasureMarkDiscoverEvent>* discovered = nullptr;
    int currentTreasureIndex = 0;
    int discoveredTreasureCount = 0;
};

// Update: a tool stroke on a workable mark is one dig: its rewards drop; the last dig hands the
// hunt to the next mark (dropping the navigator item for it) or drops the treasure's chest.
class TreasureDigSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<TreasureSettings>>;
    explicit TreasureDigSystem(std::shared_ptr<TreasureSettings> settings = nullptr);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void Dig(Kestrel::Ecs::Entity mark);
    void DropChest(Kestrel::Ecs::Entity mark);
    void DropNavigator(Kestrel::Ecs::Entity next, Kestrel::Ecs::Entity dug);

    std::shared_ptr<TreasureSettings> settings;
    Kestrel::Ecs::Filter* actions = nullptr;
    Kestrel::Ecs::Filter* players = nullptr;
    Kestrel::Ecs::Filter* current = nullptr;
    Kestrel::Ecs::Filter* hidden = nullptr;
};

// Update: the marks' animators for this frame's discoveries and digs.
class TreasureMarkAnimateSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::WorldEvent<TreasureMarkDiscoverEvent>* discovered = nullptr;
    Kestrel::Ecs::Filter* digs = nullptr;
};

// Late: dug marks that are no longer hunted go: restored ones at once, the others
// timeBeforeDestroy seconds after their record was written.
class TreasureMarkDestroySystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* removed = nullptr;
    Kestrel::Ecs::Filter* waiting = nullptr;
    Kestrel::Ecs::Filter* timed = nullptr;
};

// Late: writes the record of every dirty mark.
class TreasureMarkSerializationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>,
                                             std::shared_ptr<Stages::CurrentStageProvider>>;
    TreasureMarkSerializationSystem(std::shared_ptr<Stages::IStageStateRepository> repository,
                                    std::shared_ptr<Stages::CurrentStageProvider> stageProvider);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Stages::IStageStateRepository> repository;
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider;
    Kestrel::Ecs::Filter* dirty = nullptr;
};

}  // namespace Cobbleton::Content
