#pragma once

#include "platform/ecs/World.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "units/player/PlayerComponents.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Kestrel::Engine {
class Slider;
class Text;
}  // namespace Kestrel::Engine

namespace Cobbleton::Units {

// The backpack holds the next level's price: the level is checked in the next update.
struct PlayerLevelUpRequest {};

// One-frame (cleanup): the player reached a new level; the record of the level reached (the last
// one when several were gained at once).
struct PlayerLevelUpFrame {
    PlayerUnitTemplate::Level newLevel;
};

// Written by the debug console's level commands; no game system serves it.
struct LevelUpCommandRequest {
    int level = 0;
};

// The HUD's level view: the shown level and a bar toward the next level's price.
struct PlayerLevelingView {
    Kestrel::Engine::Ref<Kestrel::Engine::Text> levelText;
    Kestrel::Engine::Ref<Kestrel::Engine::Slider> expSlider;

    // The bar shows only below the cap.
    void SetMaxLevel(bool isMaxLevel) const;

    // "levelText", "expSlider".
    static void DeclareFields(Kestrel::Engine::FieldList<PlayerLevelingView>& fields);
};

// Scene side: {"type": "PlayerLevelingViewProvider", "fields": {"levelText", "expSlider"}}.
class PlayerLevelingViewProvider final : public Kestrel::Ecs::ComponentProvider<PlayerLevelingView> {};

// Levels the player up for as long as the backpack pays the next price (a price of 0 is free),
// at a request and in the frame the player is created; one PlayerLevelUpFrame for the whole climb.
class PlayerLevelingSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    // Returns whether a level was gained.
    static bool CheckLevel(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity player);

private:
    Kestrel::Ecs::Filter* requested_ = nullptr;
    Kestrel::Ecs::Filter* created_ = nullptr;
};

// Puts the reached level in place: its modifications (keyed by the player) replace the previous
// level's, its stats become the base stats, its regeneration rates the unit's.
class PlayerChangeLevelSystem final : public Ecs::Systems::SimpleUpdateSystem<PlayerLevelUpFrame> {
protected:
    void Process(Kestrel::Ecs::Entity entity, PlayerLevelUpFrame& frame, float deltaTime) override;
};

// A player whose backpack changed and now holds the next price asks for a level check.
class PlayerLevelingTrackSystem final
    : public Ecs::Systems::SimpleUpdateSystem<PlayerUnitStateComponent, Items::ItemStorageChangedFrame> {
protected:
    void Process(Kestrel::Ecs::Entity entity, PlayerUnitStateComponent& state, Items::ItemStorageChangedFrame& changed,
                 float deltaTime) override;
};

// Shows the player's level and the bar toward the next price on every level view; a new view
// (ShouldUpdateFlag) is filled once as soon as a player exists.
class PlayerLevelingViewSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    struct LevelData {
        int level = 0;
        int required = 0;
        int current = 0;
        bool isMaxLevel = false;
    };

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    static LevelData GetLevelData(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity player);
    static void Apply(const PlayerLevelingView& view, const LevelData& data);

private:
    Kestrel::Ecs::Filter* created_ = nullptr;
    Kestrel::Ecs::Filter* leveled_ = nullptr;
    Kestrel::Ecs::Filter* changed_ = nullptr;
    Kestrel::Ecs::Filter* players_ = nullptr;
    Kestrel::Ecs::Filter* views_ = nullptr;
    Kestrel::Ecs::Filter* newViews_ = nullptr;
};

}  // namespace Cobbleton::Units
