#pragma once

#include <memory>
#include <string>
#include <vector>

#include "home/inhabitants/InhabitantHomeComponents.h"
#include "home/inhabitants/InhabitantHomeDataModel.h"
#include "platform/async/CancellationToken.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "stages/spawn/BaseTemplateLoader.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Stages {
class CountedItemLoader;
class IStageStateRepository;
class IWorldObjectRegistry;
}  // namespace Cobbleton::Stages
namespace Cobbleton::App {
class IModelsRepository;
}
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}

namespace Cobbleton::Home {

// One template entity per inhabitant model: its levels with loaded prices, icon and figure.
class InhabitantHomeTemplateLoader final : public Stages::BaseTemplateLoader<InhabitantHomeDataModel> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::CountedItemLoader>, std::shared_ptr<Ecs::ICobbleWorld>,
                                             std::shared_ptr<Ecs::Database::IRuntimeDatabase>,
                                             std::shared_ptr<Kestrel::IAssetLoader>>;
    InhabitantHomeTemplateLoader(std::shared_ptr<Stages::CountedItemLoader> countedItemLoader,
                                 std::shared_ptr<Ecs::ICobbleWorld> world,
                                 std::shared_ptr<Ecs::Database::IRuntimeDatabase> database,
                                 std::shared_ptr<Kestrel::IAssetLoader> assetLoader);

protected:
    Kestrel::Task<> LoadInternalAsync(Kestrel::Ecs::Entity entity, std::shared_ptr<InhabitantHomeDataModel> model,
                                      std::string id, Kestrel::CancellationToken token) override;

private:
    std::shared_ptr<Stages::CountedItemLoader> countedItemLoader;
};

// In an exploration stage: a rescued inhabitant becomes a new record (level 0, new) in the home
// state, reported as "Inhabitant Upgrade" at level 1, and a request for the stage's mirrors.
class AddInhabitantHomeSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>, std::shared_ptr<Stages::IWorldObjectRegistry>,
                            std::shared_ptr<Analytics::IAnalyticEventsSender>>;
    AddInhabitantHomeSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates,
                            std::shared_ptr<Stages::IWorldObjectRegistry> registry,
                            std::shared_ptr<Analytics::IAnalyticEventsSender> analytics);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Stages::IStageStateRepository> stageStates;
    std::shared_ptr<Stages::IWorldObjectRegistry> registry;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analytics;
    Kestrel::Ecs::Filter* added = nullptr;
    Kestrel::Ecs::Filter* requests = nullptr;
};

// Once the home world is ready: asks for the saved inhabitants one after another (each waits for
// the template of the one before). A record whose model is unknown or whose template fails is
// logged with its unique id and skipped (it stays saved); a unique id met again is skipped.
class InhabitantHomeLoadingSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>, std::shared_ptr<App::IModelsRepository>,
                            std::shared_ptr<InhabitantHomeTemplateLoader>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Stage, Kestrel::CancellationToken>>;
    InhabitantHomeLoadingSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates,
                                std::shared_ptr<App::IModelsRepository> models,
                                std::shared_ptr<InhabitantHomeTemplateLoader> templateLoader,
                                Kestrel::CancellationToken stageToken);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    Kestrel::Task<> CreateSpawnRequestAsync(Kestrel::Ecs::Entity loadedFlag, Kestrel::CancellationToken token);

    std::shared_ptr<Stages::IStageStateRepository> stageStates;
    std::shared_ptr<App::IModelsRepository> models;
    std::shared_ptr<InhabitantHomeTemplateLoader> templateLoader;
    Kestrel::CancellationToken stageToken;
    Kestrel::CancellationTokenSource cancellation;
    Kestrel::Ecs::Filter* ready = nullptr;
    Kestrel::Ecs::Filter* loaded = nullptr;
};

// Creates the requested inhabitants in the reception (they wait while there is none).
class InhabitantHomeSpawnSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::IWorldObjectRegistry>>;
    explicit InhabitantHomeSpawnSystem(std::shared_ptr<Stages::IWorldObjectRegistry> registry);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    std::shared_ptr<Stages::IWorldObjectRegistry> registry;
    Kestrel::Ecs::Filter* requests = nullptr;
    Kestrel::Ecs::Filter* receptions = nullptr;
    Kestrel::Ecs::Filter* inhabitants = nullptr;
};

// Buys an inhabitant's next level from the player's storage. The request is consumed by every
// attempt, paid or refused (no price, or the top level), so nothing is bought later unasked.
class InhabitantHomeUpgradeSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Analytics::IAnalyticEventsSender>>;
    explicit InhabitantHomeUpgradeSystem(std::shared_ptr<Analytics::IAnalyticEventsSender> analytics);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void TryUpgrade(Kestrel::Ecs::Entity inhabitant);

    std::shared_ptr<Analytics::IAnalyticEventsSender> analytics;
    Kestrel::Ecs::Filter* requests = nullptr;
    Kestrel::Ecs::Filter* players = nullptr;
};

// Takes the new mark off an inhabitant; only a mark that was there makes the record change.
class RemoveIsNewInhabitantSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* requests = nullptr;
};

// Writes "level" and "isNew" of every record of a dirty inhabitant's unique id (records come only
// from the rescue).
class InhabitantHomeSerializationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>>;
    explicit InhabitantHomeSerializationSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Stages::IStageStateRepository> stageStates;
    Kestrel::Ecs::Filter* dirty = nullptr;
};

}  // namespace Cobbleton::Home
