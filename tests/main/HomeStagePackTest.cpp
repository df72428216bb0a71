#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "core/lifecycle/IAppReloader.h"
#include "home/carriages/CarriageComponents.h"
#include "home/carriages/CarriageSkin.h"
#include "home/inhabitants/InhabitantHomeComponents.h"
#include "home/records/FactoryState.h"
#include "home/reception/CarriageWorkerPlacement.h"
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
#include "platform/engine/animation/Animation.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/records/HomeStageState.h"
#include "stages/components/IsLoadingFlag.h"
#include "units/components/PlayerComponents.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "world/ICobbleWorld.h"
#include "world/actions/UnlockComponents.h"
#include "world/timers/Timer.h"
#include "world/timers/TimerFlags.h"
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

    // Runs frames until `done`; false when it does not happen within the frames.
    bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            if (done()) {
                return true;
            }
            run.engine.RunFrame();
        }
        return done();
    }
    // Rescues INH_1 and takes the home button to the train.
    ::testing::AssertionResult GoHomeAfterTheRescue() {
        if (!run.Boot() || CurrentStage() != "LOC_1") {
            return ::testing::AssertionFailure() << "no boot into LOC_1";
        }
        if (!Testing::RescueTheFirstInhabitant(run)) {
            return ::testing::AssertionFailure() << "no rescue";
        }
        run.engine.RunFrames(180);
        Tap(HomeX, HomeY);
        if (!RunUntilReady("LOC_HOME")) {
            return ::testing::AssertionFailure() << "no home";
        }
        return ::testing::AssertionSuccess();
    }
    Kestrel::Ecs::Entity TheFactory() {
        Kestrel::Ecs::World& ecs = World()->Get();
        for (const Kestrel::Ecs::Entity factory :
             ecs.Filter().With<Home::FactoryComponent>().With<Stages::WorldObjectComponent>().Build()) {
            return factory;
        }
        return {};
    }
    // The factory's saved record as the home state holds it.
    std::shared_ptr<Home::FactoryState> Record(Kestrel::Ecs::Entity factory) {
        const std::string& id = World()->Get().GetStash<Stages::WorldObjectComponent>().Get(factory).uniqueId;
        for (const auto& carriage :
             run.BootContainer()->Resolve<Stages::IStageStateRepository>()->FetchHomeState()->carriages) {
            if (carriage && carriage->uniqueId == id) {
                return std::dynamic_pointer_cast<Home::FactoryState>(carriage);
            }
        }
        return nullptr;
    }
    int Stored(Kestrel::Ecs::Entity factory) {
        return World()->Get().GetStash<Items::ItemStorage>().Get(factory).GetItemCount("RES_WOOD");
    }
    const Ecs::Timers::Timer& TimerOf(Kestrel::Ecs::Entity factory) {
        Kestrel::Ecs::World& ecs = World()->Get();
        return ecs.GetStash<Ecs::Timers::Timer>().Get(ecs.GetStash<Home::FactoryComponent>().Get(factory).timerEntity);
    }
    bool Paused(Kestrel::Ecs::Entity factory) {
        Kestrel::Ecs::World& ecs = World()->Get();
        return ecs.GetStash<Ecs::Timers::TimerPausedFlag>().Has(
            ecs.GetStash<Home::FactoryComponent>().Get(factory).timerEntity);
    }
    // Seconds from a saved date to the engine's UTC now.
    double SecondsSince(Kestrel::Json::UtcDateTime date) {
        const auto now = Kestrel::Json::ToUtcDateTime(run.engine.frames.loop.Time().UtcNow());
        return std::chrono::duration<double>(now - date).count();
    }

    Engine::Testing::TempFolder data;
    Testing::PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
};

TEST_F(HomeStagePackTest, TheHomeButtonLoadsTheTrainWithItsPlayerAndTheBackButtonReturnsToTheFirstStage) {
    // The home opens once INH_1 is rescued.
    ASSERT_TRUE(GoHomeAfterTheRescue());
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

    // The train's design: the prebuilt warehouse at place 1, reception at 3, factory at 5 and the
    // workshop at 6, a stub at place 2 and coming soon at place 4; the full third line opens a
    // fourth whose first place holds the stub after the last carriage.
    std::map<std::pair<int, int>, Kestrel::Ecs::Entity> slots;
    for (const Kestrel::Ecs::Entity slot : ecs.Filter().With<Home::CarriageSlotComponent>().Build()) {
        const auto& place = ecs.GetStash<Home::CarriageSlotComponent>().Get(slot);
        slots[{place.lineIndex, place.index}] = slot;
    }
    ASSERT_EQ(slots.size(), 8u) << "CarriageLine 0 to CarriageLine 3";
    // The lines come from the stage's line template: each under the locomotive's line container,
    // its slots' skins under the template's visual holders.
    for (const char* name : {"CarriageLine 0", "CarriageLine 1", "CarriageLine 2", "CarriageLine 3"}) {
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
    EXPECT_EQ(ecs.GetStash<Home::CarriageSlotComponent>().Get(slots[{3, 0}]).visualHolder.Get()->ChildCount(),
              1) << "the stub after the workshop";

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


// INH_HOME_1, rescued as INH_1, works in the prebuilt factory (1 wood a cycle, 2 s, up to 6) and
// adds its productivity of 1; a trip to the background is caught up from the saved cycle start,
// and a reload brings the stored wood and the running cycle back.
TEST_F(HomeStagePackTest, TheFactoryWorksWithItsInhabitantCatchesUpABackgroundTripAndKeepsItsCycleOverAReload) {
    ASSERT_TRUE(GoHomeAfterTheRescue());
    Kestrel::Ecs::World& ecs = World()->Get();
    const Kestrel::Ecs::Entity factory = TheFactory();
    ASSERT_FALSE(factory.IsNull());
    auto& placements = ecs.GetStash<Home::WorkerPlacementComponent>();
    ASSERT_TRUE(RunUntil([&] { return placements.Get(factory).workers.size() == 1; }, 600)) << "the inhabitant comes to work";
    const Kestrel::Ecs::Entity worker = placements.Get(factory).workers.front();
    EXPECT_EQ(ecs.GetStash<Stages::WorldObjectComponent>().Get(worker).modelId, "INH_HOME_1");
    EXPECT_TRUE(ecs.GetStash<Home::IsWorkingFlag>().Has(worker));

    // Its figure stands at the skin's first workplace, playing the workplace's clip.
    run.engine.RunFrame();
    const Home::CarriageSkin* skin = ecs.GetStash<Home::CarriageSlotComponent>().Get(factory).skin.Get();
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(skin->WorkerPlacement(), nullptr);
    const Home::Workplace& workplace = skin->WorkerPlacement()->slots.at(0);
    EXPECT_EQ(workplace.inhabitantSkinPrefab.Get(), ecs.GetStash<Home::InhabitantHomeView>().Get(worker).skinPrefab.get());
    ASSERT_NE(workplace.inhabitantSlot.Get(), nullptr);
    ASSERT_EQ(workplace.inhabitantSlot->ChildCount(), 1);
    const auto* figure = workplace.inhabitantSlot->GetChild(0).GetGameObject().GetComponent<Engine::Animation>();
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(figure->IsPlaying("InhabitantWork"));

    // 2 wood every 2 s (120 frames) until 6, then it waits.
    std::vector<std::pair<int, int>> changes;
    int stored = Stored(factory);
    for (int frame = 0; frame < 900 && !(stored == 6 && Paused(factory)); ++frame) {
        run.engine.RunFrame();
        if (Stored(factory) != stored) {
            stored = Stored(factory);
            changes.emplace_back(frame, stored);
        }
    }
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].second, 2);
    EXPECT_EQ(changes[1].second, 4);
    EXPECT_EQ(changes[2].second, 6);
    EXPECT_NEAR(changes[1].first - changes[0].first, 120, 1);
    EXPECT_NEAR(changes[2].first - changes[1].first, 120, 1);
    run.engine.RunFrames(180);
    EXPECT_EQ(Stored(factory), 6);
    EXPECT_TRUE(Paused(factory)) << "full";

    // A collection takes the 6 wood home and starts a full cycle.
    const Kestrel::Ecs::Entity collect = ecs.CreateEntity();
    ecs.GetStash<Home::WarehouseStoreRequest>().Set(collect, {factory, Items::ItemSourceType::CarriageFactory, {}});
    run.engine.RunFrame();
    EXPECT_EQ(Stored(factory), 0);
    EXPECT_FALSE(Paused(factory));
    run.engine.RunFrames(30);

    // 5 s in the background: the two cycles of the gap are added in the frame of the return.
    run.LoseFocus();
    const auto start = Record(factory)->productionStartTimeDate;
    run.engine.frames.driver.AdvanceInBackground(5);
    run.engine.events.Enqueue(Engine::PauseEvent{false});
    run.engine.events.Enqueue(Engine::FocusEvent{true});
    run.engine.RunFrame();
    const double away = SecondsSince(start);
    ASSERT_GT(away, 5.5);
    ASSERT_LT(away, 6);
    EXPECT_EQ(Stored(factory), 4);
    EXPECT_FALSE(Paused(factory));
    EXPECT_NEAR(TimerOf(factory).remainTime, 2 - std::fmod(away, 2.0), 0.02);
    EXPECT_NEAR(SecondsSince(Record(factory)->productionStartTimeDate), 2 - TimerOf(factory).remainTime, 0.02)
        << "the record keeps the running cycle's start";

    // Saved and reloaded: the record's 4 wood and cycle start come back, with the cycles that ended
    // on the way.
    run.LoseFocus();
    run.engine.events.Enqueue(Engine::PauseEvent{false});
    run.engine.events.Enqueue(Engine::FocusEvent{true});
    run.engine.RunFrame();
    const std::shared_ptr<Home::FactoryState> saved = Record(factory);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->items.at("RES_WOOD"), 4);
    const auto savedStart = saved->productionStartTimeDate;
    const int boot = run.engine.runtime.GetSceneManager().GetSceneAt(0).Handle();
    run.BootContainer()->Resolve<Kestrel::IAppReloader>()->Reload();
    ASSERT_TRUE(RunUntil([&] { return run.engine.runtime.GetSceneManager().GetSceneAt(0).Handle() != boot; }, 60));
    Kestrel::Ecs::Entity restored;
    double restoredAfter = 0;
    // The restore counts the cycles with the time of the frame the factory comes back in.
    ASSERT_TRUE(RunUntil([&] {
        const auto container = run.BootContainer();
        const auto world = container ? container->TryResolve<Ecs::ICobbleWorld>() : nullptr;
        const auto stage = container ? container->TryResolve<Stages::CurrentStageProvider>() : nullptr;
        if (!world || !stage || stage->Id() != std::optional<std::string>("LOC_HOME")) {
            return false;
        }
        restored = TheFactory();
        restoredAfter = SecondsSince(savedStart);
        return !restored.IsNull();
    }, 900)) << "the factory is restored at home";
    Kestrel::Ecs::World& next = World()->Get();
    ASSERT_TRUE(RunUntil([&] {
        return next.GetStash<Home::WorkerPlacementComponent>().Get(restored).workers.size() == 1 &&
               !next.GetStash<Home::RestoreProducedItemsRequest>().Has(restored);
    }, 900));
    const int cycles = static_cast<int>(restoredAfter / 2);
    EXPECT_EQ(Stored(restored), std::min(4 + 2 * cycles, 6));
    if (Stored(restored) < 6) {
        EXPECT_FALSE(Paused(restored)) << "the running cycle goes on";
        EXPECT_NEAR(TimerOf(restored).remainTime, 2 - std::fmod(restoredAfter, 2.0), 0.05);
    }
}

}  // namespace
}  // namespace Cobbleton
