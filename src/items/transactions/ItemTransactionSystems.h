#pragma once

#include <memory>

#include "core/lifecycle/CancellationTokenIds.h"
#include "items/components/ItemStorage.h"
#include "items/transactions/ItemTransactionComponents.h"
#include "platform/async/CancellationToken.h"
#include "platform/di/Inject.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"
#include "world/timers/TimerFlags.h"

namespace Cobbleton::App {
class IModelsRepository;
}
namespace Cobbleton::Stages {
class CurrentStageProvider;
class IStageStateRepository;
class IStageTokenProvider;
class StageState;
}  // namespace Cobbleton::Stages

namespace Cobbleton::Items {

class ItemTemplateLoader;
class ItemTransactionSettings;
class ResourceSkinPoolManager;

// Starts the flight of every new transfer: a timer of flyTime and ItemTransactionStartFrame.
class ItemTransactionRegisterSystem final : public Ecs::Systems::SimpleUpdateSystem<ItemTransaction> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<ItemTransactionSettings>>;
    explicit ItemTransactionRegisterSystem(std::shared_ptr<ItemTransactionSettings> settings);
    void OnAwake() override;

protected:
    Kestrel::Ecs::FilterBuilder& OnPrepareMainFilter(Kestrel::Ecs::FilterBuilder& builder) override;
    void Process(Kestrel::Ecs::Entity entity, ItemTransaction& transaction, float deltaTime) override;

private:
    std::shared_ptr<ItemTransactionSettings> settings;
};

// Lands every transfer whose timer ended: the receiver's storage gets the item.
class ItemTransactionSystem final
    : public Ecs::Systems::SimpleUpdateSystem<ItemTransaction, Ecs::Timers::TimerFinishedFlag> {
public:
    using Dependencies = Kestrel::Di::Inject<>;
    void OnAwake() override;

protected:
    void Process(Kestrel::Ecs::Entity entity, ItemTransaction& transaction, Ecs::Timers::TimerFinishedFlag& flag,
                 float deltaTime) override;
};

// Flies a pooled model of the item from the giver's anchor to the receiver's while the transfer
// is in the air.
class ItemTransactionViewSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<ResourceSkinPoolManager>, std::shared_ptr<ItemTransactionSettings>>;
    ItemTransactionViewSystem(std::shared_ptr<ResourceSkinPoolManager> pool,
                              std::shared_ptr<ItemTransactionSettings> settings);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<ResourceSkinPoolManager> pool;
    std::shared_ptr<ItemTransactionSettings> settings;
    Kestrel::Ecs::Filter* started = nullptr;
    Kestrel::Ecs::Filter* completed = nullptr;
};

// Keeps the transfers in flight in the current stage's saved state. A receiver that cannot be
// named is logged and its transfer not saved (it still lands).
class ItemTransactionSerializationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>, std::shared_ptr<Stages::CurrentStageProvider>>;
    ItemTransactionSerializationSystem(std::shared_ptr<Stages::IStageStateRepository> stages,
                                       std::shared_ptr<Stages::CurrentStageProvider> currentStage);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Stages::IStageStateRepository> stages;
    std::shared_ptr<Stages::CurrentStageProvider> currentStage;
    Kestrel::Ecs::Filter* started = nullptr;
    Kestrel::Ecs::Filter* completed = nullptr;
};

// Once per world: reads the stage's saved transfers and asks for each a restore request with its
// loaded template. Records whose item is no resource stay saved.
class ItemTransactionLoadingSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>, std::shared_ptr<Stages::CurrentStageProvider>,
                            std::shared_ptr<App::IModelsRepository>, std::shared_ptr<ItemTemplateLoader>,
                            std::shared_ptr<Stages::IStageTokenProvider>>;
    ItemTransactionLoadingSystem(std::shared_ptr<Stages::IStageStateRepository> stages,
                                 std::shared_ptr<Stages::CurrentStageProvider> currentStage,
                                 std::shared_ptr<App::IModelsRepository> models,
                                 std::shared_ptr<ItemTemplateLoader> loader,
                                 std::shared_ptr<Stages::IStageTokenProvider> stageToken);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    // The flag's entity goes with the systems, so that the next build of the stage reads again.
    void Dispose() override;

private:
    std::shared_ptr<Stages::IStageStateRepository> stages;
    std::shared_ptr<Stages::CurrentStageProvider> currentStage;
    std::shared_ptr<App::IModelsRepository> models;
    std::shared_ptr<ItemTemplateLoader> loader;
    std::shared_ptr<Stages::IStageTokenProvider> stageToken;
    Kestrel::Ecs::Filter* loaded = nullptr;
    Kestrel::Ecs::Entity flagEntity;
};

// Completes the saved transfers at once once the world is ready. A saved receiver that is gone is
// logged and its request dropped; its record stays, so that a later build may still deliver it.
class ItemTransactionRestoreSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>, std::shared_ptr<Stages::CurrentStageProvider>>;
    ItemTransactionRestoreSystem(std::shared_ptr<Stages::IStageStateRepository> stages,
                                 std::shared_ptr<Stages::CurrentStageProvider> currentStage);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Stages::IStageStateRepository> stages;
    std::shared_ptr<Stages::CurrentStageProvider> currentStage;
    Kestrel::Ecs::Filter* requests = nullptr;
    Kestrel::Ecs::Filter* ready = nullptr;
    Kestrel::Ecs::Filter* scanning = nullptr;
    Kestrel::Ecs::Filter* worldObjects = nullptr;
    Kestrel::Ecs::Filter* players = nullptr;
};

}  // namespace Cobbleton::Items
