#pragma once

#include <memory>
#include <vector>

#include "combat/modifications/ModificationsFactory.h"
#include "combat/records/TurretBuildingState.h"
#include "combat/turrets/Turret.h"
#include "combat/turrets/TurretComponents.h"
#include "combat/turrets/TurretModel.h"
#include "items/receivers/views/ItemReceiverBalloon.h"
#include "platform/di/Inject.h"
#include "stages/spawn/CountedItemLoader.h"
#include "stages/spawn/SpawnSystem.h"


namespace Cobbleton::Combat {

// Builds a turret's components on its entity from its scene data, its template and its saved
// record (none for a fresh turret). Saved values are taken defensively: the shots left are
// clamped to the clip, a negative paid count counts as 0 (logged with the unique id). With a balloon
// pool, a payment zone that still asks for something shows what is missing over the turret.
class TurretFactory {
public:
    static void Create(Kestrel::Ecs::World& world, const Turret& data, const TurretTemplate& objectTemplate,
                       const TurretBuildingState* state, Kestrel::Ecs::Entity entity,
                       Items::ItemReceiverBalloon::Pool* balloons = nullptr);

private:
    static void CreateCommon(Kestrel::Ecs::World& world, const Turret& data, const TurretTemplate& objectTemplate,
                             Kestrel::Ecs::Entity entity);
    static void CreateRepairing(Kestrel::Ecs::World& world, const Turret& data,
                                const TurretTemplate& objectTemplate, bool isRepaired, Kestrel::Ecs::Entity entity);
    static void CreateReloading(Kestrel::Ecs::World& world, const Turret& data,
                                const TurretTemplate& objectTemplate, int remainShots, Kestrel::Ecs::Entity entity);
    static Kestrel::Ecs::Entity CreateZone(Kestrel::Ecs::World& world, const Turret& data,
                                           const TurretTemplate& objectTemplate,
                                           const std::vector<Items::CountedEntityItem>& price,
                                           const std::vector<Items::CountedEntityItem>& paid,
                                           Kestrel::Ecs::Entity entity, Items::ItemReceiverBalloon::Pool* balloons);
};

// Spawns the placed turrets: the template of each model loads its modifications, then its reload
// price, then its building price.
class TurretSpawnSystem final : public Stages::SpawnSystem<Turret, TurretTemplate, TurretComponent, TurretBuildingState> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<ModificationsFactory>,
                                             std::shared_ptr<Stages::CountedItemLoader>,
                                             Kestrel::Di::Optional<Items::ItemReceiverBalloon::Pool>>;
    TurretSpawnSystem(std::shared_ptr<ModificationsFactory> modificationsFactory,
                      std::shared_ptr<Stages::CountedItemLoader> countedItemLoader,
                      std::shared_ptr<Items::ItemReceiverBalloon::Pool> balloons = nullptr);

protected:
    Kestrel::Task<TurretTemplate> CreateTemplate(Turret data, Kestrel::CancellationToken token) override;
    void CreateRuntimeComponent(const Turret& data, const TurretTemplate& objectTemplate,
                                Kestrel::Ecs::Entity entity) override;
    void CreateRuntimeComponent(const Turret& data, const TurretTemplate& objectTemplate,
                                const TurretBuildingState& objectState, Kestrel::Ecs::Entity entity) override;

private:
    std::shared_ptr<ModificationsFactory> modificationsFactory;
    std::shared_ptr<Stages::CountedItemLoader> countedItemLoader;
    std::shared_ptr<Items::ItemReceiverBalloon::Pool> balloons;
};

}  // namespace Cobbleton::Combat
