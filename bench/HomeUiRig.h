#pragma once
// What the home UI benchmarks share: an engine over the bundled content pack (its templates and
// string tables, read at once), the classes its files name, the train's line, view and tab
// templates, and a world camera over the engine's camera maths.

#include <memory>
#include <string>
#include <string_view>

#include <vector>

#include <benchmark/benchmark.h>

#include "camera/BaseCameraAdapter.h"
#include "camera/CameraInterfaces.h"
#include "app/GameDataAssets.h"
#include "app/models/EditorDataSource.h"
#include "app/models/ModelsRepository.h"
#include "home/carriages/CarriageComponents.h"
#include "home/carriages/CarriageSkin.h"
#include "home/carriages/CarriageTemplate.h"
#include "home/components/BaseCarriageComponent.h"
#include "items/components/ItemDataModels.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "AllocationCounter.h"
#include "main/Player.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "units/components/PlayerComponents.h"
#include "world/CobbleWorld.h"
#include "world/SystemGroupIds.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/systems/WorldSystemGroup.h"

namespace BenchSupport {

inline constexpr float HomeFrameTime = 1.0f / 60.0f;

inline Kestrel::Engine::RuntimeOptions PackOptions() {
    Kestrel::Engine::RuntimeOptions options;
    options.contentDir = COBBLETON_ASSETS_DIR;
    return options;
}

// The engine of the pack; the component classes registered once for the process.
struct PackEngine {
    PackEngine() {
        static const bool registered = (Cobbleton::Player::RegisterComponents(), true);
        (void)registered;
        // The pack's settings and the item models the templates name (the game loads every model
        // at start-up).
        auto models = std::make_shared<Cobbleton::App::ModelsRepository>();
        for (const char* id : {"RES_WOOD", "RES_STONE", "RES_IRON", "RES_GOLD"}) {
            auto item = std::make_shared<Cobbleton::Items::ResourceDataModel>();
            item->SetName(id);
            models->AddModel(item);
        }
        runtime.GetAssets().SetEditorData(std::make_shared<Cobbleton::App::EditorDataSource>(
            runtime.GetAssets().ContentDir(), Cobbleton::App::GameDataAssets(), models));
    }
    // The root object of a template of the pack (loaded once).
    Kestrel::Engine::GameObject& Template(std::string_view key) { return runtime.GetTemplates().Load(key).Root(); }
    template <class T>
    T& TemplateComponent(std::string_view key) {
        T* component = Template(key).GetComponent<T>();
        if (component == nullptr) {
            throw std::runtime_error(std::string(key) + " holds no such component");
        }
        return *component;
    }

    std::shared_ptr<Kestrel::Engine::ManualClock> clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::FrameDriver driver{loop, clock, HomeFrameTime};
    Kestrel::Engine::PlatformEvents events{loop};
    Kestrel::Engine::Runtime runtime{loop, PackOptions(), &events};
};

// The home world (the default one, so that the templates' providers put their entities in it) with
// the systems a benchmark runs, and its frame.
struct HomeWorld {
    HomeWorld() {
        Cobbleton::Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_shared<Kestrel::Ecs::World>("Home");
        cobble = std::make_shared<Cobbleton::Ecs::CobbleWorld>(world);
    }
    ~HomeWorld() {
        if (pushed) {
            cobble->PopSystems();
        }
        world->Dispose();
    }
    void Push(std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>> update,
              std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>> late,
              std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>> cleanup = {}) {
        cobble->PushSystems(std::make_shared<Cobbleton::Ecs::Systems::WorldSystemGroup>(
            std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>>{}, std::move(update),
            std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>>{}, std::move(late), std::move(cleanup),
            Cobbleton::Ecs::SystemGroupIds::Stage));
        pushed = true;
    }
    void Frame() {
        world->Update(HomeFrameTime);
        world->LateUpdate(HomeFrameTime);
        world->CleanupUpdate(HomeFrameTime);
    }
    // A frame in which the player holds `count` of `item`: a storage change, as a collection or a
    // payment makes.
    void StorageChangeFrame(Kestrel::Ecs::Entity player, Kestrel::Ecs::Entity item, int count) {
        world->GetStash<Cobbleton::Items::ItemStorage>().Get(player).SetItem(Cobbleton::Items::CountedEntityItem(item, count));
        world->GetStash<Cobbleton::Items::ItemStorageChangedFrame>().Set(player, {});
        Frame();
        world->GetStash<Cobbleton::Items::ItemStorageChangedFrame>().Remove(player);
    }

    PackEngine engine;
    std::shared_ptr<Kestrel::Ecs::World> world;
    std::shared_ptr<Cobbleton::Ecs::CobbleWorld> cobble;
    bool pushed = false;
};

// Frames timed one per iteration, as TimeFrames does, with the engine's own frame run once every 60
// of them and not timed: it settles what the views' switches leave to it (the components' update
// lists compacted), as every game frame does. "allocs/frame" counts the timed frames only.
template <class Frame>
void TimeFramesWithEngine(benchmark::State& state, PackEngine& engine, int warmupFrames, Frame&& frame) {
    for (int i = 0; i < warmupFrames; ++i) {
        frame();
        engine.driver.RunFrame();
    }
    std::size_t untimed = 0;
    std::size_t count = 0;
    const std::size_t before = Allocations();
    for (auto _ : state) {
        frame();
        if (++count % 60 == 0) {
            state.PauseTiming();
            const std::size_t at = Allocations();
            engine.driver.RunFrame();
            untimed += Allocations() - at;
            state.ResumeTiming();
        }
    }
    state.counters["allocs/frame"] =
        static_cast<double>(Allocations() - before - untimed) / static_cast<double>(state.iterations());
}

// Counts the engine's log lines (and keeps them off the output), so that a frame that logs shows.
class CountingLogHandler final : public Kestrel::Engine::ILogHandler {
public:
    void LogFormat(Kestrel::Engine::LogType, std::string_view) override { ++lines; }
    void LogException(std::exception_ptr) override { ++lines; }
    std::size_t lines = 0;
};

// Puts a counting handler in for its lifetime.
struct QuietLog {
    QuietLog() : previous(Kestrel::Engine::Debug::SetHandler(counting)) {}
    ~QuietLog() { Kestrel::Engine::Debug::SetHandler(previous); }
    std::shared_ptr<CountingLogHandler> counting = std::make_shared<CountingLogHandler>();
    std::shared_ptr<Kestrel::Engine::ILogHandler> previous;
};

// The world camera's conversions, through an engine camera (the game's adapter adds its brain).
class WorldCamera final : public Kestrel::BaseCameraAdapter, public Kestrel::ICameraUtility {
public:
    using BaseCameraAdapter::BaseCameraAdapter;
    using Vector2 = Kestrel::Engine::Vector2;
    using Vector3 = Kestrel::Engine::Vector3;
    Vector3 ViewportToWorldPoint(Vector3 p) const override { return BaseCameraAdapter::ViewportToWorldPoint(p); }
    Vector3 WorldToScreenPoint(Vector3 p) const override { return BaseCameraAdapter::WorldToScreenPoint(p); }
    Vector3 WorldToViewportPoint(Vector3 p) const override { return BaseCameraAdapter::WorldToViewportPoint(p); }
    Vector3 ScreenToWorldPoint(Vector3 p) const override { return BaseCameraAdapter::ScreenToWorldPoint(p); }
    Kestrel::Engine::Ray ScreenPointToRay(Vector3 p) const override { return BaseCameraAdapter::ScreenPointToRay(p); }
    bool IsBoundsVisible(const Kestrel::Engine::Bounds& bounds, Vector3 modifier) const override {
        return BaseCameraAdapter::IsBoundsVisible(bounds, modifier);
    }
    bool IsWorldPointOnScreenBounds(Vector3, float) const override { return true; }
    bool IsScreenPointOnScreenBounds(Vector2, float) const override { return true; }
};

// A carriage model of three levels, each asking 10, 20 or 30 of `item` and an hour's construction.
inline Kestrel::Ecs::Entity CarriageTemplateEntity(Kestrel::Ecs::World& world, const std::string& id,
                                                   Kestrel::Ecs::Entity item) {
    const Kestrel::Ecs::Entity entity = world.CreateEntity();
    Cobbleton::Home::CarriageTemplate value;
    value.modelId = id;
    value.title = Kestrel::Engine::LocalizedString("Train", "WAREHOUSE_TITLE");
    for (int i = 0; i < 3; ++i) {
        Cobbleton::Home::CarriageTemplate::Level level;
        level.upgradePrice = {{item, 10 * (i + 1)}};
        level.constructionTime = 3600;
        value.levels.push_back(level);
    }
    world.GetStash<Cobbleton::Home::CarriageTemplate>().Set(entity, value);
    return entity;
}

// The player, holding `count` of `item`.
inline Kestrel::Ecs::Entity HomePlayer(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity item, int count) {
    const Kestrel::Ecs::Entity player = world.CreateEntity();
    world.GetStash<Cobbleton::Units::PlayerUnitStateComponent>().Set(player, {});
    world.GetStash<Cobbleton::Items::ItemStorage>().Set(player, Cobbleton::Items::ItemStorage::Create(nullptr));
    world.GetStash<Cobbleton::Items::ItemStorage>().Get(player).AddItem(item, count);
    return player;
}

// Lines of the pack's line template under `parent`, a warehouse skin of the pack in every slot,
// each slot a built carriage of `carriageTemplate` at level index 1: the slots, in order.
inline std::vector<Kestrel::Ecs::Entity> SpawnBuiltLines(PackEngine& engine, Kestrel::Ecs::World& world,
                                                         Kestrel::Engine::Transform& parent, int lines,
                                                         Kestrel::Ecs::Entity carriageTemplate) {
    auto& lineTemplate = engine.TemplateComponent<Cobbleton::Home::CarriageLineProvider>("Train/CarriageLine");
    auto& skinTemplate = engine.TemplateComponent<Cobbleton::Home::CarriageSkin>("Train/WarehouseSkin_1");
    std::vector<Kestrel::Ecs::Entity> slots;
    for (int i = 0; i < lines; ++i) {
        Cobbleton::Home::CarriageLineProvider& line = Kestrel::Engine::Instantiate(lineTemplate);
        line.OnSpawned(&parent, i);
        for (const Kestrel::Ecs::Entity slot :
             world.GetStash<Cobbleton::Home::CarriageLine>().Get(line.GetEntity()).carriageSlots) {
            auto& place = world.GetStash<Cobbleton::Home::CarriageSlotComponent>().Get(slot);
            place.skin = &Kestrel::Engine::Instantiate(skinTemplate, place.visualHolder.Get());
            world.GetStash<Cobbleton::Home::IsBuilt>().Set(slot, {});
            world.GetStash<Cobbleton::Home::BaseCarriageComponent>().Set(slot, {carriageTemplate, 1});
            slots.push_back(slot);
        }
    }
    return slots;
}

}  // namespace BenchSupport
