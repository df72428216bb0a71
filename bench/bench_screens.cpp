// links: cobbleton_ui_screens cobbleton_buildings_upgrade cobbleton_world cobbleton_items_components cobbleton_ui_common
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/upgrade/Upgrade.h"
#include "items/components/BackpackModel.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemTemplate.h"
#include "platform/di/Container.h"
#include "platform/ecs/World.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "ui/WindowContainer.h"
#include "ui/common/CommonControls.h"
#include "ui/common/CommonUiRegistration.h"
#include "ui/screens/InventoryWindow.h"
#include "ui/screens/ResizableWindowView.h"
#include "ui/screens/ScreensRegistration.h"
#include "ui/screens/upgrade/UpgradeBuildingWindow.h"
#include "world/CobbleWorld.h"

#include "AllocationCounter.h"

using namespace Kestrel::Engine;

namespace {

// Members are built in declaration order and destroyed in reverse: the loop needs the clock, the
// driver and events need the loop, and the runtime holds the address of events. Both benchmarks
// declare this struct first, so it outlives the other locals.
struct Engine {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FrameLoop loop{clock};
    FrameDriver driver{loop, clock, 1.0f / 60.0f};
    PlatformEvents events{loop};
    Runtime runtime{loop, {}, &events};
};

// Averages the allocations made since the caller's reading. Call it right after the loop, when the
// iteration count is final and teardown has not yet added allocations of its own. With 500 new
// allocations over 1,000 iterations it shows 0.5, so even a rare allocation stays visible.
void Report(benchmark::State& state, std::size_t before) {
    state.counters["allocations_per_iteration"] = benchmark::Counter(
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations()));
}

// The upgrade window open over a building with an offer: the check it runs every frame (the level
// unchanged, the price shown).
void BM_OpenUpgradeWindowFrameCheck(benchmark::State& state) {
    Engine engine;
    auto world = std::make_shared<Kestrel::Ecs::World>();
    auto cobble = std::make_shared<Cobbleton::Ecs::CobbleWorld>(world);
    auto inventory = std::make_shared<Cobbleton::Items::InventoryModel>();
    inventory->Initialize({});
    const auto gold = world->CreateEntity();
    world->GetStash<Cobbleton::Items::ItemTemplate>().Set(gold, Cobbleton::Items::ItemTemplate{"RES_GOLD"});
    const auto building = world->CreateEntity();
    // The fields are filled by position, so reordering them in the component changes what this
    // line means. The price names the gold entity itself, not its id, with a count of 4, while the
    // inventory was initialized empty.
    world->GetStash<Cobbleton::Buildings::UpgradeComponent>().Set(
        building, Cobbleton::Buildings::UpgradeComponent{2, {{gold, 4}}, 4, 6, {}});
    world->GetStash<Cobbleton::Buildings::UpgradeWindowOpenedFlag>().Set(building, {});
    // Committed before the window exists, so the building, its offer and the opened flag are in
    // place when the window first looks at the world.
    world->Commit();

    auto& root = GameObject::Create("UI Root");
    auto& container = root.AddComponent<Kestrel::Ui::WindowContainer>();
    auto& object = GameObject::Create("UpgradeBuildingWindow", &root.GetTransform());
    object.AddComponent<Canvas>();
    // The view's references are wired by hand, since no prefab supplies them. They are plain
    // pointers to components that belong to the game objects, so the objects have to stay alive as
    // long as the window ticks.
    auto& view = GameObject::Create("Content", &object.GetTransform()).AddComponent<Cobbleton::Ui::UpgradeBuildingContentView>();
    view.fromValue = &GameObject::Create("From", &view.GetTransform()).AddComponent<Text>();
    view.toValue = &GameObject::Create("To", &view.GetTransform()).AddComponent<Text>();
    view.level = &GameObject::Create("Level", &view.GetTransform()).AddComponent<Text>();
    auto& buttonObject = GameObject::Create("Upgrade", &view.GetTransform());
    buttonObject.AddComponent<Button>();
    auto& button = buttonObject.AddComponent<Cobbleton::Ui::UpgradeButton>();
    button.priceCount = &GameObject::Create("Price", &buttonObject.GetTransform()).AddComponent<Text>();
    view.upgradeButton = &button;
    auto& window = object.AddComponent<Cobbleton::Ui::UpgradeBuildingWindow>();
    window.upgradeBuildingView = &view;
    // The view is assigned first, then Construct hands over the world and inventory, then
    // Initialize ties the window to its container. Tick comes after all three.
    window.Construct(cobble, inventory);
    window.Initialize(container);
    // Ten ticks let the window fill its texts for the first time, so the timed ticks meet an
    // unchanged level and price.
    for (int i = 0; i < 10; ++i) {
        window.Tick();
    }
    // Read after the warm-up, so building the window and its first ticks do not count as
    // allocations per iteration.
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        window.Tick();
    }
    Report(state, before);
    world->Dispose();
}
BENCHMARK(BM_OpenUpgradeWindowFrameCheck)->Unit(benchmark::kNanosecond);

// The inventory window open over 30 limited resources, every slot spawned: the update its inventory's
// change event runs.
void BM_InventoryWindowUpdateOver30Resources(benchmark::State& state) {
    Engine engine;
    Cobbleton::Ui::RegisterCommonUiComponents();
    Cobbleton::Ui::RegisterScreenComponents();
    auto world = std::make_shared<Kestrel::Ecs::World>();
    auto container = Kestrel::Di::Container::Create();
    // The object model is set before anything is resolved, because the slot pool made by this
    // container has to create engine objects from a template.
    container->SetObjectModel(engine.runtime.GetObjectModel());
    auto backpack = std::make_shared<Cobbleton::Items::BackpackModel>();
    // The items below add up to 585 (counts 5 to 34), far under this capacity, so the backpack
    // limit does not get in the way.
    backpack->capacity = 10000;
    auto inventory = std::make_shared<Cobbleton::Items::InventoryModel>(backpack, nullptr, nullptr);
    std::vector<Cobbleton::Items::CountedEntityItem> held;
    for (int i = 0; i < 30; ++i) {
        const auto item = world->CreateEntity();
        world->GetStash<Cobbleton::Items::ItemTemplate>().Set(item,
                                                              Cobbleton::Items::ItemTemplate{"RES_" + std::to_string(i)});
        world->GetStash<Cobbleton::Items::ResourceTemplate>().Set(item, Cobbleton::Items::ResourceTemplate{false, false});
        // Each resource gets its own count, from 5 for RES_0 to 34 for RES_29, so the 30 slots do
        // not all show the same number.
        held.emplace_back(item, 5 + i);
    }
    inventory->Initialize(held);

    auto& root = GameObject::Create("InventoryWindow");
    root.AddComponent<RectTransform>();
    // The canvas starts disabled because the window is not open yet; OnOpen is called further
    // down.
    root.AddComponent<Canvas>().SetEnabled(false);
    auto& window = root.AddComponent<Cobbleton::Ui::InventoryWindow>();
    window.slotsRoot = &GameObject::Create("Slots", &root.GetTransform()).GetTransform();
    window.capacity.text = &GameObject::Create("Capacity", &root.GetTransform()).AddComponent<Text>();
    window.view = &root.AddComponent<Cobbleton::Ui::ResizableWindowView>();
    auto& slotTemplate = GameObject::Create("Slot");
    auto& slot = slotTemplate.AddComponent<Cobbleton::Ui::InventorySlot>();
    slot.slider = &slotTemplate.AddComponent<Cobbleton::Ui::CustomSlider>();
    slot.counter = &GameObject::Create("Counter", &slotTemplate.GetTransform()).AddComponent<Text>();
    // The template is switched off once its slider and counter are wired. It is there to be copied
    // by the pool, not to appear as a slot itself.
    slotTemplate.SetActive(false);
    auto& installer = root.AddComponent<Cobbleton::Ui::InventoryWindowInstaller>();
    installer.inventorySlot = &slot;
    // The installer needs its slot template first, and the bindings must be installed before the
    // next line can resolve the slot pool.
    installer.InstallBindings(*container);
    window.Construct(container->Resolve<Cobbleton::Ui::InventorySlot::Pool>(), inventory, backpack, nullptr, nullptr);
    // The opening task is kept but not awaited. The three frames below move the engine along by
    // hand, and the UpdateSlots calls between them bring the slots into being before timing
    // starts.
    auto opening = window.OnOpen({});
    for (int i = 0; i < 3; ++i) {
        engine.driver.RunFrame();
        window.UpdateSlots();
    }
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        // The update is called directly, with no inventory event raised and no frame run, so the
        // result covers the window's own pass over 30 slots whose counts stay the same.
        window.UpdateSlots();
    }
    Report(state, before);
    // The window closes first, while the container behind its slot pool and the world that owns
    // the item entities are both still there.
    window.CloseStackImmediate();
    container->Teardown();
    world->Dispose();
}
BENCHMARK(BM_InventoryWindowUpdateOver30Resources)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
