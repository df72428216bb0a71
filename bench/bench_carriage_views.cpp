// links: cobbleton_player
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "camera/UiCameraAdapter.h"
#include "home/carriages/CarriageTemplate.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "home/ui/CarriageStateView.h"
#include "home/ui/CarriageViewSystem.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "platform/ecs/World.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/hud/HUDView.h"
#include "world/WorldReadyFlag.h"

#include "AllocationCounter.h"
#include "FrameTiming.h"
#include "HomeUiRig.h"

namespace {

using namespace Cobbleton;
using BenchSupport::HomeFrameTime;
using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;

constexpr int Lines = 10;

// Ten lines of the pack's line template, 20 built carriages (warehouse skins), each with the pack's
// state view pinned over its status point through a perspective world camera and the UI camera;
// the player holds the wood of the next upgrade or not, by turns.
struct ViewedTrain : BenchSupport::HomeWorld {
    ViewedTrain() {
        GameObject& worldCameraObject = GameObject::Create("World Camera");
        worldCameraObject.GetTransform().SetPosition({0, -25, -60});
        auto& worldCamera = worldCameraObject.AddComponent<Kestrel::Engine::Camera>();
        GameObject& uiCameraObject = GameObject::Create("UI Camera");
        uiCameraObject.GetTransform().SetPosition({0, 0, -100});
        auto& uiCamera = uiCameraObject.AddComponent<Kestrel::Engine::Camera>();
        uiCamera.SetOrthographic(true);
        uiCamera.SetOrthographicSize(540);
        auto& statusObject = GameObject::Create("CarriageStatusViews");
        auto status = std::static_pointer_cast<Ui::CarriageStatusViewContainer>(
            statusObject.AddComponent<Ui::CarriageStatusViewContainer>().shared_from_this());
        GameObject& canvasObject = GameObject::Create("Carriages", &statusObject.GetTransform());
        canvasObject.AddComponent<Kestrel::Engine::RectTransform>().SetSizeDelta({1920, 1080});
        status->carriagesCanvas = &canvasObject.AddComponent<Kestrel::Engine::Canvas>();
        auto stateViews = std::make_shared<Home::TemplateCarriageStateViewFactory>(
            [](Home::CarriageStateView& original) { return &Kestrel::Engine::Instantiate(original); });

        Push({}, {std::make_shared<Home::CarriageViewSystem>(
                     nullptr, nullptr, nullptr, status, stateViews, std::make_shared<Kestrel::UiCameraAdapter>(uiCamera),
                     nullptr, nullptr, std::make_shared<BenchSupport::WorldCamera>(worldCamera))});

        wood = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(wood, Items::ItemTemplate{"RES_WOOD"});
        player = BenchSupport::HomePlayer(*world, wood, 40);
        const Entity carriageTemplate = BenchSupport::CarriageTemplateEntity(*world, "CARRIAGE_WAREHOUSE", wood);
        world->GetStash<Home::CarriageTemplate>().Get(carriageTemplate).stateViewPrefab =
            std::static_pointer_cast<GameObject>(engine.Template("Ui/Home/CarriageStateView").shared_from_this());
        const Entity locomotive = world->CreateEntity();
        world->GetStash<Home::LocomotiveComponent>().Set(locomotive, {});
        world->GetStash<Home::BaseCarriageComponent>().Set(
            locomotive, {BenchSupport::CarriageTemplateEntity(*world, "LOCOMOTIVE", wood), 2});
        world->GetStash<Ecs::WorldReadyFlag>().Set(world->CreateEntity(), {});

        GameObject& lines = GameObject::Create("Lines");
        lines.GetTransform().SetLocalPosition({0, -3, 0});
        carriages = BenchSupport::SpawnBuiltLines(engine, *world, lines.GetTransform(), Lines, carriageTemplate);
        world->Commit();
        // The first frames wire the taps and make the views.
        for (int i = 0; i < 10; ++i) {
            Frame();
        }
    }
    void StorageChangeFrame() {
        held = held == 40 ? 20 : 40;
        HomeWorld::StorageChangeFrame(player, wood, held);
    }

    int ShownViews() {
        int shown = 0;
        for (const Entity carriage : carriages) {
            const auto* holder = world->GetStash<Home::CarriageStateViewHolder>().TryGet(carriage);
            shown += holder != nullptr && world->GetStash<Home::CarriageStateViewComponent>().Has(holder->entity) ? 1 : 0;
        }
        return shown;
    }

    Entity wood;
    Entity player;
    int held = 40;
    std::vector<Entity> carriages;
};

// The view system's frame with nothing to wire or switch: its queries, and the 20 views pinned
// (world to screen to rectangle) (the target: under 10 us, nothing allocated).
void BM_TwentyStateViewsPinned(benchmark::State& state) {
    BenchSupport::QuietLog log;
    ViewedTrain train;
    BenchSupport::TimeFrames(state, 60, [&] { train.Frame(); });
    state.counters["views"] = train.ShownViews();
}

// A frame with a storage change: the 20 views pinned and refreshed, the upgrade marker of each
// turning on or off (the target: under 40 us, nothing allocated).
void BM_StorageChangeRefreshesTwentyViews(benchmark::State& state) {
    BenchSupport::QuietLog log;
    ViewedTrain train;
    BenchSupport::TimeFramesWithEngine(state, train.engine, 60, [&] { train.StorageChangeFrame(); });
    state.counters["views"] = train.ShownViews();
}

BENCHMARK(BM_TwentyStateViewsPinned)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StorageChangeRefreshesTwentyViews)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
