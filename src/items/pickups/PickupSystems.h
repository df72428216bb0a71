#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "items/pickups/PickupComponents.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "world/systems/SimpleCleanupSystem.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"
#include "world/timers/TimerFlags.h"
#include "world/transition/TransitionAnimation.h"

namespace Kestrel {
class IAssetLoader;
}
namespace Kestrel::Engine {
class GameObject;
}
namespace Cobbleton::App {
class IModelsRepository;
}
namespace Cobbleton::Ecs::Randomizer {
class PositionRandomizer;
}
namespace Cobbleton::Stages {
class CurrentStageProvider;
class IStageStateRepository;
class IStageTokenProvider;
}  // namespace Cobbleton::Stages
namespace Cobbleton::Ui {
class IMessageDisplay;
}
namespace Cobbleton::Fx {
class IVFXPlayer;
}

namespace Cobbleton::Items {

class ItemTemplateLoader;
class PickupFactory;
class PickupSystemSettings;

// The scatter's own generator: a 32-bit xorshift seeded once per system; a draw hands out the
// state, then advances it (s ^= s << 13, s ^= s >> 17, s ^= s << 5). Uniform floats take the top
// 23 bits of the handed-out state as the mantissa of a number in [1, 2), minus 1.
class PickupScatterRandom {
public:
    static constexpr std::uint32_t Seed = 270369;

    std::uint32_t Next();
    float NextFloat();
    // Uniform in [a, b).
    float Range(float a, float b) { return a + (b - a) * NextFloat(); }

private:
    std::uint32_t state = Seed;
};

// Scatters each request: one start point per request (the source plus a positive offset), one
// landing point per item on the ring around the target, flight groups `groupDivider` strong and
// `groupDelay` apart, a fresh 5-digit id per pickup (drawn again while a saved or live pickup of the
// stage has it), and the saving of the pickup at once.
class PickupSpawnSystem final : public Ecs::Systems::SimpleUpdateSystem<SpawnPickup> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<PickupSystemSettings>,
                                             Kestrel::Di::Optional<Ecs::Randomizer::PositionRandomizer>,
                                             std::shared_ptr<Stages::IStageStateRepository>,
                                             std::shared_ptr<Stages::CurrentStageProvider>>;
    PickupSpawnSystem(std::shared_ptr<PickupSystemSettings> settings,
                      std::shared_ptr<Ecs::Randomizer::PositionRandomizer> randomizer,
                      std::shared_ptr<Stages::IStageStateRepository> stages,
                      std::shared_ptr<Stages::CurrentStageProvider> currentStage);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    // Ids come from here; tests replace it to force collisions.
    std::function<std::string()> newId;

protected:
    void Process(Kestrel::Ecs::Entity entity, SpawnPickup& request, float deltaTime) override;

private:
    std::string FreshId();
    bool IsTaken(const std::string& id) const;

    std::shared_ptr<PickupSystemSettings> settings;
    std::shared_ptr<Ecs::Randomizer::PositionRandomizer> randomizer;
    std::shared_ptr<Stages::IStageStateRepository> stages;
    std::shared_ptr<Stages::CurrentStageProvider> currentStage;
    PickupScatterRandom random;
    std::vector<std::string> drawnThisRun;
    Kestrel::Ecs::Filter* livePickups = nullptr;
    Kestrel::Ecs::Filter* waitingPickups = nullptr;
};

// Places a pickup at once, or after its delay starts its flight out of the source.
class PickupInstantiateSystem final : public Ecs::Systems::SimpleUpdateSystem<InstantiatePickup> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<PickupFactory>>;
    explicit PickupInstantiateSystem(std::shared_ptr<PickupFactory> factory);

protected:
    void Process(Kestrel::Ecs::Entity entity, InstantiatePickup& request, float deltaTime) override;

private:
    std::shared_ptr<PickupFactory> factory;
};

// Counts the life of lying pickups down; an expired one is despawned.
class PickupLifetimeSystem final : public Ecs::Systems::SimpleUpdateSystem<PickupLifetime> {
protected:
    Kestrel::Ecs::FilterBuilder& OnPrepareMainFilter(Kestrel::Ecs::FilterBuilder& builder) override;
    void Process(Kestrel::Ecs::Entity entity, PickupLifetime& lifetime, float deltaTime) override;
};

// Lands a pickup whose flight ended: jump and spin, collider on, findable, a lifetime when its item
// expires, its source told once per frame, and the player's collection with auto-pickup.
class PickupDropFinalizeSystem final
    : public Ecs::Systems::SimpleLateUpdateSystem<Pickup, Ecs::Transition::TransitionAnimation,
                                                  Ecs::Timers::TimerFinishedFrame, PickupDrop> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<PickupSystemSettings>>;
    explicit PickupDropFinalizeSystem(std::shared_ptr<PickupSystemSettings> settings);
    void OnAwake() override;

protected:
    void Process(Kestrel::Ecs::Entity entity, Pickup& pickup, Ecs::Transition::TransitionAnimation& transition,
                 Ecs::Timers::TimerFinishedFrame& finished, PickupDrop& drop, float deltaTime) override;

private:
    std::shared_ptr<PickupSystemSettings> settings;
    Kestrel::Ecs::Filter* players = nullptr;
};

// Gives despawned pickups back to their pools (last of the cleanup); at disposal every pickup left.
class PickupDespawnSystem final : public Ecs::Systems::SimpleCleanupSystem<Pickup, DespawnPickup> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<PickupFactory>>;
    explicit PickupDespawnSystem(std::shared_ptr<PickupFactory> factory);
    void OnAwake() override;
    void Dispose() override;

protected:
    void Process(Kestrel::Ecs::Entity entity, Pickup& pickup, DespawnPickup& despawn, float deltaTime) override;

private:
    void Despawn(Kestrel::Ecs::Entity entity);

    std::shared_ptr<PickupFactory> factory;
    Kestrel::Ecs::Filter* allPickups = nullptr;
};

// The player touching a lying pickup asks for its collection.
class PickupCollectTrackSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* players = nullptr;
};

// Stores a resource in the collector's storage, announces every item (StoreItem), forgets its saved
// record and flies it into the collector. A collector that is gone drops the request.
class PickupCollectSystem final : public Ecs::Systems::SimpleUpdateSystem<Pickup, PickupCollectRequest> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<PickupSystemSettings>>;
    explicit PickupCollectSystem(std::shared_ptr<PickupSystemSettings> settings);
    void OnAwake() override;

protected:
    void Process(Kestrel::Ecs::Entity entity, Pickup& pickup, PickupCollectRequest& request, float deltaTime) override;

private:
    std::shared_ptr<PickupSystemSettings> settings;
};

// A collected pickup arrived: one feedback per frame, the "+count" text and the effect request per
// live collector, then the despawn.
class PickupCollectFinalizeSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Ui::IMessageDisplay>>;
    explicit PickupCollectFinalizeSystem(std::shared_ptr<Ui::IMessageDisplay> messages);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Ui::IMessageDisplay> messages;
    Kestrel::Ecs::Filter* arrived = nullptr;
};

// Plays the collect effect on the collector's collect point: the item's own effect, else the
// settings' effect of its kind (resource, equipment, tool).
class PickupVFXSystem final : public Ecs::Systems::SimpleLateUpdateSystem<PlayCollectedVFXRequest> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<PickupSystemSettings>, Kestrel::Di::Optional<Fx::IVFXPlayer>,
                                             std::shared_ptr<Kestrel::IAssetLoader>>;
    PickupVFXSystem(std::shared_ptr<PickupSystemSettings> settings, std::shared_ptr<Fx::IVFXPlayer> vfxPlayer,
                    std::shared_ptr<Kestrel::IAssetLoader> assetLoader);
    void OnAwake() override;
    void Dispose() override;

protected:
    void Process(Kestrel::Ecs::Entity entity, PlayCollectedVFXRequest& request, float deltaTime) override;

private:
    struct KindEffects {
        std::shared_ptr<Kestrel::Engine::GameObject> resource;
        std::shared_ptr<Kestrel::Engine::GameObject> equipment;
        std::shared_ptr<Kestrel::Engine::GameObject> tool;
    };
    Kestrel::Engine::GameObject* EffectOf(Kestrel::Ecs::Entity item) const;
    static Kestrel::Task<> LoadEffects(std::shared_ptr<PickupSystemSettings> settings,
                                       std::shared_ptr<Kestrel::IAssetLoader> loader,
                                       std::shared_ptr<KindEffects> effects, Kestrel::CancellationToken token);

    std::shared_ptr<PickupSystemSettings> settings;
    std::shared_ptr<Fx::IVFXPlayer> vfxPlayer;
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader;
    std::shared_ptr<KindEffects> effects = std::make_shared<KindEffects>();
    Kestrel::CancellationTokenSource loading;
};

// Writes the pickups requested this frame into the stage's saved list, then forgets the collected
// ones; pickups of items that expire are never saved.
class PickupSerializationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>, std::shared_ptr<Stages::CurrentStageProvider>>;
    PickupSerializationSystem(std::shared_ptr<Stages::IStageStateRepository> stages,
                              std::shared_ptr<Stages::CurrentStageProvider> currentStage);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Stages::IStageStateRepository> stages;
    std::shared_ptr<Stages::CurrentStageProvider> currentStage;
    Kestrel::Ecs::Filter* additions = nullptr;
    Kestrel::Ecs::Filter* removals = nullptr;
};

// Marks the stage's pickup-loading entity while its saved pickups are being placed.
struct PickupLoadingMarker {};

// Once per stage world, when it is ready and no navigation scan runs: places the saved pickups
// lying, each template through the item template loader by the item's model. An unknown item is
// logged with stage, pickup and item ids and skipped (its record kept); the entity ends with
// PickupsLoadedFlag and without IsLoadingFlag in every case.
class PickupLoadingSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>, std::shared_ptr<Stages::CurrentStageProvider>,
                            std::shared_ptr<App::IModelsRepository>, std::shared_ptr<ItemTemplateLoader>,
                            std::shared_ptr<Stages::IStageTokenProvider>>;
    PickupLoadingSystem(std::shared_ptr<Stages::IStageStateRepository> stages,
                        std::shared_ptr<Stages::CurrentStageProvider> currentStage,
                        std::shared_ptr<App::IModelsRepository> models, std::shared_ptr<ItemTemplateLoader> loader,
                        std::shared_ptr<Stages::IStageTokenProvider> stageToken);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Stages::IStageStateRepository> stages;
    std::shared_ptr<Stages::CurrentStageProvider> currentStage;
    std::shared_ptr<App::IModelsRepository> models;
    std::shared_ptr<ItemTemplateLoader> loader;
    std::shared_ptr<Stages::IStageTokenProvider> stageToken;
    Kestrel::Ecs::Filter* ready = nullptr;
    Kestrel::Ecs::Filter* scanning = nullptr;
    Kestrel::Ecs::Filter* started = nullptr;
};

}  // namespace Cobbleton::Items
