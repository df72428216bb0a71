/*
 * Taps through the train's home stage as a player would and checks the windows, balloons and log
 * lines that answer. The fixture queues touch events and runs engine frames, then reads the result
 * back from ECS stashes and from the scene's objects. Each test begins with GoHome, because the
 * home world and the carriage entities that the lookups need are there only after it. Windows,
 * purchases and flights take several frames, so the tests poll with RunUntil before they check
 * values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/sender/AnalyticEventsSender.h"
#include "home/carriages/CarriageComponents.h"
#include "home/carriages/CarriageTemplate.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/factory/FactoryComponents.h"
#include "home/inhabitants/InhabitantHomeComponents.h"
#include "home/locomotive/LocomotiveAspect.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "home/player/HomePlayerInitializeSystem.h"
#include "home/reception/ReceptionComponents.h"
#include "home/ui/BaseCarriageWindowModule.h"
#include "home/ui/BuildCarriageWindow.h"
#include "home/ui/CarriageStateView.h"
#include "home/ui/CarriageView.h"
#include "home/ui/CarriageWindow.h"
#include "home/ui/CarriageWindowModules.h"
#include "home/ui/FactoryModule.h"
#include "home/ui/HomeHUDStorage.h"
#include "home/ui/ReceptionWindow.h"
#include "home/ui/UpgradeCarriageView.h"
#include "home/ui/UpgradeDescriptionPanel.h"
#include "home/ui/VerticalWorldScroll.h"
#include "items/components/ItemStorage.h"
#include "main/PackBoot.h"
#include "main/PackRescue.h"
#include "main/PackRun.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "stages/CurrentStageProvider.h"
#include "stages/components/WorldObjectComponent.h"
#include "ui/common/CommonControls.h"
#include "support/LogCapture.h"
#include "ui/common/PriceView.h"
#include "units/components/PlayerComponents.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton {
namespace {

namespace Engine = Kestrel::Engine;
using Testing::Child;
using Testing::Click;

// The HUD's home button on the right of LOC_1's 1920 x 1080 screen.
constexpr float HomeX = 1820, HomeY = 220;

// The train's views at home, as the pack wires them: taps on the train open its windows.
struct HomeUiPackTest : ::testing::Test {
    // The members are built before this body runs, so the folder exists here. The earlier run's
    // files must be in it before a test boots the pack.
    HomeUiPackTest() { Testing::WriteAnEarlierRun(data); }

    // The press and the release share touch id 4 and one point, and each gets a frame of its own,
    // so the engine handles them as two steps of one gesture. What the tap sets off may take
    // longer; the caller waits for that.
    void Tap(float x, float y) {
        for (const auto phase : {Engine::TouchPhase::Began, Engine::TouchPhase::Ended}) {
            run.engine.events.Enqueue(Engine::TouchEvent{4, phase, x, y});
            run.engine.RunFrame();
        }
    }
    // Without a current stage this gives an empty string, which never equals "LOC_HOME", so
    // GoHome's polling simply goes on.
    std::string CurrentStage() {
        const auto current = run.BootContainer()->Resolve<Stages::CurrentStageProvider>()->Id();
        return current ? *current : std::string();
    }
    // Needs a booted run, as the world comes from the boot container. The method shares its name
    // with the Ecs namespace, but a name before :: is looked up among namespaces and types, so
    // Ecs::ICobbleWorld still finds the namespace.
    Kestrel::Ecs::World& Ecs() { return run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get(); }
    // The condition is tested before each frame, so one that already holds costs no frame, and
    // once more after the last. With frames = 10 that is at most 10 frames and 11 checks. Running
    // out of frames returns false instead of failing, so callers wrap the call in an assertion or
    // report the failure themselves.
    bool RunUntil(const std::function<bool()>& done, int frames = 600) {
        for (int frame = 0; frame < frames; ++frame) {
            if (done()) {
                return true;
            }
            run.engine.RunFrame();
        }
        return done();
    }
    // A window's object can be in the scene while the window is hidden, so finding it is not
    // enough: it must be active in the hierarchy and the canvas on the same object must be
    // enabled. Anything less gives null, which lets one call serve to wait for opening and for
    // closing.
    template <class T>
    static T* Shown() {
        T* window = Engine::GameObject::FindObjectOfType<T>();
        if (window == nullptr || !window->GetGameObject().ActiveInHierarchy()) {
            return nullptr;
        }
        // The window's type depends on T, so the word template is needed for the compiler to read
        // the < after GetComponent as a template argument list.
        auto* canvas = window->GetGameObject().template GetComponent<Engine::Canvas>();
        return canvas != nullptr && canvas->Enabled() ? window : nullptr;
    }
    // Boots, rescues INH_1 and takes the HUD's home button to the train.
    void GoHome() {
        // ASSERT_TRUE works only in functions returning void, so this helper reports its own
        // failures and hands no result back.
        ASSERT_TRUE(run.Boot());
        ASSERT_TRUE(Testing::RescueTheFirstInhabitant(run));
        // The rescue leaves locks that linger for a while. The home button's tap has to come after
        // they end, or it would not lead to the train.
        run.engine.RunFrames(180);
        Tap(HomeX, HomeY);
        // The stage id alone is not enough, since the tests read entities right after this and the
        // world has to be ready for that. The container and the world are resolved again on each
        // pass, so the check follows the change of stage.
        ASSERT_TRUE(RunUntil([&] {
            return CurrentStage() == "LOC_HOME" && run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->IsWorldReady();
        }));
        // The arrival's transition ends before the train takes taps.
        run.engine.RunFrames(120);
    }
    // Keys are (lineIndex, index), both from 0, so {1, 0} is the first place of the second line.
    // Two slots at one place would fall together, so the map's size counts distinct places.
    // Operator [] on an absent place adds a default entity, so look places up only where the train
    // has them.
    std::map<std::pair<int, int>, Kestrel::Ecs::Entity> Slots() {
        std::map<std::pair<int, int>, Kestrel::Ecs::Entity> slots;
        for (const Kestrel::Ecs::Entity slot : Ecs().Filter().With<Home::CarriageSlotComponent>().Build()) {
            const auto& place = Ecs().GetStash<Home::CarriageSlotComponent>().Get(slot);
            slots[{place.lineIndex, place.index}] = slot;
        }
        return slots;
    }
    // Takes the first match without a check for none, so a locomotive must already exist: call it
    // after GoHome.
    Kestrel::Ecs::Entity Locomotive() { return *Ecs().Filter().With<Home::LocomotiveComponent>().Build().begin(); }
    // Where the world camera shows the entity's tap collider.
    Engine::Vector3 ScreenPointOf(Kestrel::Ecs::Entity entity) {
        // The entity must carry a CarriageView and the scene a "World Camera". The position goes
        // from world space to screen space, the same space in which Tap places its touches.
        const auto& view = Ecs().GetStash<Home::CarriageView>().Get(entity);
        const Engine::Camera* camera = Engine::GameObject::Find("World Camera")->GetComponent<Engine::Camera>();
        return camera->WorldToScreenPoint(view.interactEntityButton.Get()->GetTransform().Position());
    }
    // The point is worked out at the moment of the tap, so it fits wherever the camera stands by
    // then. Of the projected vector only x and y matter to a touch.
    void TapOn(Kestrel::Ecs::Entity entity) {
        const Engine::Vector3 point = ScreenPointOf(entity);
        Tap(point.x, point.y);
    }
    // Turns the panel into row id -> (current text, next text), for example RES_WOOD -> ("20",
    // "40"). The values are the strings on screen, not numbers. Rows with the same id would
    // overwrite one another, so the size counts distinct ids.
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
            // Text that is disabled or sits under an inactive object is not on screen, and may
            // rightly still hold its unformatted pattern.
            if (!text->Enabled() || !text->GetGameObject().ActiveInHierarchy()) {
                continue;
            }
            ++shownTexts;
            const std::string& shown = text->GetText();
            // A brace counts only when a digit follows: "{0}" and "{1:N0}" are caught, "{name}" is
            // not. The bound keeps a brace at the very end from reading past the text, and the
            // break lists a text once however many placeholders it holds. The cast matters because
            // isdigit is undefined for negative values, which bytes of Cyrillic UTF-8 give where
            // char is signed.
            for (std::size_t at = shown.find('{'); at != std::string::npos; at = shown.find('{', at + 1)) {
                if (at + 1 < shown.size() && std::isdigit(static_cast<unsigned char>(shown[at + 1]))) {
                    raw.push_back(text->GetGameObject().Name() + ": " + shown);
                    break;
                }
            }
        }
        // With no text on screen the list would be empty and look like success. This entry makes
        // the callers' comparison with an empty list fail instead.
        if (shownTexts == 0) {
            raw.push_back("no text is shown at all");
        }
        return raw;
    }

    // An entity without a world object gives an empty id, so a comparison with the expected model
    // fails readably and nothing null is dereferenced.
    std::string ModelOf(Kestrel::Ecs::Entity entity) {
        const auto* object = Ecs().GetStash<Stages::WorldObjectComponent>().TryGet(entity);
        return object != nullptr ? object->modelId : std::string();
    }
    // Asks for both the flag and a storage, because the tests use this entity to read the gold and
    // wood held at home. It takes the first match, so one must exist.
    Kestrel::Ecs::Entity HomePlayer() {
        return *Ecs().Filter().With<Home::HomePlayerFlag>().With<Items::ItemStorage>().Build().begin();
    }
    // Taps the carriage and waits for its window's module.
    template <class Module>
    Module* OpenTheWindowOf(Kestrel::Ecs::Entity carriage) {
        TapOn(carriage);
        // This function returns a pointer, so the ASSERT macros cannot be used in it; it records a
        // failure and returns null, and callers assert on the result. The limit of 240 frames
        // leaves room for the transition before the window.
        if (!RunUntil([] { return Shown<Home::CarriageWindow>() != nullptr; }, 240)) {
            ADD_FAILURE() << "no carriage window";
            return nullptr;
        }
        Home::CarriageWindow* window = Shown<Home::CarriageWindow>();
        EXPECT_EQ(window->CarriageEntity(), carriage);
        // The window can be up before its module is in place, so the module gets a short wait of
        // its own.
        if (!RunUntil([&] { return window->Module() != nullptr; }, 10)) {
            ADD_FAILURE() << "no module";
            return nullptr;
        }
        // A window holding another kind of module gives null here, so the caller's null check also
        // proves that the carriage opened the right type.
        return dynamic_cast<Module*>(window->Module());
    }

    // Must stay declared before run: members are built in this order, and run takes the folder's
    // path. Destruction goes the other way, so the folder outlasts the engine that uses it.
    Engine::Testing::TempFolder data;
    Testing::PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
};

// Follows one window through its life: world taps on, the window opened by a tap, its module read,
// the module swapped for the locomotive's, the window closed and world taps on again. The
// raycaster pointer is taken once before the tap, so all the on and off checks look at the same
// component.
TEST_F(HomeUiPackTest, TheTrainShowsItsStateViewsAndATapOnACarriageOpensItsWindow) {
    GoHome();
    Kestrel::Ecs::World& ecs = Ecs();
    auto slots = Slots();
    ASSERT_EQ(slots.size(), 8u) << "the workshop fills the third line: a fourth holds the stub";
    const Kestrel::Ecs::Entity warehouse = slots[{0, 0}];
    // Every built carriage and the locomotive carry a state view over the home HUD.
    for (const Kestrel::Ecs::Entity carriage : {warehouse, slots[{1, 0}], slots[{2, 0}], Locomotive()}) {
        ASSERT_TRUE(ecs.GetStash<Home::CarriageStateViewHolder>().Has(carriage));
        // The state view is an entity of its own that the carriage merely refers to. The reference
        // could outlive the view, hence the check that it is alive before its component is read.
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
    // The pair is what the warehouse holds now and what it holds after the upgrade, so wood goes
    // from 20 to 40. A missing row makes at() throw, which fails the test rather than comparing
    // with empty strings.
    EXPECT_EQ(rows.at("RES_WOOD"), std::make_pair(std::string("20"), std::string("40")));
    EXPECT_EQ(rows.at("RES_GOLD"), std::make_pair(std::string("50"), std::string("100")));
    // Its upgrade view offers the second level at its price.
    const Home::UpgradeCarriageView& upgrade = *module->upgradeView.Get();
    EXPECT_EQ(upgrade.CurrentData().CarriageId, "CARRIAGE_WAREHOUSE");
    // The index counts from 0, so a warehouse on its first level has index 0 while its second
    // level is on offer.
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

// Beyond opening and closing the window, this compares design data with the card's layout, so a
// price that grows by one more kind of item than the card has views fails here.
TEST_F(HomeUiPackTest, TheStubOpensTheBuildWindowWhoseCardsHoldEveryBuildPrice) {
    GoHome();
    Kestrel::Ecs::World& ecs = Ecs();
    auto slots = Slots();
    // The second place of the first line, beside the warehouse at {0, 0}, is where the stub
    // stands.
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
            // Entries that lack a model or build info have no build price to compare, so they are
            // passed over.
            if (info.model() == nullptr || info.buildInfo() == nullptr) {
                continue;
            }
            // Counts the prices really compared. Without it a design whose entries were all
            // skipped would pass with nothing checked.
            ++models;
            // The card needs one view for each item of the price: two items fit a card with two or
            // more views, three items would leave one out of a card with two.
            EXPECT_LE(info.buildInfo()->price.size(), card->priceViews.size()) << info.model()->Id();
        }
    }
    EXPECT_GT(models, 0);
    window->CloseOnButtonClick();
    ASSERT_TRUE(RunUntil([] { return Shown<Home::BuildCarriageWindow>() == nullptr; }, 120));
}

// The reception's module button opens its list over the carriage window: INH_HOME_1 (rescued as
// INH_1, at work in the factory) with its next level's price; bought with the gold held, the slot
// shows the next level; the area around the panel closes the list and gives its slot back.
TEST_F(HomeUiPackTest, TheReceptionsButtonListsItsInhabitantsAndTheAreaOutsideClosesTheList) {
    GoHome();
    Kestrel::Ecs::World& ecs = Ecs();
    const Kestrel::Ecs::Entity reception = Slots()[{1, 0}];
    ASSERT_TRUE(ecs.GetStash<Home::ReceptionComponent>().Has(reception));
    // Held by reference so that the wait below sees the list change from frame to frame. The size
    // is tested first, which keeps inhabitants[0] from being read while the list is empty.
    const auto& inhabitants = ecs.GetStash<Home::ReceptionComponent>().Get(reception).inhabitants;
    ASSERT_TRUE(RunUntil([&] { return inhabitants.size() == 1 && ecs.GetStash<Home::IsWorkingFlag>().Has(inhabitants[0]); }))
        << "the rescued inhabitant comes to work";
    const Kestrel::Ecs::Entity inhabitant = inhabitants[0];
    ASSERT_EQ(ModelOf(inhabitant), "INH_HOME_1");
    // Read before the window opens, because it decides which tag the slot should show, and the
    // purchase later clears it.
    const bool isNew = ecs.GetStash<Home::IsNewInhabitantFlag>().Has(inhabitant);
    std::vector<std::string> reports;
    const auto sender = run.BootContainer()->Resolve<Analytics::AnalyticEventsSender>();
    const Kestrel::EventSubscription reported =
        sender->WindowReported.Add([&](std::string_view window, std::string_view trigger, bool opened) {
            // Joins each report into one line, such as "ReceptionWindow opened OpenButton", so
            // that the end of the test can count exact matches.
            reports.push_back(std::string(window) + (opened ? " opened " : " closed ") + std::string(trigger));
        });

    auto* module = OpenTheWindowOf<Home::ReceptionModule>(reception);
    ASSERT_NE(module, nullptr);
    const auto rows = Rows(*module);
    ASSERT_EQ(rows.size(), 1u);
    // The reception's single row is taken by position, so the check rests on its values, 2 now and
    // 3 next, and not on its id.
    EXPECT_EQ(rows.begin()->second, std::make_pair(std::string("2"), std::string("3")));

    // Starts just before the click, so the entries checked below come from the list's opening, the
    // purchase and the closing.
    Kestrel::Testing::LogCapture log;
    Click(Child(*module, "OpenButton"));
    ASSERT_TRUE(RunUntil([] { return Shown<Home::ReceptionWindow>() != nullptr; }, 120));
    Home::ReceptionWindow* list = Shown<Home::ReceptionWindow>();
    ASSERT_EQ(list->SlotCount(), 1u);
    // The reference is kept through the purchase: the same slot object is expected to move on to
    // level 2, not to be replaced.
    Home::InhabitantSlot& slot = *list->SortedSlots().at(0);
    EXPECT_EQ(slot.SlotData().Inhabitant, inhabitant);
    EXPECT_TRUE(slot.GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(slot.CurrentState(), Home::InhabitantSlot::SlotState::Upgrade);
    EXPECT_EQ(slot.Level, 1);
    EXPECT_EQ(slot.currentStat->GetText(), "1");
    EXPECT_EQ(slot.nextStat->GetText(), "2");
    ASSERT_EQ(slot.PriceViews().size(), 1u) << "level 2 costs 5 gold";
    const Ui::PriceView::Data& price = slot.PriceViews()[0]->CurrentData();
    EXPECT_EQ(price.ItemId, "RES_GOLD");
    EXPECT_EQ(price.Count, 5);
    EXPECT_EQ(slot.isNewTag->ActiveSelf(), isNew);
    EXPECT_EQ(slot.workingTag->ActiveSelf(), !isNew) << "at work; a new one shows only the new tag";
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "UI: Житель INH_HOME_1: Upgrade, уровень 1, цена 5 RES_GOLD"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "UI: Приёмная: порядок INH_HOME_1"));

    // Bought with 5 gold held: paid, and the slot shows level 2, whose next waits for the reception.
    auto& storage = ecs.GetStash<Items::ItemStorage>().Get(HomePlayer());
    ASSERT_GE(storage.GetItemCount("RES_GOLD"), 5) << "the first stage's gold";
    const int gold = storage.GetItemCount("RES_GOLD");
    ASSERT_TRUE(slot.button->Interactable());
    Click(&slot.button->GetGameObject());
    ASSERT_TRUE(RunUntil([&] { return slot.Level == 2; }, 30)) << "the copy's button buys for its own inhabitant";
    EXPECT_EQ(storage.GetItemCount("RES_GOLD"), gold - 5);
    EXPECT_EQ(slot.CurrentState(), Home::InhabitantSlot::SlotState::LimitLevel);
    EXPECT_EQ(slot.nextStat->GetText(), "3");
    // Checks the argument given to the localized message, not the finished sentence, so the test
    // does not depend on the wording of a language.
    const auto& needed = slot.limitLevelMessage.localizeEvent->StringReference().Arguments();
    ASSERT_EQ(needed.size(), 1u);
    EXPECT_EQ(needed[0].ToString(), "2") << "level 3 needs the reception's second level";
    EXPECT_FALSE(slot.isNewTag->ActiveSelf()) << "buying takes the mark at once";

    // The area around the panel closes the list; the carriage window stays.
    Click(Child(*list, "Outside"));
    ASSERT_TRUE(RunUntil([] { return Shown<Home::ReceptionWindow>() == nullptr; }, 120));
    // The window object is still there after closing, merely hidden, so its slot count can be
    // read. The slots have been given back, so the slot reference above is not used from here on.
    EXPECT_EQ(list->SlotCount(), 0u);
    EXPECT_NE(Shown<Home::CarriageWindow>(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "UI: Закрыть приёмную (TapOutOfWindow)"));
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "ReceptionWindow opened OpenButton"), 1);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "ReceptionWindow closed TapOutOfWindow"), 1);
    // The handler writes to the local list of reports by reference, so it has to be removed before
    // that list goes out of scope.
    sender->WindowReported.Remove(reported);
}

// While the factory's window shows it, the module follows its stock; over the train its balloon
// then shows the full stock, and a tap on it stores the wood: three flights of 2 leave the
// factory's state view, one delay apart, and land on the HUD's wood counter.
TEST_F(HomeUiPackTest, TheFactorysModuleFollowsItsStockAndATapOnItsFullBalloonFliesTheWoodHome) {
    GoHome();
    Kestrel::Ecs::World& ecs = Ecs();
    const Kestrel::Ecs::Entity factory = Slots()[{2, 0}];
    ASSERT_TRUE(ecs.GetStash<Home::FactoryComponent>().Has(factory));
    ASSERT_TRUE(RunUntil([&] { return ecs.GetStash<Home::WorkerPlacementComponent>().Get(factory).workers.size() == 1; }));
    auto& storages = ecs.GetStash<Items::ItemStorage>();
    // Looks the storage up on each call, so the polling below reads the current stock and never a
    // copy.
    const auto stock = [&] { return storages.Get(factory).GetItemCount("RES_WOOD"); };
    // Counts the entries whose message contains the part anywhere. The capture is a parameter
    // because it is created later, once the window has closed.
    const auto count = [](const Kestrel::Testing::LogCapture& log, const std::string& part) {
        return std::count_if(log.Entries().begin(), log.Entries().end(),
                             [&](const auto& entry) { return entry.message.find(part) != std::string::npos; });
    };

    auto* module = OpenTheWindowOf<Home::FactoryModule>(factory);
    ASSERT_NE(module, nullptr);
    ASSERT_NE(module->popup.Get(), nullptr);
    Home::FactoryActionPopup& popup = *module->popup;
    // The factory has been working since the arrival, so the stock at this point is not fixed and
    // the expectation follows it: 4 means "production" and "4/6", a full 6 means "collect" and
    // "6/6".
    const int shown = stock();
    EXPECT_STREQ(popup.StateName(), shown < 6 ? "production" : "collect");
    EXPECT_EQ(popup.itemCounter->GetText(), std::to_string(shown) + "/6");
    // One workplace: the last of the four views shows the worker.
    ASSERT_EQ(module->workerViews.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(module->workerViews[i]->GetGameObject().ActiveSelf()) << i;
    }
    const Home::WorkerView& worker = *module->workerViews[3];
    EXPECT_TRUE(worker.GetGameObject().ActiveSelf());
    EXPECT_TRUE(worker.icon->GetGameObject().ActiveSelf());
    EXPECT_FALSE(worker.emptyIcon->ActiveSelf());
    // With the window open the factory carries an override that puts the origin of resource
    // flights inside the module. The tap on the balloon comes after the window has closed, and its
    // log must not mention the window.
    const auto* origin = ecs.GetStash<Home::HUDResourceAnimationOriginOverrideComponent>().TryGet(factory);
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->transform.Get(), module->resourceAnimationOrigin.Get());

    ASSERT_TRUE(RunUntil([&] { return stock() == 6; }, 600));
    // The popup gets two frames to pick up the stock that has just become full.
    run.engine.RunFrames(2);
    EXPECT_STREQ(popup.StateName(), "collect");
    EXPECT_EQ(popup.itemCounter->GetText(), "6/6");
    EXPECT_TRUE(popup.collectAnimation->IsPlaying()) << "the warehouse has room";
    Shown<Home::CarriageWindow>()->CloseWindow();
    ASSERT_TRUE(RunUntil([] { return Shown<Home::CarriageWindow>() == nullptr; }, 240));
    run.engine.RunFrames(5);

    const Kestrel::Ecs::Entity view = ecs.GetStash<Home::CarriageStateViewHolder>().Get(factory).entity;
    const Home::FactoryStateViewBalloon& balloon = ecs.GetStash<Home::FactoryStateViewBalloon>().Get(view);
    ASSERT_TRUE(balloon.completeBalloon->ActiveSelf());
    EXPECT_FALSE(balloon.progressBalloon->ActiveSelf());
    EXPECT_EQ(balloon.count->GetText(), "6");

    // Begins after the window has closed, so the exact counts below cover the tap on the balloon
    // and nothing from the module.
    Kestrel::Testing::LogCapture log;
    Items::ItemStorage& held = storages.Get(HomePlayer());
    // The home storage may already hold wood, so the gain is measured from here: 4 before the tap
    // means 10 after it.
    const int wood = held.GetItemCount("RES_WOOD");
    Click(balloon.completeBalloon.Get());
    ASSERT_TRUE(RunUntil([&] { return stock() == 0; }, 30));
    ASSERT_TRUE(RunUntil([&] { return held.GetItemCount("RES_WOOD") == wood + 6; }, 120)) << "the wood goes home";
    // The six wood travel two to a flight, which makes three landings. The lambda after << runs
    // only if the wait fails, and then prints the whole captured log.
    ASSERT_TRUE(RunUntil([&] { return count(log, "прилетел") == 3; }, 120)) << [&] {
        std::string lines;
        for (const auto& entry : log.Entries()) {
            lines += entry.message + "\n";
        }
        return lines;
    }();
    EXPECT_EQ(count(log, "UI: Фабрика"), 1) << "one store request for the tap";
    EXPECT_EQ(count(log, "запрос склада с шара"), 1);
    EXPECT_EQ(count(log, "HUD дома: запрос склада, предметов 1, полётов 3"), 1);
    EXPECT_EQ(count(log, "(из окна)"), 0) << "from the state view: no window is open";
    EXPECT_EQ(count(log, "HUD дома: полёт RES_WOOD x2 вылетел"), 3);
    EXPECT_EQ(count(log, "без вида"), 0) << "the HUD animator has the wood counter";
    EXPECT_TRUE(balloon.progressBalloon->ActiveSelf()) << "a new cycle runs";
    EXPECT_FALSE(balloon.completeBalloon->ActiveSelf());
}

}  // namespace
}  // namespace Cobbleton
