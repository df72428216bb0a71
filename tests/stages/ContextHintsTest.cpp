/*
 * Checks how the hint balloon above the player gets its content. Touched objects are first given
 * marker components, the hint systems turn markers into ShowContextHintFrame requests, and the
 * balloon system shows the request nearest to the player or hides the balloon when there is none.
 * The fixture calls the five systems by hand in that order, with a commit after each, and removes
 * the requests at the end of every frame. Tests set up entities, replace the player's touch lists
 * through Touch, run Frame and then read markers, balloon and text. Touch lists persist between
 * frames, requests do not.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/conditions/TransformerItemPriceCondition.h"
#include "combat/battle/BattleState.h"
#include "combat/health/IsDeadFlag.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemTemplate.h"
#include "items/components/ToolStateComponent.h"
#include "items/containers/ResourceContainerComponents.h"
#include "items/tools/ToolComponents.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/rendering/Texture.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "stages/components/ContextBalloonComponent.h"
#include "stages/hints/ContextHints.h"
#include "support/EngineHarness.h"
#include "units/collision/CollisionComponents.h"
#include "units/interaction/InteractableComponent.h"
#include "units/interaction/PerformComponent.h"
#include "units/interaction/PerformSystems.h"
#include "world/ControlledByPlayer.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/HintData.h"
#include "world/handlers/HandlerComponents.h"

namespace Cobbleton::Stages {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::LocalizedString;
using Kestrel::Engine::Vector3;

// A condition of fixed state with an optional hint.
class FixedCondition final : public Ecs::Conditions::ICondition {
public:
    // The hint data object exists even for an empty `hint`; "no hint" is expressed by an empty
    // localized text inside it, not by a null pointer.
    FixedCondition(bool met, std::string hint)
        : met(met),
          hint(std::make_shared<const Ecs::Conditions::HintData>(
              hint.empty() ? LocalizedString() : LocalizedString("UI", hint), false, nullptr)) {}
    bool IsMet() const override { return met; }
    const std::shared_ptr<const Ecs::Conditions::HintData>& HintData() const override { return hint; }
    void OnAdd(Kestrel::Ecs::World&, Entity) override {}
    void OnUpdate(Kestrel::Ecs::World&, Entity) override {}
    void OnRemove(Kestrel::Ecs::World&, Entity) override {}
    // The copy shares the hint data with the original, which is fine because that data is const.
    std::shared_ptr<Ecs::Conditions::ICondition> Clone() const override {
        return std::make_shared<FixedCondition>(*this);
    }

private:
    bool met;
    std::shared_ptr<const Ecs::Conditions::HintData> hint;
};

// Empty text maps to "", so the tests can compare against "" to say that nothing is shown.
std::string EntryOf(const LocalizedString& text) { return text.IsEmpty() ? "" : text.Entry().Key(); }

// The player standing idle with an axe of level index 0 whose template has three levels, its balloon,
// and the five systems run in their order, then the frame's cleanup of the requests.
class ContextHintsTest : public testing::Test {
protected:
    // Settings are filled in before the systems awake. Both upgrade systems share this settings
    // object, and a test that changes the delay afterwards relies on them seeing the new value.
    ContextHintsTest() {
        settings->upgradeToolHintDelay = 1.5f;
        settings->shouldUpgradeToolMessage = LocalizedString("UI", "should_upgrade_tool");
        settings->toolLevelCaption = LocalizedString("UI", "tool_level");
        // The systems are not added to the world, so they are given it and awakened here. A test
        // that replaces `conditions` has to repeat both calls for the new system.
        for (Ecs::Systems::SimpleInitializer* system : std::initializer_list<Ecs::Systems::SimpleInitializer*>{
                 &collision, conditions.get(), &upgradeCollision, &upgrade, &balloons}) {
            system->SetWorld(world.get());
            system->OnAwake();
        }
        const Entity axeTemplate = world->CreateEntity();
        Items::ToolTemplate axe{"TOOL_AXE", Items::ToolPerformType::Chop, {}, LocalizedString("UI", "tool_axe")};
        // Each level gets a sprite of its own, kept in levelIcons, so a test can tell from the
        // balloon's icon which level was looked up.
        for (int i = 0; i < 3; ++i) {
            levelIcons.push_back(Kestrel::Engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}));
            axe.levels.push_back({nullptr, levelIcons.back(), 1, 1, {}});
        }
        world->GetStash<Items::ToolTemplate>().Set(axeTemplate, axe);
        tool = world->CreateEntity();
        world->GetStash<Items::ToolComponent>().Set(tool, {Items::ToolPerformType::Chop});
        // The axe is at level index 0, so a container asking for index 1 or 2 is beyond it.
        world->GetStash<Items::ToolStateComponent>().Set(tool, {"TOOL_AXE", 0, axeTemplate});

        player = Placed(world->CreateEntity(), "Player", {0, 0, 0});
        world->GetStash<Units::ControlledByPlayer>().Set(player, {});
        // Touch writes into the lists made by Create here, so this must be set before the first
        // call of Touch.
        world->GetStash<Units::CollisionUpdateFrame>().Set(player, Units::CollisionUpdateFrame::Create());
        world->GetStash<Units::InIdleStateFlag>().Set(player, {});
        Units::PerformComponent perform;
        perform.AddTool(Items::ToolPerformType::Chop, tool);
        world->GetStash<Units::PerformComponent>().Set(player, perform);

        // Wired before it awakes, as a template is.
        GameObject& view = GameObject::Create("Balloon");
        view.SetActive(false);
        auto& balloon = view.AddComponent<ContextBalloon>();
        text = &GameObject::Create("Text", &view.GetTransform()).AddComponent<Kestrel::Engine::Text>();
        balloon.text = text;
        balloon.localizedMessage = &text->GetGameObject().AddComponent<Kestrel::Engine::LocalizeStringEvent>();
        icon = &GameObject::Create("Icon", &view.GetTransform()).AddComponent<Kestrel::Engine::Image>();
        balloon.icon = icon;
        balloon.caption =
            &GameObject::Create("Caption", &view.GetTransform()).AddComponent<Kestrel::Engine::LocalizeStringEvent>();
        view.SetActive(true);
        // The balloon starts as not shown, which the tests that expect no hint depend on.
        world->GetStash<ContextBalloonComponent>().Set(player, {Kestrel::Engine::Ref<ContextBalloon>(&balloon), false});
        world->Commit();
    }
    ~ContextHintsTest() override { world->Dispose(); }

    // The position matters because the balloon system compares distances from the player, who
    // stands at the origin. The entity is returned so that creating and placing fit in one
    // expression.
    Entity Placed(Entity entity, const std::string& name, Vector3 position) {
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        world->GetStash<Ecs::Common::TransformComponent>().Set(
            entity, {Kestrel::Engine::Ref<Kestrel::Engine::Transform>(&object.GetTransform())});
        return entity;
    }

    // A container that asks for the axe at a level index.
    Entity Container(Vector3 position, bool locked, int levelIndex, bool canInteract = true) {
        const Entity entity = Placed(world->CreateEntity(), "Tree", position);
        Items::ResourceContainerComponent container;
        container.isLocked = locked;
        world->GetStash<Items::ResourceContainerComponent>().Set(entity, container);
        // `levelIndex` counts from zero, like the axe's own level, so 2 asks for the third level.
        world->GetStash<Units::InteractableComponent>().Set(
            entity, {canInteract, Items::ToolPerformType::Chop, levelIndex});
        return entity;
    }

    // A hint object touched through its own target entity.
    Entity HintObject(Vector3 position, Entity& target) {
        GameObject& object = GameObject::Create("Target");
        auto& provider = object.AddComponent<Units::CollisionTargetProvider>();
        // The entity that gets touched is the provider's, not the hint object's. Callers pass
        // `target` to Touch but look for markers and requests on the returned entity.
        target = provider.GetEntity();
        const Entity entity = Placed(world->CreateEntity(), "HintObject", position);
        world->GetStash<ConditionHintObject>().Set(
            entity, {Kestrel::Engine::Ref<Kestrel::Ecs::EntityProvider>(&provider)});
        return entity;
    }

    // Replaces both lists as a whole. Frame does not clear them, so a touch lasts over further
    // frames until the next call, and leaving has to be stated through `exit`.
    void Touch(std::vector<Entity> active, std::vector<Entity> exit = {}) {
        auto& frame = world->GetStash<Units::CollisionUpdateFrame>().Get(player);
        *frame.activeCollision = std::move(active);
        *frame.collisionExit = std::move(exit);
    }

    // Runs the systems in a fixed order, since each works on what the ones before it left behind.
    // The commits in between make a marker or request added by one system available to the next
    // within the same frame.
    void Frame(float dt = 0.5f) {
        world->Commit();
        collision.OnUpdate(dt);
        world->Commit();
        for (Ecs::Systems::SimpleUpdateSystem<>* late :
             std::initializer_list<Ecs::Systems::SimpleUpdateSystem<>*>{conditions.get(), &upgradeCollision, &upgrade,
                                                                        &balloons}) {
            late->OnUpdate(dt);
            world->Commit();
        }
        // Taken right after the balloon system ran and before the requests are removed, so it is
        // the text this frame produced.
        shownEntry = EntryOf(Balloon().localizedMessage->StringReference());
        world->GetStash<ShowContextHintFrame>().RemoveAll();
        world->Commit();
    }

    ContextBalloon& Balloon() { return *world->GetStash<ContextBalloonComponent>().Get(player).view.Get(); }
    bool Shown() { return world->GetStash<ContextBalloonComponent>().Get(player).isShown; }
    template <class T>
    bool Has(Entity entity) {
        return world->GetStash<T>().Has(entity);
    }

    // Declaration order matters twice. The systems below are built from `settings` and
    // `inventory`, which must exist by then, and destruction runs in reverse, so the systems go
    // before the world and the world before the engine harness.
    Kestrel::Testing::EngineHarness engine;
    std::unique_ptr<Kestrel::Ecs::World> world = std::make_unique<Kestrel::Ecs::World>();
    std::shared_ptr<Units::PerformSystemSettings> settings = std::make_shared<Units::PerformSystemSettings>();
    std::shared_ptr<Items::InventoryModel> inventory = std::make_shared<Items::InventoryModel>();
    ConditionHintCollisionSystem collision;
    // Held by pointer because the system takes its inventory when it is built; a test that needs
    // another inventory makes a new system.
    std::unique_ptr<ConditionHintSystem> conditions = std::make_unique<ConditionHintSystem>(inventory);
    UpgradeToolHintCollisionSystem upgradeCollision{settings};
    UpgradeToolHintSystem upgrade{settings};
    ContextBalloonSystem balloons;
    std::shared_ptr<Kestrel::Engine::Texture2D> texture = std::make_shared<Kestrel::Engine::Texture2D>(4, 4);
    std::vector<std::shared_ptr<Kestrel::Engine::Sprite>> levelIcons;
    Entity tool;
    Entity player;
    Kestrel::Engine::Text* text = nullptr;
    Kestrel::Engine::Image* icon = nullptr;
    std::string shownEntry;
};

TEST_F(ContextHintsTest, TheUpgradeHintShowsAfterTheDelayWithTheRequiredLevel) {
    const Entity tree = Container({1, 0, 0}, true, 2);
    Touch({tree});
    // Three frames of 0.5 s add up to 1.5 s and still show nothing; the hint appears in the
    // fourth, one frame later than the bare sum suggests.
    for (int frame = 0; frame < 3; ++frame) {
        Frame(0.5f);
        EXPECT_FALSE(Shown()) << "frame " << frame << ": 1.5 s have not passed yet";
    }
    Frame(0.5f);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Balloon().CurrentHintType(), HintType::Detailed);
    EXPECT_EQ(shownEntry, "should_upgrade_tool");
    // The message takes one argument, of which only the presence is checked here; the level number
    // belongs to the caption.
    const auto& args = Balloon().localizedMessage->StringReference().Arguments();
    ASSERT_EQ(args.size(), 1u);
    const auto& caption = Balloon().caption->StringReference();
    EXPECT_EQ(EntryOf(caption), "tool_level");
    ASSERT_EQ(caption.Arguments().size(), 1u);
    // The required index 2 is turned into the number a player reads, 2 + 1 = 3, while the icon is
    // looked up with the index itself.
    EXPECT_EQ(caption.Arguments()[0], Kestrel::Engine::LocalizedArgument(3)) << "index 2 shows 3";
    EXPECT_EQ(icon->GetSprite(), levelIcons[2]);
    EXPECT_TRUE(Balloon().caption->GetGameObject().ActiveSelf());
    EXPECT_EQ(text->Alignment(), Kestrel::Engine::TextAlignment::Left);
}

TEST_F(ContextHintsTest, NoUpgradeHintWithoutTheToolOrOnAnOpenOrUnworkableContainer) {
    struct Case {
        const char* name;
        bool locked, canInteract, ownsTool;
    };
    // Each row breaks one requirement and keeps the others, with level 1 asked of a level 0 axe
    // throughout. "No axe" has to stay last: ClearTools is not undone, so a row after it would
    // lack the tool too.
    for (const Case c : {Case{"unlocked", false, true, true}, Case{"not workable", true, false, true},
                         Case{"no axe", true, true, false}}) {
        SCOPED_TRACE(c.name);
        if (!c.ownsTool) {
            world->GetStash<Units::PerformComponent>().Get(player).ClearTools();
        }
        const Entity tree = Container({1, 0, 0}, c.locked, 1, c.canInteract);
        Touch({tree});
        // A single step of 2 s is already longer than the 1.5 s delay; the second leaves room for
        // a hint that would come a frame late.
        Frame(2);
        Frame(2);
        EXPECT_FALSE(Has<UpgradeToolHintCollision>(tree));
        EXPECT_FALSE(Shown());
    }
}

TEST_F(ContextHintsTest, WalkingRemovesBothMarkersAndHidesTheBalloonInThatFrame) {
    // With no delay one frame is enough to show the hint, so the test can go straight to the
    // hiding.
    settings->upgradeToolHintDelay = 0;
    const Entity tree = Container({1, 0, 0}, true, 1);
    Entity target;
    const Entity sign = HintObject({2, 0, 0}, target);
    world->GetStash<Ecs::Conditions::ConditionComponent>().Set(
        sign, {{std::make_shared<FixedCondition>(false, "hint_wood_needed")}});
    Touch({tree, target});
    Frame();
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(Has<ConditionHintCollision>(sign));

    // The touch lists are left as they were, so the markers can go only because the player is no
    // longer idle, not because contact ended.
    world->GetStash<Units::InIdleStateFlag>().Remove(player);
    Frame();
    EXPECT_FALSE(Has<UpgradeToolHintCollision>(tree));
    EXPECT_FALSE(Has<ConditionHintCollision>(sign));
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(Balloon().localizedMessage->StringReference().IsEmpty()) << "hiding clears the content";
    EXPECT_EQ(icon->GetSprite(), nullptr);
}

TEST_F(ContextHintsTest, AnIdleEnemyKeepsNoMarkerWhileThePlayerWalks) {
    world->GetStash<Units::InIdleStateFlag>().Remove(player);
    // The enemy is idle and has a collision frame, just like the player normally has. A system
    // that accepted any idle unit would keep the markers.
    const Entity enemy = Placed(world->CreateEntity(), "Enemy", {5, 0, 0});
    world->GetStash<Units::InIdleStateFlag>().Set(enemy, {});
    world->GetStash<Units::CollisionUpdateFrame>().Set(enemy, Units::CollisionUpdateFrame::Create());
    Entity target;
    const Entity sign = HintObject({2, 0, 0}, target);
    // Both markers are set by hand, as if left over from the time the player stood still, since a
    // walking player would not get them from the systems.
    world->GetStash<ConditionHintCollision>().Set(sign, {});
    const Entity tree = Container({1, 0, 0}, true, 1);
    world->GetStash<UpgradeToolHintCollision>().Set(tree, {tool, {}, 0, 1});
    Touch({tree, target});
    Frame();
    EXPECT_FALSE(Has<ConditionHintCollision>(sign));
    EXPECT_FALSE(Has<UpgradeToolHintCollision>(tree));
    EXPECT_FALSE(Shown());
    // This test created the enemy's collision lists, so it also disposes of them.
    world->GetStash<Units::CollisionUpdateFrame>().Get(enemy).Dispose();
}

TEST_F(ContextHintsTest, ThePlayerDeadOrInBattleAddsNoMarker) {
    Entity target;
    const Entity sign = HintObject({2, 0, 0}, target);
    Touch({target});
    // Death and battle are tried one at a time, with the same touch going on throughout. The later
    // frame with neither flag adds the marker, which proves that the setup was right and the flags
    // alone held it back.
    world->GetStash<Combat::IsDeadFlag>().Set(player, {});
    Frame();
    EXPECT_FALSE(Has<ConditionHintCollision>(sign));
    world->GetStash<Combat::IsDeadFlag>().Remove(player);
    world->GetStash<Combat::InBattleStateFlag>().Set(player, {});
    Frame();
    EXPECT_FALSE(Has<ConditionHintCollision>(sign));
    world->GetStash<Combat::InBattleStateFlag>().Remove(player);
    Frame();
    EXPECT_TRUE(Has<ConditionHintCollision>(sign));
    Touch({}, {target});
    Frame();
    EXPECT_FALSE(Has<ConditionHintCollision>(sign)) << "leaving the target removes the marker";
}

TEST_F(ContextHintsTest, OfTwoRequestsTheNearerWinsAndTheFirstOfEquals) {
    struct Case {
        const char* name;
        Vector3 first, second;
        const char* shown;
    };
    // Distances from the player at the origin: 3 against 2 shows the second, 1 against 2 the
    // first, and 2 against 2 keeps the first. The points lie on different axes, so comparing x
    // alone would give wrong results.
    for (const Case c : {Case{"second nearer", {3, 0, 0}, {0, 0, -2}, "second"},
                         Case{"first nearer", {1, 0, 0}, {0, 0, -2}, "first"},
                         Case{"equal", {0, 0, 2}, {2, 0, 0}, "first"}}) {
        SCOPED_TRACE(c.name);
        const Entity first = Placed(world->CreateEntity(), "First", c.first);
        const Entity second = Placed(world->CreateEntity(), "Second", c.second);
        world->Commit();
        world->GetStash<ShowContextHintFrame>().Set(first, {HintType::Default, std::make_shared<const LocalizedString>("UI", "first"), {}, {}});
        world->GetStash<ShowContextHintFrame>().Set(second, {HintType::Default, std::make_shared<const LocalizedString>("UI", "second"), {}, {}});
        world->Commit();
        // Requests are placed directly and only the balloon system runs, so the choice is tested
        // apart from the systems that raise them. Objects of earlier rows stay in the world but no
        // longer carry a request.
        balloons.OnUpdate(0.1f);
        EXPECT_TRUE(Shown());
        EXPECT_EQ(EntryOf(Balloon().localizedMessage->StringReference()), c.shown);
        EXPECT_EQ(text->Alignment(), Kestrel::Engine::TextAlignment::Center);
        EXPECT_FALSE(icon->GetGameObject().ActiveSelf());
        world->GetStash<ShowContextHintFrame>().RemoveAll();
        world->Commit();
        balloons.OnUpdate(0.1f);
        EXPECT_FALSE(Shown()) << "the frame without a request hides it";
    }
}

TEST_F(ContextHintsTest, TheConditionHintIsTheFirstUnmetHintedOne) {
    const Entity itemTemplate = world->CreateEntity();
    world->GetStash<Items::ItemTemplate>().Set(itemTemplate, Items::ItemTemplate{"RES_WOOD"});
    world->Commit();
    Buildings::TransformerItemPriceCondition::Price price;
    price.insert_or_assign("RES_WOOD", Items::CountedEntityItem(itemTemplate, 5));
    const auto transformer = std::make_shared<Buildings::TransformerItemPriceCondition>(
        price, std::make_shared<Buildings::TransformerItemPriceConditionState>(),
        std::make_shared<const Ecs::Conditions::HintData>(LocalizedString("UI", "price"), false, nullptr));

    struct Case {
        const char* name;
        std::vector<std::shared_ptr<Ecs::Conditions::ICondition>> list;
        int woodHeld;
        const char* shown;  // "" for none
    };
    const auto cond = [](bool met, const char* hint) { return std::make_shared<FixedCondition>(met, hint); };
    // Conditions are examined in list order. In the price rows 5 wood are asked: with 1 held, the
    // price gives no hint and also ends the search, so "c" is not reached; with 0 held its own
    // hint is shown.
    const std::vector<Case> cases{
        {"met ones are skipped", {cond(true, "a"), cond(false, "b"), cond(false, "c")}, 0, "b"},
        {"an unhinted unmet one passes", {cond(false, ""), cond(false, "c")}, 0, "c"},
        {"all met", {cond(true, "a")}, 0, ""},
        {"a price with wood held stops", {transformer, cond(false, "c")}, 1, ""},
        {"a price without wood shows its hint", {transformer, cond(false, "c")}, 0, "price"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inventory = std::make_shared<Items::InventoryModel>();
        if (c.woodHeld > 0) {
            inventory->Initialize({Items::CountedEntityItem(itemTemplate, c.woodHeld)});
        }
        // The system has to be rebuilt for each row to use the new inventory, and then needs its
        // world and awakening again, as in the fixture's constructor.
        conditions = std::make_unique<ConditionHintSystem>(inventory);
        conditions->SetWorld(world.get());
        conditions->OnAwake();
        Entity target;
        const Entity sign = HintObject({1, 0, 0}, target);
        world->GetStash<Ecs::Conditions::ConditionComponent>().Set(sign, {c.list});
        Touch({target});
        Frame();
        EXPECT_EQ(shownEntry, c.shown);
        // Wrapped in std::string so that the text is compared and not the pointers.
        EXPECT_EQ(Shown(), std::string(c.shown) != "");
        // The target is still in the touch list, so removing the marker alone would let the next
        // frame add it back. Without the hint object that cannot happen, and the extra frame
        // leaves the balloon hidden for the next row.
        world->GetStash<ConditionHintCollision>().Remove(sign);
        world->GetStash<ConditionHintObject>().Remove(sign);
        Frame();
    }
}

TEST_F(ContextHintsTest, AnObjectWithoutConditionsShowsItsActiveHandlersHintTheLaterWinning) {
    Entity target;
    const Entity owner = HintObject({1, 0, 0}, target);
    // The handler points to its owner, and the owner itself gets no ConditionComponent, which is
    // what makes the system turn to the handlers.
    const auto handler = [&](const char* hint, bool active, bool performed) {
        const Entity entity = world->CreateEntity();
        world->GetStash<Ecs::Handlers::HandlerComponent>().Set(entity, {"H", owner});
        world->GetStash<Ecs::Conditions::ConditionComponent>().Set(
            entity, {{std::make_shared<FixedCondition>(false, hint)}});
        if (active) {
            world->GetStash<Ecs::Common::Activation::IsActive>().Set(entity, {});
        }
        if (performed) {
            world->GetStash<Ecs::Handlers::HandlerPerformedFlag>().Set(entity, {});
        }
    };
    handler("first", true, false);
    handler("second", true, false);
    // The two handlers that must be ignored are created last. As the later hint wins, either of
    // them would replace "second" if it were counted.
    handler("inactive", false, false);
    handler("performed", true, true);
    Touch({target});
    Frame();
    EXPECT_EQ(shownEntry, "second");
}

// Handlers of two objects interleaved: each object's request is its own latest hinted handler's; a
// later handler with nothing to say keeps the earlier hint, and the next frame picks afresh.
TEST_F(ContextHintsTest, InterleavedHandlersRaiseEachObjectsOwnLatestHint) {
    Entity targetA;
    Entity targetB;
    const Entity a = HintObject({1, 0, 0}, targetA);
    const Entity b = HintObject({2, 0, 0}, targetB);
    const auto handler = [&](Entity owner, bool met, const char* hint) {
        const Entity entity = world->CreateEntity();
        world->GetStash<Ecs::Handlers::HandlerComponent>().Set(entity, {"H", owner});
        world->GetStash<Ecs::Conditions::ConditionComponent>().Set(entity, {{std::make_shared<FixedCondition>(met, hint)}});
        world->GetStash<Ecs::Common::Activation::IsActive>().Set(entity, {});
        return entity;
    };
    handler(a, false, "a1");
    handler(b, false, "b1");
    const Entity a2 = handler(a, false, "a2");
    handler(b, true, "b-met");
    handler(b, false, "");
    Touch({targetA, targetB});
    // Gives "" both when the object has no request and when its request has no message.
    const auto requested = [&](Entity owner) {
        const ShowContextHintFrame* frame = world->GetStash<ShowContextHintFrame>().TryGet(owner);
        return frame != nullptr && frame->message ? EntryOf(*frame->message) : std::string();
    };
    // Used in place of Frame, which would remove the requests before they could be read and whose
    // balloon shows just one of them. Old requests are removed first, so what is read afterwards
    // was raised in this pass.
    const auto lateFrame = [&] {
        world->GetStash<ShowContextHintFrame>().RemoveAll();
        world->Commit();
        collision.OnUpdate(0.5f);
        world->Commit();
        conditions->OnUpdate(0.5f);
    };
    // For a, "a2" comes after "a1" and wins. For b, the two later handlers have nothing to say,
    // one being met and the other without text, so "b1" stays.
    lateFrame();
    EXPECT_EQ(requested(a), "a2");
    EXPECT_EQ(requested(b), "b1");

    // With a2 inactive, a falls back to "a1", so the earlier winner is not remembered between
    // frames.
    world->GetStash<Ecs::Common::Activation::IsActive>().Remove(a2);
    lateFrame();
    EXPECT_EQ(requested(a), "a1");
    EXPECT_EQ(requested(b), "b1");
}

TEST_F(ContextHintsTest, AFifthLayoutIsNotSupported) {
    // Caught by hand because the exact message is compared, including the number of the type. FAIL
    // covers the case where nothing is thrown and leaves the test at once.
    try {
        Balloon().InvalidateLayout(static_cast<HintType>(4), false);
        FAIL() << "no error";
    } catch (const Kestrel::NotImplementedException& error) {
        EXPECT_STREQ(error.what(), "Тип 4 не поддерживается");
    }
    // Show rejects an unknown type with the same exception, so a bad request does not pass through
    // it unnoticed.
    EXPECT_THROW(Balloon().Show({static_cast<HintType>(7), {}, {}, {}}), Kestrel::NotImplementedException);
}

TEST_F(ContextHintsTest, EachLayoutShowsItsElements) {
    struct Case {
        HintType type;
        bool text, icon, caption;
        Kestrel::Engine::TextAlignment alignment;
    };
    using A = Kestrel::Engine::TextAlignment;
    // All rows work on the same balloon, so each layout also has to switch off what the one before
    // turned on: Default follows Detailed and must hide both icon and caption.
    for (const Case c : {Case{HintType::JustIcon, false, true, false, A::Center},
                         Case{HintType::SimpleTextAndIcon, true, true, false, A::Left},
                         Case{HintType::Detailed, true, true, true, A::Left},
                         Case{HintType::Default, true, false, false, A::Center}}) {
        Balloon().InvalidateLayout(c.type, false);
        EXPECT_EQ(text->GetGameObject().ActiveSelf(), c.text) << static_cast<int>(c.type);
        EXPECT_EQ(icon->GetGameObject().ActiveSelf(), c.icon) << static_cast<int>(c.type);
        EXPECT_EQ(Balloon().caption->GetGameObject().ActiveSelf(), c.caption) << static_cast<int>(c.type);
        // Alignment is checked only where the text is visible, so the value in the JustIcon row is
        // not compared.
        if (c.text) {
            EXPECT_EQ(text->Alignment(), c.alignment) << static_cast<int>(c.type);
        }
    }
}

}  // namespace
}  // namespace Cobbleton::Stages
