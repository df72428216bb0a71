/*
 * Checks the price balloon shown over an item receiver, from the pooled views up to the system
 * that refreshes them. The shared setup builds both prefab templates in code, binds them to memory
 * pools and creates a receiver zone and a player, each with an item storage. The balloon tests
 * call the balloon directly, while the system test changes the storages, sets one-frame marks and
 * lets the late-update system work out what is missing. Pool counters show whether views are
 * returned.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/ItemsTestSupport.h"
#include "items/components/ItemStorage.h"
#include "items/receivers/ItemReceiver.h"
#include "items/receivers/ItemReceiverView.h"
#include "items/receivers/views/ItemReceiverBalloon.h"
#include "items/storage/ItemStorageAspect.h"
#include "items/storage/ItemStorageComponents.h"
#include "platform/di/Container.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "ui/common/CommonControls.h"
#include "ui/common/CommonUiRegistration.h"
#include "units/Unit.h"
#include "units/components/PlayerComponents.h"

namespace Cobbleton::Items {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::EngineObjectModel;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::RectTransform;

// Children are given a RectTransform here, which the balloon template relies on when it fetches
// one from its "Layout" child.
GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& child = GameObject::Create(name, &parent.GetTransform());
    child.AddComponent<RectTransform>();
    return child;
}

// The two pools made from hand-built templates, a receiver zone with a balloon and the player.
struct ReceiverViews {
    // Component types are registered and the container gets its object model before the pools are
    // bound; the pools can be resolved only after BindPools.
    ReceiverViews() {
        Ui::RegisterCommonUiComponents();
        RegisterItemReceiverViewComponents();
        container->SetObjectModel(engine.runtime.GetObjectModel());
        BindPools();
        balloons = container->Resolve<ItemReceiverBalloon::Pool>();
        views = container->Resolve<ItemReceiverPriceView::Pool>();
        items.cobble->PushSystems(
            Testing::GroupBuilder(Ecs::SystemGroupIds::Stage).Late(std::make_shared<ItemReceiverViewSystem>()).Build());
        auto& world = *items.world;
        world.GetStash<ItemStorage>().Set(player, ItemStorage::Create(nullptr));
        world.GetStash<Units::PlayerUnitStateComponent>().Set(player, {});
        world.GetStash<ItemStorage>().Set(zone, ItemStorage::Create(nullptr));
        // The zone's storage sits on the zone entity itself, so the component refers back to its
        // own entity.
        world.GetStash<ItemStorageZone>().Set(zone, ItemStorageZone{zone});
    }
    // The systems go first, while the container and the pooled views they may touch still exist.
    ~ReceiverViews() {
        items.cobble->PopSystems();
        container->Teardown();
    }

    void BindPools() {
        // The price view template: an item view with icon and count, plus the two overlays whose
        // visibility the tests read. It is switched off once built, so the template itself isn't
        // shown as a price.
        GameObject& entry = GameObject::Create("ReceiverPriceView");
        entry.AddComponent<RectTransform>();
        auto& itemView = entry.AddComponent<Ui::ItemView>();
        itemView.icon = &Child(entry, "Icon").AddComponent<Kestrel::Engine::Image>();
        itemView.count = &Child(entry, "Count").AddComponent<Kestrel::Engine::Text>();
        auto& view = entry.AddComponent<ItemReceiverPriceView>();
        view.itemView = &itemView;
        view.blockedBackground = &Child(entry, "Blocked");
        view.checkmark = &Child(entry, "Check");
        entry.SetActive(false);
        container->BindMemoryPool<ItemReceiverPriceView::Pool>()
            .WithInitialSize(3)
            .FromComponentInNewPrefab(EngineObjectModel::ObjectPtrOf(entry))
            .UnderTransformGroup("Pools/BalloonElementPool");

        GameObject& balloon = GameObject::Create("ReceiverBalloon");
        balloon.AddComponent<RectTransform>();
        balloon.AddComponent<Ui::Billboard>();
        // The price views are placed under this "Layout" child and not directly under the balloon.
        balloon.AddComponent<ItemReceiverBalloon>().containerRoot = Child(balloon, "Layout").GetComponent<RectTransform>();
        balloon.SetActive(false);
        container->BindMemoryPool<ItemReceiverBalloon::Pool>()
            .WithInitialSize(1)
            .FromComponentInNewPrefab(EngineObjectModel::ObjectPtrOf(balloon))
            .UnderTransformGroup("Pools/BalloonPool");
    }

    // The zone asks for `price` and shows it in a balloon over the target.
    std::shared_ptr<ItemReceiverBalloon> Price(std::vector<CountedEntityItem> price) {
        // The balloon must be spawned before the price is moved into the receiver below; after the
        // move the list can no longer be relied on.
        auto balloon = balloons->Spawn(&target.GetTransform(), price);
        ItemReceiver receiver;
        receiver.id = "CHEST_1";
        receiver.items = std::move(price);
        items.world->GetStash<ItemReceiver>().Set(zone, std::move(receiver));
        // The system finds the balloon through this component, so the receiver and its view have
        // to sit on the same zone entity.
        items.world->GetStash<ItemReceiverView>().Set(zone, ItemReceiverView{{}, balloon});
        return balloon;
    }
    // One frame; the one-frame marks given go at its end.
    void Frame(bool zoneChanged = false, bool playerChanged = false, bool playerCreated = false) {
        auto& world = *items.world;
        // A change to a storage alone isn't marked by this helper's caller, so each test states
        // which marks the frame should carry.
        if (zoneChanged) {
            world.GetStash<ItemStorageChangedFrame>().Set(zone, ItemStorageChangedFrame::Create());
        }
        if (playerChanged) {
            world.GetStash<ItemStorageChangedFrame>().Set(player, ItemStorageChangedFrame::Create());
        }
        if (playerCreated) {
            world.GetStash<Units::UnitCreatedFrame>().Set(player, {});
        }
        items.Frame();
        // The marks are taken off by hand, set or not, so that the next frame starts without them.
        world.GetStash<ItemStorageChangedFrame>().Remove(zone);
        world.GetStash<ItemStorageChangedFrame>().Remove(player);
        world.GetStash<Units::UnitCreatedFrame>().Remove(player);
    }
    ItemStorageAspect Storage(Entity entity) { return items.world->GetAspectFactory<ItemStorageAspect>().Get(entity); }
    static ItemReceiverPriceView& View(const ItemReceiverBalloon& balloon, const std::string& id) {
        // Uses at, so an id without a view makes the test fail with an exception instead of
        // creating an empty entry.
        return *balloon.PriceViews().at(id);
    }
    static bool Shown(const Kestrel::Engine::Ref<GameObject>& object) { return object->ActiveSelf(); }
    static bool CountShown(const ItemReceiverPriceView& view) { return view.itemView->count->GetGameObject().ActiveSelf(); }

    // Declared first so that the engine exists before the game objects below are created and is
    // destroyed after them.
    Kestrel::Testing::EngineHarness engine;
    Testing::ItemWorld items;
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::shared_ptr<ItemReceiverBalloon::Pool> balloons;
    std::shared_ptr<ItemReceiverPriceView::Pool> views;
    GameObject& target = GameObject::Create("Chest");
    Entity wood = items.Template("RES_WOOD");
    Entity stone = items.Template("RES_STONE");
    Entity player = items.world->CreateEntity();
    Entity zone = items.world->CreateEntity();
};

TEST(ItemReceiverBalloonTest, ItHangsUnderItsTargetWithOneViewPerItemAndAnItemPricedTwiceIsLoggedNotThrown) {
    ReceiverViews run;
    // Starts after the setup, so just the messages of the spawn and the later steps are captured.
    Kestrel::Testing::LogCapture logs;
    auto balloon = run.balloons->Spawn(&run.target.GetTransform(),
                                       {CountedEntityItem(run.wood, 4), CountedEntityItem(run.stone, 2),
                                        CountedEntityItem(run.wood, 9)});
    EXPECT_EQ(balloon->GetTransform().Parent(), &run.target.GetTransform());
    EXPECT_TRUE(balloon->billboard->Enabled());
    // Three price entries give two views because wood is listed twice; the second entry, with 9,
    // takes no view from the pool.
    ASSERT_EQ(balloon->PriceViews().size(), 2u);
    EXPECT_EQ(run.views->NumActive(), 2);
    EXPECT_EQ(run.View(*balloon, "RES_WOOD").GetTransform().Parent(), &balloon->containerRoot->GetTransform());
    EXPECT_EQ(run.View(*balloon, "RES_WOOD").itemView->count->GetText(), "4") << "the first entry stands";
    EXPECT_TRUE(logs.Contains(Kestrel::Engine::LogType::Warning, "Chest")) << "names the receiver";
    EXPECT_TRUE(logs.Contains(Kestrel::Engine::LogType::Warning, "RES_WOOD")) << "and the item";

    // Hidden first to show that setting a new price also brings the balloon back.
    balloon->SetActive(false);
    balloon->ResetPrice({CountedEntityItem(run.stone, 1)});
    EXPECT_TRUE(balloon->GetGameObject().ActiveSelf());
    ASSERT_EQ(balloon->PriceViews().size(), 1u);
    // The two old views return to the pool and one is taken for stone, leaving 1 active; without
    // the return it would be 3.
    EXPECT_EQ(run.views->NumActive(), 1) << "the old views went back";

    // Despawning the balloon also has to give back its price views, which come from a different
    // pool.
    run.balloons->Despawn(balloon);
    EXPECT_FALSE(balloon->billboard->Enabled());
    EXPECT_TRUE(balloon->PriceViews().empty());
    EXPECT_EQ(run.views->NumActive(), 0);
}

TEST(ItemReceiverBalloonTest, APriceViewShowsTheMissingCountAndIsNeverBlockedOnceDone) {
    struct Case {
        const char* name;
        int missing;
        bool available;
        bool done;
        bool countShown;
        bool blocked;
    };
    // Done depends on the missing count alone: 0 missing means done. Blocked needs both something
    // missing and a player who has none, so the third case stays unblocked although the item isn't
    // available.
    const std::vector<Case> cases = {
        {"missing, the player has some", 3, true, false, true, false},
        {"missing, the player has none", 3, false, false, true, true},
        {"delivered, the player has none", 0, false, true, false, false},
        {"delivered, the player has some", 0, true, true, false, false},
    };
    for (const Case& c : cases) {
        ReceiverViews run;
        auto balloon = run.balloons->Spawn(&run.target.GetTransform(), {CountedEntityItem(run.wood, 5)});
        // Stone has no view on this balloon; its entry comes first to show that an unpriced item
        // is skipped and the wood after it is still updated.
        balloon->UpdatePrice({ReceivedItemData{CountedEntityItem(run.stone, 0), false},
                              ReceivedItemData{CountedEntityItem(run.wood, c.missing), c.available}});
        const ItemReceiverPriceView& view = run.View(*balloon, "RES_WOOD");
        EXPECT_EQ(view.IsDone(), c.done) << c.name;
        EXPECT_EQ(run.Shown(view.checkmark), c.done) << c.name;
        EXPECT_EQ(run.CountShown(view), c.countShown) << c.name;
        EXPECT_EQ(run.Shown(view.blockedBackground), c.blocked) << c.name;
        if (c.countShown) {
            EXPECT_EQ(view.itemView->count->GetText(), std::to_string(c.missing)) << c.name;
        }
        run.balloons->Despawn(balloon);
        // The view reference is still usable here because the pool keeps the object; its done
        // state must be gone before the view is spawned for another price.
        EXPECT_FALSE(view.IsDone()) << "a despawned view is reset: " << c.name;
    }
}

// 3 of 5 flying in: 2 missing while not filled; the balloon hides once all have landed.
TEST(ItemReceiverViewSystemTest, FlightsCountAsDeliveredOnTheBalloonWhichHidesOnceTheStorageIsFilled) {
    ReceiverViews run;
    auto balloon = run.Price({CountedEntityItem(run.wood, 5), CountedEntityItem(run.stone, 1)});
    // Gives the player stone but no wood, so the two views must differ in whether they are
    // blocked.
    run.Storage(run.player).AddItem(CountedEntityItem(run.stone, 1), ItemSourceType::Chest, std::nullopt);
    // The player-created mark alone is enough to refresh the balloon; neither storage is marked as
    // changed.
    run.Frame(false, false, true);
    EXPECT_EQ(run.View(*balloon, "RES_WOOD").itemView->count->GetText(), "5") << "updated for the new player";
    EXPECT_TRUE(run.Shown(run.View(*balloon, "RES_WOOD").blockedBackground)) << "the player has no wood";
    EXPECT_FALSE(run.Shown(run.View(*balloon, "RES_STONE").blockedBackground));

    const TransactionId flight =
        run.Storage(run.zone).RegisterIncomingTransaction(CountedEntityItem(run.wood, 3), ItemSourceType::Chest, "CHEST_1");
    run.Frame(true, true);
    EXPECT_EQ(run.View(*balloon, "RES_WOOD").itemView->count->GetText(), "2");
    // Stone is still missing as well, but even the wood in flight lowers the shown number without
    // counting towards a filled storage.
    EXPECT_TRUE(balloon->GetGameObject().ActiveSelf()) << "not filled while in flight";

    // The flight is closed before the delivered wood is added, so the same units aren't counted
    // both as flying and as stored.
    run.Storage(run.zone).CloseTransaction("RES_WOOD", flight);
    run.Storage(run.zone).AddItem(CountedEntityItem(run.wood, 5), ItemSourceType::Chest, std::string("CHEST_1"));
    run.Storage(run.zone).AddItem(CountedEntityItem(run.stone, 1), ItemSourceType::Chest, std::string("CHEST_1"));
    // With 5 of 5 wood and 1 of 1 stone stored and no flight open, the receiver is filled.
    run.Frame(true);
    EXPECT_FALSE(balloon->GetGameObject().ActiveSelf()) << "filled";
    // The player now has wood, which would clear the blocked background on an open receiver; the
    // system passes over a filled one, so the old state remains.
    run.Storage(run.player).AddItem(CountedEntityItem(run.wood, 1), ItemSourceType::Chest, std::nullopt);
    run.Frame(false, true);
    EXPECT_TRUE(run.Shown(run.View(*balloon, "RES_WOOD").blockedBackground)) << "a filled receiver is left as it was";
}

}  // namespace
}  // namespace Cobbleton::Items
