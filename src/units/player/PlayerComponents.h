#pragma once

#include <memory>
#include <vector>

#include "combat/health/HealthRegenerationComponent.h"
#include "combat/modifications/ModificationStorage.h"
#include "items/components/CountedItems.h"
#include "items/components/ItemStorage.h"
#include "platform/ecs/Aspect.h"
#include "platform/ecs/World.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "stages/records/StageEntry.h"
#include "units/UnitAspect.h"
#include "units/components/PlayerComponents.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/player/PlayerSkin.h"
#include "units/stats/Stats.h"
#include "units/wearables/UnitWearableComponent.h"
#include "world/ControlledByPlayer.h"

namespace Cobbleton::Units {

class PlayerUnitCreationData;

// Marks the player team entity (one per stage world); the player's units point to it as their team.
struct PlayerComponent {};
// The saved unit state is to be loaded.
struct ShouldLoadPlayerUnitStateFlag {};
// The loaded creation data and the stage entry to arrive at.
struct LoadedPlayerUnitState {
    std::shared_ptr<PlayerUnitCreationData> specs;
    Stages::StageEntry entry;
};
// The unit may be created; `isRespawn` tells a respawn from the first spawn.
struct ReadyToCreateFlag {
    bool isRespawn = false;
};
// The player died (on the player team entity until the respawn).
struct PlayerDiedFlag {
    Kestrel::Engine::Vector3 diePosition;
};

// What the player's object template holds besides its Unit (scene side: PlayerUnitProvider).
struct PlayerUnit {
    UnitWearablePoints wearablePoints;
    Kestrel::Engine::Ref<PlayerSkin> skin;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> pickupInputAnchor;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> pickupOutputAnchor;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> backpack;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> hands;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> pickupDropAnchor;
    float pickupDropRadius = 0;
    float carryItemCooldown = 0;

    static void DeclareFields(Kestrel::Engine::FieldList<PlayerUnit>& fields) {
        fields.Add("wearablePoints", &PlayerUnit::wearablePoints)
            .Add("skin", &PlayerUnit::skin)
            .Add("pickupInputAnchor", &PlayerUnit::pickupInputAnchor)
            .Add("pickupOutputAnchor", &PlayerUnit::pickupOutputAnchor)
            .Add("backpack", &PlayerUnit::backpack)
            .Add("hands", &PlayerUnit::hands)
            .Add("pickupDropAnchor", &PlayerUnit::pickupDropAnchor)
            .Add("pickupDropRadius", &PlayerUnit::pickupDropRadius)
            .Add("carryItemCooldown", &PlayerUnit::carryItemCooldown);
    }
};

// Scene files: {"type": "PlayerUnitProvider", "fields": {...PlayerUnit's fields}}.
class PlayerUnitProvider final : public Kestrel::Ecs::ComponentProvider<PlayerUnit> {};

// The restored worn equipment still waiting for its EquipRequest (one is served per frame).
struct PendingEquipRequests {
    std::vector<Kestrel::Ecs::Entity> items;
};

// Countdown of the player's stage-position check.
struct PlayerStageDataComponent {
    float remainTime = 0;
};

// The player model's levels as the game runs them, on the model's template entity.
struct PlayerUnitTemplate {
    struct Level {
        Items::CountedEntityItem price;
        Stats stats;
        std::vector<std::shared_ptr<Combat::IModification>> modifications;
        float idleHealthRegen = 0;
        float battleHealthRegen = 0;
    };

    std::vector<Level> levels;
};

// The view through which leveling and the UI read the player's unit.
struct PlayerUnitAspect : Kestrel::Ecs::Aspect {
    UnitAspect Unit() const { return unitFactory->Get(entity); }
    Items::ItemStorage& Storage() const { return storage->Get(entity); }
    PlayerUnitStateComponent& State() const { return state->Get(entity); }
    Combat::HealthRegenerationComponent& HealthRegen() const { return regen->Get(entity); }
    PlayerUnitTemplate& Template() const { return templates->Get(State().template_); }
    const PlayerUnitTemplate::Level& Level() const { return GetLevel(State().level); }
    int LevelIndex() const { return State().level; }
    bool IsMaxLevel() const { return State().level >= static_cast<int>(Template().levels.size()) - 1; }
    const PlayerUnitTemplate::Level& GetLevel(int index) const {
        return Template().levels.at(static_cast<std::size_t>(index));
    }

    void OnGetAspectFactory(Kestrel::Ecs::World& world) {
        unitFactory = &world.GetAspectFactory<UnitAspect>();
        storage = &world.GetStash<Items::ItemStorage>();
        state = &world.GetStash<PlayerUnitStateComponent>();
        regen = &world.GetStash<Combat::HealthRegenerationComponent>();
        templates = &world.GetStash<PlayerUnitTemplate>();
    }

    static void Extend(Kestrel::Ecs::FilterBuilder& builder) {
        UnitAspect::Extend(builder);
        builder.With<ControlledByPlayer>().With<UnitEquipmentComponent>().With<PlayerUnitStateComponent>();
    }

    Kestrel::Ecs::AspectFactory<UnitAspect>* unitFactory = nullptr;
    Kestrel::Ecs::Stash<Items::ItemStorage>* storage = nullptr;
    Kestrel::Ecs::Stash<PlayerUnitStateComponent>* state = nullptr;
    Kestrel::Ecs::Stash<Combat::HealthRegenerationComponent>* regen = nullptr;
    Kestrel::Ecs::Stash<PlayerUnitTemplate>* templates = nullptr;
};

}  // namespace Cobbleton::Units
