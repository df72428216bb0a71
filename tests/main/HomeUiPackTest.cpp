#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "home/carriages/CarriageComponents.h"
#include "home/carriages/CarriageTemplate.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/locomotive/LocomotiveAspect.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "home/ui/BaseCarriageWindowModule.h"
#include "home/ui/BuildCarriageWindow.h"
#include "home/ui/CarriageStateView.h"
#include "home/ui/CarriageView.h"
#include "home/ui/CarriageWindow.h"
#include "home/ui/CarriageWindowModules.h"
#include "home/ui/UpgradeCarriageView.h"
#include "home/ui/UpgradeDescriptionPanel.h"
#include "home/ui/VerticalWorldScroll.h"
#include "items/components/ItemStorage.h"
#include "main/PackBoot.h"
#include "main/PackRescue.h"
#include "main/PackRun.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Text.h"
#include "stages/CurrentStageProvider.h"
#include "ui/common/CommonControls.h"
#include "ui/common/PriceView.h"
#include "units/components/PlayerComponents.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton {
namespace {

namespace Engine = Kestrel::Engine;

// The HUD's home button on the right of LOC_1's 1920 x 1080 screen.
constexpr float HomeX = 1820, HomeY = 220;

// The train's views at home, as the pack wires them: taps on the train open its windows.
struct HomeUiPackTest : ::testing::Test {
    HomeUiPackTest() { Testing::WriteAnEarlierRun(data); }

    void Tap(float x, float y) {
        for (const auto phase : {Engine::TouchPhase::Began, Engine::TouchPhase::Ended}) {
            run.engine.events.Enqueue(Engine::TouchEvent{4, phase, x, y});
            run.engine.RunFrame();
        }
    }
    std::string CurrentStage() {
        const auto current = run.BootContainer()->Resolve<Stages::CurrentStageProvider>()->Id();
        return current ? *current : std::string();
    }
    Kestrel::Ecs::World& Ecs() { return run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get(); }
    bool RunUntil(const std::function<bool()>& done, int frames = 600) {
        for (int frame = 0; frame < frames; ++frame) {
            if (done()) {
                return true;
            }
            run.engine.RunFrame();
        }
        return done();
    }
    template <class T>
    static T* Shown() {
        T* window = Engine::GameObject::FindObjectOfType<T>();
        if (window == nullptr || !window->GetGameObject().ActiveInHierarchy()) {
            return nullptr;
        }
        auto* canvas = window->GetGameObject().template GetComponent<Engine::Canvas>();
        return canvas != nullptr && canvas->Enabled() ? window : nullptr;
    }
    // Boots, rescues INH_1 and takes the HUD's home button to the train.
    void GoHome() {
        ASSERT_TRUE(run.Boot());
        ASSERT_TRUE(Testing::RescueTheFirstInhabitant(run));
        run.engine.RunFrames(180);
        Tap(HomeX, HomeY);
        ASSERT_TRUE(RunUntil([&] {
            return CurrentStage() == "LOC_HOME" && run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->IsWorldReady();
        }));
        // The arrival's transition ends before the train takes taps.
        run.engine.RunFrames(120);
    }
    std::map<std::pair<int, int>, Kestrel::Ecs::Entity> Slots() {
        std::map<std::pair<int, int>, Kestrel::Ecs::Entity> slots;
        for (const Kestrel::Ecs::Entity slot : Ecs().Filter().With<Home::CarriageSlotComponent>().Build()) {
            const auto& place = Ecs().GetStash<Home::CarriageSlotComponent>().Get(slot);
            slots[{place.lineIndex, place.index}] = slot;
        }
        return slots;
    }
    Kestrel::Ecs::Entity Locomotive() { return *Ecs().Filter().With<Home::LocomotiveComponent>().Build().begin(); }
    // Where the world camera shows the entity's tap collider.
    Engine::Vector3 ScreenPointOf(Kestrel::Ecs::Entity entity) {
        const auto& view = Ecs().GetStash<Home::CarriageView>().Get(entity);
        const Engine::Camera* camera = Engine::GameObject::Find("World Camera")->GetComponent<Engine::Camera>();
        return camera->WorldToScreenPoint(view.interactEntityButton.Get()->GetTransform().Position());
    }
    void TapOn(Kestrel::Ecs::Entity entity) {
        const Engine::Vector3 point = ScreenPointOf(entity);
        Tap(point.x, point.y);
    }
    std::map<std::string, std::pair<std::string, std::string>> Rows(const Home::BaseCarriageWindowModule& module) {
        std::map<std::string, std::pair<std::string, std::string>> rows;
        for (const Home::UpgradeDescriptionRow& row : module.upgradeDescriptionPanel.Get()->Rows()) {
            rows[row.id] = {row.componentData.value->text.Get()->GetText(),
                            row.componentData.nextValue->text.Get()->GetText()};
        }
        return rows;
    }

    // The shown texts that still hold a placeholder such as "{0}": a text formatted without the
    // arguments it names, as the player would see it.
    static std::vector<std::string> RawPlaceholders() {
        std::vector<Engine::Text*> texts;
        Engine::GameObject::FindObjectsOfType(texts);
        std::vector<std::string> raw;
        int shownTexts = 0;
        for (const Engine::Text* text : texts) {
            if (!text->Enabled() || !text->GetGameObject().ActiveInHierarchy()) {
                continue;
            }
            ++shownTexts;
            const std::string& shown = text->GetText();
            for (std::size_t at = shown.find('{'); at != std::string::npos; at = shown.find('{', at + 1)) {
                if (at + 1 < shown.size() && std::isdigit(static_cast<unsigned char>(shown[at + 1]))) {
                    raw.push_back(text->GetGameObject().Name() + ": " + shown);
                    break;
                }
            }
        }
        if (shownTexts == 0) {
            raw.push_back("no text is shown at all");
        }
        return raw;
    }

    Engine::Testing::TempFolder data;
    Testing::PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
};

TEST_F(HomeUiPackTest, TheTrainShowsItsStateViewsAndATapOnACarriageOpensItsWindow) {
    GoHome();
    Kestrel::Ecs::World& ecs = Ecs();
    auto slots = Slots();
    ASSERT_EQ(slots.size(), 8u) << "the workshop fills the third line: a fourth holds the stub";
    const Kestrel::Ecs::Entity warehouse = slots[{0, 0}];
    // Every built carriage and the locomotive carry a state view over the home HUD.
    for (const Kestrel::Ecs::Entity carriage : {warehouse, slots[{1, 0}], slots[{2, 0}], Locomotive()}) {
        ASSERT_TRUE(ecs.GetStash<Home::CarriageStateViewHolder>().Has(carriage));
        const Kestrel::Ecs::Entity view = ecs.GetStash<Home::CarriageStateViewHolder>().Get(carriage).entity;
        ASSERT_TRUE(ecs.IsAlive(view));
        EXPECT_NE(ecs.GetStash<Home::CarriageStateViewComponent>().Get(view).Transform(), nullptr);
    }
    // The level labels and countdowns are formatted with their arguments by the time a frame ends.
    EXPECT_EQ(RawPlaceholders(), std::vector<std::string>{});
    auto* scroll = Engine::GameObject::FindObjectOfType<Home::VerticalWorldScroll>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->HoldsRaycaster()) << "world taps are on while no window is open";
    auto* raycaster = Engine::GameObject::Find("World Camera")->GetComponent<Engine::PhysicsRaycaster>();
    ASSERT_NE(raycaster, nullptr);
    EXPECT_TRUE(raycaster->Enabled());

    TapOn(warehouse);
    ASSERT_TRUE(RunUntil([] { return Shown<Home::CarriageWindow>() != nullptr; }, 240)) << "after the circle transition";
    Home::CarriageWindow* window = Shown<Home::CarriageWindow>();
    EXPECT_EQ(window->CarriageEntity(), warehouse);
    EXPECT_FALSE(raycaster->Enabled()) << "world taps are off under a window";
    ASSERT_TRUE(RunUntil([&] { return window->Module() != nullptr; }, 10));
    auto* module = dynamic_cast<Home::WarehouseModule*>(window->Module());
    ASSERT_NE(module, nullptr);
    const auto rows = Rows(*module);
    EXPECT_EQ(rows.at("RES_WOOD"), std::make_pair(std::string("20"), std::string("40")));
    EXPECT_EQ(rows.at("RES_GOLD"), std::make_pair(std::string("50"), std::string("100")));
    // Its upgrade view offers the second level at its price.
    const Home::UpgradeCarriageView& upgrade = *module->upgradeView.Get();
    EXPECT_EQ(upgrade.CurrentData().CarriageId, "CARRIAGE_WAREHOUSE");
    EXPECT_EQ(upgrade.CurrentData().LevelIndex, 0);
    EXPECT_FALSE(upgrade.CurrentData().IsMaxLevel);
    EXPECT_EQ(RawPlaceholders(), std::vector<std::string>{}) << "the window, its tabs and its module";

    // The locomotive's tab switches the window in place: its module lists the level's two rows.
    window->HandleSelection(Locomotive());
    run.engine.RunFrame();
    auto* locomotiveModule = dynamic_cast<Home::LocomotiveModule*>(window->Module());
    ASSERT_NE(locomotiveModule, nullptr);
    EXPECT_EQ(Rows(*locomotiveModule).size(), 2u);
    EXPECT_EQ(RawPlaceholders(), std::vector<std::string>{}) << "after the switch";

    window->CloseWindow();
    ASSERT_TRUE(RunUntil([] { return Shown<Home::CarriageWindow>() == nullptr; }, 240));
    run.engine.RunFrames(5);
    EXPECT_TRUE(raycaster->Enabled()) << "closing the last window turns world taps back on";
}

TEST_F(HomeUiPackTest, TheStubOpensTheBuildWindowWhoseCardsHoldEveryBuildPrice) {
    GoHome();
    Kestrel::Ecs::World& ecs = Ecs();
    auto slots = Slots();
    TapOn(slots[{0, 1}]);
    ASSERT_TRUE(RunUntil([] { return Shown<Home::BuildCarriageWindow>() != nullptr; }, 120));
    Home::BuildCarriageWindow* window = Shown<Home::BuildCarriageWindow>();
    ASSERT_FALSE(window->Views().empty());
    EXPECT_EQ(window->Views().front()->CurrentData().Info.model()->Id(), "CARRIAGE_WAREHOUSE");

    // Every build price of the train's design fits the card's price views.
    const auto* card = window->Views().front()->constructCarriageButton.Get();
    ASSERT_NE(card, nullptr);
    const Home::LocomotiveAspect train = ecs.GetAspectFactory<Home::LocomotiveAspect>().Get(Locomotive());
    int models = 0;
    for (int level = 0; level < static_cast<int>(train.Levels().size()); ++level) {
        for (const auto& info : train.GetCarriageModels(level)) {
            if (info.model() == nullptr || info.buildInfo() == nullptr) {
                continue;
            }
            ++models;
            EXPECT_LE(info.buildInfo()->price.size(), card->priceViews.size()) << info.model()->Id();
        }
    }
    EXPECT_GT(models, 0);
    window->CloseOnButtonClick();
    ASSERT_TRUE(RunUntil([] { return Shown<Home::BuildCarriageWindow>() == nullptr; }, 120));
}

}  // namespace
}  // namespace Cobbleton
