/*
 * Copies the live state of dirty carriage slots into the home stage's records, matched by unique
 * id. A concrete kind says which slots are its own in HasTemplate and adds its fields in
 * UpdateState. Process is final and keeps the order: find or create the record, fill the common
 * fields, then the kind's own, then drop the dirty flag.
 */
#pragma once

#include <memory>
#include <type_traits>

#include "buildings/repair/RepairComponents.h"
#include "home/carriages/CarriageComponents.h"
#include "home/carriages/CarriageUtility.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/records/CarriageState.h"
#include "platform/di/Inject.h"
#include "platform/engine/Debug.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/records/HomeStageState.h"
#include "world/actions/UnlockComponents.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/EntityExtensions.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/timers/Timer.h"

namespace Cobbleton::Home {

// Writes the saved record of every dirty carriage of one kind (TState); a carriage of another kind
// stays dirty for that kind's system. The record is created on the first write.
template <class TState>
class BaseCarriageSerializationSystem
    : public Ecs::Systems::SimpleLateUpdateSystem<Stages::WorldObjectComponent, CarriageSlotComponent,
                                                  BaseCarriageComponent, Ecs::Database::IsDirtyFlag> {
    static_assert(std::is_base_of_v<CarriageState, TState>, "a carriage kind's record");

public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>>;
    explicit BaseCarriageSerializationSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates)
        : stageStates(std::move(stageStates)) {}

protected:
    // Whether the template entity is of this kind.
    virtual bool HasTemplate(Kestrel::Ecs::Entity templateEntity) = 0;
    // The kind's own fields.
    virtual void UpdateState(TState&, Kestrel::Ecs::Entity, Kestrel::Ecs::Entity) {}

    void Process(Kestrel::Ecs::Entity entity, Stages::WorldObjectComponent& object, CarriageSlotComponent& slot,
                 BaseCarriageComponent& base, Ecs::Database::IsDirtyFlag&, float) final {
        // Returns with the flag still set, since clearing it here would keep the system of the
        // carriage's real kind from saving it.
        if (!HasTemplate(base.templateEntity)) {
            return;
        }
        Kestrel::Ecs::World& world = *this->World();
        const std::shared_ptr<Stages::HomeStageState> home = stageStates->FetchHomeState();
        std::shared_ptr<TState> record;
        for (const auto& carriage : home->carriages) {
            if (carriage && carriage->uniqueId == object.uniqueId) {
                record = std::dynamic_pointer_cast<TState>(carriage);
                if (!record) {
                    // Not from this system's saves: left as it is rather than overwritten.
                    Kestrel::Engine::Debug::LogError("Запись вагона " + object.uniqueId + " другого вида");
                    // The flag goes even though nothing was written; otherwise the same error
                    // would be logged again on each update.
                    Ecs::Extensions::RemoveDirty(entity);
                    return;
                }
                break;
            }
        }
        if (!record) {
            // The ids are set before the record joins the list, because the search above finds it
            // by uniqueId on the next save.
            record = std::make_shared<TState>();
            record->modelId = object.modelId;
            record->uniqueId = object.uniqueId;
            home->AddObjectState(record);
        }
        const bool started = world.GetStash<CarriageUpgradeFrame>().Has(entity) ||
                             world.GetStash<CarriageBuildFrame>().Has(entity);
        // The start time is stamped just in the frame where a build or upgrade begins on a slot
        // marked broken. Later saves leave it alone, so saving during construction does not
        // restart the clock.
        if (started && world.GetStash<Buildings::BrokenObjectComponent>().Has(entity)) {
            record->constructionStartTimeDate = CarriageUtility::Now();
        }
        record->isLocked = world.GetStash<Ecs::Actions::IsLocked>().Has(entity);
        // A running timer means unfinished only at level 0: level 0 with a timer gives false,
        // level 1 with an upgrade timer gives true, as the earlier level still stands.
        record->isBuilt = (!world.GetStash<Ecs::Timers::Timer>().Has(entity) && !record->isLocked) ||
                          base.currentLevelIndex > 0;
        record->lineIndex = slot.lineIndex;
        record->carriageIndex = slot.index;
        record->levelIndex = base.currentLevelIndex;
        // Called after the common fields are filled, so an override can read or replace them.
        UpdateState(*record, entity, base.templateEntity);
        Ecs::Extensions::RemoveDirty(entity);
    }

private:
    std::shared_ptr<Stages::IStageStateRepository> stageStates;
};

}  // namespace Cobbleton::Home
