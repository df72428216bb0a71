// links: cobbleton_ui_hud_controllers cobbleton_platform_tween
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "items/components/InventoryModel.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "platform/ecs/World.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenManager.h"
#include "ui/hud/ItemSlots.h"
#include "ui/hud/MarkerComponents.h"
#include "ui/hud/ResourcesViewComponents.h"
#include "ui/hud/controllers/HUDInstallers.h"
#include "ui/hud/controllers/HudSystems.h"
#include "ui/hud/controllers/ResourcesSystems.h"
#include "units/Unit.h"
#include "units/components/PlayerComponents.h"

#include "AllocationCounter.h"

using namespace Kestrel;
using Cobbleton::Items::CountedEntityItem;
using Engine::GameObject;

namespace {

// Measures the HUD systems in two situations, at rest and under a storage change in every frame,
// and counts heap allocations next to the time. EngineLoop sets up the engine services; HudWorld
// builds the world, the inventory, the resources panel and the player on top of them. Both
// benchmarks declare the engine first, so the HUD is torn down while the services still exist.
// They call the world's phases directly instead of going through the frame driver. Warm-up frames
// come before the allocation baseline is read, so first-use growth isn't charged to the timed
// frames.
struct EngineLoop {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    // Members are initialized in the order of declaration: the loop takes the clock, and
    // everything below takes the loop. Moving a line up would pass on an object that isn't built
    // yet.
    Engine::FrameLoop loop{clock};
    Engine::FrameDriver driver{loop, clock, 1.0f / 60.0f};
    Tween::TweenManager tweens{loop};
    Engine::PlatformEvents events{loop};
    Engine::Runtime runtime{loop, {}, &events};
};

// A world with the HUD's per-frame systems, resource kinds, an inventory and a resources panel whose
// slots are copies of a template (made by hand, as the UI root's factory would).
struct HudWorld {
    explicit HudWorld(int kinds) {
        Cobbleton::Ui::RegisterHudComponents();
        group = world->CreateSystemsGroup();
        group->AddSystem(std::make_shared<Cobbleton::Ui::MarkerHintTargetSystem>(nullptr, CancellationToken()));
        group->AddSystem(std::make_shared<Cobbleton::Ui::MarkerTargetingSystem>(nullptr));
        // This system and the panel slots made below share one inventory model, so both read the
        // same counts.
        group->AddSystem(std::make_shared<Cobbleton::Ui::StaticItemSlotSystem>(inventory, nullptr, CancellationToken()));
        group->AddSystem(std::make_shared<Cobbleton::Ui::ZoomButtonSystem>());
        group->AddSystem(std::make_shared<Cobbleton::Ui::HomeButtonViewSystem>());
        group->AddSystem(std::make_shared<Cobbleton::Ui::HudNotificationSystem>());
        group->AddSystem(std::make_shared<Cobbleton::Ui::ResourcesViewSystem>());
        world->AddSystemsGroup(0, group);

        std::vector<CountedEntityItem> held;
        for (int i = 0; i < kinds; ++i) {
            const Ecs::Entity kind = world->CreateEntity();
            world->GetStash<Cobbleton::Items::ItemTemplate>().Set(kind, {"RES_" + std::to_string(i)});
            // Every fifth kind has the first flag set: kinds 0 and 5 out of 10, or six kinds out
            // of 30.
            world->GetStash<Cobbleton::Items::ResourceTemplate>().Set(kind, {i % 5 == 0, false});
            // The parameter hides the member of the same name, hence the explicit this.
            this->kinds.push_back(kind);
            held.push_back({kind, 10});
        }
        // The same list, 10 of each kind, fills the inventory here and the player's storage
        // further down, so the two agree before the first frame.
        inventory->Initialize(held);

        GameObject& slotObject = GameObject::Create("SlotTemplate");
        // The template is switched off, as it serves just as the source for copies.
        slotObject.SetActive(false);
        auto& slotTemplate = slotObject.AddComponent<Cobbleton::Ui::DynamicItemSlot>();
        slotTemplate.icon = &GameObject::Create("Icon", &slotObject.GetTransform()).AddComponent<Engine::Image>();
        slotTemplate.count.text = &GameObject::Create("Count", &slotObject.GetTransform()).AddComponent<Engine::Text>();
        auto factory = std::make_shared<Cobbleton::Ui::DynamicItemSlot::Factory>();
        // Copies the template's object, finds the slot component on the copy and binds it to the
        // inventory and its item. The lambda captures this, so the factory may be used only while
        // this HudWorld is alive and stays in place.
        factory->SetCreator([this](Engine::Ref<Cobbleton::Ui::DynamicItemSlot> prefab, CountedEntityItem item, bool special) {
            GameObject& copy = Engine::Instantiate(prefab->GetGameObject());
            auto* slot = copy.GetComponent<Cobbleton::Ui::DynamicItemSlot>();
            slot->Construct(inventory, item, special);
            // The pointer shares the ownership the component already has; the cast restores the
            // slot type, because shared_from_this yields a pointer to a base.
            return std::static_pointer_cast<Cobbleton::Ui::DynamicItemSlot>(slot->shared_from_this());
        });
        GameObject& panel = GameObject::Create("Resources");
        view = &panel.AddComponent<Cobbleton::Ui::ResourcesView>();
        view->slotRoot = &GameObject::Create("Slots", &panel.GetTransform()).GetTransform();
        view->slotTemplate = &slotTemplate;
        // The slot root and the template are assigned before Construct, and the view enters the
        // world only after it.
        view->Construct(factory);
        const Ecs::Entity viewEntity = world->CreateEntity();
        world->GetStash<Cobbleton::Ui::ResourcesViewComponent>().Set(viewEntity, {view});

        player = world->CreateEntity();
        world->GetStash<Cobbleton::Units::PlayerUnitStateComponent>().Set(player, {});
        auto storage = Cobbleton::Items::ItemStorage::Create(nullptr);
        for (const CountedEntityItem& item : held) {
            storage.AddItem(item);
        }
        world->GetStash<Cobbleton::Items::ItemStorage>().Set(player, std::move(storage));
        // The marker is set once the storage is in place, lasts for the single frame below and is
        // then removed by hand, so later frames don't see the player as newly created.
        world->GetStash<Cobbleton::Units::UnitCreatedFrame>().Set(player, {false});
        Frame();
        world->GetStash<Cobbleton::Units::UnitCreatedFrame>().Remove(player);
    }
    ~HudWorld() {
        // The group leaves the world before the world is disposed of.
        world->RemoveSystemsGroup(*group);
        world->Dispose();
    }

    // Initialized static slots, each for one of the kinds.
    void AddStaticSlots(int count) {
        // Kinds are handed out in turn: with 20 slots and 10 kinds, slots 0 and 10 both show kind
        // 0. The remainder needs at least one kind, so the world must not be built with zero
        // kinds.
        for (int i = 0; i < count; ++i) {
            GameObject& object = GameObject::Create("StaticSlot");
            Cobbleton::Ui::StaticItemSlot slot;
            slot.icon = &GameObject::Create("Icon", &object.GetTransform()).AddComponent<Engine::Image>();
            slot.count = &GameObject::Create("Count", &object.GetTransform()).AddComponent<Engine::Text>();
            slot.gameObject = &object;
            slot.item = {kinds[static_cast<std::size_t>(i) % kinds.size()], 10};
            const Ecs::Entity entity = world->CreateEntity();
            world->GetStash<Cobbleton::Ui::StaticItemSlot>().Set(entity, std::move(slot));
            // The loaded item names the same kind as the slot's own item, and the flag marks the
            // slot as initialized, so no slot starts out with setup pending.
            world->GetStash<Cobbleton::Ui::ItemSlotLoadedItem>().Set(entity, {kinds[static_cast<std::size_t>(i) % kinds.size()]});
            world->GetStash<Cobbleton::Ui::InitializedSlotFlag>().Set(entity, {});
        }
    }
    void AddButtons() {
        world->GetStash<Cobbleton::Ui::MarkerView>().Set(world->CreateEntity(), {});
        world->GetStash<Cobbleton::Ui::ZoomButton>().Set(world->CreateEntity(), {&GameObject::Create("Zoom")});
        world->GetStash<Cobbleton::Ui::HomeButtonView>().Set(world->CreateEntity(), {});
        world->GetStash<Cobbleton::Ui::EquipmentWindowButton>().Set(world->CreateEntity(), {});
    }
    // There is no cleanup phase here, so whoever sets a one-frame component must remove it after
    // the call.
    void Frame() {
        world->Update(1.0f / 60.0f);
        world->LateUpdate(1.0f / 60.0f);
    }

    std::shared_ptr<Ecs::World> world = std::make_shared<Ecs::World>("Hud");
    std::shared_ptr<Ecs::SystemsGroup> group;
    std::shared_ptr<Cobbleton::Items::InventoryModel> inventory = std::make_shared<Cobbleton::Items::InventoryModel>();
    std::vector<Ecs::Entity> kinds;
    // Not owned: the view belongs to the panel object made in the constructor.
    Cobbleton::Ui::ResourcesView* view = nullptr;
    Ecs::Entity player;
};

}  // namespace

// The HUD's per-frame systems with nothing to do: 20 static slots, a panel of 10 kinds, the marker,
// zoom, home and equipment buttons; no change reaches them in the timed frames.
static void BM_HudSystemsIdle(benchmark::State& state) {
    EngineLoop engine;
    HudWorld hud(10);
    hud.AddStaticSlots(20);
    hud.AddButtons();
    // One simulated second of warm-up, before the baseline is read.
    for (int i = 0; i < 60; ++i) {
        hud.Frame();
    }
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        hud.Frame();
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HudSystemsIdle);

// A storage change of the player's 30 kinds: one kind gained and another spent (never to 0) each
// frame, so the mirror is adjusted and reordered and the panel's 30 slots moved.
static void BM_StorageChangeReordersThePanel(benchmark::State& state) {
    EngineLoop engine;
    HudWorld hud(30);
    auto& changes = hud.world->GetStash<Cobbleton::Items::ItemStorageChangedFrame>();
    std::size_t turn = 0;
    // Gains one of kind turn and spends one of the kind seven places on, wrapping at the end. With
    // 30 kinds, turn 0 gains kind 0 and spends kind 7; turn 23 gains kind 23 and spends kind 0.
    // Over 30 turns each kind is gained once and spent once, so kinds 0 to 6 move between 10 and
    // 11 and the others between 9 and 10.
    auto change = [&] {
        auto frame = Cobbleton::Items::ItemStorageChangedFrame::Create();
        const std::size_t n = hud.kinds.size();
        frame.input->push_back({{hud.kinds[turn % n], 1}});
        frame.output->push_back({{hud.kinds[(turn + 7) % n], 1}});
        ++turn;
        changes.Set(hud.player, std::move(frame));
        hud.Frame();
        // Removed right after the frame, so the next turn brings a new record instead of meeting
        // the old one.
        changes.Remove(hud.player);
    };
    // 120 turns are four full rounds of 30 kinds, so the gains and spends have cancelled out when
    // measuring begins.
    for (int i = 0; i < 120; ++i) {
        change();
    }
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        change();
    }
    // The change record is built inside the timed loop, so whatever it allocates is part of this
    // figure.
    state.counters["allocations_per_frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
    // Reported so that a reader can check that the panel really held a slot for each kind.
    state.counters["slots"] = static_cast<double>(hud.view->Slots().size());
}
BENCHMARK(BM_StorageChangeReordersThePanel);

BENCHMARK_MAIN();
