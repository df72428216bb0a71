/*
 * Tests price and hint balloons with a real inventory, container and memory pools, using prefabs
 * put together in code. The fixture binds the pools and then resolves them; each test spawns a
 * balloon from a pool, changes prices, stock or animator events, and reads the views back. Views
 * are expected to react within the call that changes something, so no test here runs a frame. The
 * pools' active counts show whether entries were spawned, reused or given back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/errors/IReloadingLocker.h"
#include "items/animation/ResourceDynamicPickupAnimator.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemTemplate.h"
#include "items/records/ItemSourceType.h"
#include "items/records/SpendResourceType.h"
#include "platform/di/Container.h"
#include "platform/ecs/World.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/rendering/Texture.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenManager.h"
#include "quests/IQuestService.h"
#include "support/EngineHarness.h"
#include "support/RecordingServices.h"
#include "ui/balloons/Balloons.h"
#include "ui/common/CommonControls.h"
#include "ui/common/CommonUiRegistration.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Ui {
namespace {

using Kestrel::Engine::EngineObjectModel;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Image;
using Kestrel::Engine::RectTransform;
using Kestrel::Engine::Sprite;
using Kestrel::Engine::Text;

// A flight animator whose events tests raise by hand.
class TestAnimator final : public Items::ResourceDynamicPickupAnimator {
public:
    // Raises the inherited event directly, so views listening to the animator are told of a flight
    // although none is running.
    void Start(const std::string& id) { onInputStarted.Raise(id); }
    void Complete(const std::string& id) { onInputCompleted.Raise(id); }
};

// Creates the child already parented and with a RectTransform, which callers rely on when they
// fetch it again for "Layout" and "Image".
GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& child = GameObject::Create(name, &parent.GetTransform());
    child.AddComponent<RectTransform>();
    return child;
}

// The texture size is cut to whole pixels while the sprite's rectangle keeps the floats, so pass
// whole numbers: Icon(20, 10) gives a 20 by 10 texture that the rectangle covers exactly.
std::shared_ptr<Sprite> Icon(float width, float height) {
    return Sprite::Create(
        std::make_shared<Kestrel::Engine::Texture2D>(static_cast<int>(width), static_cast<int>(height)),
        {0, 0, width, height});
}

// Holds the whole object graph a balloon needs. Members are built in declaration order and gtest
// makes a new fixture for each test, so stock and pool counts don't carry over.
struct BalloonsTest : ::testing::Test {
    BalloonsTest() {
        RegisterCommonUiComponents();
        RegisterBalloonComponents();
        // TestAnimator exists only in this file, so the shared registrations above can't cover it.
        Kestrel::Engine::RegisterComponent<TestAnimator>("TestAnimator");
        container->SetObjectModel(engine.runtime.GetObjectModel());
        container->BindInstance(inventory);
        // The cast makes the interface the type handed to the binding; passing quests as it is
        // would hand over the concrete type.
        container->BindInstance(std::static_pointer_cast<Quest::IQuestService>(quests));
        BindPriceViews();
        BindHintViews();
        // Resolved only after both Bind calls, since the pools are unknown to the container until
        // then.
        priceBalloons = container->Resolve<PriceBalloon::Pool>();
        priceViews = container->Resolve<BalloonPriceView::Pool>();
        hintBalloons = container->Resolve<HintBalloon::Pool>();
        hintViews = container->Resolve<HintView::Pool>();
        inventory->Initialize({});
    }
    // Tears the container down while the items world still exists, because the inventory and the
    // price views refer to entities in that world. Swapping the two calls would leave them with
    // entities of a disposed world.
    ~BalloonsTest() override {
        container->Teardown();
        items.Dispose();
    }

    // Builds one prefab for a price entry and one for the balloon that holds such entries, and
    // binds a pool to each. The component fields are wired by hand, so a new field that the views
    // need must be set here too.
    void BindPriceViews() {
        GameObject& entry = GameObject::Create("PriceView");
        entry.AddComponent<RectTransform>();
        auto& itemView = entry.AddComponent<ItemView>();
        itemView.icon = &Child(entry, "Icon").AddComponent<Image>();
        itemView.count = &Child(entry, "Count").AddComponent<Text>();
        auto& view = entry.AddComponent<BalloonPriceView>();
        view.itemView = &itemView;
        view.blockedBackground = &Child(entry, "Blocked");
        view.checkmark = &Child(entry, "Check");
        // Switched off once wired, as this object is a template to copy from and not an entry on
        // show.
        entry.SetActive(false);
        // Entries made ahead don't count as active. That is why tests can expect NumActive to be
        // 2, or 0, on a pool that starts with six.
        container->BindMemoryPool<BalloonPriceView::Pool>()
            .WithInitialSize(6)
            .FromComponentInNewPrefab(EngineObjectModel::ObjectPtrOf(entry))
            .UnderTransformGroup("Pools/BalloonElementPool");

        GameObject& balloon = GameObject::Create("PriceBalloon");
        balloon.AddComponent<RectTransform>();
        auto& price = balloon.AddComponent<PriceBalloon>();
        price.billboard = &balloon.AddComponent<Billboard>();
        // Spawned price entries are parented here and not to the balloon's own transform.
        price.containerRoot = Child(balloon, "Layout").GetComponent<RectTransform>();
        balloon.SetActive(false);
        container->BindMemoryPool<PriceBalloon::Pool>()
            .WithInitialSize(3)
            .FromComponentInNewPrefab(EngineObjectModel::ObjectPtrOf(balloon))
            .UnderTransformGroup("Pools/BalloonPool");
    }

    void BindHintViews() {
        GameObject& icon = GameObject::Create("HintView");
        icon.AddComponent<RectTransform>();
        auto& view = icon.AddComponent<HintView>();
        GameObject& imageObject = Child(icon, "Image");
        // This is the 40 by 40 box that the icon-fitting cases take as their starting size.
        imageObject.GetComponent<RectTransform>()->SetSizeDelta({40, 40});
        view.image = &imageObject.AddComponent<Image>();
        view.noIconFallback = &Child(icon, "Fallback");
        icon.SetActive(false);
        container->BindMemoryPool<HintView::Pool>()
            .WithInitialSize(6)
            .FromComponentInNewPrefab(EngineObjectModel::ObjectPtrOf(icon))
            .UnderTransformGroup("Pools/BalloonElementPool");

        GameObject& balloon = GameObject::Create("HintBalloon");
        balloon.AddComponent<RectTransform>();
        auto& hint = balloon.AddComponent<HintBalloon>();
        hint.billboard = &balloon.AddComponent<Billboard>();
        hint.containerRoot = Child(balloon, "Layout").GetComponent<RectTransform>();
        balloon.SetActive(false);
        container->BindMemoryPool<HintBalloon::Pool>()
            .WithInitialSize(3)
            .FromComponentInNewPrefab(EngineObjectModel::ObjectPtrOf(balloon))
            .UnderTransformGroup("Pools/BalloonPool");
    }

    // Returns the item with one entity per id: known templates are searched first, and an entity
    // is created only for a new id. Item("wood", 4) and Item("wood", 9) therefore share an entity
    // and differ only in count, which is what makes them a repeated item to a balloon.
    Items::CountedEntityItem Item(const std::string& id, int count) {
        for (Kestrel::Ecs::Entity entity : templates) {
            if (items.GetStash<Items::ItemTemplate>().Get(entity).id == id) {
                return {entity, count};
            }
        }
        const Kestrel::Ecs::Entity entity = items.CreateEntity();
        items.GetStash<Items::ItemTemplate>().Set(entity, Items::ItemTemplate{id, nullptr, Icon(8, 8)});
        templates.push_back(entity);
        return {entity, count};
    }
    // Changes the inventory and never touches a view, so any change seen in a view afterwards came
    // through the inventory.
    void Own(const std::string& id, int count) {
        inventory->AddItem(Item(id, count), Items::ItemSourceType::ResourceContainer, std::nullopt);
    }
    void Spend(const std::string& id, int count) {
        inventory->RemoveItem(id, count, Items::SpendResourceType::Inventory, std::nullopt, false);
    }
    static bool Active(const Kestrel::Engine::Ref<GameObject>& object) { return object->ActiveSelf(); }
    // Looks the entry up with at(), which throws for an id that has no entry, so a missing view
    // fails the test and is not created by the lookup.
    static BalloonPriceView& View(const PriceBalloon& balloon, const std::string& id) {
        return *balloon.PriceViews()->at(id);
    }

    // Must stay the first member: the tween manager below takes its loop, and the target object is
    // created after it.
    Kestrel::Testing::EngineHarness engine;
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    Kestrel::Ecs::World items{"Items"};
    // The entities Item has created so far, searched to keep one per id.
    std::vector<Kestrel::Ecs::Entity> templates;
    std::shared_ptr<Items::InventoryModel> inventory = std::make_shared<Items::InventoryModel>();
    std::shared_ptr<Testing::QuietQuestService> quests = std::make_shared<Testing::QuietQuestService>();
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    // The four pools are null until the constructor resolves them.
    std::shared_ptr<PriceBalloon::Pool> priceBalloons;
    std::shared_ptr<BalloonPriceView::Pool> priceViews;
    std::shared_ptr<HintBalloon::Pool> hintBalloons;
    std::shared_ptr<HintView::Pool> hintViews;
    GameObject& target = GameObject::Create("Target");
};

TEST_F(BalloonsTest, APriceBalloonHangsOverItsTargetWithOneEntryPerItem) {
    // Away from the origin, so that equal positions below can only mean the balloon took the
    // target's place.
    target.GetTransform().SetPosition({3, 2, 1});
    // Three items give two entries, and wood keeps the count 4 of its first mention, not 9.
    auto balloon = priceBalloons->Spawn({Item("wood", 4), Item("stone", 2), Item("wood", 9)},
                                        &target.GetTransform(), nullptr);
    EXPECT_EQ(balloon->GetTransform().Parent(), &target.GetTransform());
    EXPECT_EQ(balloon->GetTransform().Position(), (Kestrel::Engine::Vector3{3, 2, 1}));
    EXPECT_TRUE(balloon->billboard->Enabled());
    ASSERT_EQ(balloon->PriceViews()->size(), 2u) << "a repeated item keeps its first entry";
    EXPECT_EQ(View(*balloon, "wood").Price().count, 4);
    EXPECT_EQ(View(*balloon, "wood").GetTransform().Parent(), &balloon->containerRoot->GetTransform());
    EXPECT_EQ(priceViews->NumActive(), 2);
}

TEST_F(BalloonsTest, NewPricesReuseTheEntriesOfItemsStillPricedAndDespawnOnlyTheOthers) {
    auto balloon = priceBalloons->Spawn({Item("wood", 4), Item("stone", 2)}, nullptr, nullptr);
    // The addresses are kept to tell reuse from replacement: a view despawned and spawned again
    // could show the same price and still be another object.
    BalloonPriceView* wood = &View(*balloon, "wood");
    BalloonPriceView* stone = &View(*balloon, "stone");
    balloon->SetPrices({Item("wood", 3), Item("stone", 1)}, nullptr);
    EXPECT_EQ(&View(*balloon, "wood"), wood);
    EXPECT_EQ(&View(*balloon, "stone"), stone);
    EXPECT_EQ(wood->Price().count, 3);
    EXPECT_EQ(priceViews->NumActive(), 2) << "nothing spawned or despawned";
    balloon->SetPrices({Item("wood", 3)}, nullptr);
    EXPECT_EQ(&View(*balloon, "wood"), wood);
    EXPECT_EQ(balloon->PriceViews()->count("stone"), 0u);
    EXPECT_EQ(priceViews->NumActive(), 1);
    // The pool keeps a despawned view as an inactive object, so the old pointer can still be read
    // here.
    EXPECT_FALSE(stone->GetGameObject().ActiveSelf());
    priceBalloons->Despawn(balloon);
    EXPECT_EQ(priceViews->NumActive(), 0) << "a despawned balloon returns its entries";
    EXPECT_FALSE(balloon->billboard->Enabled());
    EXPECT_FALSE(balloon->GetGameObject().ActiveSelf());
}

TEST_F(BalloonsTest, TheBackgroundDimsWhileNoneIsOwnedAndAPaidEntryShowsItsCheckMarkOnly) {
    // One stone against a price of two: its background stays clear below, which shows that owning
    // none is what dims an entry, not owning too few.
    Own("stone", 1);
    auto balloon =
        priceBalloons->Spawn({Item("wood", 2), Item("stone", 2), Item("coin", 0)}, nullptr, nullptr);
    EXPECT_TRUE(Active(View(*balloon, "wood").blockedBackground));
    EXPECT_FALSE(Active(View(*balloon, "stone").blockedBackground));
    Own("wood", 1);
    EXPECT_FALSE(Active(View(*balloon, "wood").blockedBackground)) << "follows the inventory";
    // A price with count 0 is the paid case: check mark on, count hidden, and no dimming although
    // no coin is owned.
    BalloonPriceView& coin = View(*balloon, "coin");
    EXPECT_TRUE(Active(coin.checkmark));
    EXPECT_FALSE(coin.itemView->count->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Active(coin.blockedBackground));
    // Ends with no coins again, a change that would dim an entry still listening to the inventory.
    Own("coin", 1);
    Spend("coin", 1);
    EXPECT_FALSE(Active(coin.blockedBackground)) << "a paid entry no longer listens";
}

TEST_F(BalloonsTest, AnInputInFlightFreezesTheBackgroundUntilItLands) {
    auto& animator = GameObject::Create("Transformer").AddComponent<TestAnimator>();
    // Owning one wood starts the entry undimmed, so each later dimming has a visible cause.
    Own("wood", 1);
    auto balloon = priceBalloons->Spawn({Item("wood", 3)}, nullptr, &animator);
    BalloonPriceView& wood = View(*balloon, "wood");
    ASSERT_FALSE(Active(wood.blockedBackground));
    animator.Start("stone");
    Spend("wood", 1);
    EXPECT_TRUE(Active(wood.blockedBackground)) << "another item's flight changes nothing";
    // Brings the stock back from 0 to 1 to clear the background before the flight starts;
    // otherwise the frozen state would be the dimmed one.
    Own("wood", 1);
    animator.Start("wood");
    Spend("wood", 1);
    EXPECT_FALSE(Active(wood.blockedBackground)) << "frozen while the wood flies";
    // The stock fell to 0 during the flight without showing. Landing makes the entry catch up with
    // it, with no further inventory change.
    animator.Complete("wood");
    EXPECT_TRUE(Active(wood.blockedBackground));
}

TEST_F(BalloonsTest, AHintBalloonShowsOneIconPerSignalAndGivesThemUp) {
    // The third signal repeats the id "a" with another count and no icon, so it is the id alone
    // that makes a duplicate.
    auto balloon = hintBalloons->Spawn({{"a", 1, Icon(8, 8)}, {"b", 1, Icon(8, 8)}, {"a", 2, nullptr}},
                                       &target.GetTransform());
    ASSERT_EQ(balloon->SignalViews()->size(), 2u) << "a signal listed twice shows one icon";
    EXPECT_TRUE(balloon->billboard->Enabled());
    EXPECT_TRUE(balloon->TryRemoveHint("a"));
    EXPECT_FALSE(balloon->TryRemoveHint("a"));
    EXPECT_EQ(hintViews->NumActive(), 1);
    // Only "b" is still shown at this point, and despawning the balloon has to return it as well.
    hintBalloons->Despawn(balloon);
    EXPECT_EQ(hintViews->NumActive(), 0);
}

TEST_F(BalloonsTest, AHintIconFitsItsBoxOrShowsTheFallbackAndATapAsksForAHint) {
    struct Case {
        const char* name;
        std::shared_ptr<Sprite> icon;
        bool image;
        Kestrel::Engine::Vector2 size;
    };
    // The icon covers the 40 by 40 box and keeps its proportions, so the longer side sticks out.
    // For 20 by 10 the height stays 40 and the width becomes 40 * 20 / 10 = 80; for 10 by 20 the
    // width stays 40 and the height becomes 80.
    const Case cases[] = {
        {"no icon shows the fallback", nullptr, false, {40, 40}},
        {"a square icon keeps the width", Icon(10, 10), true, {40, 40}},
        {"a wide icon keeps the height", Icon(20, 10), true, {80, 40}},
        {"a tall icon keeps the width", Icon(10, 20), true, {40, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto balloon = hintBalloons->Spawn({{"s", 1, c.icon}}, nullptr);
        HintView& view = *balloon->SignalViews()->at("s");
        EXPECT_EQ(view.image->GetGameObject().ActiveSelf(), c.image);
        EXPECT_EQ(view.noIconFallback->ActiveSelf(), !c.image);
        EXPECT_EQ(view.image->GetGameObject().GetComponent<RectTransform>()->Size(), c.size);
        hintBalloons->Despawn(balloon);
        // A view taken straight from the pool gets its box back, as the case before may have left
        // it at 80 by 40. This reaches the view just used only if the pool hands that one out
        // again.
        auto fresh = hintViews->Spawn(nullptr, nullptr, nullptr);
        fresh->image->GetGameObject().GetComponent<RectTransform>()->SetSizeDelta({40, 40});
        hintViews->Despawn(fresh);
    }
    auto balloon = hintBalloons->Spawn({{"s", 1, nullptr}}, nullptr);
    // Calls the tap handler directly. The count of exactly 1 also shows that none of the spawns
    // above asked for a hint.
    balloon->SignalViews()->at("s")->OnTap({});
    EXPECT_EQ(quests->hintRequests, 1);
}

}  // namespace
}  // namespace Cobbleton::Ui
