/*
 * Checks the HUD's resource display at three levels: slots and the panel view by themselves, the
 * system that turns a player's storage changes into an ordered panel, and static slots that load
 * one fixed resource each. PanelRig holds what they share, and the two derived rigs add a system
 * group on top. Two sources must be kept apart: slot counts come from the inventory, while the
 * panel's kinds and their order come from storage data on the player entity. Inventory changes
 * reach slots at once, but the systems' frame work needs a world update.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "items/ItemsTestSupport.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemStorage.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "items/loaders/ResourceLoaderDelegate.h"
#include "platform/di/Container.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenManager.h"
#include "stages/components/IsLoadingFlag.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "ui/UIInstallers.h"
#include "ui/hud/ItemSlots.h"
#include "ui/hud/ResourcesViewComponents.h"
#include "ui/hud/controllers/HUDInstallers.h"
#include "ui/hud/controllers/ResourcesSystems.h"
#include "units/Unit.h"
#include "units/components/PlayerComponents.h"
#include "world/database/IsDirtyFlag.h"
#include "world/database/MemoryRuntimeDatabase.h"

namespace Cobbleton::Ui {
namespace {

using Items::CountedEntityItem;
using Kestrel::Ecs::Entity;
using Kestrel::Engine::Color;
using Kestrel::Engine::GameObject;

const Color Plain{1, 1, 1, 1};
const Color Special{1, 0.8f, 0, 1};

// The HUD's item templates, an inventory, and the UI root's slot factory over a slot template.
struct PanelRig : ::testing::Test {
    // The inventory is bound and the UI root has installed its bindings before the factory is
    // resolved, since resolving needs a binding to be there.
    PanelRig() {
        RegisterHudComponents();
        container->SetObjectModel(engine.runtime.GetObjectModel());
        container->Bind<Items::InventoryModel>().FromInstance(inventory).AsSingle();
        auto& root = GameObject::Create("UIRoot").AddComponent<Kestrel::Ui::UIRootInstaller>();
        root.InstallBindings(*container);
        factory = container->Resolve<DynamicItemSlot::Factory>();

        // The template: count and icon, a background for special kinds; never woken.
        GameObject& object = GameObject::Create("SlotTemplate");
        // Switched off before the slot component is attached, which keeps the template asleep.
        object.SetActive(false);
        slotTemplate = &object.AddComponent<DynamicItemSlot>();
        slotTemplate->icon = &GameObject::Create("Icon", &object.GetTransform()).AddComponent<Kestrel::Engine::Image>();
        slotTemplate->specialBackground =
            &GameObject::Create("Back", &object.GetTransform()).AddComponent<Kestrel::Engine::Image>();
        slotTemplate->count.text = &GameObject::Create("Count", &object.GetTransform()).AddComponent<Kestrel::Engine::Text>();
        slotTemplate->count.color1 = Plain;
        slotTemplate->count.color2 = Special;

        // Judging by the tests, the flags after the id mean resource, special and hidden, in that
        // order: the sword is no resource, gold is special, and RES_HIDDEN is never listed.
        wood = items.Template("RES_WOOD");
        stone = items.Template("RES_STONE");
        gold = items.Template("RES_GOLD", true, true);
        hidden = items.Template("RES_HIDDEN", true, false, true);
        sword = items.Template("EQ_SWORD", false);
    }
    // A destructor body runs before the members are destroyed, so the container is torn down while
    // the engine and the inventory still exist.
    ~PanelRig() override { container->Teardown(); }

    // The 0 passed here is not what the slot ends up showing: it reads the inventory, so after
    // four wood have been added a new wood slot says "4".
    std::shared_ptr<DynamicItemSlot> Slot(Entity kind) { return factory->Create(slotTemplate, {kind, 0}, CountedEntityItem(kind).IsSpecial()); }
    // Adds to the inventory, which feeds the slot counts. The player's storage, which decides what
    // the panel lists, is not touched.
    void Add(Entity kind, int count) { inventory->AddItem({kind, count}, Items::ItemSourceType::ResourceContainer, {}); }

    // The ids of the panel's slots in their order under the root, active ones only when asked.
    std::vector<std::string> Shown(const ResourcesView& view, bool activeOnly = false) const {
        std::vector<std::string> ids;
        const Kestrel::Engine::Transform& root = *view.slotRoot;
        for (int i = 0; i < root.ChildCount(); ++i) {
            GameObject& child = root.GetChild(i).GetGameObject();
            // Children without a slot component are skipped, so the result can be shorter than the
            // child count.
            if (auto* slot = child.GetComponent<DynamicItemSlot>(); slot && (!activeOnly || child.ActiveSelf())) {
                ids.push_back(slot->Item().Id());
            }
        }
        return ids;
    }
    // Construct comes last, when the slot root and the template are already set.
    ResourcesView& MakeView() {
        GameObject& object = GameObject::Create("Resources");
        auto& view = object.AddComponent<ResourcesView>();
        view.slotRoot = &GameObject::Create("Slots", &object.GetTransform()).GetTransform();
        view.slotTemplate = slotTemplate;
        view.Construct(factory);
        return view;
    }

    // Declared first and so destroyed last; tweens is built on this harness's frame loop and must
    // go before it.
    Kestrel::Testing::EngineHarness engine;
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    Testing::ItemWorld items;
    std::shared_ptr<Items::InventoryModel> inventory = std::make_shared<Items::InventoryModel>();
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::shared_ptr<DynamicItemSlot::Factory> factory;
    DynamicItemSlot* slotTemplate = nullptr;
    Entity wood, stone, gold, hidden, sword;
};

TEST_F(PanelRig, ASlotShowsItsCountInTheColourOfItsKind) {
    struct Case {
        const char* name;
        bool special;
        int count;
        bool shownWhenEmpty;
        bool active;
        const char* text;
    };
    const Case cases[] = {
        {"a plain count", false, 12, false, true, "12"},
        {"thousands take the suffix", false, 1500, false, true, "1K"},
        {"a special kind", true, 7, false, true, "7"},
        {"empty: hidden", false, 0, false, false, ""},
        {"empty but kept", false, 0, true, true, "0"},
    };
    for (const Case& c : cases) {
        // Set on the template before Create, so that the new slot takes the value over.
        slotTemplate->isShownWhenEmpty = c.shownWhenEmpty;
        const Entity kind = c.special ? gold : wood;
        auto slot = factory->Create(slotTemplate, {kind, 0}, c.special);
        // The slot was created with a count of 0, so the number shown comes from this call. For
        // 1500 the text is "1K": the remainder is dropped, not rounded up.
        slot->UpdateData(c.count);
        EXPECT_EQ(slot->GetGameObject().ActiveSelf(), c.active) << c.name;
        EXPECT_EQ(slot->CountText(), c.text) << c.name;
        // Colour and background matter only while the slot is shown; a hidden one is checked for
        // its empty text alone.
        if (c.active) {
            EXPECT_EQ(slot->count.text->GetColor(), c.special ? Special : Plain) << c.name;
            EXPECT_EQ(slot->specialBackground->GetGameObject().ActiveSelf(), c.special) << c.name;
        }
    }
}

TEST_F(PanelRig, ASlotStartsFromTheInventoryAndFollowsOnlyItsOwnKind) {
    Add(wood, 4);
    auto slot = Slot(wood);
    EXPECT_EQ(slot->CountText(), "4");
    int updates = 0;
    slot->onUpdated.AddListener([&] { ++updates; });

    Add(stone, 2);
    // The stone went into the same inventory, yet the wood slot must not report an update.
    EXPECT_EQ(updates, 0);
    // Another entity of the same template counts as the same kind.
    Add(items.Template("RES_WOOD"), 3);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(slot->CountText(), "7");

    // Destroyed at once and not at the end of a frame, so the next change already finds the slot
    // gone.
    Kestrel::Engine::Object::DestroyImmediate(&slot->GetGameObject());
    Add(wood, 1);
    EXPECT_EQ(updates, 1) << "a destroyed slot left the inventory";
}

TEST_F(PanelRig, TheFactoryWithoutATemplateFailsNamingIt) {
    try {
        factory->Create(nullptr, {wood, 1}, false);
        // Reached only if Create returned instead of throwing.
        FAIL() << "no slot without a template";
    } catch (const std::exception& error) {
        // Only this part of the message is fixed; the text around it may change.
        EXPECT_NE(std::string(error.what()).find("slot template"), std::string::npos) << error.what();
    }
}

// An update moves slots but removes none. Going from gold, wood to stone, wood puts the two listed
// kinds in front in that order, and gold keeps its slot behind them, which makes three.
TEST_F(PanelRig, UpdatingThePanelOrdersTheListedKindsAndLeavesTheOthersBehind) {
    Add(gold, 1);
    Add(wood, 1);
    Add(stone, 1);
    ResourcesView& view = MakeView();
    view.SetupView({{gold, 1}, {wood, 1}});
    EXPECT_EQ(Shown(view), (std::vector<std::string>{"RES_GOLD", "RES_WOOD"}));

    view.UpdateResourceView({{stone, 1}, {wood, 1}});
    EXPECT_EQ(Shown(view), (std::vector<std::string>{"RES_STONE", "RES_WOOD", "RES_GOLD"}));
    EXPECT_EQ(view.Slots().size(), 3u) << "a listed kind with a slot gets no second one";

    view.ClearSlots();
    EXPECT_TRUE(view.Slots().empty());
}

// The panel's system over a player entity whose storage changes are fed by hand.
struct ResourcesSystemRig : PanelRig {
    // The group joins before the player and the view entity are made, so the system is already in
    // place when they appear.
    ResourcesSystemRig() {
        group = items.world->CreateSystemsGroup();
        system = std::make_shared<ResourcesViewSystem>();
        group->AddSystem(system);
        items.world->AddSystemsGroup(0, group);
        items.world->Update(0.02f);  // the group joins

        player = items.world->CreateEntity();
        items.world->GetStash<Units::PlayerUnitStateComponent>().Set(player, {});
        items.world->GetStash<Items::ItemStorage>().Set(player, Items::ItemStorage::Create(nullptr));

        view = &MakeView();
        viewEntity = items.world->CreateEntity();
        items.world->GetStash<ResourcesViewComponent>().Set(viewEntity, {view});
    }
    // Runs before the base destructor, so the system has left the world when the container is torn
    // down.
    ~ResourcesSystemRig() override { items.world->RemoveSystemsGroup(*group); }

    // Plays one frame in which the player has just been created. The component is taken off after
    // the late update, so the system meets it once per call.
    void Created(bool respawn) {
        items.world->GetStash<Units::UnitCreatedFrame>().Set(player, {respawn});
        Late();
        items.world->GetStash<Units::UnitCreatedFrame>().Remove(player);
    }
    // One frame of storage changes: positive counts enter, negative ones leave.
    void Change(const std::vector<std::pair<Entity, int>>& changes) {
        auto frame = Items::ItemStorageChangedFrame::Create();
        // Order is kept within the inputs and within the outputs, but not between them: {wood,
        // -1}, {stone, 1} gives the same frame as the reverse order. The player's storage
        // component itself stays as it was.
        for (const auto& [kind, count] : changes) {
            if (count > 0) {
                frame.input->push_back({{kind, count}});
            } else {
                // Outputs carry positive amounts, so {wood, -4} is stored as four wood leaving. A
                // change of 0 would land here too.
                frame.output->push_back({{kind, -count}});
            }
        }
        items.world->GetStash<Items::ItemStorageChangedFrame>().Set(player, std::move(frame));
        Late();
        // Removed so that the next late update does not apply the same changes again.
        items.world->GetStash<Items::ItemStorageChangedFrame>().Remove(player);
    }
    void Late() { items.world->LateUpdate(0.02f); }

    // Lists the mirror's items as "id:count" in their sorted order. It also fails the calling test
    // unless exactly one mirror entity exists, because the items of several would run together in
    // the result.
    std::vector<std::string> Mirror() {
        std::vector<std::string> listed;
        int mirrors = 0;
        for (const Entity entity : items.world->Filter().With<ResourcesViewMirror>().Build()) {
            ++mirrors;
            for (const CountedEntityItem& item : items.world->GetStash<ResourcesViewMirror>().Get(entity).sortedItems) {
                listed.push_back(item.Id() + ":" + std::to_string(item.count));
            }
        }
        EXPECT_EQ(mirrors, 1);
        return listed;
    }

    std::shared_ptr<Kestrel::Ecs::SystemsGroup> group;
    std::shared_ptr<ResourcesViewSystem> system;
    Entity player;
    Entity viewEntity;
    ResourcesView* view = nullptr;
};

// The storage is filled before the creation frame, since setup reads it there. Gold leads although
// it was added after wood, because it is special.
TEST_F(ResourcesSystemRig, TheFirstPlayerSetsUpTheMirrorWithTheShownKindsSpecialFirst) {
    auto& storage = items.world->GetStash<Items::ItemStorage>().Get(player);
    storage.AddItem({wood, 5});
    storage.AddItem({gold, 3});
    storage.AddItem({hidden, 2});
    storage.AddItem({sword, 1});
    Created(false);
    EXPECT_EQ(Mirror(), (std::vector<std::string>{"RES_GOLD:3", "RES_WOOD:5"}));
    EXPECT_EQ(Shown(*view), (std::vector<std::string>{"RES_GOLD", "RES_WOOD"}));

    // A respawn keeps the panel as it stands.
    storage.AddItem({stone, 1});
    // The stone is in the storage by now, but a respawn does not rebuild the list from it.
    Created(true);
    EXPECT_EQ(Mirror(), (std::vector<std::string>{"RES_GOLD:3", "RES_WOOD:5"}));
    EXPECT_EQ(view->Slots().size(), 2u);
}

// The steps build on one another, each starting from the mirror the last one left, so they cannot
// be reordered. In the fourth, stone is an input and is handled first: it rises to 4 and leads,
// then wood drops to 4 and follows, although wood was written first.
TEST_F(ResourcesSystemRig, StorageChangesMoveTheChangedKindsToTheFrontOfTheirGroup) {
    // The storage is empty at this point, so the mirror starts with no items.
    Created(false);
    struct Step {
        const char* name;
        std::vector<std::pair<Entity, int>> changes;
        std::vector<std::string> mirror;
    };
    const std::vector<Step> steps = {
        {"new kinds join in transaction order", {{wood, 5}, {stone, 2}}, {"RES_WOOD:5", "RES_STONE:2"}},
        {"a special kind goes before every plain one", {{gold, 3}}, {"RES_GOLD:3", "RES_WOOD:5", "RES_STONE:2"}},
        {"a gain moves its kind forward in its group", {{stone, 1}}, {"RES_GOLD:3", "RES_STONE:3", "RES_WOOD:5"}},
        {"inputs come before outputs", {{wood, -1}, {stone, 1}}, {"RES_GOLD:3", "RES_STONE:4", "RES_WOOD:4"}},
        {"spending all of a kind takes it out", {{wood, -4}}, {"RES_GOLD:3", "RES_STONE:4"}},
        {"spending an unlisted kind changes nothing", {{wood, -2}}, {"RES_GOLD:3", "RES_STONE:4"}},
        {"hidden kinds and non-resources never enter", {{hidden, 2}, {sword, 1}}, {"RES_GOLD:3", "RES_STONE:4"}},
        {"a spent kind gained again comes to its group's front", {{wood, 1}}, {"RES_GOLD:3", "RES_WOOD:1", "RES_STONE:4"}},
    };
    for (const Step& step : steps) {
        Change(step.changes);
        EXPECT_EQ(Mirror(), step.mirror) << step.name;
    }
    // The view follows the mirror; the spent wood's slot was kept and reused.
    EXPECT_EQ(Shown(*view), (std::vector<std::string>{"RES_GOLD", "RES_WOOD", "RES_STONE"}));
    // One slot each for gold, wood and stone; the hidden kind and the sword never got one.
    EXPECT_EQ(view->Slots().size(), 3u);
}

TEST_F(ResourcesSystemRig, ASpentKindsSlotStaysHiddenBehindTheListedOnes) {
    Add(wood, 2);
    Add(stone, 1);
    Created(false);
    Change({{wood, 2}, {stone, 1}});
    // The inventory and the storage frame are changed separately and must be kept in step by hand.
    // This call brings the slot's count to 0, which hides it; the change after it takes wood out
    // of the mirror, which moves the slot to the back.
    inventory->RemoveItem("RES_WOOD", 2, Items::SpendResourceType::Craft, {}, false);
    Change({{wood, -2}});
    EXPECT_EQ(Shown(*view), (std::vector<std::string>{"RES_STONE", "RES_WOOD"}));
    // Wood drops out of the active list but not the full one, so its slot is hidden and not
    // removed.
    EXPECT_EQ(Shown(*view, true), (std::vector<std::string>{"RES_STONE"}));
}

TEST_F(ResourcesSystemRig, ADirtyPanelIsReorderedFromTheMirrorOnce) {
    Created(false);
    Change({{wood, 1}, {stone, 1}});
    // Shuffled while the panel was away.
    view->slotRoot->GetChild(1).SetSiblingIndex(0);
    // Makes sure the shuffle took effect; without it the final order would prove nothing.
    ASSERT_EQ(Shown(*view), (std::vector<std::string>{"RES_STONE", "RES_WOOD"}));
    // No storage change is fed in this frame, so the flag alone has to bring the order back.
    items.world->GetStash<Ecs::Database::IsDirtyFlag>().Set(viewEntity, {});
    Late();
    EXPECT_EQ(Shown(*view), (std::vector<std::string>{"RES_WOOD", "RES_STONE"}));
    // The system takes the flag off again, so the panel is not reordered on each later frame.
    EXPECT_FALSE(items.world->GetStash<Ecs::Database::IsDirtyFlag>().Has(viewEntity));
}

TEST_F(PanelRig, ThePanelsProviderMarksItsEntityDirtyWheneverItIsEnabled) {
    GameObject& object = GameObject::Create("Panel");
    // Added before the provider, whose component is expected to point at the view on the same
    // object.
    object.AddComponent<ResourcesView>();
    auto& provider = object.AddComponent<ResourcesViewComponentProvider>();
    const Entity entity = provider.GetEntity();
    ASSERT_TRUE(items.world->IsAlive(entity));
    auto& dirty = items.world->GetStash<Ecs::Database::IsDirtyFlag>();
    EXPECT_EQ(items.world->GetStash<ResourcesViewComponent>().Get(entity).view.Get(), object.GetComponent<ResourcesView>());
    // Cleared by hand, so a flag seen later can only come from the switching below.
    dirty.Remove(entity);
    object.SetActive(false);
    EXPECT_FALSE(dirty.Has(entity));
    object.SetActive(true);
    EXPECT_TRUE(dirty.Has(entity));
}

// Static slots over a real template loader whose assets come at once (or fail by key).
struct StaticSlotRig : PanelRig {
    // No update runs here, unlike in the other system rig; the group joins during a test's first
    // Frame.
    StaticSlotRig() {
        loader = std::make_shared<Items::ItemTemplateLoader>(
            items.cobble, std::make_shared<Ecs::Database::MemoryRuntimeDatabase>(), assets,
            Items::ItemTemplateLoader::Delegates{std::make_shared<Items::ResourceLoaderDelegate>()});
        group = items.world->CreateSystemsGroup();
        system = std::make_shared<StaticItemSlotSystem>(inventory, loader, Kestrel::CancellationToken());
        group->AddSystem(system);
        items.world->AddSystemsGroup(0, group);
    }
    ~StaticSlotRig() override {
        // The pointer is empty when a test has already removed the group itself, which keeps it
        // from being removed twice.
        if (group) {
            items.world->RemoveSystemsGroup(*group);
        }
    }

    // The keys are built from the id, so a test can make one resource's icon fail by naming
    // "Icons/RES_GOLD". Each call makes a new model: two slots of one resource share an id, not an
    // object.
    static std::shared_ptr<Items::ItemDataModel> Resource(const std::string& id) {
        auto model = std::make_shared<Items::ResourceDataModel>();
        model->SetName(id);
        model->icon.key = "Icons/" + id;
        model->prefab.key = "Items/" + id;
        return model;
    }
    // A slot object with its visual below it (so that hiding keeps the provider enabled).
    StaticItemSlotProvider& MakeSlot(const std::string& id, bool shownWhenEmpty = false) {
        GameObject& object = GameObject::Create("Slot_" + id);
        // Kept off while the data is filled in, so the provider is first enabled with its
        // resource, icon and count all set.
        object.SetActive(false);
        GameObject& visual = GameObject::Create("Visual", &object.GetTransform());
        auto& provider = object.AddComponent<StaticItemSlotProvider>();
        StaticItemSlot& data = provider.GetData();
        data.resource = Resource(id);
        data.icon = &GameObject::Create("Icon", &visual.GetTransform()).AddComponent<Kestrel::Engine::Image>();
        data.count = &GameObject::Create("Count", &visual.GetTransform()).AddComponent<Kestrel::Engine::Text>();
        data.gameObject = &visual;
        data.isShownWhenEmpty = shownWhenEmpty;
        object.SetActive(true);
        return provider;
    }
    // A load that ends at once is seen by the next frame at the latest.
    void Frame() {
        items.world->Update(0.02f);
        items.world->Update(0.02f);
    }
    static const StaticItemSlot& Data(StaticItemSlotProvider& provider) { return provider.GetComponent(); }
    // Looks at the visual child, so a hidden slot gives false although the object that carries the
    // provider is still on.
    static bool Visible(StaticItemSlotProvider& provider) { return Data(provider).gameObject->ActiveSelf(); }
    static std::string Count(StaticItemSlotProvider& provider) { return Data(provider).count->GetText(); }

    // Shared with the loader, so a test can choose a failing key and count the requests while the
    // loader is in use.
    std::shared_ptr<Testing::NullAssetLoader> assets = std::make_shared<Testing::NullAssetLoader>();
    std::shared_ptr<Items::ItemTemplateLoader> loader;
    std::shared_ptr<Kestrel::Ecs::SystemsGroup> group;
    std::shared_ptr<StaticItemSlotSystem> system;
};

TEST_F(StaticSlotRig, TwoSlotsOfOneResourceFollowItsCount) {
    Add(gold, 3);
    auto& first = MakeSlot("RES_GOLD");
    auto& second = MakeSlot("RES_GOLD");
    auto& empty = MakeSlot("RES_STONE");
    auto& kept = MakeSlot("RES_WOOD", true);
    int updates = 0;
    // Listens to the first gold slot alone, so the later stone change must leave this count as it
    // is.
    first.GetData().onUpdated->AddListener([&] { ++updates; });
    Frame();
    EXPECT_EQ(Count(first), "3");
    EXPECT_EQ(Count(second), "3");
    EXPECT_FALSE(Visible(empty));
    EXPECT_TRUE(Visible(kept));
    EXPECT_EQ(Count(kept), "0");
    // A separate load for the second gold slot would bring the total to twelve.
    EXPECT_EQ(assets->asked.size(), 9u) << "three assets for each of the three resources, the second gold slot waits on the first";

    // No Frame follows, because a loaded slot hears of inventory changes directly. The count is
    // now 3 + 1500 = 1503, shown as "1K".
    Add(gold, 1500);
    EXPECT_EQ(Count(first), "1K");
    EXPECT_EQ(Count(second), "1K");
    EXPECT_EQ(updates, 1);
    Add(stone, 2);
    EXPECT_TRUE(Visible(empty));
    EXPECT_EQ(Count(empty), "2");
    EXPECT_EQ(updates, 1);
}

TEST_F(StaticSlotRig, ASlotThatLeftRereadsItsCountWhenItIsBack) {
    auto& slot = MakeSlot("RES_GOLD");
    Frame();
    // The slot has loaded but is hidden: there is no gold, and it is not marked to be shown when
    // empty.
    EXPECT_FALSE(Visible(slot));
    const Entity entity = slot.GetEntity();
    auto& initialized = items.world->GetStash<InitializedSlotFlag>();
    ASSERT_TRUE(initialized.Has(entity));

    slot.GetGameObject().SetActive(false);
    // With the flag gone the slot has to be set up again on its return, and so picks up the five
    // gold it missed.
    EXPECT_FALSE(initialized.Has(entity));
    Add(gold, 5);
    EXPECT_EQ(Count(slot), "") << "a slot away does not follow";
    slot.GetGameObject().SetActive(true);
    // Unlike an inventory change, a slot's return is picked up in the world's update, so a frame
    // has to run first.
    Frame();
    EXPECT_TRUE(Visible(slot));
    EXPECT_EQ(Count(slot), "5");
}

TEST_F(StaticSlotRig, AFailedLoadIsLoggedOnceAndTheSlotStaysHiddenUntilEnabledAgain) {
    Kestrel::Testing::LogCapture log;
    assets->failing = "Icons/RES_GOLD";
    Add(gold, 3);
    // There is gold and the slot is even marked to be shown when empty, so only the failed load
    // can keep it hidden.
    auto& slot = MakeSlot("RES_GOLD", true);
    const Entity entity = slot.GetEntity();
    Frame();
    Frame();
    Frame();
    EXPECT_FALSE(items.world->GetStash<Stages::IsLoadingFlag>().Has(entity)) << "the stage can finish loading";
    EXPECT_FALSE(Visible(slot));
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "RES_GOLD"));
    // Three Frame calls make six updates, enough for a retry to show up as a second request.
    EXPECT_EQ(assets->asked.size(), 1u) << "not retried each frame";

    // Lifting the failure is not enough by itself; switching the slot off and on is what starts a
    // new load.
    assets->failing.clear();
    slot.GetGameObject().SetActive(false);
    slot.GetGameObject().SetActive(true);
    Frame();
    EXPECT_TRUE(Visible(slot));
    EXPECT_EQ(Count(slot), "3");
}

TEST_F(StaticSlotRig, TheSystemLeavesTheInventoryWhenDisposed) {
    auto& slot = MakeSlot("RES_GOLD");
    Frame();
    // The rig's own pointer still keeps the system object alive, so its inventory handler has to
    // go with the removal from the world and cannot wait for the destructor.
    items.world->RemoveSystemsGroup(*group);
    group.reset();
    Add(gold, 2);
    EXPECT_EQ(Count(slot), "") << "no handler of a disposed system runs";
}

}  // namespace
}  // namespace Cobbleton::Ui
