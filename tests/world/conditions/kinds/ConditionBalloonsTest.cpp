/*
 * Checks the balloons that show what a handler still waits for, first with a fake balloon system
 * and then with the hint and price systems over real pools. A handler entity carries the
 * conditions and points to an owner, and the owner supplies the anchors the balloons hang on. In a
 * frame the handler performs, signals are tracked, conditions are evaluated and then the balloon
 * system spawns, refreshes or returns balloons. It keeps those of a handler in a
 * ConditionBalloonOwner component on it, so the tests read a missing component as having no
 * balloon.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/components/BuildingComponents.h"
#include "buildings/conditions/TransformerItemPriceCondition.h"
#include "items/animation/ResourceDynamicPickupAnimator.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemTemplate.h"
#include "items/conditions/ResourceGatherCondition.h"
#include "platform/di/Container.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/rendering/Texture.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "quests/IQuestService.h"
#include "support/EngineHarness.h"
#include "support/RecordingServices.h"
#include "ui/balloons/Balloons.h"
#include "ui/common/CommonControls.h"
#include "ui/common/CommonUiRegistration.h"
#include "world/CobbleWorld.h"
#include "world/ConditionTestKinds.h"
#include "world/WorldTestSupport.h"
#include "world/actions/ActionComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/ConditionsMetSystem.h"
#include "world/conditions/IConditionStateProvider.h"
#include "world/conditions/kinds/ConditionBalloonSystems.h"
#include "world/conditions/kinds/SignalCondition.h"
#include "world/database/IsDirtyFlag.h"
#include "world/handlers/HandlerComponents.h"
#include "world/handlers/HandlerPerformSystem.h"

namespace Cobbleton::Testing {
namespace {

using Cobbleton::World::Signal;
using Ecs::Conditions::ConditionBalloonOwner;
using Ecs::Conditions::ICondition;
using Kestrel::Engine::GameObject;

// Never met; carries the hint it is given.
class HintedSwitchCondition final : public Ecs::Conditions::BaseCondition {
public:
    explicit HintedSwitchCondition(std::shared_ptr<const Ecs::Conditions::HintData> hint)
        : BaseCondition(std::move(hint)) {}
    std::shared_ptr<ICondition> Clone() const override {
        // The clone is given the same hint pointer, so the two share the hint data.
        return std::make_shared<HintedSwitchCondition>(HintData());
    }

protected:
    bool IsConditionMet(World&, Entity) override { return false; }
};

// What a test balloon system spawned and returned.
struct FakeBalloon {
    std::shared_ptr<ICondition> condition;
    Kestrel::Engine::Transform* anchor = nullptr;
    // `updates` counts refreshes and leaves out the spawn itself. `despawned` is set in place of
    // destroying the balloon, so a test holding the pointer can still read it afterwards.
    int updates = 0;
    bool despawned = false;
};

// Spawns for conditions it was told to; the balloons it returns are kept for the test to read.
class FakeBalloonSystem final : public Ecs::Conditions::BaseBalloonConditionSystem<FakeBalloon> {
public:
    // Matched by pointer, so two conditions of the same type can differ in whether they have a
    // balloon.
    std::vector<std::shared_ptr<ICondition>> withBalloon;
    // Refuses the anchor of that index.
    int failAnchor = -1;
    std::vector<std::shared_ptr<FakeBalloon>> spawned;

protected:
    bool TrySpawn(Entity, const std::shared_ptr<ICondition>& condition, Kestrel::Engine::Transform* anchor,
                  BalloonPtr& balloon) override {
        if (std::find(withBalloon.begin(), withBalloon.end(), condition) == withBalloon.end()) {
            return false;
        }
        // The anchor's index is worked out by counting the live balloons of this condition, given
        // that anchors are filled in order. With failAnchor 1 the first anchor finds 0 and spawns,
        // the second finds 1 and is refused. Despawned balloons are left out, so a later attempt
        // starts again from 0, and the default of -1 matches no index.
        int index = 0;
        for (const auto& earlier : spawned) {
            index += earlier->condition == condition && !earlier->despawned ? 1 : 0;
        }
        if (index == failAnchor) {
            return false;
        }
        balloon = std::make_shared<FakeBalloon>(FakeBalloon{condition, anchor});
        spawned.push_back(balloon);
        return true;
    }
    void UpdateBalloon(const BalloonPtr& balloon, Entity, const std::shared_ptr<ICondition>&) override {
        ++balloon->updates;
    }
    void Despawn(const BalloonPtr& balloon) override { balloon->despawned = true; }
};

class BalloonWorld : public ::testing::Test {
protected:
    template <class TSystem>
    void Push(std::shared_ptr<TSystem> system) {
        // The order decides what a frame shows. The signal tracker and the evaluation run ahead of
        // the balloon system, so a balloon reacts to a signal in the frame that handles it. The
        // perform system runs ahead of the evaluation, so a handler whose conditions become met
        // performs one frame later.
        cobble.PushSystems(GroupBuilder(Ecs::SystemGroupIds::Stage)
                               .Update(std::make_shared<Ecs::Handlers::HandlerPerformSystem>())
                               .Update(std::make_shared<Ecs::Conditions::SignalConditionTrackSystem>())
                               .Update(std::make_shared<Ecs::Conditions::ConditionsMetSystem>())
                               .Update(std::move(system))
                               .Build());
        Frame();
    }
    ~BalloonWorld() override {
        // The world goes first, because its systems may still hold balloons from pools that belong
        // to the container. `engine` is the first member and so is destroyed after both.
        world->Dispose();
        container->Teardown();
    }

    Entity Owner(int anchors) {
        const Entity owner = world->CreateEntity();
        Ecs::Handlers::BalloonParentComponent parent;
        for (int i = 0; i < anchors; ++i) {
            // The position in this list is the anchor's index, and the balloons are expected in
            // the same order.
            parent.transforms.emplace_back(&GameObject::Create("Anchor " + std::to_string(i)).GetTransform());
        }
        world->GetStash<Ecs::Handlers::BalloonParentComponent>().Set(owner, std::move(parent));
        world->GetStash<Ecs::Common::Activation::IsActive>().Set(owner, {});
        world->Commit();
        return owner;
    }
    Entity Handler(Entity owner, std::vector<std::shared_ptr<ICondition>> conditions, bool active = true) {
        const Entity entity = world->CreateEntity();
        world->GetStash<Ecs::Handlers::HandlerComponent>().Set(entity, {"h", owner});
        // The list of actions is empty, so a handler can perform in a test without causing
        // anything else.
        world->GetStash<Ecs::Actions::ActionComponent>().Set(entity, {{}, owner});
        // Leaving this tag out is the sole difference between an inactive handler and an active
        // one.
        if (active) {
            world->GetStash<Ecs::Common::Activation::IsActive>().Set(entity, {});
        }
        for (const auto& condition : conditions) {
            // Must run before the conditions are stored, since the vector is moved into the
            // component below and would have nothing left to loop over. It also gives each
            // condition the chance to put its tracker on the handler.
            condition->OnAdd(*world, entity);
        }
        world->GetStash<Ecs::Conditions::ConditionComponent>().Set(entity, {std::move(conditions)});
        world->Commit();
        return entity;
    }
    void Frame() { RunFrame(*world); }
    void Dirty(Entity entity) {
        world->GetStash<Ecs::Database::IsDirtyFlag>().Set(entity, {});
        world->Commit();
    }
    template <class TBalloon>
    ConditionBalloonOwner<TBalloon>* OwnerOf(Entity handler) {
        return world->GetStash<ConditionBalloonOwner<TBalloon>>().TryGet(handler);
    }

    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::shared_ptr<World> world = MakeWorld();
    Ecs::CobbleWorld cobble{world};
};

class BaseBalloonTest : public BalloonWorld {
protected:
    // `system` is declared below but is initialized before this body runs, so a valid pointer is
    // pushed.
    BaseBalloonTest() { Push(system); }
    std::shared_ptr<FakeBalloonSystem> system = std::make_shared<FakeBalloonSystem>();
};

TEST_F(BaseBalloonTest, EveryAnchorShowsABalloonOfTheFirstUnmetConditionThatHasOne) {
    auto met = std::make_shared<SwitchCondition>(std::make_shared<bool>(true));
    auto silent = std::make_shared<SwitchCondition>(std::make_shared<bool>(false));
    auto shown = std::make_shared<SwitchCondition>(std::make_shared<bool>(false));
    // `met` is listed to have a balloon and is passed over because it is met. `silent` is unmet
    // but has none to show. That leaves `shown`, the third in order.
    system->withBalloon = {met, shown};
    const Entity owner = Owner(2);
    const Entity handler = Handler(owner, {met, silent, shown});
    Frame();
    auto* balloons = OwnerOf<FakeBalloon>(handler);
    ASSERT_NE(balloons, nullptr);
    EXPECT_EQ(balloons->condition, shown) << "a met condition and one without a balloon yield to the next";
    ASSERT_EQ(balloons->balloons.size(), 2u);
    const auto& anchors = world->GetStash<Ecs::Handlers::BalloonParentComponent>().Get(owner).transforms;
    // Two anchors give two balloons of the one condition, each at its own anchor: the system
    // repeats the same balloon and does not spread the conditions over the anchors.
    EXPECT_EQ(balloons->balloons[0]->anchor, anchors[0].Get());
    EXPECT_EQ(balloons->balloons[1]->anchor, anchors[1].Get());
}

TEST_F(BaseBalloonTest, AnAnchorWithoutABalloonReturnsTheOthersAndTheHandlerIsTriedAgain) {
    auto condition = std::make_shared<SwitchCondition>(std::make_shared<bool>(false));
    system->withBalloon = {condition};
    // Anchor 0 gets its balloon and anchor 1 is refused. A half-filled set is not kept: the first
    // balloon is returned and the handler is left without the owner component.
    system->failAnchor = 1;
    const Entity handler = Handler(Owner(2), {condition});
    Frame();
    EXPECT_EQ(OwnerOf<FakeBalloon>(handler), nullptr);
    ASSERT_FALSE(system->spawned.empty());
    EXPECT_TRUE(system->spawned.front()->despawned);
    system->failAnchor = -1;
    // No dirty mark is set before this frame. A handler without balloons is tried again in each
    // frame, unlike one that has them and waits to be marked.
    Frame();
    EXPECT_NE(OwnerOf<FakeBalloon>(handler), nullptr);
}

TEST_F(BaseBalloonTest, BalloonsRefreshOnlyWhenDirtyAndGoTogetherWhenTheirConditionIsMet) {
    auto value = std::make_shared<bool>(false);
    auto condition = std::make_shared<SwitchCondition>(value);
    system->withBalloon = {condition};
    // The second condition is never met and has no balloon. It keeps the handler from performing,
    // so the despawn at the end can come only from the first condition being met, and nothing
    // takes the empty place.
    const Entity handler =
        Handler(Owner(2), {condition, std::make_shared<SwitchCondition>(std::make_shared<bool>(false))});
    Frame();
    // A copy of the list, because the component that holds it is gone by the time the despawned
    // balloons are checked.
    auto balloons = OwnerOf<FakeBalloon>(handler)->balloons;
    Frame();
    EXPECT_EQ(balloons[0]->updates, 0) << "no polling";
    Dirty(handler);
    Frame();
    EXPECT_EQ(balloons[0]->updates, 1);
    EXPECT_EQ(balloons[1]->updates, 1);
    *value = true;
    // The switch changes without the balloon system being told, so the mark is needed for it to
    // look at the condition again.
    Dirty(handler);
    Frame();
    EXPECT_TRUE(balloons[0]->despawned);
    EXPECT_TRUE(balloons[1]->despawned);
    EXPECT_EQ(OwnerOf<FakeBalloon>(handler), nullptr);
}

TEST_F(BaseBalloonTest, AHandlerLosesItsBalloonsInTheFrameItPerformsAndAnInactiveOneGetsNone) {
    auto value = std::make_shared<bool>(false);
    auto condition = std::make_shared<SwitchCondition>(value);
    auto other = std::make_shared<SwitchCondition>(std::make_shared<bool>(false));
    system->withBalloon = {condition, other};
    const Entity owner = Owner(1);
    const Entity handler = Handler(owner, {condition});
    // Its condition is unmet and has a balloon to show, so being inactive is the one thing that
    // can keep it without.
    const Entity inactive = Handler(owner, {other}, false);
    Frame();
    auto balloons = OwnerOf<FakeBalloon>(handler)->balloons;
    EXPECT_EQ(OwnerOf<FakeBalloon>(inactive), nullptr);
    *value = true;
    Frame();  // met: the flag is set, the handler performs in the next frame
    Frame();
    // The flag can still be read after the frame, which ties the despawn to the very frame of
    // performing. No dirty mark was set, so performing is a second way to lose the balloons,
    // besides a refresh.
    EXPECT_TRUE(world->GetStash<Ecs::Handlers::HandlerPerformedFlag>().Has(handler));
    EXPECT_TRUE(balloons[0]->despawned);
    EXPECT_EQ(OwnerOf<FakeBalloon>(handler), nullptr);
    EXPECT_EQ(OwnerOf<FakeBalloon>(inactive), nullptr);
}

// The real balloon systems over pooled balloons made from small templates.
class BalloonSystemsTest : public BalloonWorld {
protected:
    BalloonSystemsTest() {
        // The component types are registered before the first prototype adds one of them, and the
        // object model is given to the container before a pool is bound to a prefab.
        Ui::RegisterCommonUiComponents();
        Ui::RegisterBalloonComponents();
        container->SetObjectModel(engine.runtime.GetObjectModel());
        container->BindInstance(std::make_shared<Items::InventoryModel>());
        // BindInstance goes by the type of the pointer it receives, so the cast is what binds the
        // double as the interface and not under its own class.
        container->BindInstance(
            std::static_pointer_cast<Quest::IQuestService>(std::make_shared<QuietQuestService>()));
        Bind<Ui::BalloonPriceView, Ui::BalloonPriceView::Pool>(
            [](GameObject& entry, Ui::BalloonPriceView& view) {
                auto& itemView = entry.AddComponent<Ui::ItemView>();
                itemView.icon = &Child(entry).AddComponent<Kestrel::Engine::Image>();
                itemView.count = &Child(entry).AddComponent<Kestrel::Engine::Text>();
                view.itemView = &itemView;
            },
            "Pools/BalloonElementPool");
        Bind<Ui::PriceBalloon, Ui::PriceBalloon::Pool>(
            [](GameObject& balloon, Ui::PriceBalloon& price) {
                price.containerRoot = Child(balloon).GetComponent<Kestrel::Engine::RectTransform>();
            },
            "Pools/BalloonPool");
        Bind<Ui::HintView, Ui::HintView::Pool>(
            [](GameObject& icon, Ui::HintView& view) {
                view.image = &Child(icon).AddComponent<Kestrel::Engine::Image>();
            },
            "Pools/BalloonElementPool");
        Bind<Ui::HintBalloon, Ui::HintBalloon::Pool>(
            [](GameObject& balloon, Ui::HintBalloon& hint) {
                hint.containerRoot = Child(balloon).GetComponent<Kestrel::Engine::RectTransform>();
            },
            "Pools/BalloonPool");
    }
    static GameObject& Child(GameObject& parent) {
        GameObject& child = GameObject::Create("Child", &parent.GetTransform());
        // Needed for the container roots, which are fetched with GetComponent from a child made
        // here.
        child.AddComponent<Kestrel::Engine::RectTransform>();
        return child;
    }
    // Balloons and their entries sit under groups of their own, as the stage UI installer puts them.
    template <class TView, class TPool, class F>
    void Bind(F build, const char* group) {
        GameObject& prototype = GameObject::Create("Prototype");
        prototype.AddComponent<Kestrel::Engine::RectTransform>();
        build(prototype, prototype.AddComponent<TView>());
        // The prototype is only a template to copy from, so it is switched off and does not count
        // as a shown balloon.
        prototype.SetActive(false);
        // Two instances are made up front. The signal test needs more: two balloons with two
        // awaited signals each take four hint views, so a pool has to grow on demand.
        container->BindMemoryPool<TPool>()
            .WithInitialSize(2)
            .FromComponentInNewPrefab(Kestrel::Engine::EngineObjectModel::ObjectPtrOf(prototype))
            .UnderTransformGroup(group);
    }
    Items::CountedEntityItem Item(const std::string& id, int count) {
        const Entity entity = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(entity, Items::ItemTemplate{id});
        world->Commit();
        return {entity, count};
    }
};

std::shared_ptr<ICondition> SignalCond(std::vector<Signal> required, std::vector<Signal> saved) {
    // The blueprint is local and gone after the return, so the condition must not depend on it.
    // The saved signals travel in a single record, which the blueprint picks up through the
    // provider as it would from a save.
    Ecs::Conditions::SignalConditionSpecification blueprint(std::move(required), nullptr);
    std::vector<std::shared_ptr<Cobbleton::World::ConditionState>> records{
        std::make_shared<Cobbleton::World::SignalConditionState>(std::move(saved))};
    return blueprint.Create("u", Ecs::Conditions::SimpleConditionStateProvider(std::move(records)));
}

TEST_F(BalloonSystemsTest, AHintBalloonShowsTheSignalsStillAwaitedAndDropsEachAsItArrives) {
    Push(std::make_shared<Ecs::Conditions::HintBalloonConditionSystem>(
        container->Resolve<Ui::HintBalloon::Pool>()));
    // Needed are a 1, b 2 and c 1, and saved are a 1 and b 1. So a is covered, b lacks one and c
    // lacks one, which makes two views on each of the two balloons.
    const Entity handler =
        Handler(Owner(2), {SignalCond({{"a", 1}, {"b", 2}, {"c", 1}}, {{"a", 1}, {"b", 1}})});
    Frame();
    auto* owner = OwnerOf<Ui::HintBalloon>(handler);
    ASSERT_NE(owner, nullptr);
    for (const auto& balloon : owner->balloons) {
        ASSERT_EQ(balloon->SignalViews()->size(), 2u) << "a saved a is already covered";
        EXPECT_TRUE(balloon->SignalViews()->contains("b"));
    }
    // One more b completes 1 + 1 = 2 and its view goes, leaving c. No dirty mark is set by the
    // test: tracking the signal is enough to bring the balloon up to date.
    Ecs::Conditions::SendSignalAction({{"b", 1}}).DoAction(*world, {});
    world->Commit();
    Frame();
    for (const auto& balloon : owner->balloons) {
        ASSERT_EQ(balloon->SignalViews()->size(), 1u) << "removed in the frame it arrives";
        EXPECT_TRUE(balloon->SignalViews()->contains("c"));
    }
    const auto balloons = owner->balloons;
    Ecs::Conditions::SendSignalAction({{"c", 1}}).DoAction(*world, {});
    world->Commit();
    Frame();
    EXPECT_EQ(OwnerOf<Ui::HintBalloon>(handler), nullptr);
    // With c the condition is met and the balloons go back to the pool. The object is switched off
    // and not destroyed, so it can still be asked through the copied list.
    EXPECT_FALSE(balloons[0]->GetGameObject().ActiveSelf());
}

TEST_F(BalloonSystemsTest, OtherKindsShowTheirBalloonHintOnlyWhenTheyUseOne) {
    Push(std::make_shared<Ecs::Conditions::HintBalloonConditionSystem>(
        container->Resolve<Ui::HintBalloon::Pool>()));
    auto sprite =
        Kestrel::Engine::Sprite::Create(std::make_shared<Kestrel::Engine::Texture2D>(4, 4), {0, 0, 4, 4});
    auto quiet = std::make_shared<SwitchCondition>(std::make_shared<bool>(false));
    auto hinted = std::make_shared<HintedSwitchCondition>(
        std::make_shared<const Ecs::Conditions::HintData>(Kestrel::Engine::LocalizedString{}, true, sprite));
    // `quiet` comes first and is unmet, but it has no hint, so it must not block the one behind
    // it.
    const Entity handler = Handler(Owner(1), {quiet, hinted});
    Frame();
    auto* owner = OwnerOf<Ui::HintBalloon>(handler);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->condition, hinted);
    // A condition that is not about signals has a single view under the key "Hint". at() throws if
    // that key is missing, so the lookup is a check as well.
    EXPECT_EQ(owner->balloons[0]->SignalViews()->at("Hint")->image->GetSprite(), sprite);
}

TEST_F(BalloonSystemsTest, APriceBalloonShowsWhatIsMissingPerItemWithTheTransformersAnimator) {
    Push(std::make_shared<Ecs::Conditions::PriceBalloonConditionSystem>(
        container->Resolve<Ui::PriceBalloon::Pool>()));
    Buildings::TransformerItemPriceCondition::Price price;
    price["wood"] = Item("wood", 5);
    price["stone"] = Item("stone", 2);
    auto state = std::make_shared<Buildings::TransformerItemPriceConditionState>();
    // Wood needs 5 with 3 collected, so 2 are missing. Stone needs 2 with none collected, so 2 are
    // missing there too.
    state->collectedCount["wood"] = 3;
    auto condition =
        std::make_shared<Buildings::TransformerItemPriceCondition>(std::move(price), state, nullptr);
    const Entity owner = Owner(1);
    auto& animator = GameObject::Create("Animator").AddComponent<Items::ResourceDynamicPickupAnimator>();
    // The component sits on the owner and not on the handler, so the system has to follow the
    // handler's owner to find the animator.
    world->GetStash<Buildings::TransformerComponent>().Set(owner, {"t", {}, 0, &animator});
    const Entity handler = Handler(owner, {condition});
    Frame();
    auto* balloons = OwnerOf<Ui::PriceBalloon>(handler);
    ASSERT_NE(balloons, nullptr);
    const auto& views = *balloons->balloons[0]->PriceViews();
    EXPECT_EQ(views.at("wood")->Price().count, 2);
    EXPECT_EQ(views.at("stone")->Price().count, 2);
    EXPECT_EQ(balloons->balloons[0]->ResourceAnimator(), &animator);
    auto& tracker = world->GetStash<Buildings::TransformerItemPriceTracker>().Get(handler);
    // Writes to the tracker directly, which the balloon does not notice by itself, hence the dirty
    // mark that follows. Stone then stands at 2 of 2. Its entry stays with a count of 0 instead of
    // being dropped as a signal view is, and the balloon stays because wood is still short.
    tracker.totalCount["stone"] = 2;
    Dirty(handler);
    Frame();
    EXPECT_EQ(balloons->balloons[0]->PriceViews()->at("stone")->Price().count, 0);
}

TEST_F(BalloonSystemsTest, AGatherPriceHasNoAnimatorAndKindsWithoutAPriceGetNoBalloon) {
    Push(std::make_shared<Ecs::Conditions::PriceBalloonConditionSystem>(
        container->Resolve<Ui::PriceBalloon::Pool>()));
    auto state = std::make_shared<Items::ResourceGatherConditionState>();
    state->gathered = 1;
    auto gather = std::make_shared<Items::ResourceGatherCondition>(Item("wood", 4), state, nullptr);
    auto plain = std::make_shared<SwitchCondition>(std::make_shared<bool>(false));
    // Each handler has an owner of its own, so a balloon for the gather condition cannot be
    // mistaken for one of the plain condition.
    const Entity withoutPrice = Handler(Owner(1), {plain});
    const Entity handler = Handler(Owner(1), {gather});
    Frame();
    EXPECT_EQ(OwnerOf<Ui::PriceBalloon>(withoutPrice), nullptr);
    auto* balloons = OwnerOf<Ui::PriceBalloon>(handler);
    ASSERT_NE(balloons, nullptr);
    // 4 are wanted and the saved state already holds 1, so 3 are shown.
    EXPECT_EQ(balloons->balloons[0]->PriceViews()->at("wood")->Price().count, 3);
    EXPECT_EQ(balloons->balloons[0]->ResourceAnimator(), nullptr) << "its owner is no transformer";
}

}  // namespace
}  // namespace Cobbleton::Testing
