#pragma once

#include "home/carriages/CarriageComponents.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/components/FactoryTemplate.h"
#include "home/factory/FactoryComponents.h"
#include "home/inhabitants/InhabitantHomeComponents.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "items/receivers/ItemReceiver.h"
#include "platform/ecs/Aspect.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/Stash.h"
#include "world/timers/Timer.h"
#include "world/timers/TimerFlags.h"

namespace Cobbleton::Home {

// The typed view over one factory carriage (world.GetAspectFactory<FactoryAspect>().Get(slot)),
// read by the factory's systems and the train's UI. The time queries never give NaN: with a
// productivity of 0 they give +infinity and the progress 0.
struct FactoryAspect : Kestrel::Ecs::Aspect {
    Kestrel::Ecs::Stash<Home::FactoryComponent>* factoryStash = nullptr;
    Kestrel::Ecs::Stash<BaseCarriageComponent>* carriageStash = nullptr;
    Kestrel::Ecs::Stash<WorkerPlacementComponent>* placementStash = nullptr;
    Kestrel::Ecs::Stash<FactoryTemplate>* templateStash = nullptr;
    Kestrel::Ecs::Stash<Items::ItemStorage>* storageStash = nullptr;
    Kestrel::Ecs::Stash<Ecs::Timers::Timer>* timerStash = nullptr;
    Kestrel::Ecs::Stash<Ecs::Timers::TimerPausedFlag>* pausedStash = nullptr;
    Kestrel::Ecs::Stash<InhabitantHomeComponent>* inhabitantStash = nullptr;
    Kestrel::Ecs::Stash<InhabitantHomeTemplate>* inhabitantTemplateStash = nullptr;
    Kestrel::Ecs::Stash<Items::ItemTemplate>* itemTemplateStash = nullptr;
    Kestrel::Ecs::AspectFactory<Items::ItemReceiverAspect>* receivers = nullptr;
    Kestrel::Ecs::AspectFactory<InhabitantHomeAspect>* inhabitants = nullptr;
    Kestrel::Ecs::Filter* warehouses = nullptr;
    Kestrel::Ecs::Filter* playerStorages = nullptr;

    void OnGetAspectFactory(Kestrel::Ecs::World& world);

    const Kestrel::Ecs::Entity& Entity() const { return entity; }
    Home::FactoryComponent& FactoryComponent() const { return factoryStash->Get(entity); }
    BaseCarriageComponent& Carriage() const { return carriageStash->Get(entity); }
    WorkerPlacementComponent& WorkerPlacement() const { return placementStash->Get(entity); }
    FactoryTemplate& Template() const { return templateStash->Get(Carriage().templateEntity); }
    int LevelIndex() const { return Carriage().currentLevelIndex; }
    FactoryTemplate::Level& Level() const { return LevelAt(LevelIndex()); }
    // A level index outside the levels reads as the last level (an empty list throws).
    FactoryTemplate::Level& LevelAt(int level) const { return LevelOf(Template(), level); }
    bool IsMaxLevel() const { return static_cast<int>(Template().levels.size()) == LevelIndex() + 1; }
    const Items::CountedEntityItem& Item() const { return Level().resource; }
    int CurrentItemCount() const;
    int MaxItemCount() const { return Level().capacity; }
    int GetMaxItemCount(int level) const { return LevelAt(level).capacity; }
    bool IsPaused() const { return pausedStash->Has(TimerEntity()); }
    bool IsComplete() const;
    bool HasWorkers() const { return !WorkerPlacement().workers.empty(); }
    Kestrel::Ecs::Entity TimerEntity() const { return this->FactoryComponent().timerEntity; }

    int Productivity() const { return GetProductivity(LevelIndex()); }
    // The level's base count plus the current level's productivity of every worker.
    int GetProductivity(int level) const;

    // One level's time figures, read in one pass: the train's UI shows the time left and the
    // progress of every factory each frame.
    struct Timing {
        int productivity = 0;
        float maxTime = 0;
        float timeLeft = 0;
        // 0 while either time is unbounded.
        float Progress() const;
    };
    Timing GetTiming(int level) const { return TimingOf(LevelAt(level)); }
    Timing CurrentTiming() const;

    float GetMaxTime(int level) const { return GetTiming(level).maxTime; }
    float TimeLeft() const { return CurrentTiming().timeLeft; }
    float GetTimeLeft(int level) const { return GetTiming(level).timeLeft; }
    float Progress() const { return CurrentTiming().Progress(); }
    float GetProgress(int level) const { return GetTiming(level).Progress(); }
    // Some warehouse still has room at home for the factory's item.
    bool CanBeCollected() const;

    int StoredCount(const Items::CountedEntityItem& item) const;

private:
    static FactoryTemplate::Level& LevelOf(FactoryTemplate& factoryTemplate, int level);
    long long WorkersProductivity() const;
    int ProductivityAt(const FactoryTemplate::Level& data) const;
    Timing TimingOf(const FactoryTemplate::Level& data) const;
};

}  // namespace Cobbleton::Home
