/*
 * Drives the factory's popup, worker views, balloons and the two systems that refresh them against
 * a hand-built world, then reads the resulting scene objects and request entities. The Factory
 * fixture builds the factory, player, warehouse and module; ShownFactory and Balloons extend it
 * with a window or a state view and a system that is already awake. Tests change components
 * directly, mark the change where a system is involved, run an update and compare what is shown.
 * The fixtures' Run helpers commit the world before each update, so a test that drives a system by
 * hand has to commit first itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/repair/RepairComponents.h"
#include "home/carriages/CarriageComponents.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/components/FactoryTemplate.h"
#include "home/factory/FactoryComponents.h"
#include "home/inhabitants/InhabitantHomeComponents.h"
#include "home/ui/CarriageStateView.h"
#include "home/ui/CarriageWindow.h"
#include "home/ui/FactoryModule.h"
#include "home/ui/HomeHUDStorage.h"
#include "home/warehouse/WarehouseComponents.h"
#include "items/ItemsTestSupport.h"
#include "items/components/ItemStorage.h"
#include "items/receivers/ItemReceiver.h"
#include "platform/ecs/Filter.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenManager.h"
#include "support/EngineHarness.h"
#include "ui/WindowFlags.h"
#include "units/components/PlayerComponents.h"
#include "world/actions/UnlockComponents.h"
#include "world/timers/Timer.h"
#include "world/timers/TimerFlags.h"

namespace Cobbleton::Home {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Color;
using Kestrel::Engine::GameObject;

TEST(FactoryActionPopupTest, ACounterFormatMustTakeACountAndACapacity) {
    struct Case {
        const char* format;
        bool valid;
    };
    // Two arguments exist, so only indices 0 and 1 can be used: "{1} of {0}" passes because the
    // order is free, while "{2}" asks for a third argument. "{0}/{" has an unclosed field, and
    // "{0:q}" uses a presentation type that integers do not have.
    const Case cases[] = {{"{0}/{1}", true}, {"{}/{}", true}, {"{1} of {0}", true},
                          {"{2}", false},    {"{0}/{", false}, {"{0:q}", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(FactoryActionPopup::IsValidCounterFormat(c.format), c.valid) << c.format;
    }
}

// A wood factory (level 1: holds 6, level 2: 10, level 3: 14; 2 s cycles) with its popup, four
// worker views and the window point, and a warehouse that keeps 20 wood at home.
struct Factory {
    // Builds the world side first and commits it, then the scene side, because Construct at the
    // end takes the finished entities and the wired popup. The factory starts built, at level
    // index 0, with one worker place, no workers and nothing stocked, so each test adds only what
    // its case needs.
    Factory() {
        World().GetStash<FactoryTemplate>().Set(
            templateEntity, FactoryTemplate{{{{wood, 1}, 2, 6, 1, {}}, {{wood, 1}, 2, 10, 2, {}}, {{wood, 1}, 2, 14, 2, {}}},
                                            InhabitantRole::Any,
                                            {"UI", "factory_full"}});
        factory = World().CreateEntity();
        const Entity timer = World().CreateEntity();
        World().GetStash<Ecs::Timers::Timer>().Set(timer, Ecs::Timers::Timer(2));
        World().GetStash<FactoryComponent>().Set(factory, {timer, 0});
        World().GetStash<BaseCarriageComponent>().Set(factory, {templateEntity, 0});
        World().GetStash<IsBuilt>().Set(factory, {});
        World().GetStash<WorkerPlacementComponent>().Set(factory, WorkerPlacementComponent::Create(1, InhabitantRole::Any));
        World().GetStash<Items::ItemStorage>().Set(factory, Items::ItemStorage::Create(nullptr));
        // The receiver's 6 repeats the template's capacity at index 0. The two are separate
        // values, so a test that changes the level has to set the receiver as well.
        SetCapacity(6);
        player = World().CreateEntity();
        World().GetStash<Items::ItemStorage>().Set(player, Items::ItemStorage::Create(nullptr));
        World().GetStash<Units::PlayerUnitStateComponent>().Set(player, {});
        const Entity warehouse = World().CreateEntity();
        World().GetStash<WarehouseComponent>().Set(warehouse, {});
        // The warehouse's limit sits in its receiver while the wood itself counts in the player's
        // storage. Room left is therefore 20 minus what PlayerHolds sets: 0 held leaves space for
        // a full load of 6, 20 held leaves none.
        Items::ItemReceiver room;
        room.items.push_back({wood, 20});
        World().GetStash<Items::ItemReceiver>().Set(warehouse, room);
        World().Commit();

        GameObject& object = GameObject::Create("FactoryModule");
        module = &object.AddComponent<FactoryModule>();
        auto child = [&](const char* name) -> GameObject& { return GameObject::Create(name, &object.GetTransform()); };
        popup = &child("Popup").AddComponent<FactoryActionPopup>();
        popup->pauseDescription = &child("Notice");
        popup->itemIcon = &child("Icon").AddComponent<Kestrel::Engine::Image>();
        popup->itemCounter = &child("Counter").AddComponent<Kestrel::Engine::Text>();
        popup->collectText = &child("CollectText");
        popup->collectButton = &child("Collect").AddComponent<Kestrel::Engine::Button>();
        popup->pauseBackground = &child("PauseBack");
        popup->productionBackground = &child("ProductionBack");
        popup->productionProgress = &child("ProductionBar").AddComponent<Kestrel::Engine::Image>();
        popup->pauseProgress = &child("PauseBar").AddComponent<Kestrel::Engine::Image>();
        // The first colour is for a collect that has room at home, the second for one that has
        // not. Both differ from the white expected of a bar that is not full, so the three
        // outcomes can be told apart.
        popup->collectButtonColors = {Color::Green(), Color::Red()};
        popup->timers = {{&child("Box1"), &child("Box1Icon").AddComponent<Kestrel::Engine::Image>()}};
        auto& animation = child("CollectAnimation").AddComponent<Kestrel::Engine::Animation>();
        animation.SetClip(std::make_shared<Kestrel::Engine::AnimationClip>("Collect", 1.0f, true));
        // With automatic play off, IsPlaying is true only if the popup started the clip itself,
        // which is what the popup test measures.
        animation.SetPlayAutomatically(false);
        popup->collectAnimation = &animation;
        // The order of insertion matters: the module fills its views by position, and the worker
        // view test expects results in this order.
        for (int i = 0; i < 4; ++i) {
            GameObject& slot = child("Worker");
            auto& view = slot.AddComponent<WorkerView>();
            view.icon = &GameObject::Create("Portrait", &slot.GetTransform()).AddComponent<Kestrel::Engine::Image>();
            view.emptyIcon = &GameObject::Create("Empty", &slot.GetTransform());
            module->workerViews.push_back(&view);
        }
        module->popup = popup;
        module->resourceAnimationOrigin = &child("Origin").GetTransform();
        module->Construct(Data(), &World(), nullptr, nullptr);
    }
    Kestrel::Ecs::World& World() { return *items.world; }
    UpgradeCarriageView::Data Data() {
        UpgradeCarriageView::Data data;
        data.CarriageEntity = factory;
        data.Player = player;
        return data;
    }
    // Replaces the whole receiver instead of adding to it, so the factory keeps exactly one wood
    // entry however often this is called.
    void SetCapacity(int capacity) {
        Items::ItemReceiver receiver;
        receiver.items.push_back({wood, capacity});
        World().GetStash<Items::ItemReceiver>().Set(factory, receiver);
    }
    void Stock(int count) { World().GetStash<Items::ItemStorage>().Get(factory).SetItem({wood, count}); }
    void PlayerHolds(int count) { World().GetStash<Items::ItemStorage>().Get(player).SetItem({wood, count}); }
    // Creates the inhabitant's template and the worker, then puts the worker on the factory's
    // list. The place limit is not checked, so a test that wants more workers than places, or a
    // matching number, sets maxCount itself. Workers share one portrait sprite, so a view can be
    // checked by comparing its sprite with that pointer.
    Entity AddWorker() {
        const Entity inhabitantTemplate = World().CreateEntity();
        InhabitantHomeTemplate data;
        data.id = "INH";
        data.icon = portrait;
        data.levels = {{1, 0, {}}};
        World().GetStash<InhabitantHomeTemplate>().Set(inhabitantTemplate, data);
        const Entity worker = World().CreateEntity();
        World().GetStash<InhabitantHomeComponent>().Set(worker, {"W", 0, inhabitantTemplate});
        World().GetStash<WorkerPlacementComponent>().Get(factory).workers.push_back(worker);
        return worker;
    }
    // Level index 2 is being built: production runs at index 1 and stands meanwhile.
    void Upgrading() {
        // The index already names the level being built, and the receiver already holds that
        // level's 14. The popup must still show 10, the template's capacity at index 1, so reading
        // either current value directly would give the wrong counter.
        World().GetStash<BaseCarriageComponent>().Get(factory).currentLevelIndex = 2;
        SetCapacity(14);
        // The paused production timer and the broken-object component together describe a running
        // upgrade. The timer belongs to the factory's separate timer entity, so the flag goes
        // there and not on the factory.
        World().GetStash<Ecs::Timers::TimerPausedFlag>().Set(World().GetStash<FactoryComponent>().Get(factory).timerEntity, {});
        World().GetStash<Buildings::BrokenObjectComponent>().Set(factory, {10, 10});
    }
    static bool Shown(const Kestrel::Engine::Ref<GameObject>& object) { return object->ActiveSelf(); }
    // Counts the store requests in the world and checks the contents of each. Requests are not
    // removed, so the result adds up over a test: a second tap is expected to give 2, not 1.
    int StoreRequests() {
        World().Commit();
        int count = 0;
        for (const Entity entity : World().Filter().With<WarehouseStoreRequest>().Build()) {
            const WarehouseStoreRequest& request = World().GetStash<WarehouseStoreRequest>().Get(entity);
            // These have to be EXPECT checks, since the ASSERT macros return without a value and
            // do not compile in a function that returns int.
            EXPECT_EQ(request.entity, factory);
            EXPECT_EQ(request.type, Items::ItemSourceType::CarriageFactory);
            EXPECT_FALSE(request.filledMessage.IsEmpty()) << "the factory's full-home message";
            ++count;
        }
        return count;
    }

    // Members are initialised in this order and destroyed in reverse. The wood and template
    // entities are created through items, so items must stand above them, and engine stands first
    // so that it outlives the world.
    Kestrel::Testing::EngineHarness engine;
    Testing::ItemWorld items;
    Entity wood = items.Template("RES_WOOD");
    Entity templateEntity = items.world->CreateEntity();
    Entity factory;
    Entity player;
    std::shared_ptr<Kestrel::Engine::Sprite> portrait = std::make_shared<Kestrel::Engine::Sprite>();
    FactoryModule* module = nullptr;
    FactoryActionPopup* popup = nullptr;
};

TEST(FactoryModuleTest, ThePopupFollowsTheFactory) {
    struct Case {
        const char* name;
        int workers;
        int stock;
        int playerHolds;
        bool upgrading;
        // Some fields stand for several objects. pauseLook picks the pause background, and its
        // opposite the production background; collectText also covers the button's interactable
        // state and, inverted, the timer box. A full warehouse therefore leaves the button usable
        // and changes only the colour and the animation.
        bool notice, pauseLook, collectText, animating;
        std::string counter;
        Color bar;
    };
    const Case cases[] = {
        {"no workers, not full: paused without the notice", 0, 2, 0, false, false, true, false, false, "2/6",
         Color::White()},
        {"full with room: the clip plays in the enabled colour", 1, 6, 0, false, false, false, true, true, "6/6",
         Color::Green()},
        {"full, warehouse full: still, the disabled colour", 1, 6, 20, false, false, false, true, false, "6/6",
         Color::Red()},
        {"upgrading from index 1 to 2: index 1's capacity", 1, 3, 0, true, true, true, false, false, "3/10",
         Color::White()},
        {"producing", 1, 3, 0, false, false, false, false, false, "3/6", Color::White()},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case keeps active flags, the playing clip and colours of one case
        // from passing for the result of the next.
        Factory home;
        for (int i = 0; i < c.workers; ++i) {
            home.AddWorker();
        }
        home.Stock(c.stock);
        home.PlayerHolds(c.playerHolds);
        if (c.upgrading) {
            home.Upgrading();
        }
        home.module->UpdateView(home.Data());
        FactoryActionPopup& popup = *home.popup;
        EXPECT_EQ(Factory::Shown(popup.pauseDescription), c.notice) << c.name;
        EXPECT_EQ(Factory::Shown(popup.pauseBackground), c.pauseLook) << c.name;
        EXPECT_EQ(Factory::Shown(popup.productionBackground), !c.pauseLook) << c.name;
        EXPECT_EQ(Factory::Shown(popup.collectText), c.collectText) << c.name;
        EXPECT_EQ(popup.collectButton->Interactable(), c.collectText) << c.name;
        EXPECT_EQ(Factory::Shown(popup.timers[0].box), !c.collectText) << c.name;
        EXPECT_EQ(popup.collectAnimation->IsPlaying(), c.animating) << c.name;
        EXPECT_EQ(popup.itemCounter->GetText(), c.counter) << c.name;
        EXPECT_EQ(popup.productionProgress->GetColor(), c.bar) << c.name;
        // Only the case without workers gets here. Its pause has no progress to show, so the bar
        // must be empty, whereas an upgrade's pause may fill it and is left unchecked.
        if (c.pauseLook && !c.notice) {
            EXPECT_EQ(popup.pauseProgress->FillAmount(), 0) << c.name;
        }
    }
}

TEST(FactoryModuleTest, TheShownWorkerViewsAreTheLastOnesOneAPlace) {
    struct Case {
        const char* name;
        int places;
        int workers;
        std::vector<std::string> views;
    };
    // The number of shown views is the smaller of places and views, taken from the end of the
    // list. With 4 views and 2 places, views 0 and 1 are hidden, view 2 gets the only worker and
    // view 3 shows the empty icon. With 6 places all 4 views show, and the fifth worker has no
    // view.
    const Case cases[] = {
        {"4 views, 2 places, 1 worker", 2, 1, {"hidden", "hidden", "portrait", "empty"}},
        {"more places than views: every view, the first workers", 6, 5, {"portrait", "portrait", "portrait", "portrait"}},
        {"no place", 0, 0, {"hidden", "hidden", "hidden", "hidden"}},
    };
    for (const Case& c : cases) {
        Factory home;
        home.World().GetStash<WorkerPlacementComponent>().Get(home.factory).maxCount = c.places;
        for (int i = 0; i < c.workers; ++i) {
            home.AddWorker();
        }
        home.module->UpdateView(home.Data());
        std::vector<std::string> views;
        for (const auto& view : home.module->workerViews) {
            // A hidden view is sorted out first, because its icons say nothing once the slot is
            // off. The words "both" and "blank" appear in no expected list, so a view showing two
            // icons or a foreign sprite fails with a readable name.
            if (!view->GetGameObject().ActiveSelf()) {
                views.push_back("hidden");
            } else if (view->emptyIcon->ActiveSelf()) {
                views.push_back(view->icon->GetGameObject().ActiveSelf() ? "both" : "empty");
            } else {
                views.push_back(view->icon->GetSprite() == home.portrait ? "portrait" : "blank");
            }
        }
        EXPECT_EQ(views, c.views) << c.name;
    }
}

TEST(FactoryModuleTest, TheWindowPointIsTheFactorysWhileTheModuleLivesAndCollectAsksOnce) {
    Factory home;
    home.module->UpdateView(home.Data());
    auto& overrides = home.World().GetStash<HUDResourceAnimationOriginOverrideComponent>();
    ASSERT_TRUE(overrides.Has(home.factory));
    EXPECT_EQ(overrides.Get(home.factory).transform.Get(), home.module->resourceAnimationOrigin.Get());
    // Nothing was stocked in this test, so Collect is expected to file its request without looking
    // at the stock first.
    home.module->Collect();
    EXPECT_EQ(home.StoreRequests(), 1);
    // Immediate destruction makes the removal visible on the next line. The popup and the worker
    // views hang below the same object, so neither they nor the module may be used after this.
    Kestrel::Engine::Object::DestroyImmediate(&home.module->GetGameObject());
    EXPECT_FALSE(overrides.Has(home.factory)) << "no flight starts from a point that is gone";
}

// The module system over one open carriage window showing the factory.
struct ShownFactory : Factory {
    // Links the pieces the module system has to bring together: an opened window that names the
    // factory, and a separate entity that carries the popup. The popup is updated once beforehand
    // so that it starts from a known state, and the world is set before OnAwake.
    ShownFactory() {
        AddWorker();
        module->UpdateView(Data());
        GameObject& root = GameObject::Create("CarriageWindow");
        root.AddComponent<Kestrel::Engine::Canvas>().SetEnabled(false);
        window = &root.AddComponent<CarriageWindow>();
        window->SetCarriageEntity(factory);
        const Entity windowEntity = World().CreateEntity();
        CarriageWindowComponent component;
        component.Window = window;
        World().GetStash<CarriageWindowComponent>().Set(windowEntity, component);
        World().GetStash<Kestrel::Ui::WindowOpenedFlag>().Set(windowEntity, {});
        World().GetStash<FactoryModuleComponent>().Set(World().CreateEntity(), {popup});
        World().Commit();
        system.SetWorld(&World());
        system.OnAwake();
    }
    // Leaves frame marks in place, so a mark set by a test keeps counting in later runs until the
    // test removes it.
    void Run() {
        World().Commit();
        system.OnUpdate(0);
    }
    CarriageWindow* window = nullptr;
    FactoryModuleSystem system;
};

TEST(FactoryModuleSystemTest, ThePopupFollowsTheShownFactoryOnly) {
    ShownFactory home;
    home.Stock(4);
    home.World().GetStash<Items::ItemStorageChangedFrame>().Set(home.factory, {});
    home.Run();
    EXPECT_EQ(home.popup->itemCounter->GetText(), "4/6");

    home.Stock(6);
    // The change mark from the first step is still on the factory, and its stock is now 6. The
    // window's carriage is thus the only reason for the popup to keep "4/6".
    home.window->SetCarriageEntity(home.World().CreateEntity());
    home.Run();
    EXPECT_EQ(home.popup->itemCounter->GetText(), "4/6") << "the window shows another carriage";
    EXPECT_FALSE(home.popup->collectText->ActiveSelf());

    home.window->SetCarriageEntity(home.factory);
    home.Run();
    EXPECT_EQ(home.popup->itemCounter->GetText(), "6/6");
    EXPECT_TRUE(home.popup->collectText->ActiveSelf());

    // Without this removal the storage mark would refresh the popup as well, and the last step
    // would not show that the upgrade mark is enough alone.
    home.World().GetStash<Items::ItemStorageChangedFrame>().Remove(home.factory);
    home.Stock(2);
    home.Upgrading();
    home.World().GetStash<CarriageUpgradeFrame>().Set(home.factory, {});
    home.Run();
    EXPECT_TRUE(home.popup->pauseDescription->ActiveSelf()) << "the upgrade shows the notice";
    EXPECT_TRUE(home.popup->pauseBackground->ActiveSelf());
}

TEST(FactoryModuleSystemTest, AStoreUnderConstructionShowsTheRunningLevelNeverBelowTheFirst) {
    struct Case {
        const char* name;
        int levelIndex;
        int capacity;
        std::string counter;
    };
    // The running level is one below the current index, but at least 0. Index 2 gives 1 and its
    // capacity 10; index 0 would give -1, which is no valid template level, and stays at 0 with
    // capacity 6.
    const Case cases[] = {
        {"index 1 to 2: index 1's capacity", 2, 14, "3/10"},
        {"the first level built: index 0, not -1", 0, 6, "3/6"},
    };
    for (const Case& c : cases) {
        ShownFactory home;
        home.Stock(3);
        home.World().GetStash<BaseCarriageComponent>().Get(home.factory).currentLevelIndex = c.levelIndex;
        home.SetCapacity(c.capacity);
        home.World().GetStash<Ecs::Timers::TimerPausedFlag>().Set(
            home.World().GetStash<FactoryComponent>().Get(home.factory).timerEntity, {});
        home.World().GetStash<Buildings::BrokenObjectComponent>().Set(home.factory, {10, 10});
        // This mark is the trigger here, with neither a storage change nor an upgrade mark set, so
        // a finished store alone has to refresh the popup.
        home.World().GetStash<WarehouseStoreFrame>().Set(home.factory, {});
        home.Run();
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(home.popup->StateName(), "paused, upgrade") << c.name;
        EXPECT_EQ(home.popup->itemCounter->GetText(), c.counter) << c.name;
    }
}

// The balloon system over the factory's state view.
struct Balloons : Factory {
    // The system reaches the view in steps: the factory's holder names the view entity, and
    // InitializeEntity ties that entity to the state view. Both balloons start hidden, so one that
    // shows was turned on by the system.
    Balloons() {
        GameObject& view = GameObject::Create("FactoryStateView");
        stateView = &view.AddComponent<FactoryStateView>();
        stateView->completeBalloon = &GameObject::Create("Complete", &view.GetTransform());
        stateView->progressBalloon = &GameObject::Create("Progress", &view.GetTransform());
        stateView->completeIcon = &GameObject::Create("CompleteIcon", &view.GetTransform()).AddComponent<Kestrel::Engine::Image>();
        stateView->progressIcon = &GameObject::Create("ProgressIcon", &view.GetTransform()).AddComponent<Kestrel::Engine::Image>();
        stateView->counter = &GameObject::Create("Count", &view.GetTransform()).AddComponent<Kestrel::Engine::Text>();
        stateView->progressBar = &GameObject::Create("Bar", &view.GetTransform()).AddComponent<Kestrel::Engine::Image>();
        stateView->completeBalloon->SetActive(false);
        stateView->progressBalloon->SetActive(false);
        viewEntity = World().CreateEntity();
        stateView->InitializeEntity(viewEntity, {factory, nullptr});
        World().GetStash<CarriageStateViewHolder>().Set(factory, {viewEntity});
        World().Commit();
        system.SetWorld(&World());
        system.OnAwake();
    }
    // The storage mark lasts for one update only, so a following Run() without the argument tests
    // a frame in which nothing changed. Other marks that a test sets are left alone.
    void Run(bool storageChanged = false) {
        if (storageChanged) {
            World().GetStash<Items::ItemStorageChangedFrame>().Set(factory, {});
        }
        World().Commit();
        system.OnUpdate(0);
        World().GetStash<Items::ItemStorageChangedFrame>().Remove(factory);
        World().Commit();
    }
    // Puts both balloons into one word to compare, with the counter added when the complete
    // balloon shows, as in "complete 6". No case expects "both", so showing the two together
    // fails.
    std::string Look() {
        const bool complete = stateView->completeBalloon->ActiveSelf();
        const bool progress = stateView->progressBalloon->ActiveSelf();
        return complete ? (progress ? "both" : "complete " + stateView->counter->GetText())
                        : (progress ? "progress" : "none");
    }
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    FactoryStateView* stateView = nullptr;
    Entity viewEntity;
    FactoryBalloonSystem system;
};

TEST(FactoryBalloonSystemTest, TheBalloonsShowOnceNoConstructionRunsAndTheCarriageIsUnlocked) {
    struct Case {
        const char* name;
        int workers;
        int stock;
        bool building;
        bool locked;
        std::string look;
    };
    const Case cases[] = {
        {"no workers, not full", 0, 2, false, false, "none"},
        {"working", 1, 2, false, false, "progress"},
        {"full", 1, 6, false, false, "complete 6"},
        {"full without workers", 0, 6, false, false, "complete 6"},
        {"under construction", 1, 6, true, false, "none"},
        {"built, not yet opened", 1, 6, false, true, "none"},
    };
    for (const Case& c : cases) {
        Balloons home;
        for (int i = 0; i < c.workers; ++i) {
            home.AddWorker();
        }
        home.Stock(c.stock);
        if (c.building) {
            // Construction is a timer on the factory entity itself, apart from the production
            // timer on its own entity. A full stock of 6 must not bring up a balloon while it is
            // there.
            home.World().GetStash<Ecs::Timers::Timer>().Set(home.factory, Ecs::Timers::Timer(5));
        }
        if (c.locked) {
            home.World().GetStash<Ecs::Actions::IsLocked>().Set(home.factory, {});
        }
        home.Run(true);
        EXPECT_EQ(home.Look(), c.look) << c.name;
    }
}

TEST(FactoryBalloonSystemTest, OnlyAShownProgressBalloonFollowsTheRunningCycle) {
    Balloons home;
    home.AddWorker();
    home.Stock(2);
    home.Run(true);
    ASSERT_EQ(home.Look(), "progress");
    // The reference goes straight to the production timer, so the test sets the remaining time
    // itself and no clock has to run. Less time left means a fuller bar.
    auto& timer = home.World().GetStash<Ecs::Timers::Timer>().Get(
        home.World().GetStash<FactoryComponent>().Get(home.factory).timerEntity);
    const float before = home.stateView->progressBar->FillAmount();
    timer.remainTime = 1;
    home.Run();
    const float running = home.stateView->progressBar->FillAmount();
    EXPECT_GT(running, before) << "renewed in a frame without a change";

    home.Stock(6);
    home.Run(true);
    ASSERT_EQ(home.Look(), "complete 6");
    // Half a second left would fill the bar further if it were still followed, so an equal value
    // proves that the hidden bar was not written.
    timer.remainTime = 0.5f;
    home.Run();
    EXPECT_EQ(home.stateView->progressBar->FillAmount(), running) << "a hidden progress balloon is left alone";

    home.Stock(2);
    home.Run(true);
    ASSERT_EQ(home.Look(), "progress");
    // Read after the balloon is back, so that only the drop from 0.5 to 0.25 seconds can raise the
    // value in the last check.
    const float again = home.stateView->progressBar->FillAmount();
    timer.remainTime = 0.25f;
    home.Run();
    EXPECT_GT(home.stateView->progressBar->FillAmount(), again) << "followed again once shown again";
}

TEST(FactoryBalloonSystemTest, ATapAsksForOneStoreAndAFailureWobblesTheBalloon) {
    Balloons home;
    home.AddWorker();
    home.Stock(6);
    home.Run(true);
    home.stateView->OnTap();
    home.Run();
    // The second update has no new tap, so the count stays at 1 only if the first one used the tap
    // up.
    home.Run();
    EXPECT_EQ(home.StoreRequests(), 1) << "one request per tap";
    home.stateView->OnTap();
    home.Run();
    EXPECT_EQ(home.StoreRequests(), 2);

    // A failure arrives on its own entity and names its sender. This sender has no view holder, so
    // the lookup must end quietly. Run does not remove the mark, so the next failure is handled
    // with this one possibly still beside it.
    home.World().GetStash<WarehouseStoreFailureFrame>().Set(home.World().CreateEntity(), {home.World().CreateEntity()});
    home.Run();
    EXPECT_FALSE(home.stateView->IsAnimatingFailure()) << "a sender without a state view is ignored";
    home.World().GetStash<WarehouseStoreFailureFrame>().Set(home.World().CreateEntity(), {home.factory});
    home.Run();
    EXPECT_TRUE(home.stateView->IsAnimatingFailure());
}

TEST(FactoryBalloonSystemTest, AFactoryWhoseStateViewIsNotThereIsSkipped) {
    Factory home;
    home.AddWorker();
    home.Stock(6);
    // The holder keeps naming an entity that is disposed before the system first runs. The two
    // marks cover both ways to the view: the storage change asks for a balloon refresh, and the
    // store request stands for a tap. Neither may throw, and the tap must not become a warehouse
    // request.
    const Entity gone = home.World().CreateEntity();
    home.World().GetStash<CarriageStateViewHolder>().Set(home.factory, {gone});
    home.World().GetStash<FactoryBalloonStoreRequest>().Set(gone, {});
    home.World().DisposeEntity(gone);
    home.World().GetStash<Items::ItemStorageChangedFrame>().Set(home.factory, {});
    home.World().Commit();
    FactoryBalloonSystem system;
    system.SetWorld(&home.World());
    system.OnAwake();
    EXPECT_NO_THROW(system.OnUpdate(0));
    EXPECT_EQ(home.StoreRequests(), 0);
}

}  // namespace
}  // namespace Cobbleton::Home
