// links: cobbleton_buildings_craft cobbleton_buildings_getters
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/components/BuildingComponents.h"
#include "buildings/craft/CraftBuilding.h"
#include "buildings/craft/CraftBuildingView.h"
#include "buildings/getters/ResourceGetter.h"
#include "buildings/storage/StorageSystems.h"
#include "buildings/upgrade/Upgrade.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "platform/di/Container.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Text.h"
#include "stages/components/WorldObjectComponent.h"
#include "units/collision/CollisionComponents.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"
#include "world/SystemGroupIds.h"
#include "world/WorldReadyFlag.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/systems/WorldSystemGroup.h"

#include "AllocationCounter.h"
#include "EngineRig.h"
#include "FrameTiming.h"

namespace {

namespace Engine = Kestrel::Engine;
using namespace Cobbleton;
using namespace Cobbleton::Buildings;
using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

// These two counts drive the creation loops in ProductionStage. The benchmark's name spells them
// out, so the name and the counts have to change together.
constexpr int CraftBuildings = 50;
constexpr int Getters = 50;
using BenchSupport::EngineRig;
using BenchSupport::FrameTime;
// Stocks and capacities no run of the benchmark uses up: every building keeps producing.
constexpr int Plenty = 100000000;

// 50 sawmills (2 wood + 1 gold -> 1 plank every 3 s, their counters shown) and 50 quarries (a
// stone every 2 s, their counters shown), each with an upgrade offer and a popup anchor; the
// player stands in the input zones of two sawmills holding nothing they take, and touches the
// popup targets of the same two, so two popups stand shown. Cycles start and end in most frames.
struct ProductionStage {
    // Builds in order of need: the popup pool and inventory come before the systems that take
    // them, the item entities before the recipes and prices that refer to them, and the buildings
    // before their cycles are spread. The closing Frame does the first-frame work before anything
    // is timed.
    ProductionStage() {
        RegisterUpgradeComponents();
        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_shared<World>("Production");
        container->SetObjectModel(engine.runtime.GetObjectModel());
        Engine::GameObject& prefab = Engine::GameObject::Create("UpgradePopup");
        prefab.AddComponent<UpgradePopup>();
        // The prefab is just the source the pool copies from, so it is switched off and does not
        // act as a popup itself.
        prefab.SetActive(false);
        // Four popups are requested in advance, which covers the two that the player's contacts
        // keep shown.
        container->BindMemoryPool<UpgradePopup::Pool>()
            .WithInitialSize(4)
            .FromComponentInNewPrefab(Engine::EngineObjectModel::ObjectPtrOf(prefab))
            .UnderTransformGroup("Pools/UpgradePopupPool");
        pool = container->Resolve<UpgradePopup::Pool>();
        inventory = std::make_shared<Items::InventoryModel>();
        inventory->Initialize({});
        settings = std::make_shared<UpgradeBuildingLocalizationSettings>();

        cobble = std::make_shared<Ecs::CobbleWorld>(world);
        // The storage and upgrade systems work on one inventory, and both upgrade systems read the
        // same settings object that is handed to the building factories below.
        cobble->PushSystems(std::make_shared<Ecs::Systems::WorldSystemGroup>(
            std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>>{
                std::make_shared<ResourceStorageCollisionSystem>(),
                std::make_shared<ResourceStorageInputSystem>(inventory),
                std::make_shared<ResourceStorageOutputSystem>(inventory, nullptr),
                std::make_shared<UpgradeBuildingViewSystem>(pool),
                std::make_shared<CraftBuildingUpgradeSystem>(inventory, nullptr, settings),
                std::make_shared<CraftBuildingProduceSystem>(nullptr, nullptr),
                std::make_shared<CraftBuildingViewSystem>(),
                std::make_shared<CraftBuildingUnlockSystem>(),
                std::make_shared<ResourceGetterUpgradeSystem>(inventory, nullptr, settings),
                std::make_shared<ResourceGetterProduceSystem>(),
                std::make_shared<ResourceGetterViewSystem>()},
            std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>>{std::make_shared<StorageInputCompleteSystem>(),
                                                                    std::make_shared<UpgradeBuildingAnimationSystem>()},
            std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>>{
                std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>()},
            Ecs::SystemGroupIds::Stage));
        world->GetStash<Ecs::WorldReadyFlag>().Set(world->CreateEntity(), {});

        const Entity wood = Item("RES_WOOD");
        const Entity gold = Item("RES_GOLD");
        const Entity plank = Item("RES_PLANK");
        const Entity stone = Item("RES_STONE");
        player = world->CreateEntity();
        world->GetStash<Units::ControlledByPlayer>().Set(player, {});

        // One level list and one data model are shared by all the sawmills. Level 1 has an empty
        // price, while level 2 asks 4 gold, and that second level is what gives a sawmill an
        // upgrade to offer.
        auto craftLevels = std::make_shared<std::vector<CraftBuildingLevel>>();
        craftLevels->push_back(CraftBuildingLevel{1, 3, {Plenty, Plenty}, Plenty, {}});
        craftLevels->push_back(CraftBuildingLevel{2, 2, {Plenty, Plenty}, Plenty, Items::CountedEntityItem(gold, 4)});
        // The order of the ingredients matters: wood belongs to input zone 0 and gold to input
        // zone 1, and the stocks filled in below depend on it.
        const CraftBuildingTemplate craftTemplate{{{wood, 2}, {gold, 1}}, {plank, 1}, craftLevels, {}};
        CraftBuilding craftData;
        craftData.dataModel = std::make_shared<CraftBuildingDataModel>();
        craftData.dataModel->SetName("CB_SAWMILL");
        for (int i = 0; i < CraftBuildings; ++i) {
            std::vector<CraftZoneRef> inputs;
            for (int z = 0; z < 2; ++z) {
                inputs.push_back(CraftZoneRef{world->CreateEntity(), &Engine::GameObject::Create("Input").GetTransform()});
            }
            const CraftZoneRef output{world->CreateEntity(), &Engine::GameObject::Create("Output").GetTransform()};
            const Entity building = world->CreateEntity();
            // The sawmills share the first id and differ in the second, which runs from
            // CB_SAWMILL_0 to CB_SAWMILL_49.
            world->GetStash<Stages::WorldObjectComponent>().Set(
                building, {"CB_SAWMILL", "CB_SAWMILL_" + std::to_string(i)});
            CraftBuildingView view;
            view.outputZoneVisual = &Engine::GameObject::Create("Visual");
            // Two counters per sawmill make 100 texts for the view system to keep up to date.
            for (int z = 0; z < 2; ++z) {
                Engine::GameObject& counter = Engine::GameObject::Create("Counter");
                auto& zoneView = counter.AddComponent<InputZoneView>();
                zoneView.limitedCounter = counter.AddComponent<Engine::Text>();
                view.inputZoneViews.push_back(zoneView);
            }
            world->GetStash<CraftBuildingView>().Set(building, std::move(view));
            CraftBuildingFactory::Create(*world, craftData, craftTemplate, nullptr, *settings, &conditions, building,
                                         inputs, output);
            world->GetStash<Ecs::Common::Activation::IsActive>().Set(building, {});
            auto& zones = world->GetStash<ResourceStorageInputZone>();
            // Done after the factory call, which sets up the zones. Half of Plenty is 50,000,000,
            // so there is stock for 25,000,000 cycles at 2 wood each and the zone still has room.
            // The result of find is used unchecked, so the id must match the ingredient of that
            // zone.
            zones.Get(inputs[0].entity).limitedResources.find("RES_WOOD")->second.item.count = Plenty / 2;
            zones.Get(inputs[1].entity).limitedResources.find("RES_GOLD")->second.item.count = Plenty / 2;
            Anchor(building);
            // Sawmill 0 gives its wood zone (input 0) and sawmill 1 its gold zone (input 1), so
            // the player stands in one zone of each kind.
            if (i < 2) {
                touching.push_back(inputs[static_cast<std::size_t>(i)].entity);
            }
        }

        // As with the sawmills, the list is shared. Level 2 shortens the cycle from 2 s to 1.5 s
        // for 3 gold.
        auto getterLevels = std::make_shared<std::vector<ResourceGetterLevel>>();
        getterLevels->push_back(ResourceGetterLevel{1, 2, Plenty, {}});
        getterLevels->push_back(ResourceGetterLevel{2, 1.5f, Plenty, Items::CountedEntityItem(gold, 3)});
        ResourceGetter getterData;
        getterData.dataModel = std::make_shared<ResourceGetterDataModel>();
        getterData.dataModel->SetName("RG_QUARRY");
        for (int i = 0; i < Getters; ++i) {
            const Entity zone = world->CreateEntity();
            const Entity getter = world->CreateEntity();
            world->GetStash<Stages::WorldObjectComponent>().Set(getter, {"RG_QUARRY", "RG_QUARRY_" + std::to_string(i)});
            Engine::GameObject& counter = Engine::GameObject::Create("Counter");
            ResourceGetterView view;
            view.limitedCounter = counter.AddComponent<Engine::Text>();
            world->GetStash<ResourceGetterView>().Set(getter, std::move(view));
            ResourceGetterFactory::Create(*world, getterData, ResourceGetterTemplate{stone, getterLevels}, nullptr,
                                          *settings, getter, zone);
            world->GetStash<Ecs::Common::Activation::IsActive>().Set(getter, {});
            Anchor(getter);
        }
        // Committed before the filter is built, so that the filter goes over the processors of the
        // buildings just created.
        world->Commit();
        // Spread the cycles so that some start and end in most frames.
        auto& processors = world->GetStash<Ecs::Common::ProcessorComponent>();
        int spread = 0;
        for (const Entity entity : world->Filter().With<Ecs::Common::ProcessorComponent>().Build()) {
            // The first processor starts at 0, the second one frame in, the hundredth 99 frames
            // in. The remainder would send only the 181st back to 0, so with 100 buildings no two
            // start at the same point.
            processors.Get(entity).currentTime = static_cast<float>(spread++ % 180) * FrameTime;
        }
        Frame();
    }
    // The order matters: the systems are popped while the world and the popup pool still exist,
    // then the world is disposed, and the container goes last.
    ~ProductionStage() {
        cobble->PopSystems();
        world->Dispose();
        container->Teardown();
    }

    // The returned entity stands for the item in recipes, levels and prices, while the id text is
    // the key under which the storage zones list it.
    Entity Item(const char* id) {
        const Entity entity = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(entity, Items::ItemTemplate{id});
        world->GetStash<Items::ResourceTemplate>().Set(entity, Items::ResourceTemplate{});
        return entity;
    }
    // The building's popup anchor and the scene target the player must touch.
    void Anchor(Entity building) {
        Engine::GameObject& target = Engine::GameObject::Create("Target");
        // Switched off while the provider is added, so the provider is in place when the target
        // turns active. Its entity is read further down, after that.
        target.SetActive(false);
        auto& provider = target.AddComponent<Units::CollisionTargetProvider>();
        target.SetActive(true);
        UpgradeBuildingView view;
        // The view holds plain pointers to engine objects and does not own them, so those objects
        // have to stay alive as long as the component is in use.
        view.popupRoot = &Engine::GameObject::Create("PopupRoot").GetTransform();
        view.collisionTarget = &provider;
        world->GetStash<UpgradeBuildingView>().Set(building, std::move(view));
        // The constructor anchors the sawmills before the quarries, so the two targets kept are
        // those of sawmills 0 and 1, the same two whose zones are touched. Swapping the loops
        // would move the popups to the quarries.
        if (popupTargets.size() < 2) {
            popupTargets.push_back(provider.GetEntity());
        }
    }
    // One frame with the player's detector reporting its four contacts (entered long ago).
    void Frame() {
        auto& frames = world->GetStash<Units::CollisionUpdateFrame>();
        // True on the first call, and again if the contact data has been removed since. Otherwise
        // the stored contacts carry over and no list is built.
        if (!frames.Has(player)) {
            // Two zones and then two popup targets make the four contacts. Just the zones are also
            // reported as entered.
            Units::EntityList contacts = touching;
            contacts.insert(contacts.end(), popupTargets.begin(), popupTargets.end());
            Units::CollisionUpdateFrame frame = Units::CollisionUpdateFrame::Create();
            frame.SetCollisions(contacts);
            *frame.collisionEnter = touching;
            frames.Set(player, std::move(frame));
            world->Commit();
        }
        // The group has no fixed systems, so the frame goes without a fixed step.
        world->Update(FrameTime);
        world->LateUpdate(FrameTime);
        world->CleanupUpdate(FrameTime);
        // Clearing the entered list, and not the contacts, makes the zones count as entered in one
        // frame and as merely touched afterwards. The component is looked up again because the
        // phases above may have removed it.
        if (auto* frame = frames.TryGet(player)) {
            frame->collisionEnter->clear();
        }
    }

    // Being first, it is destroyed last, after the world, the pool and the container that use its
    // objects.
    EngineRig engine;
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::shared_ptr<UpgradePopup::Pool> pool;
    std::shared_ptr<Items::InventoryModel> inventory;
    std::shared_ptr<UpgradeBuildingLocalizationSettings> settings;
    // The craft factory receives the address of this member. It is declared before the world and
    // the systems, so it is destroyed after both.
    Ecs::Conditions::ConditionsFactory conditions{nullptr};
    std::shared_ptr<World> world;
    std::shared_ptr<Ecs::CobbleWorld> cobble;
    Entity player;
    Units::EntityList touching;
    Units::EntityList popupTargets;
};

// The storage zone, upgrade popup, craft and getter systems over 100 producing buildings (the
// target: under 60 us a frame, no allocation in the steady state).
void BM_FiftyCraftFiftyGettersProducing(benchmark::State& state) {
    ProductionStage stage;
    // The stage is built outside the callback, so setting up the 100 buildings is not part of a
    // frame.
    BenchSupport::TimeFrames(state, 600, [&] { stage.Frame(); });
}

BENCHMARK(BM_FiftyCraftFiftyGettersProducing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
