#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/sender/IAnalyticsWorldQueries.h"
#include "platform/di/Inject.h"

namespace Cobbleton::Ecs {
class ICobbleWorld;
}

namespace Cobbleton::Analytics {

// The sender's lookups over the one ECS world. "The player" is the first entity (in filter order)
// with PlayerUnitStateComponent and the component a lookup reads; whatever is missing (no such
// entity, a dead entity, a destroyed object) answers the default. Filters are asked for on every
// call: the sender looks things up a few times per event, and the world may be replaced by a reload.
class AnalyticsWorldQueries final : public IAnalyticsWorldQueries {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Ecs::ICobbleWorld>>;
    explicit AnalyticsWorldQueries(std::shared_ptr<Ecs::ICobbleWorld> world);

    // The tile view's id of the player's CurrentTileComponent.
    std::string PlayerTileId() const override;
    // The player's HealthComponent.
    int PlayerHealth() const override;
    int PlayerMaxHealth() const override;
    // The transform of the first entity with MovementComponent and PlayerUnitStateComponent.
    std::optional<Kestrel::Engine::Vector3> PlayerPosition() const override;
    // Through the player's ItemStorage.
    int PlayerItemCount(const std::string& itemId) const override;
    // The EquipmentTemplate id of the equipment's template entity.
    std::string EquipmentTemplateId(Kestrel::Ecs::Entity equipment) const override;
    // The EnemyUnitTemplate id of the enemy's template entity, and the enemy's own tile.
    std::string EnemyTemplateId(Kestrel::Ecs::Entity enemy) const override;
    std::string EnemyTileId(Kestrel::Ecs::Entity enemy) const override;
    // The InflictedDamage of the first damage entity whose Damage was applied to the unit.
    std::optional<LethalDamage> DamageToPlayer() const override;
    std::optional<LethalDamage> DamageTo(Kestrel::Ecs::Entity unit) const override;
    // The direct children of the manager's instance root that carry an active window, by class
    // name, each followed by its confirmation when the inventory or exchange window shows one.
    std::vector<std::string> OpenWindowNames(const Kestrel::Ui::WindowManager& manager) const override;

private:
    std::shared_ptr<Ecs::ICobbleWorld> world;
};

}  // namespace Cobbleton::Analytics
