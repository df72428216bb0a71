#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/entities/EntityProvider.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Kestrel::Engine {
class Sprite;
}
namespace Cobbleton::Items {
class InventoryModel;
}
namespace Cobbleton::Units {
class PerformSystemSettings;
}
namespace Cobbleton::Ecs::Handlers {
struct HandlerComponent;
}
namespace Cobbleton::Ecs::Conditions {
struct ConditionComponent;
class HintData;
}

namespace Cobbleton::Stages {

struct ShowContextHintFrame;

// On a locked resource container the player touches: the tool to upgrade, its name, the time still to
// wait before the hint shows and the (0-based) level the container asks for.
struct UpgradeToolHintCollision {
    Kestrel::Ecs::Entity toolEntity;
    Kestrel::Engine::LocalizedString name;
    float delay = 0;
    int levelIndex = 0;
    // The hint's texts and icon, built once the delay is over and kept while the marker lives, so the
    // request raised each frame copies nothing; built again until the tool's name has a text.
    std::shared_ptr<const Kestrel::Engine::LocalizedString> message;
    std::shared_ptr<const Kestrel::Engine::LocalizedString> caption;
    std::shared_ptr<Kestrel::Engine::Sprite> icon;
    std::string shownName;
};

// An object that shows the hint of its first unmet condition while the player touches its target.
struct ConditionHintObject {
    Kestrel::Engine::Ref<Kestrel::Ecs::EntityProvider> collisionTarget;
};
// On a ConditionHintObject while the idle player touches its target. `pending` is the hint system's
// scratch within one late frame: the hint its handlers chose so far (a later handler's replaces it),
// raised once when the walk over the handlers ends.
struct ConditionHintCollision {
    const std::shared_ptr<const Ecs::Conditions::HintData>* pending = nullptr;
};

// Scene side: {"type": "ConditionHintObjectProvider", "fields": {"collisionTarget": {"ref": N}}}.
class ConditionHintObjectProvider final : public Kestrel::Ecs::EntityProvider {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ConditionHintObjectProvider>& fields) {
        fields.Add("collisionTarget", &ConditionHintObjectProvider::collisionTarget);
    }

    Kestrel::Engine::Ref<Kestrel::Ecs::EntityProvider> collisionTarget;

private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
    void RemoveComponentFrom(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

// Update phase: marks the hint objects whose targets the idle player touches.
class ConditionHintCollisionSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* players = nullptr;
    Kestrel::Ecs::Filter* idlePlayers = nullptr;
    Kestrel::Ecs::Filter* objects = nullptr;
    Kestrel::Ecs::Filter* marked = nullptr;
};

// Late phase: the hint of the first unmet condition of each touched object (or of its handlers).
class ConditionHintSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Items::InventoryModel>>;
    explicit ConditionHintSystem(std::shared_ptr<Items::InventoryModel> inventory);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    // The hint the rule picks of these conditions: null for none (all met, none hinted, or a
    // transformer price the player holds an item of).
    const std::shared_ptr<const Ecs::Conditions::HintData>* PickHint(
        const Ecs::Conditions::ConditionComponent& conditions) const;
    void Raise(Kestrel::Ecs::Entity entity, const std::shared_ptr<const Ecs::Conditions::HintData>& hint);

    std::shared_ptr<Items::InventoryModel> inventory;
    Kestrel::Ecs::Stash<ShowContextHintFrame>* frames = nullptr;
    Kestrel::Ecs::Stash<ConditionHintCollision>* touched = nullptr;
    Kestrel::Ecs::Stash<Ecs::Conditions::ConditionComponent>* conditionStash = nullptr;
    Kestrel::Ecs::Stash<Ecs::Handlers::HandlerComponent>* handlerStash = nullptr;
    Kestrel::Ecs::Filter* withConditions = nullptr;
    Kestrel::Ecs::Filter* withoutConditions = nullptr;
    Kestrel::Ecs::Filter* handlers = nullptr;
    // The objects whose `pending` hint this frame's handler walk set.
    std::vector<Kestrel::Ecs::Entity> pendingOwners;
};

// Late phase: marks the locked containers the idle player could work with a better tool.
class UpgradeToolHintCollisionSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Units::PerformSystemSettings>>;
    explicit UpgradeToolHintCollisionSystem(std::shared_ptr<Units::PerformSystemSettings> settings);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Units::PerformSystemSettings> settings;
    Kestrel::Ecs::Filter* idlePlayers = nullptr;
    Kestrel::Ecs::Filter* marked = nullptr;
};

// Late phase: after the delay, shows the tool in the HUD and raises the detailed upgrade hint.
class UpgradeToolHintSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Units::PerformSystemSettings>>;
    explicit UpgradeToolHintSystem(std::shared_ptr<Units::PerformSystemSettings> settings);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void Build(Kestrel::Ecs::World& world, UpgradeToolHintCollision& hint) const;

    std::shared_ptr<Units::PerformSystemSettings> settings;
    Kestrel::Ecs::Filter* marked = nullptr;
};

// Late phase: each balloon shows the request nearest to its entity, and hides in the frame none is raised.
class ContextBalloonSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* balloons = nullptr;
    Kestrel::Ecs::Filter* requests = nullptr;
};

}  // namespace Cobbleton::Stages
