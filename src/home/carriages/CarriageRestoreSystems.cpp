/*
 * Puts carriages back on a spawned locomotive and reacts when one is repaired or unlocked. The
 * restore goes through the saved records first, then the design's entries with no matching record,
 * and leaves a CarriageSpawnRequest or a placeholder on the slots; the carriages themselves are
 * created from those requests elsewhere. Repair and unlock end in SetDirty, which hands the slot
 * to the serialization systems. The restore request is removed at the end, so the work is done
 * once per request.
 */
#include "home/carriages/CarriageRestoreSystems.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/models/IModelsRepository.h"
#include "buildings/repair/RepairComponents.h"
#include "home/records/CarriageState.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Template.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "stages/train/TrainDataModels.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"
#include "world/uniqueid/UniqueIdComponent.h"

namespace Cobbleton::Home {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Debug;

CarriageRestoreSystem::CarriageRestoreSystem(std::shared_ptr<CarriageLineProvider::Pool> linePool,
                                             std::shared_ptr<App::IModelsRepository> models,
                                             std::shared_ptr<Analytics::IAnalyticEventsSender> analytics)
    : linePool(std::move(linePool)), models(std::move(models)), analytics(std::move(analytics)) {}

void CarriageRestoreSystem::OnAwake() {
    SimpleUpdateSystem::OnAwake();
    locomotives = &World()->GetAspectFactory<LocomotiveAspect>();
    // Registers the cleanup of the mark that SpawnPlaceholder sets, so that it lasts one frame.
    Ecs::Extensions::RegisterOneFrameFilter<StubCarriageSpawnFrame>(*World(), Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

Entity CarriageRestoreSystem::SlotOf(const LocomotiveAspect& locomotive, int lineIndex, int carriageIndex) {
    // Lines are reached through the pool, so callers must check a saved index first. at() throws
    // if the line has no slot at carriageIndex.
    const CarriageLine& line = locomotive.GetCarriageLine(*linePool, lineIndex);
    return line.carriageSlots.at(static_cast<std::size_t>(carriageIndex));
}

void CarriageRestoreSystem::Process(Entity entity, CarriageStateRestoreRequest& request, float) {
    Kestrel::Ecs::World& world = *World();
    const LocomotiveAspect locomotive = locomotives->Get(entity);
    // One line per two entries of the design, and the lines its reserved places name: a record
    // beyond them cannot stand for a slot of this train.
    int entries = 0;
    int lineCount = 0;
    for (const auto& level : locomotive.LocomotiveTemplate().levels) {
        for (const CarriageDataModelInfo& info : level.carriageModels) {
            ++entries;
            // These entries become placeholders at a fixed place, so the train must reach that
            // line even when the number of entries alone would give fewer.
            if (info.isReserved() || info.model() == nullptr) {
                lineCount = std::max(lineCount, info.slot().lineIndex + 1);
            }
        }
    }
    lineCount = std::max(lineCount, (entries + 1) / 2);
    auto& spawnRequests = world.GetStash<CarriageSpawnRequest>();
    for (const std::shared_ptr<CarriageState>& record : request.states) {
        if (!record) {
            continue;
        }
        // A bad record is logged and skipped before SlotOf is called, so it neither asks for an
        // extra line nor stops the other carriages from being restored.
        if (record->lineIndex < 0 || record->lineIndex >= lineCount || record->carriageIndex < 0 ||
            record->carriageIndex > 1) {
            Debug::LogError(fmt::format("Вагон {} вне поезда: линия {}, место {}", record->uniqueId,
                                        record->lineIndex, record->carriageIndex));
            continue;
        }
        std::shared_ptr<Stages::CarriageDataModel> model;
        if (models->HasModel(record->modelId)) {
            // HasModel does not tell the model's type, so a lookup that throws is treated like a
            // missing model: this record is skipped and the rest go on.
            try {
                model = models->GetModel<Stages::CarriageDataModel>(record->modelId);
            } catch (const std::exception&) {
                model = nullptr;
            }
        }
        if (!model) {
            Debug::LogError(fmt::format("Вагон {}: нет модели {}", record->uniqueId, record->modelId));
            continue;
        }
        CarriageSpawnRequest spawn(model, false);
        // The record travels with the request so that the new carriage can take up its saved
        // state; prebuilt ones below are sent without one.
        spawn.state = record;
        spawnRequests.Set(SlotOf(locomotive, record->lineIndex, record->carriageIndex), std::move(spawn));
    }

    // True when some non-null record matches. It looks through all records of the request,
    // including those the loop above skipped.
    const auto saved = [&request](auto&& matches) {
        for (const auto& record : request.states) {
            if (record && matches(*record)) {
                return true;
            }
        }
        return false;
    };
    for (const auto& level : locomotive.LocomotiveTemplate().levels) {
        for (const CarriageDataModelInfo& info : level.carriageModels) {
            // Must be tested first, as the other branches read info.model(). An entry without a
            // model is shown as coming soon.
            if (info.model() == nullptr) {
                SpawnPlaceholder(locomotive, info, false);
            } else if (info.slot().prebuilt) {
                // Prebuilt carriages are matched by unique id alone. Once a record with that id
                // exists, neither the spawn nor the analytics event at level 1 is repeated on the
                // next restore.
                if (!saved([&info](const CarriageState& r) { return r.uniqueId == info.slot().uniqueId; })) {
                    request.prebuiltCarriages.push_back(info);
                    analytics->SendCarriageUpgrade(info.model()->Id(), 1);
                }
            } else if (info.isReserved()) {
                // A reserved place has no unique id to compare here, so model, line and slot must
                // all agree. A carriage already saved there keeps the stub away.
                if (!saved([&info](const CarriageState& r) {
                        return r.modelId == info.model()->Id() && r.lineIndex == info.slot().lineIndex &&
                               r.carriageIndex == info.slot().carriageIndex;
                    })) {
                    SpawnPlaceholder(locomotive, info, true);
                }
            }
        }
    }
    for (const CarriageDataModelInfo& info : request.prebuiltCarriages) {
        const Entity slot = SlotOf(locomotive, info.slot().lineIndex, info.slot().carriageIndex);
        // With no record to bring an id, the design's id is put on the slot; it is the one that
        // saved records are compared with above.
        world.GetStash<Ecs::UniqueId::UniqueIdComponent>().Set(slot, {info.slot().uniqueId});
        spawnRequests.Set(slot, CarriageSpawnRequest(info.model(), true));
    }
    // Comes last because request is read up to here. If it stayed, the next update would add the
    // placeholders a second time.
    world.GetStash<CarriageStateRestoreRequest>().Remove(entity);
}

void CarriageRestoreSystem::SpawnPlaceholder(const LocomotiveAspect& locomotive, const CarriageDataModelInfo& info,
                                             bool stub) {
    Kestrel::Ecs::World& world = *World();
    const Entity slot = SlotOf(locomotive, info.slot().lineIndex, info.slot().carriageIndex);
    // Only the coming-soon kind is marked for good; a stub leaves just the one-frame mark below.
    if (!stub) {
        world.GetStash<ComingSoonCarriage>().Set(slot, {});
    }
    const auto& prefab = stub ? locomotive.Locomotive().carriageStub : locomotive.Locomotive().comingSoonCarriage;
    Kestrel::Engine::Transform* holder = world.GetStash<CarriageSlotComponent>().Get(slot).visualHolder.Get();
    // Either may be absent: then nothing is shown, but the slot still gets its frame mark, so
    // systems that wait for it react the same way.
    if (prefab != nullptr && holder != nullptr) {
        Kestrel::Engine::Instantiate(*prefab, holder);
    }
    world.GetStash<StubCarriageSpawnFrame>().Set(slot, {});
}

void CarriageRepairSystem::Process(Entity entity, CarriageSlotComponent&, BaseCarriageComponent& base,
                                   Buildings::RepairCompleteFrame&, float) {
    Kestrel::Ecs::World& world = *World();
    // Shows the carriage again at its current level. Both times are 0, so no construction timer is
    // started for work that has just ended.
    world.GetStash<CarriageFillSlotFrame>().Set(entity, {base.templateEntity, entity, base.currentLevelIndex, 0, 0});
    Ecs::Extensions::SetDirty(entity);
}

CarriageUnlockSystem::CarriageUnlockSystem(std::shared_ptr<Quest::QuestEventHandler> questEvents)
    : questEvents(std::move(questEvents)) {}

void CarriageUnlockSystem::Process(Entity entity, Stages::WorldObjectComponent& object, BaseCarriageComponent&,
                                   Ecs::Actions::ObjectUnlockedFrame&, float) {
    // The lock state is part of the saved record, so the slot is marked for saving before the
    // quests hear of the unlock.
    Ecs::Extensions::SetDirty(entity);
    questEvents->FireEvent(Quest::CarriageUnlockEvent(entity, object.modelId));
}

}  // namespace Cobbleton::Home
