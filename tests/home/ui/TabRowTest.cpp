/*
 * Checks the row of carriage tabs at three levels: the controller that makes, sorts and reuses the
 * tabs, the systems that draw a tab's progress and play its effect, and the rule that decides
 * whether an upgrade can be had. The first two tests share a fixture that copies an inactive
 * template for each tab and records the entities reported as selected. Systems run only in the
 * second test, where state set on the carriage's entity reaches the view through a frame. The
 * third test builds a bare item world for each case and asks the rule directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fx/IVFXPlayer.h"
#include "fx/VFX.h"
#include "buildings/repair/RepairComponents.h"
#include "home/carriages/CarriageTemplate.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "items/components/ItemStorage.h"
#include "units/components/PlayerComponents.h"
#include "home/ui/CarriageScrollView.h"
#include "home/ui/CarriageView.h"
#include "home/ui/CarriageWindow.h"
#include "items/ItemsTestSupport.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "support/EngineHarness.h"
#include "ui/WindowFlags.h"
#include "world/timers/Timer.h"
#include "world/timers/TimerFlags.h"

namespace Cobbleton::Home {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Testing::GroupBuilder;

// Counts the effects played under a root.
class RecordingVfxPlayer final : public Fx::IVFXPlayer {
public:
    // The overloads that return a task are coroutines that finish at once, so a caller that awaits
    // one goes straight on.
    Kestrel::Task<void> PlayVfx(Kestrel::Engine::ParticleSystem*, Kestrel::Engine::Vector3, Kestrel::Engine::Quaternion,
                                float, Kestrel::CancellationToken) override {
        co_return;
    }
    Kestrel::Task<Kestrel::Engine::ParticleSystem*> PlayVfx(Kestrel::Engine::ParticleSystem*, Kestrel::Engine::Transform&,
                                                            bool, float, Kestrel::CancellationToken) override {
        co_return nullptr;
    }
    Kestrel::Task<void> PlayVfx(Kestrel::Engine::ParticleSystem*, Kestrel::Engine::Transform&, float,
                                Kestrel::CancellationToken) override {
        co_return;
    }
    // The one overload that records. The systems must come through here for a test to see an
    // effect; one played through another overload would leave the list empty and fail the expected
    // count of one.
    void PlayVfx(Fx::VFX* vfx, Kestrel::Engine::Transform&, float, Kestrel::CancellationToken) override {
        played.push_back(vfx);
    }
    void PlayVfx(Fx::VFX*, Kestrel::Engine::Transform&, Kestrel::Engine::Vector3, float,
                 Kestrel::CancellationToken) override {}
    void PlayVfx(Fx::VFX*, Kestrel::Engine::Vector3, float, Kestrel::CancellationToken) override {}
    void PlayVfx(Fx::VFX*, Kestrel::Engine::Vector3, Kestrel::Engine::Quaternion, float,
                 Kestrel::CancellationToken) override {}
    // Plain pointers to effects owned elsewhere, kept in the order they were played. The list
    // grows until a test clears it.
    std::vector<Fx::VFX*> played;
};

// A tab template (inactive, so that it has no entity of its own) and a world for the copies.
struct Tabs {
    // Builds the template by hand, with the view, its provider and the provider's data pointing at
    // objects under the same root, then the factory and the row that holds the copies.
    Tabs() {
        // Copies of the template need its classes by name.
        static const bool registered = (RegisterHomeUiComponents(), true);
        (void)registered;
        GameObject& object = GameObject::Create("TabTemplate");
        // Switched off before any component is added, so that none of them ever wakes up on the
        // template itself.
        object.SetActive(false);
        tabTemplate = &object.AddComponent<CarriageScrollView>();
        tabTemplate->root = &object.AddComponent<Kestrel::Engine::RectTransform>();
        // The root starts at the deselected height of 40, so a height of 60 seen later can only
        // come from the selection being applied.
        tabTemplate->root->SetSizeDelta({100, 40});
        auto& provider = object.AddComponent<CarriageScrollViewProvider>();
        tabTemplate->provider = &provider;
        CarriageScrollViewComponent& data = provider.GetData();
        data.root = tabTemplate->root;
        data.selectedHeight = 60;
        data.deselectedHeight = 40;
        data.progressRoot = &GameObject::Create("Progress", &object.GetTransform());
        data.progress = &data.progressRoot->AddComponent<Kestrel::Engine::Image>();
        data.upgrade = &GameObject::Create("Upgrade", &object.GetTransform());
        data.vfxRoot = &object.GetTransform();
        data.buildVFX = &GameObject::Create("Build").AddComponent<Fx::VFX>();
        data.upgradeVFX = &GameObject::Create("UpgradeVfx").AddComponent<Fx::VFX>();
        // A copy of an inactive object starts inactive too. It has to be switched on here, because
        // the tests ask for the tab's entity right after the controller has been initialized.
        factory = std::make_shared<TemplateCarriageScrollViewFactory>([](CarriageScrollView& viewTemplate) {
            CarriageScrollView& copy = Kestrel::Engine::Instantiate(viewTemplate);
            copy.GetGameObject().SetActive(true);
            return &copy;
        });
        controller.root = &GameObject::Create("Row").AddComponent<Kestrel::Engine::RectTransform>();
    }
    // Pops the group only if a test pushed one, as the controller test pushes none. The body runs
    // before the members are destroyed, so the item world is still there to pop from.
    ~Tabs() {
        if (pushed) {
            items.cobble->PopSystems();
        }
    }
    // A carriage here is no more than a level index with an empty model entity, which is enough
    // for the tabs: level index 0 means a first construction and 1 an upgrade.
    Entity Carriage(int levelIndex) {
        const Entity carriage = items.world->CreateEntity();
        items.world->GetStash<BaseCarriageComponent>().Set(carriage, {Entity{}, levelIndex});
        return carriage;
    }
    // Describes a row without building it. The two lists run in parallel, so there must be an
    // index for every carriage. The callback holds a pointer to this fixture, which therefore has
    // to outlive any tab that can still be tapped.
    CarriageScrollController::Data Spawn(std::vector<Entity> carriages, std::vector<float> indexes, Entity selected) {
        CarriageScrollController::Data data;
        data.carriageScrollViewFactory = factory;
        data.selectedEntity = selected;
        data.handleSelection = [this](Entity entity) { selections.push_back(entity); };
        for (std::size_t i = 0; i < carriages.size(); ++i) {
            data.carriagesSpawnData.push_back({carriages[i], tabTemplate, indexes[i], "CARRIAGE_" + std::to_string(i)});
        }
        return data;
    }
    // Looks the component up by the tab's own entity, not by the carriage's. The reference leads
    // into the stash, so it shows what the systems write later, and it must not be used once the
    // tab's entity is disposed.
    CarriageScrollViewComponent& TabOf(const CarriageScrollView& tab) {
        return items.world->GetStash<CarriageScrollViewComponent>().Get(tab.TabEntity());
    }

    // The harness comes first among the members, since the constructor body and the item world
    // need a running engine, and being first it is also destroyed last.
    Kestrel::Testing::EngineHarness engine{{}, 0.01f};
    Testing::ItemWorld items;
    CarriageScrollView* tabTemplate = nullptr;
    std::shared_ptr<TemplateCarriageScrollViewFactory> factory;
    CarriageScrollController controller;
    std::vector<Entity> selections;
    bool pushed = false;
};

TEST(CarriageScrollControllerTest, TabsAreReusedSortedByIndexAndRemovedWhenTheirEntityDies) {
    Tabs tabs;
    const Entity first = tabs.Carriage(0);
    const Entity second = tabs.Carriage(2);
    // The carriages are handed over in the wrong order on purpose: second has index 2.5 and first
    // has 0.5, so first must end up at position 0 both in the list and among the row's children.
    tabs.controller.Initialize(tabs.Spawn({second, first}, {2.5f, 0.5f}, first));
    ASSERT_EQ(tabs.controller.Carriages().size(), 2u);
    CarriageScrollView* firstTab = tabs.controller.Carriages()[0];
    CarriageScrollView* secondTab = tabs.controller.Carriages()[1];
    EXPECT_EQ(firstTab->Entity(), first) << "sorted by index";
    EXPECT_EQ(firstTab->GetTransform().GetSiblingIndex(), 0);
    EXPECT_EQ(secondTab->GetTransform().GetSiblingIndex(), 1);
    // No systems are pushed in this test, so the requests written by the controller are still
    // there to be read.
    EXPECT_TRUE(tabs.items.world->GetStash<CarriageSelectionUpdateRequest>().Get(firstTab->TabEntity()).isSelected);
    EXPECT_FALSE(tabs.items.world->GetStash<CarriageSelectionUpdateRequest>().Get(secondTab->TabEntity()).isSelected);
    EXPECT_EQ(tabs.TabOf(*secondTab).carriageEntity, second);

    // A tap selects through the controller, once however often the row was rebuilt.
    tabs.controller.Initialize(tabs.Spawn({second, first}, {2.5f, 0.5f}, second));
    EXPECT_EQ(tabs.controller.Carriages()[1], secondTab) << "reused";
    secondTab->Select();
    // The row has been initialized twice by now. Had the second pass subscribed to the reused tab
    // again, one tap would have put second in the list twice.
    EXPECT_EQ(tabs.selections, (std::vector<Entity>{second}));

    // Only the tab's entity dies here; the carriage itself lives on. The next initialization has
    // to drop that tab and keep the other one, the same object as before.
    tabs.items.world->DisposeEntity(secondTab->TabEntity());
    tabs.controller.Initialize(tabs.Spawn({first}, {0.5f}, first));
    EXPECT_EQ(tabs.controller.Carriages(), (std::vector<CarriageScrollView*>{firstTab}));
    tabs.controller.Dispose();
    firstTab->Select();
    EXPECT_EQ(tabs.selections.size(), 1u) << "no longer heard after disposal";
}

TEST(CarriageScrollViewSystemTest, ATabShowsProgressWhileBuildingThenPlaysItsEffect) {
    Tabs tabs;
    auto vfx = std::make_shared<RecordingVfxPlayer>();
    // The initialize system is listed before the view system and the cleanup comes in a later
    // phase, so a request can be seen during the frame and is gone when the frame ends.
    tabs.items.cobble->PushSystems(GroupBuilder(Ecs::SystemGroupIds::Stage)
                                       .Late(std::make_shared<CarriageScrollViewInitializeSystem>())
                                       .Late(std::make_shared<CarriageScrollViewSystem>(vfx))
                                       .Cleanup(std::make_shared<CarriageScrollViewCleanupSystem>())
                                       .Build());
    // Tells the fixture's destructor that there is a group to pop.
    tabs.pushed = true;
    Kestrel::Ecs::World& world = *tabs.items.world;
    struct Case {
        const char* name;
        int levelIndex;
        bool isUpgrade;
    };
    for (const Case& c : {Case{"first construction", 0, false}, Case{"upgrade", 1, true}}) {
        const Entity carriage = tabs.Carriage(c.levelIndex);
        // The timer is what marks the carriage as being built. Five out of ten gives the fill of
        // 0.5 expected below.
        world.GetStash<Ecs::Timers::Timer>().Set(carriage, Ecs::Timers::Timer(5, 10));
        tabs.controller.Initialize(tabs.Spawn({carriage}, {0}, carriage));
        CarriageScrollView& tab = *tabs.controller.Carriages().back();
        CarriageScrollViewComponent& view = tabs.TabOf(tab);
        // Switched on by hand, so that finding it off later proves the system hid it.
        view.upgrade->SetActive(true);
        tabs.items.Frame();
        EXPECT_TRUE(view.progressRoot->ActiveSelf()) << c.name << ": no carriage window, nothing changes";
        EXPECT_FALSE(world.GetStash<CarriageScrollViewInitializeRequest>().Has(tab.TabEntity()))
            << c.name << ": the request is gone after the frame that saw it";

        // The view system works only while a carriage window is open, so both the window component
        // and the opened flag are needed before the next frame changes anything.
        const Entity window = world.CreateEntity();
        world.GetStash<CarriageWindowComponent>().Set(window, {});
        world.GetStash<Kestrel::Ui::WindowOpenedFlag>().Set(window, {});
        tabs.items.Frame();
        EXPECT_TRUE(view.progressRoot->ActiveSelf()) << c.name;
        EXPECT_FLOAT_EQ(view.progress->FillAmount(), 0.5f) << c.name;
        EXPECT_FALSE(view.upgrade->ActiveSelf()) << c.name << ": no marker while building";
        EXPECT_FLOAT_EQ(view.root->SizeDelta().y, 60) << c.name << ": selected height";
        EXPECT_TRUE(vfx->played.empty()) << c.name;

        // The end of the construction is staged by hand: the timer goes and the one-frame flag
        // comes. The progress must then vanish and exactly one effect play, the build effect for
        // level index 0 and the upgrade effect for 1.
        world.GetStash<Ecs::Timers::Timer>().Remove(carriage);
        world.GetStash<Ecs::Timers::TimerFinishedFrame>().Set(carriage, {});
        tabs.items.Frame();
        EXPECT_FALSE(view.progressRoot->ActiveSelf()) << c.name;
        ASSERT_EQ(vfx->played.size(), 1u) << c.name;
        EXPECT_EQ(vfx->played[0], c.isUpgrade ? view.upgradeVFX.Get() : view.buildVFX.Get()) << c.name;
        vfx->played.clear();
        // No system pushed here takes this flag away, and the player's list is shared by both
        // cases, so the test tidies up both before it goes on.
        world.GetStash<Ecs::Timers::TimerFinishedFrame>().Remove(carriage);

        // A carriage that is gone leaves its tab as it was.
        world.DisposeEntity(carriage);
        // Without a timer a living carriage would have its progress hidden, as seen above. Still
        // being shown after the frame means the system skipped the tab.
        view.progressRoot->SetActive(true);
        tabs.items.Frame();
        EXPECT_TRUE(view.progressRoot->ActiveSelf()) << c.name;
        // The next case starts by checking that nothing happens without a window, so this one must
        // not stay open.
        world.DisposeEntity(window);
    }
}

TEST(CarriageUpgradeAvailabilityTest, TheNextLevelNeedsTheLocomotiveLevelAndThePrice) {
    struct Case {
        const char* name;
        int levelIndex;
        int requirement;
        int locomotiveLevel;  // -1: no locomotive
        bool locomotiveUpgrading;
        int wood;
        bool available;
    };
    // The locomotive rule has three outcomes. Requirement 0 against level 1 passes even during an
    // upgrade, requirement 1 against level 1 passes only when no upgrade is running, and
    // requirement 2 against level 1 fails. The remaining cases break one other condition each.
    const std::vector<Case> cases = {
        {"requirement below the locomotive", 0, 0, 1, true, 10, true},
        {"requirement at the locomotive", 0, 1, 1, false, 10, true},
        {"at the locomotive while it upgrades", 0, 1, 1, true, 10, false},
        {"requirement above the locomotive", 0, 2, 1, false, 10, false},
        {"no locomotive", 0, 0, -1, false, 10, false},
        {"price not held", 0, 0, 1, false, 9, false},
        {"at the last level", 1, 0, 1, false, 10, false},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps the locomotive, the player and the wood of an earlier
        // case out of the answer.
        Testing::ItemWorld items;
        Kestrel::Ecs::World& world = *items.world;
        const Entity wood = items.Template("RES_WOOD");
        const Entity model = world.CreateEntity();
        CarriageTemplate levels;
        // Two levels, so a carriage at level index 0 is measured against the price and requirement
        // of levels[1], while one at index 1 has no next level to go to.
        levels.levels.resize(2);
        levels.levels[1].upgradePrice = {{wood, 10}};
        levels.levels[1].locomotiveLevelIndexRequirement = c.requirement;
        world.GetStash<CarriageTemplate>().Set(model, levels);
        const Entity carriage = world.CreateEntity();
        world.GetStash<BaseCarriageComponent>().Set(carriage, {model, c.levelIndex});
        if (c.locomotiveLevel >= 0) {
            const Entity locomotive = world.CreateEntity();
            world.GetStash<LocomotiveComponent>().Set(locomotive, {});
            // The locomotive keeps its level in the same component as a carriage does, so it needs
            // both components to be found and compared.
            world.GetStash<BaseCarriageComponent>().Set(locomotive, {Entity{}, c.locomotiveLevel});
            if (c.locomotiveUpgrading) {
                // This component is what makes the locomotive count as upgrading.
                world.GetStash<Buildings::BrokenObjectComponent>().Set(locomotive, {});
            }
        }
        const Entity player = world.CreateEntity();
        world.GetStash<Units::PlayerUnitStateComponent>().Set(player, {"PLAYER", 0, {}});
        world.GetStash<Items::ItemStorage>().Set(player, Items::ItemStorage::Create(nullptr));
        // The wood is added through the stored component, so the player's own storage changes and
        // not a copy. With a price of 10, holding 10 is enough and holding 9 is not.
        world.GetStash<Items::ItemStorage>().Get(player).AddItem(wood, c.wood);
        world.Commit();
        EXPECT_EQ(IsUpgradeAvailable(world, carriage), c.available) << c.name;
    }
}

}  // namespace
}  // namespace Cobbleton::Home
