#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <string>

#include "home/carriages/CarriageComponents.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/factory/FactoryComponents.h"
#include "home/locomotive/LocomotiveAspect.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "home/player/HomePlayerInitializeSystem.h"
#include "home/reception/ReceptionComponents.h"
#include "home/warehouse/WarehouseComponents.h"
#include "items/components/ItemStorage.h"
#include "items/receivers/ItemReceiver.h"
#include "main/PackBoot.h"
#include "main/PackRescue.h"
#include "main/PackRun.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "stages/CurrentStageProvider.h"
#include "stages/components/IsLoadingFlag.h"
#include "units/components/PlayerComponents.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "world/ICobbleWorld.h"
#include "world/actions/UnlockComponents.h"
#include "world/uniqueid/UniqueIdComponent.h"

namespace Cobbleton {
namespace {

namespace Engine = Kestrel::Engine;

// The HUD's home button on the right of LOC_1's 1920 x 1080 screen; the home HUD's back button top left.
constexpr float HomeX = 1820, HomeY = 220;
constexpr float BackX = 120, BackY = 980;

// The trip home through the HUD and back, as the pack wires it.
struct HomeStagePackTest : ::testing::Test {
    HomeStagePackTest() { Testing::WriteAnEarlierRun(data); }

    void Tap(float x, float y) {
        for (const auto phase : {Engine::TouchPhase::Began, Engine::TouchPhase::Ended}) {
            run.engine.events.Enqueue(Engine::TouchEvent{3, phase, x, y});
            run.engine.RunFrame();
        }
    }
    std::string CurrentStage() {
        const auto current = run.BootContainer()->Resolve<Stages::CurrentStageProvider>()->Id();
        return current ? *current : std::string();
    }
    std::shared_ptr<Ecs::ICobbleWorld> World() { return run.BootContainer()->Resolve<Ecs::ICobbleWorld>(); }
    // Runs frames until the stage is current and its world ready.
    bool RunUntilReady(const std::string& stage) {
        for (int frame = 0; frame < 600; ++frame) {
            run.engine.RunFrame();
            if (CurrentStage() == stage && World()->IsWorldReady()) {
                return true;
            }
        }
        return false;
    }

    Engine::Testing::TempFolder data;
    Testing::PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
};

TEST_F(HomeStagePackTest, TheHomeButtonLoadsTheTrainWithItsPlayerAndTheBackButtonReturnsToTheFirstStage) {
    ASSERT_TRUE(run.Boot());
    ASSERT_EQ(CurrentStage(), "LOC_1");
    // The home opens once INH_1 is rescued.
    ASSERT_TRUE(Testing::RescueTheFirstInhabitant(run));
    run.engine.RunFrames(180);
    Tap(HomeX, HomeY);
    ASSERT_TRUE(RunUntilReady("LOC_HOME"));
    // The arrival's transition ends before the HUD takes taps.
    run.engine.RunFrames(120);

    Kestrel::Ecs::World& ecs = World()->Get();
    int players = 0;
    for (const Kestrel::Ecs::Entity player :
         ecs.Filter().With<Home::HomePlayerFlag>().With<Units::PlayerUnitStateComponent>().Build()) {
        ++players;
        EXPECT_TRUE(ecs.GetStash<Units::UnitEquipmentComponent>().Has(player)) << "its saved equipment restored";
        EXPECT_FALSE(ecs.GetStash<Home::UnitEquipmentCreateRequest>().Has(player));
        EXPECT_FALSE(ecs.GetStash<Units::PlayerUnitStateComponent>().Get(player).id.empty());
    }
    EXPECT_EQ(players, 1);
    EXPECT_FALSE(ecs.Filter().With<Home::HomePlayerFlag>().With<Items::ItemStorage>().Build().IsEmpty())
        << "the home player gets its backpack once the locomotive stands";

    int locomotives = 0;
    for (const Kestrel::Ecs::Entity locomotive :
         ecs.Filter().With<Home::LocomotiveComponent>().With<Home::BaseCarriageComponent>().Build()) {
        ++locomotives;
        EXPECT_EQ(ecs.GetStash<Home::BaseCarriageComponent>().Get(locomotive).currentLevelIndex, 0);
        EXPECT_FALSE(ecs.GetStash<Stages::IsLoadingFlag>().Has(locomotive));
        EXPECT_FALSE(ecs.GetStash<Ecs::Actions::IsLocked>().Has(locomotive)) << "a first visit has nothing to open";
        EXPECT_EQ(ecs.GetStash<Home::WorkerPlacementComponent>().Get(locomotive).workers.size(), 1u)
            << "the player's figure";
    }
    EXPECT_EQ(locomotives, 1);

    // The train's design: the prebuilt warehouse at place 1, reception at 3 and factory at 5, a stub
    // at place 2 and coming soon at place 4.
    std::map<std::pair<int, int>, Kestrel::Ecs::Entity> slots;
    for (const Kestrel::Ecs::Entity slot : ecs.Filter().With<Home::CarriageSlotComponent>().Build()) {
        const auto& place = ecs.GetStash<Home::CarriageSlotComponent>().Get(slot);
        slots[{place.lineIndex, place.index}] = slot;
    }
    ASSERT_EQ(slots.size(), 6u) << "CarriageLine 0 to CarriageLine 2";
    // The lines come from the stage's line template: each under the locomotive's line container,
    // its slots' skins under the template's visual holders.
    for (const char* name : {"CarriageLine 0", "CarriageLine 1", "CarriageLine 2"}) {
        SCOPED_TRACE(name);
        const auto* line = Engine::GameObject::Find(name);
        ASSERT_NE(line, nullptr);
        ASSERT_NE(line->GetTransform().Parent(), nullptr);
        EXPECT_EQ(line->GetTransform().Parent()->GetGameObject().Name(), "Lines");
    }
    for (const auto& [place, slot] : slots) {
        const auto* holder = ecs.GetStash<Home::CarriageSlotComponent>().Get(slot).visualHolder.Get();
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->GetGameObject().Name(), "Visual");
        EXPECT_EQ(holder->Parent()->GetGameObject().Name(), "CarriageSlot " + std::to_string(place.second));
    }
    EXPECT_TRUE(ecs.GetStash<Home::WarehouseComponent>().Has(slots[{0, 0}]));
    EXPECT_EQ(ecs.GetStash<Items::ItemReceiver>().Get(slots[{0, 0}]).items.size(), 2u) << "wood and gold capacities";
    EXPECT_TRUE(ecs.GetStash<Home::ReceptionComponent>().Has(slots[{1, 0}]));
    EXPECT_TRUE(ecs.GetStash<Home::FactoryComponent>().Has(slots[{2, 0}]));
    EXPECT_FALSE(ecs.GetStash<Home::WaitingForAssignmentFlag>().Has(slots[{2, 0}]))
        << "no inhabitant is to come: the factory does not wait for workers";
    EXPECT_EQ(ecs.GetStash<Ecs::UniqueId::UniqueIdComponent>().Get(slots[{0, 0}]).id, "WAREHOUSE_START");
    EXPECT_EQ(ecs.GetStash<Home::CarriageSlotComponent>().Get(slots[{0, 1}]).visualHolder.Get()->ChildCount(),
              1) << "the stub";
    EXPECT_TRUE(ecs.GetStash<Home::ComingSoonCarriage>().Has(slots[{1, 1}]));

    // A build from the window's offer: paid and asked of the kind in one frame, into the
    // warehouse's reserved place 2.
    const Home::LocomotiveAspect train = ecs.GetAspectFactory<Home::LocomotiveAspect>().Get(
        *ecs.Filter().With<Home::LocomotiveComponent>().Build().begin());
    std::optional<Home::CarriageDataModelInfo> offer;
    for (const auto& info : train.GetCarriageModels(0)) {
        if (info.model() != nullptr && !info.isReserved() && info.buildInfo() != nullptr) {
            offer = info;
        }
    }
    ASSERT_TRUE(offer.has_value());
    const Kestrel::Ecs::Entity homePlayer =
        *ecs.Filter().With<Home::HomePlayerFlag>().With<Items::ItemStorage>().Build().begin();
    // The earlier run brought no wood home: the build's price is handed to the player.
    for (const auto& item : offer->buildInfo()->price) {
        ecs.GetStash<Items::ItemStorage>().Get(homePlayer).AddItem(item);
    }
    const int wood = ecs.GetStash<Items::ItemStorage>().Get(homePlayer).GetItemCount("RES_WOOD");
    ASSERT_GE(wood, 3);
    const Kestrel::Ecs::Entity request = ecs.CreateEntity();
    ecs.GetStash<Home::CarriageBuildRequest>().Set(request, {*offer});
    run.engine.RunFrame();
    EXPECT_EQ(ecs.GetStash<Items::ItemStorage>().Get(homePlayer).GetItemCount("RES_WOOD"), wood - 3);
    const auto* built = ecs.GetStash<Home::CarriageSpawnRequest>().TryGet(slots[{0, 1}]);
    ASSERT_NE(built, nullptr);
    EXPECT_FALSE(built->isPrebuilt);
    EXPECT_EQ(ecs.GetStash<Ecs::UniqueId::UniqueIdComponent>().Get(slots[{0, 1}]).id.rfind("RUNTIME_CARRIAGE_WAREHOUSE_", 0),
              0u);
    EXPECT_EQ(run.PlayerTransform(), nullptr) << "the home has no walking character";

    Tap(BackX, BackY);
    ASSERT_TRUE(RunUntilReady("LOC_1"));
    run.engine.RunFrames(30);
    EXPECT_NE(run.PlayerTransform(), nullptr) << "the player's unit stands on the first stage again";
    EXPECT_TRUE(ecs.Filter().With<Home::HomePlayerFlag>().Build().IsEmpty()) << "the home player left with its stage";
}

}  // namespace
}  // namespace Cobbleton
