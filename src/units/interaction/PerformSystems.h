#pragma once

#include <memory>
#include <string>

#include "app/models/BaseSettings.h"
#include "platform/ecs/World.h"
#include "world/systems/BaseSystemSettings.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Fx {
class IVFXPlayer;
}

namespace Cobbleton::Units {

struct PerformComponent;

// Editor data of work: the delay between being allowed to work and the first cycle, and the
// upgrade-tool hint's delay and texts (read by the hint).
class PerformSystemSettings final : public App::BaseSettings, public Ecs::Systems::BaseSystemSettings {
public:
    float performDelay = 0;
    float upgradeToolHintDelay = 0;
    std::string shouldUpgradeToolMessage;
    std::string toolLevelCaption;

    // "performDelay", "upgradeToolHintDelay", "shouldUpgradeToolMessage", "toolLevelCaption".
    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

// Counts the preparation time and lets the performer work after performDelay.
class PerformPreparationSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    explicit PerformPreparationSystem(std::shared_ptr<PerformSystemSettings> settings);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<PerformSystemSettings> settings_;
    Kestrel::Ecs::Filter* preparing_ = nullptr;
};

// Work cycles: start on fresh contacts with a workable target, break when blocked before the hit,
// progress at the tool's speed, and emit one PerformAction at the clip's hit moment.
class PerformSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void TryStartPerform(Kestrel::Ecs::Entity entity);
    // The tool's clip hit moment; false (said once) when the tool cannot cycle.
    bool TryGetPointer(Kestrel::Ecs::Entity entity, Kestrel::Ecs::Entity tool, float& pointer, float& speed);

    Kestrel::Ecs::Filter* start_ = nullptr;
    Kestrel::Ecs::Filter* break_ = nullptr;
    Kestrel::Ecs::Filter* progress_ = nullptr;
    Kestrel::Ecs::Filter* hit_ = nullptr;
};

// Plays the work clip at the cycle's speed and the unit's "perform_cast" effect.
class PerformAnimationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    explicit PerformAnimationSystem(std::shared_ptr<Fx::IVFXPlayer> vfxPlayer);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Fx::IVFXPlayer> vfxPlayer_;
    Kestrel::Ecs::Filter* started_ = nullptr;
};

}  // namespace Cobbleton::Units
