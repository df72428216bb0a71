#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "items/receivers/views/ItemReceiverBalloon.h"
#include "platform/di/Inject.h"
#include "world/systems/SimpleCleanupSystem.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::App {
class ILogger;
}
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::Quest {
class QuestEventHandler;
}
namespace Cobbleton::Stages {
class CurrentStageProvider;
class IStageStateRepository;
}  // namespace Cobbleton::Stages

namespace Cobbleton::Content {

using BalloonPool = Items::ItemReceiverBalloon::Pool;

// Update: a locked chest whose storage received items this frame asks to be unlocked once its
// price is complete, and is saved either way.
class ChestUnlockSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* paid = nullptr;
};

// Update: a player standing still at an unlocked chest opens it at once, or first plays the
// chest's interaction clip; a chest opens once that clip has been played.
class ChestTrackSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void StartOpeningProcess(Kestrel::Ecs::Entity chest);

    Kestrel::Ecs::Filter* players = nullptr;
    Kestrel::Ecs::Filter* interacted = nullptr;
};

// Update: an opening chest drops its reward around itself after its delay and tells the quests,
// feedback, analytics and the log.
class ChestRewardSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Quest::QuestEventHandler>,
                                             Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>,
                                             Kestrel::Di::Optional<App::ILogger>>;
    ChestRewardSystem(std::shared_ptr<Quest::QuestEventHandler> questEvents,
                      std::shared_ptr<Analytics::IAnalyticEventsSender> analytics,
                      std::shared_ptr<App::ILogger> logger);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void SpawnReward(Kestrel::Ecs::Entity chest);

    std::shared_ptr<Quest::QuestEventHandler> questEvents;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analytics;
    std::shared_ptr<App::ILogger> logger;
    Kestrel::Ecs::Filter* opening = nullptr;
};

// Late: a chest that removes itself starts its countdown when a reward pickup lands (a later
// landing restarts it) and is marked for removal when it runs out.
class ChestRemoveSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* landed = nullptr;
    Kestrel::Ecs::Filter* removing = nullptr;
};

// Late: the chest's animator triggers and effects for this frame's steps.
class ChestAnimationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    static int OpenTrigger();
    static int ForceOpenedTrigger();
    static int RemoveTrigger();

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* started = nullptr;
    Kestrel::Ecs::Filter* forced = nullptr;
    Kestrel::Ecs::Filter* removed = nullptr;
    Kestrel::Ecs::Filter* completed = nullptr;
};

// Late: writes the record of every dirty chest (opened, the price paid so far).
class ChestSerializationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>,
                                             std::shared_ptr<Stages::CurrentStageProvider>>;
    ChestSerializationSystem(std::shared_ptr<Stages::IStageStateRepository> repository,
                             std::shared_ptr<Stages::CurrentStageProvider> stageProvider);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Stages::IStageStateRepository> repository;
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider;
    Kestrel::Ecs::Filter* dirty = nullptr;
    std::set<std::pair<std::string, std::string>> loggedClashes;
};

// Cleanup: an opened chest going away takes its scene object with it; a chest going away gives its
// price balloon back.
class ChestCleanupSystem final : public Ecs::Systems::SimpleCleanupSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<BalloonPool>>;
    explicit ChestCleanupSystem(std::shared_ptr<BalloonPool> balloons = nullptr);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* destroyed = nullptr;
    std::shared_ptr<BalloonPool> balloons;
    Kestrel::Ecs::Filter* withBalloons = nullptr;
};

}  // namespace Cobbleton::Content
