/*
 * Does the parts of a carriage spawn that are the same for each kind, as free functions called by
 * the CarriageSpawnSystem template. When a queued spawn is released, a saved record is checked
 * first, then the slot gets its world-object identity, then the carriage is matched to a layout
 * entry of the locomotive and a fill request is raised. The functions keep no state of their own:
 * they write to stashes, the registry and the locomotive's builtTemplates, which the build system
 * reads to see which reserved places are taken.
 */
#include "home/carriages/CarriageSpawnSystem.h"

#include <fmt/format.h>

#include "buildings/repair/RepairComponents.h"
#include "platform/engine/Debug.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/worldobjects/IWorldObjectRegistry.h"
#include "world/actions/UnlockComponents.h"
#include "world/database/IRuntimeDatabase.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Home::CarriageSpawnDetail {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Debug;

void RegisterFrames(Kestrel::Ecs::World& world) {
    using Ecs::Common::OneFrame::CleanupOrder;
    Ecs::Extensions::RegisterOneFrameFilter<CarriageBuildFrame>(world, CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<CarriageFillSlotFrame>(world, CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<Buildings::RepairCompleteFrame>(world, CleanupOrder::Cleanup);
}

void LogTemplateFailure(const std::string& modelId, std::exception_ptr failure) {
    Debug::LogError(fmt::format("Шаблон вагона {} не загружен: {}", modelId, Kestrel::Engine::DescribeException(failure)));
}

// The first check that fails is logged and ends the test. A saved record must pass before
// RestoreAgainstLocomotive, which indexes the model's levels with levelIndex unchecked. On false
// the caller drops the spawn request and the loading mark.
bool IsRecordUsable(const CarriageState& record, bool ofKind, Stages::CarriageDataModel& model) {
    if (!ofKind) {
        Debug::LogError(fmt::format("Вагон {}: запись \"type\" \"{}\" не того вида, что модель {}", record.uniqueId,
                                    record.type, model.Id()));
        return false;
    }
    // A model with three levels accepts 0 to 2; one without levels accepts nothing.
    if (record.levelIndex < 0 || record.levelIndex >= static_cast<int>(model.Levels().size())) {
        Debug::LogError(fmt::format("Вагон {}: \"levelIndex\" {} вне уровней модели {}", record.uniqueId,
                                    record.levelIndex, model.Id()));
        return false;
    }
    if (record.carriageIndex != 0 && record.carriageIndex != 1) {
        Debug::LogError(
            fmt::format("Вагон {}: \"carriageIndex\" {} не 0 и не 1", record.uniqueId, record.carriageIndex));
        return false;
    }
    return true;
}

// Called only when the request held no saved state, so a restored carriage raises no build frame.
void MarkBuilt(Kestrel::Ecs::World& world, Entity slot) {
    world.GetStash<CarriageBuildFrame>().Set(slot, {});
    Ecs::Extensions::SetDirty(slot);
}

void SetCreated(Kestrel::Ecs::World& world, Stages::IWorldObjectRegistry& registry, Entity slot,
                const std::string& modelId, const std::string& uniqueId) {
    world.GetStash<Stages::WorldObjectComponent>().Set(slot, {modelId, uniqueId});
    registry.Add(modelId, uniqueId, slot);
}

// Levels above the reached one are not searched: at level index 1 of four levels, only the entries
// of 0 and 1 count. The result points into the locomotive's layout; the caller copies the entry to
// keep it.
const CarriageDataModelInfo* FindLayoutEntry(const LocomotiveAspect& locomotive, const CarriageState& record) {
    const int levels = static_cast<int>(locomotive.LocomotiveTemplate().levels.size());
    const int reached = locomotive.LevelIndex();
    // The reserved place first: the first reserved entry at the record's place decides.
    for (int i = 0; i < levels && i <= reached; ++i) {
        const CarriageDataModelInfo* atPlace = nullptr;
        for (const CarriageDataModelInfo& entry : locomotive.GetCarriageModels(i)) {
            if (entry.isReserved() && entry.model() && entry.slot().lineIndex == record.lineIndex &&
                entry.slot().carriageIndex == record.carriageIndex) {
                atPlace = &entry;
                break;
            }
        }
        if (atPlace != nullptr) {
            if (atPlace->model()->Id() == record.modelId) {
                return atPlace;
            }
            // Leaves the level loop, so the record can still match an unreserved entry below.
            break;  // the place is another kind's
        }
    }
    for (int i = 0; i < levels && i <= reached; ++i) {
        for (const CarriageDataModelInfo& entry : locomotive.GetCarriageModels(i)) {
            if (entry.model() && !entry.isReserved() && entry.model()->Id() == record.modelId) {
                return &entry;
            }
        }
    }
    return nullptr;
}

void RestoreAgainstLocomotive(Kestrel::Ecs::World& world, const LocomotiveAspect& locomotive,
                              CarriageLineProvider::Pool& linePool, const CarriageUtility& utility,
                              const CarriageState& record, Entity templateEntity, Stages::CarriageDataModel& model,
                              bool isNew, bool isPrebuilt) {
    const CarriageDataModelInfo* entry = FindLayoutEntry(locomotive, record);
    if (entry == nullptr || !entry->model()) {
        Debug::LogError(fmt::format("Локомотиву не доступна модель вагона: {}. Невозможно восстановить стейт",
                                    record.modelId));
        return;
    }
    locomotive.Locomotive().builtTemplates.push_back(*entry);
    const CarriageLine& line = locomotive.GetCarriageLine(linePool, record.lineIndex);
    // A saved carriageIndex was limited to 0 or 1 by IsRecordUsable, a new one comes from the slot
    // itself; `at` throws for an index outside the line.
    const Entity slot = line.carriageSlots.at(static_cast<std::size_t>(record.carriageIndex));
    const auto& levels = model.Levels();
    const float levelTime = static_cast<float>(levels[static_cast<std::size_t>(record.levelIndex)]->constructionTime);
    float timeLeft = 0;
    // Prebuilt wins over new, so a design carriage needs no construction time even without a saved
    // record. A new carriage waits the full time of its first level, a restored one what is left
    // of its saved level's time.
    if (isPrebuilt) {
        timeLeft = 0;
    } else if (isNew) {
        timeLeft = static_cast<float>(levels.front()->constructionTime);
    } else {
        timeLeft = utility.CalculateRepairTimeInSeconds(levelTime, record.constructionStartTimeDate);
        // With time left, say 40 seconds, none of these marks is set and the fill request carries
        // the 40 on.
        if (timeLeft <= 0 && record.isLocked) {
            // Built while the player was away: it waits to be opened.
            world.GetStash<Buildings::RepairCompleteFrame>().Set(slot, {});
            world.GetStash<Ecs::Actions::IsLocked>().Set(slot, {});
            world.GetStash<PlayRepairVfxRequest>().Set(slot, {});
        }
    }
    // The request sits on an entity of its own and names the slot, since the fill system reads
    // slotEntity and ignores the entity holding the frame.
    const Entity fill = Ecs::Extensions::CreateOneFrameEntity(world);
    world.GetStash<CarriageFillSlotFrame>().Set(fill, {templateEntity, slot, record.levelIndex, levelTime, timeLeft});
}

void RemoveAll(Stages::IWorldObjectRegistry& registry, Ecs::Database::IRuntimeDatabase& database,
               Kestrel::Ecs::World& world, const std::unordered_set<std::string>& ids) {
    std::vector<std::string> list(ids.begin(), ids.end());
    for (const std::string& id : list) {
        database.Remove(world, id);
    }
    registry.RemoveAll(list);
}

}  // namespace Cobbleton::Home::CarriageSpawnDetail
