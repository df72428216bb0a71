#pragma once

#include <memory>
#include <vector>

#include "home/components/InhabitantRole.h"
#include "home/locomotive/CarriageInfo.h"
#include "platform/ecs/Entity.h"
#include "platform/di/MemoryPool.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class GameObject;
class Transform;
}  // namespace Kestrel::Engine
namespace Cobbleton::Stages {
class CarriageDataModel;
}

namespace Cobbleton::Home {

class CarriageState;

// A line of the train: its two slot entities (index = slot index) and its own index.
struct CarriageLine {
    std::vector<Kestrel::Ecs::Entity> carriageSlots;
    int lineIndex = 0;
};

class CarriageSkin;

// A slot of a line; `index` is 0 or 1.
struct CarriageSlotComponent {
    int lineIndex = 0;
    int index = 0;
    // The carriage's skin is placed under it.
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> visualHolder;
    // The skin shown in the slot; none until the slot is filled.
    Kestrel::Engine::Ref<CarriageSkin> skin;
};

// The slot holds a finished carriage (also while an upgrade of it is built).
struct IsBuilt {};

// On an entity of its own, from the build window: build this carriage into a free slot.
struct CarriageBuildRequest {
    CarriageDataModelInfo info;
};

// On a carriage whose upgrade started, until the reception next reassigns the workers.
struct WaitingForAssignmentFlag {};

// A slot's scene object in the line template: where its carriage's skin goes.
struct CarriageSlot {
    static void DeclareFields(Kestrel::Engine::FieldList<CarriageSlot>& fields) {
        fields.Add("visualHolder", &CarriageSlot::visualHolder);
    }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> visualHolder;
};

// {"type": "CarriageSlotProvider", "fields": {"visualHolder": {"ref": …}}}.
class CarriageSlotProvider final : public Kestrel::Ecs::ComponentProvider<CarriageSlot> {};

// A line's scene object in the line template: its two slots, in order.
struct CarriageLineData {
    static void DeclareFields(Kestrel::Engine::FieldList<CarriageLineData>& fields) {
        fields.Add("carriageSlots", &CarriageLineData::carriageSlots);
    }
    std::vector<Kestrel::Engine::Ref<CarriageSlotProvider>> carriageSlots;
};

// The pooled line objects of the home stage: a line placed under the container with its index,
// as its entity (with CarriageLine).
class CarriageLineProvider final : public Kestrel::Ecs::ComponentProvider<CarriageLineData> {
public:
    class Pool {
    public:
        virtual ~Pool() = default;
        virtual Kestrel::Ecs::Entity Spawn(Kestrel::Engine::Transform* container, int lineIndex) = 0;
    };
    // The line objects made from the stage's line template (spawned with the parent and the index).
    class ObjectPool final : public Kestrel::Di::ObjectMemoryPool<CarriageLineProvider, Kestrel::Engine::Transform*, int> {
    protected:
        void Reinitialize(const std::shared_ptr<CarriageLineProvider>& item, Kestrel::Engine::Transform* parent,
                          int lineIndex) override;
    };

    // Named "CarriageLine {i}" under the parent (its local placement kept); its slots' entities get
    // their CarriageSlotComponent, its own entity the CarriageLine, all gone with the systems.
    void OnSpawned(Kestrel::Engine::Transform* parent, int lineIndex);
};

// On a slot: create a carriage of this model there. `state` is the saved record when restored.
struct CarriageSpawnRequest {
    CarriageSpawnRequest() = default;
    CarriageSpawnRequest(std::shared_ptr<Stages::CarriageDataModel> model, bool isPrebuilt)
        : model(std::move(model)), isPrebuilt(isPrebuilt) {}

    std::shared_ptr<Stages::CarriageDataModel> model;
    // The carriage stands on the train from the start, by the locomotive's design.
    bool isPrebuilt = false;
    std::shared_ptr<CarriageState> state;
};

// One frame (cleanup): a carriage was newly created on this slot in this frame.
struct CarriageBuildFrame {};

// One frame, on an entity of its own: show this slot's carriage at its level and start its
// construction timer when time is left.
struct CarriageFillSlotFrame {
    Kestrel::Ecs::Entity templateEntity;
    Kestrel::Ecs::Entity slotEntity;
    int levelIndex = 0;
    float totalConstructionTime = 0;
    float timeUntilConstruction = 0;
};

// The worker places of a carriage (or of the locomotive, for the player figure).
struct WorkerPlacementComponent {
    static WorkerPlacementComponent Create(int maxCount, InhabitantRole role) { return {{}, maxCount, role}; }
    bool HasEmptySlot() const { return static_cast<int>(workers.size()) < maxCount; }
    bool TryAdd(Kestrel::Ecs::Entity worker) {
        if (!HasEmptySlot()) {
            return false;
        }
        workers.push_back(worker);
        return true;
    }

    std::vector<Kestrel::Ecs::Entity> workers;
    int maxCount = 0;
    InhabitantRole inhabitantRole = InhabitantRole::Any;
};

// The inhabitant has a place in a carriage (not in the reception).
struct IsWorkingFlag {};

// One frame (cleanup): the workers of this carriage (or, on an entity of its own, of the whole
// train) were reassigned.
struct AssignmentChangedFrame {};

// The figure shown for an inhabitant (or the player) at a worker place.
struct InhabitantHomeView {
    std::shared_ptr<Kestrel::Engine::GameObject> skinPrefab;
};

// On a carriage slot or the locomotive: start the next level's construction (removed in the
// update that serves it).
struct CarriageUpgradeRequest {};
// One frame (cleanup): an upgrade was paid and its construction started in this frame.
struct CarriageUpgradeFrame {};

// On a spawned locomotive: the saved carriages to put back on the train; the prebuilt ones of the
// design that have no record yet are gathered while it is served.
struct CarriageStateRestoreRequest {
    std::vector<std::shared_ptr<CarriageState>> states;
    std::vector<CarriageDataModelInfo> prebuiltCarriages;
};

// The slot shows the coming-soon placeholder.
struct ComingSoonCarriage {};
// One frame (cleanup): the slot received a stub or coming-soon placeholder in this frame.
struct StubCarriageSpawnFrame {};

// On a slot: play the effect of a finished construction.
struct PlayRepairVfxRequest {};

}  // namespace Cobbleton::Home
