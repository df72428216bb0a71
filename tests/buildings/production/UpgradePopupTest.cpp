/*
 * Checks when an upgrade popup appears over a building and when it goes back to its pool, and how
 * a building's animator reacts to level events. A frame first writes the fixture's contact lists
 * onto the two units and then runs the popup system, so a changed list takes effect in the next
 * frame that is run. Tests change a contact list or a component, run a frame and look at the popup
 * held by the building's view. The animation test does without the fixture and drives a late
 * system through queued events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "buildings/components/BuildingComponents.h"
#include "buildings/upgrade/Upgrade.h"
#include "platform/di/Container.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "support/EngineHarness.h"
#include "units/collision/CollisionComponents.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"
#include "world/WorldTestSupport.h"
#include "world/utilities/AnimatorStateChanger.h"

namespace Cobbleton::Testing {
namespace {

using namespace Buildings;
using Kestrel::Engine::GameObject;

// The popup system over buildings whose collision targets are scene objects; the player's (and a
// goblin's) contacts are set per frame.
class UpgradePopupTest : public ::testing::Test {
protected:
    // The pool is resolved before the system that takes it is made, and "detect" is added ahead of
    // that system so that contacts written in a frame are read in the same frame. The closing
    // frame runs with no building and no contacts, so a test starts from an idle system.
    void SetUp() override {
        RegisterUpgradeComponents();
        world = MakeWorld();
        container->SetObjectModel(engine.runtime.GetObjectModel());
        GameObject& prefab = GameObject::Create("UpgradePopup");
        prefab.AddComponent<UpgradePopup>();
        prefab.SetActive(false);
        container->BindMemoryPool<UpgradePopup::Pool>()
            .WithInitialSize(2)
            .FromComponentInNewPrefab(Kestrel::Engine::EngineObjectModel::ObjectPtrOf(prefab))
            .UnderTransformGroup("Pools/UpgradePopupPool");
        pool = container->Resolve<UpgradePopup::Pool>();
        system = std::make_shared<UpgradeBuildingViewSystem>(pool);
        GroupBuilder builder(Ecs::SystemGroupIds::Stage);
        builder.Update(std::make_shared<UpdateStep>(events, "detect", [this](World& w) { Detect(w); }))
            .Update(system);
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        cobble->PushSystems(builder.Build());
        player = world->CreateEntity();
        // This tag is what sets the player apart: both units get contact frames from Detect, but
        // the goblin never gets ControlledByPlayer.
        world->GetStash<Units::ControlledByPlayer>().Set(player, {});
        goblin = world->CreateEntity();
        RunFrame(*world, 0);
    }
    void TearDown() override {
        world->Dispose();
        container->Teardown();
    }

    struct Building {
        Entity entity;
        Entity target;
        GameObject* root = nullptr;
    };
    // The provider is added while its object is inactive, and its entity is read after activation;
    // tests put that entity, kept as target, into the contact lists. With offer false the building
    // has a view but no UpgradeComponent, so there is nothing to show a popup for.
    Building Spawn(bool offer = true) {
        GameObject& zone = GameObject::Create("Target");
        zone.SetActive(false);
        auto& provider = zone.AddComponent<Units::CollisionTargetProvider>();
        zone.SetActive(true);
        Building building{world->CreateEntity(), provider.GetEntity(), &GameObject::Create("PopupRoot")};
        UpgradeBuildingView view;
        view.popupRoot = &building.root->GetTransform();
        view.collisionTarget = &provider;
        world->GetStash<UpgradeBuildingView>().Set(building.entity, std::move(view));
        if (offer) {
            world->GetStash<UpgradeComponent>().Set(building.entity, UpgradeComponent{1, {}, 4, 6, {}});
        }
        world->Commit();
        return building;
    }
    void Detect(World& w) {
        // A new frame component replaces the unit's former one on each run, so contacts do not
        // pile up: an emptied list leaves the unit touching nothing.
        const auto touch = [&](Entity unit, const std::vector<Entity>& targets) {
            auto frame = Units::CollisionUpdateFrame::Create();
            frame.SetCollisions(targets);
            w.GetStash<Units::CollisionUpdateFrame>().Set(unit, std::move(frame));
        };
        touch(player, playerTouches);
        touch(goblin, goblinTouches);
    }
    // Null means that no popup is shown. Tests fetch the pointer anew for each check, since a
    // frame can take the popup away.
    UpgradePopup* Popup(const Building& building) {
        return world->GetStash<UpgradeBuildingView>().Get(building.entity).upgradePopup.get();
    }

    // Members are destroyed in reverse order, so the engine, declared first, outlives the pool,
    // the system and the world.
    Kestrel::Testing::EngineHarness engine;
    Events events;
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::shared_ptr<UpgradePopup::Pool> pool;
    std::shared_ptr<UpgradeBuildingViewSystem> system;
    std::shared_ptr<World> world;
    std::unique_ptr<Ecs::CobbleWorld> cobble;
    Entity player;
    Entity goblin;
    std::vector<Entity> playerTouches;
    std::vector<Entity> goblinTouches;
};

TEST_F(UpgradePopupTest, ThePopupShowsWhileThePlayerTouchesTheTargetAndGoesTheFrameAfterTheOfferGoes) {
    const Building mill = Spawn();
    RunFrame(*world, 0);
    EXPECT_EQ(Popup(mill), nullptr);
    playerTouches = {mill.target};
    RunFrame(*world, 0);
    ASSERT_NE(Popup(mill), nullptr);
    EXPECT_EQ(Popup(mill)->Building(), mill.entity);
    EXPECT_EQ(Popup(mill)->GetTransform().Parent(), &mill.root->GetTransform());

    // The player is still in contact, so the lost offer is the sole reason for hiding here. The
    // pool count then shows that the popup was handed back and not just dropped from the view.
    world->GetStash<UpgradeComponent>().Remove(mill.entity);
    RunFrame(*world, 0);
    EXPECT_EQ(Popup(mill), nullptr);
    EXPECT_EQ(pool->NumActive(), 0);
}

TEST_F(UpgradePopupTest, ATransformerNeverShowsThePopupWhateverItsAnchors) {
    const Building mill = Spawn();
    // The building keeps its offer and the player touches its target, so the TransformerComponent
    // alone holds the popup back.
    world->GetStash<TransformerComponent>().Set(mill.entity, {});
    world->Commit();
    playerTouches = {mill.target};
    RunFrame(*world, 0);
    EXPECT_EQ(Popup(mill), nullptr);
}

TEST_F(UpgradePopupTest, AnOpenWindowOrLeavingHidesThePopup) {
    const Building mill = Spawn();
    playerTouches = {mill.target};
    RunFrame(*world, 0);
    // Contacts stay the same through the next two frames: the flag alone hides the popup, and
    // taking it off brings the popup back without the player having to leave and return.
    world->GetStash<UpgradeWindowOpenedFlag>().Set(mill.entity, {});
    RunFrame(*world, 0);
    EXPECT_EQ(Popup(mill), nullptr);
    world->GetStash<UpgradeWindowOpenedFlag>().Remove(mill.entity);
    RunFrame(*world, 0);
    EXPECT_NE(Popup(mill), nullptr);
    playerTouches.clear();
    RunFrame(*world, 0);
    EXPECT_EQ(Popup(mill), nullptr);
}

TEST_F(UpgradePopupTest, OverlappingTargetsShowBothAndOnlyThePlayersContactsCount) {
    const Building mill = Spawn();
    const Building quarry = Spawn();
    const Building maxed = Spawn(false);
    goblinTouches = {mill.target, quarry.target};
    RunFrame(*world, 0);
    EXPECT_EQ(Popup(mill), nullptr);
    EXPECT_EQ(Popup(quarry), nullptr);
    playerTouches = {mill.target, quarry.target, maxed.target};
    RunFrame(*world, 0);
    EXPECT_NE(Popup(mill), nullptr);
    EXPECT_NE(Popup(quarry), nullptr);
    EXPECT_EQ(Popup(maxed), nullptr);

    // The popups of mill and quarry are both out at this point, so a count of 0 means that Dispose
    // returned the two of them.
    system->Dispose();
    EXPECT_EQ(pool->NumActive(), 0);
}

TEST_F(UpgradePopupTest, TheActionFlagsOnlyABuildingWithAnOffer) {
    const Building mill = Spawn();
    const Building maxed = Spawn(false);
    // The action is called directly and no frame runs, so the flags are read just as DoAction left
    // them.
    UpgradeLevelAction action;
    action.DoAction(*world, mill.entity);
    action.DoAction(*world, maxed.entity);
    EXPECT_TRUE(world->GetStash<UpgradeFlag>().Has(mill.entity));
    EXPECT_FALSE(world->GetStash<UpgradeFlag>().Has(maxed.entity));
}

// The building's animator follows the level events; nothing takes "ChangeState", so a fired
// trigger stays set.
TEST(UpgradeBuildingAnimationTest, SetMovesTheStateAndChangeAlsoFiresTheTrigger) {
    Kestrel::Testing::EngineHarness engine;
    RegisterUpgradeComponents();
    auto world = MakeWorld();
    GroupBuilder builder(Ecs::SystemGroupIds::Stage);
    builder.Late(std::make_shared<UpgradeBuildingAnimationSystem>());
    Ecs::CobbleWorld cobble(world);
    cobble.PushSystems(builder.Build());

    GameObject& object = GameObject::Create("Mill");
    object.SetActive(false);
    auto& animator = object.AddComponent<Kestrel::Engine::Animator>();
    animator.SetRuntimeAnimatorController(Kestrel::Engine::RuntimeAnimatorController::FromJson(
        R"({"parameters": [{"name": "CurrentState", "type": "Int"}, {"name": "ChangeState", "type": "Trigger"}],
            "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "length": 1, "loop": true}]}]})",
        "animators/Mill.json", "Mill"));
    auto& changer = object.AddComponent<Utils::AnimatorStateChanger>();
    object.SetActive(true);
    const Entity mill = world->CreateEntity();
    UpgradeBuildingView view;
    view.animatorStateChanger = &changer;
    world->GetStash<UpgradeBuildingView>().Set(mill, std::move(view));
    // This entity has no view. Events addressed to it must pass without disturbing those for the
    // mill.
    const Entity gone = world->CreateEntity();
    world->Commit();
    const int changeState = Kestrel::Engine::AnimatorStringToHash("ChangeState");

    world->GetEvent<SetBuildingAnimationStateEvent>().NextFrame({mill, -1});
    world->GetEvent<SetBuildingAnimationStateEvent>().NextFrame({gone, 3});
    // NextFrame defers the events, so two frames run before the animator is read. The state -1
    // arrives unchanged, and the trigger is still unset, which is what tells Set from Change.
    RunFrame(*world, 0);
    RunFrame(*world, 0);
    EXPECT_EQ(animator.GetInteger("CurrentState"), -1);
    EXPECT_FALSE(animator.IsTriggerSet(changeState));

    // The target of the second event is now a disposed entity, not merely one without a view. The
    // mill's own event still has to be applied and moves CurrentState from -1 to 2.
    world->DisposeEntity(gone);
    world->GetEvent<ChangeBuildingAnimationStateEvent>().NextFrame({mill, 2});
    world->GetEvent<ChangeBuildingAnimationStateEvent>().NextFrame({gone, 3});
    RunFrame(*world, 0);
    RunFrame(*world, 0);
    EXPECT_EQ(animator.GetInteger("CurrentState"), 2);
    EXPECT_TRUE(animator.IsTriggerSet(changeState));
    world->Dispose();
}

}  // namespace
}  // namespace Cobbleton::Testing
