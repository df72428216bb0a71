#pragma once

#include <memory>

#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/ecs/World.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Units {

class UnitCanvasView;
class UnitSettings;

// Keeps each unit's canvas in step: shows (coloured by side) and hides health bars on request,
// and sets a bar's values after damage, regeneration or a stats change.
class UnitCanvasSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    // Raised when a request turns a bar on or off (the view, shown); for the player's console.
    static Kestrel::Event<const UnitCanvasView&, bool>& OnHealthBarToggled();

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void UpdateBar(Kestrel::Ecs::Entity unit);

    Kestrel::Ecs::Filter* shown_ = nullptr;
    Kestrel::Ecs::Filter* hidden_ = nullptr;
    Kestrel::Ecs::Filter* damages_ = nullptr;
    Kestrel::Ecs::Filter* regenerated_ = nullptr;
    Kestrel::Ecs::Filter* statsUpdated_ = nullptr;
};

// Marks the enemies that are too strong for the player's weapon: an enemy whose level index stands
// `lethalLevelDiff` or more above the weapon's level index (0 without a weapon). Marks change when
// a player unit or an enemy is created and when the worn weapon changes; the preview and units
// without equipment are no player units here.
class UnitLevelStateSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<UnitSettings>>;
    explicit UnitLevelStateSystem(std::shared_ptr<UnitSettings> settings);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    int WeaponLevel(Kestrel::Ecs::Entity unit);
    void Mark(Kestrel::Ecs::Entity enemy, int weaponLevel);
    void MarkAll(int weaponLevel);

    int lethalLevelDiff_ = 3;
    Kestrel::Ecs::Filter* enemies_ = nullptr;
    Kestrel::Ecs::Filter* players_ = nullptr;
    Kestrel::Ecs::Filter* createdPlayers_ = nullptr;
    Kestrel::Ecs::Filter* createdOthers_ = nullptr;
    Kestrel::Ecs::Filter* equipped_ = nullptr;
    Kestrel::Ecs::Filter* removed_ = nullptr;
    Kestrel::Ecs::Filter* upgraded_ = nullptr;
};

}  // namespace Cobbleton::Units
