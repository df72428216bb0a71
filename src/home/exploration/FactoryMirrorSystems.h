#pragma once

#include <memory>
#include <vector>

#include "home/components/InhabitantRole.h"
#include "home/exploration/CarriageMirrorLoadingSystem.h"
#include "home/records/FactoryState.h"
#include "platform/ecs/Filter.h"
#include "stages/train/TrainDataModels.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Home {

// The factory's data levels for its mirror, straight from the data model (no item template loads).
struct CarriageFactoryTemplate {
    InhabitantRole inhabitantRole = InhabitantRole::Any;
    std::vector<Stages::FactoryDataModel::FactoryLevel> levels;
};

// On a producing factory's mirror: its saved record and the data of its saved level.
struct CarriageFactoryComponent {
    std::shared_ptr<FactoryState> state;
    Stages::FactoryDataModel::FactoryLevel currentLevel;
};

// Gives a factory mirror that was producing when saved its data and an empty worker placement.
class CarriageFactoryLoadingSystem final
    : public CarriageMirrorLoadingSystem<Stages::FactoryDataModel, CarriageFactoryTemplate, FactoryState> {
protected:
    Kestrel::Task<CarriageFactoryTemplate> LoadTemplateAsync(std::shared_ptr<Stages::FactoryDataModel> model,
                                                             Kestrel::Ecs::Entity templateEntity,
                                                             Kestrel::CancellationToken token) override;
    void ProcessInternal(Kestrel::Ecs::Entity mirror, const CarriageFactoryTemplate& data,
                         const std::shared_ptr<FactoryState>& state) override;
};

// A factory mirror whose countdown ended is full.
class CarriageFactoryProgressSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* finished = nullptr;
};

// Predicts, in the frames that change its inputs (the mirrors loaded, an inhabitant mirror
// spawned), when each factory's storage will be full, as a countdown on its mirror. Whole cycles
// are counted up, so the notification never comes before the factory is full.
class CarriageFactoryProcessSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    // Seconds until a factory holding `produced` items of `capacity` is full, making `perCycle`
    // per cycle of `duration` seconds with `remaining` seconds left in the current one.
    static float SecondsToFull(int capacity, float produced, float perCycle, float duration, float remaining);

private:
    Kestrel::Ecs::Filter* loadedFrame = nullptr;
    Kestrel::Ecs::Filter* spawned = nullptr;
    Kestrel::Ecs::Filter* factories = nullptr;
};

}  // namespace Cobbleton::Home
