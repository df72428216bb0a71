/*
 * Checks how conditions are built from data and saved progress, evaluated on an entity frame by
 * frame, and fed by trackers. A blueprint makes a condition around a saved or fresh record, OnAdd
 * puts its tracker on the entity, and ConditionsMetSystem turns the state of the entity's
 * conditions into a lasting flag and a mark for the frame in which that flag changes. The
 * factories are driven with data whose tasks the tests complete by hand, and the hint loader with
 * an asset loader that logs what it is asked for.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/assets/IAssetLoader.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/rendering/Texture.h"
#include "platform/json/Json.h"
#include "world/CobbleWorld.h"
#include "world/ConditionTestKinds.h"
#include "world/WorldTestSupport.h"
#include "world/conditions/BaseConditionTrackSystem.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/conditions/ConditionsMetSystem.h"

namespace Cobbleton::Testing {
namespace {

using Ecs::SystemGroupIds;
using Ecs::Conditions::ConditionComponent;
using Ecs::Conditions::ConditionsFactory;
using Ecs::Conditions::ConditionsMetFlag;
using Ecs::Conditions::ConditionsUpdatedFrame;
using Ecs::Conditions::ICondition;
using Ecs::Conditions::IConditionData;
using Ecs::Conditions::IConditionSpecification;
using Ecs::Conditions::SimpleConditionStateProvider;
using StatePtr = std::shared_ptr<Cobbleton::World::ConditionState>;

// A stage world running the evaluation, with a late look at what each frame left on the entity.
struct EvaluationWorld {
    // Runs after the default member initializers, so `entity` is valid before the first look. The
    // look captures `this`, which means an EvaluationWorld has to stay where it was built and must
    // not be copied or moved.
    EvaluationWorld() {
        cobble.PushSystems(GroupBuilder(SystemGroupIds::Stage)
                               .Update(std::make_shared<Ecs::Conditions::ConditionsMetSystem>())
                               .Late(std::make_shared<LateStep>(
                                   ignored, "look",
                                   [this](World& w) {
                                       // Each frame adds one entry to both lists, so index i in
                                       // either is frame i + 1. The late phase comes after the
                                       // evaluation in update, so the entry tells the result of
                                       // the same frame.
                                       met.push_back(w.GetStash<ConditionsMetFlag>().Has(entity));
                                       updated.push_back(w.GetStash<ConditionsUpdatedFrame>().Has(entity));
                                   }))
                               .Build());
    }

    // Before the world: its systems write here until they are disposed.
    Events ignored;
    std::vector<bool> met;
    std::vector<bool> updated;
    std::shared_ptr<World> world = MakeWorld();
    Ecs::CobbleWorld cobble{world};
    Entity entity = world->CreateEntity();
};

TEST(ConditionsMetSystemTest, TheFlagFollowsTheConditionsAndTheFrameMarksOnlyFlips) {
    struct Case {
        const char* name;
        int switches;  // conditions on the entity, each with its own switch
        // Per frame, the switches' values (all switches take the frame's value, except that the
        // second of two stays off when `secondOff`).
        std::vector<bool> values;
        bool secondOff;
        std::vector<bool> met;
        std::vector<bool> updated;
    };
    // With no conditions nothing is unmet, so the entity counts as met and the first evaluation is
    // a flip. In the flipping row the value changes in frames 3 and 5, and both are marked: the
    // mark stands for a change in either direction, not for being met.
    const Case cases[] = {
        {"no conditions: met at the first evaluation",
         0,
         {false, false, false},
         false,
         {true, true, true},
         {true, false, false}},
        {"one condition flipping",
         1,
         {false, false, true, true, false, false},
         false,
         {false, false, true, true, false, false},
         {false, false, true, false, true, false}},
        {"one of two never met", 2, {true, true, true}, true, {false, false, false}, {false, false, false}},
        {"both met together", 2, {false, true, true}, false, {false, true, true}, {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EvaluationWorld w;
        std::vector<std::shared_ptr<bool>> switches;
        ConditionComponent component;
        for (int i = 0; i < c.switches; ++i) {
            switches.push_back(std::make_shared<bool>(false));
            component.conditions.push_back(std::make_shared<SwitchCondition>(switches.back()));
        }
        // The component holds shared pointers, so the conditions evaluated in the world are the
        // same objects as in the local `component`, whose counters are read after the frames.
        w.world->GetStash<ConditionComponent>().Set(w.entity, component);
        for (bool value : c.values) {
            // Each condition reads its switch through the shared bool, so writing here is enough
            // to flip it. With `secondOff` and a frame value of true, switch 0 becomes true and
            // switch 1 stays false, which leaves the entity unmet.
            for (std::size_t i = 0; i < switches.size(); ++i) {
                *switches[i] = value && !(c.secondOff && i == 1);
            }
            RunFrame(*w.world);
        }
        EXPECT_EQ(w.met, c.met);
        EXPECT_EQ(w.updated, c.updated);
        // Every condition is refreshed every frame, also after an earlier one was found unmet.
        for (const auto& condition : component.conditions) {
            // In the first frame of "both met together" the first condition is already unmet, yet
            // the second still ends with 3 updates for 3 frames. Stopping at the first unmet
            // condition would leave later ones with stale progress.
            EXPECT_EQ(static_cast<SwitchCondition&>(*condition).updates, static_cast<int>(c.values.size()));
        }
        // The last frame of every row has no flip, so a mark found here would be one that outlived
        // its frame.
        EXPECT_FALSE(w.world->GetStash<ConditionsUpdatedFrame>().Has(w.entity));
    }
}

TEST(ConditionBlueprintTest, BuildsAroundTheFirstSavedRecordOfItsKindOrAFreshOne) {
    const auto first = std::make_shared<CountState>(1);
    const auto second = std::make_shared<CountState>(5);
    struct Case {
        const char* name;
        SimpleConditionStateProvider provider;
        StatePtr expected;  // none: a fresh record
    };
    // The last row holds three records. The one of another kind is passed over, `first` with count
    // 1 is taken, and `second` with count 5 is ignored even though it is further along.
    const Case cases[] = {
        {"no saved entry", SimpleConditionStateProvider(), nullptr},
        {"an empty saved list", SimpleConditionStateProvider(std::vector<StatePtr>{}), nullptr},
        {"only another kind", SimpleConditionStateProvider({std::make_shared<OtherState>()}), nullptr},
        {"the first of its kind",
         SimpleConditionStateProvider({std::make_shared<OtherState>(), first, second}), first},
    };
    // One blueprint serves all rows, so creating a condition must not leave anything behind in it
    // that would colour the next one.
    const CountBlueprint blueprint(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto condition =
            std::dynamic_pointer_cast<CountCondition>(blueprint.Create("u-1", c.provider));
        ASSERT_NE(condition, nullptr);
        if (c.expected) {
            // Compares pointers: the condition works on the saved record itself, so progress
            // written later lands in the object the save data holds.
            EXPECT_EQ(condition->State(), c.expected);
        } else {
            ASSERT_NE(condition->State(), nullptr);
            // A fresh record must already carry its kind name, since that is what a later lookup
            // and the serialized form go by, and it starts from zero.
            EXPECT_EQ(condition->State()->type, "count");
            EXPECT_EQ(condition->State()->count, 0);
        }
    }
}

TEST(TrackedConditionTest, SavedProgressDecidesWhetherTheTrackerStillTracks) {
    struct Case {
        const char* name;
        int saved;
        bool shouldTrack;
        bool metAtFirstEvaluation;
    };
    // The blueprint below asks for 3. Saved 3 and 4 both reach it, so tracking is off from the
    // start. Saved 2 falls short, so the tracker goes on and the first evaluation finds the
    // condition unmet.
    const Case cases[] = {
        {"saved progress meets it", 3, false, true},
        {"saved progress beyond it", 4, false, true},
        {"saved progress short of it", 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EvaluationWorld w;
        const auto saved = std::make_shared<CountState>(c.saved);
        const auto condition = CountBlueprint(3).Create("u-1", SimpleConditionStateProvider({saved}));
        // OnAdd puts the tracker on the entity, filled from the saved record. It has to come
        // first, because the tracker is read from the stash before a frame has run.
        condition->OnAdd(*w.world, w.entity);
        w.world->GetStash<ConditionComponent>().Set(w.entity, ConditionComponent{{condition}});
        const CountTracker& tracker = w.world->GetStash<CountTracker>().Get(w.entity);
        EXPECT_EQ(tracker.count, c.saved);
        EXPECT_EQ(tracker.ShouldTrack(), c.shouldTrack);
        RunFrame(*w.world);
        EXPECT_EQ(w.met.back(), c.metAtFirstEvaluation);
        // The entity starts without the flag, so being met at the first evaluation is also a flip
        // and both expectations share one value.
        EXPECT_EQ(w.updated.back(), c.metAtFirstEvaluation);
    }
}

TEST(TrackedConditionTest, MetOnceItStopsTrackingAndItsProgressGoesIntoItsOwnRecord) {
    EvaluationWorld w;
    const auto condition = CountBlueprint(2).Create("u-1", SimpleConditionStateProvider());
    condition->OnAdd(*w.world, w.entity);
    w.world->GetStash<ConditionComponent>().Set(w.entity, ConditionComponent{{condition}});
    // The cast is to a reference, so a condition without a tracker would throw here instead of
    // giving a null pointer to go on with.
    auto& tracked = dynamic_cast<Ecs::Conditions::IConditionWithTracker&>(*condition);
    // Taken before there is progress, to compare with the record handed out later.
    const StatePtr record = tracked.GetCurrentState(w.entity);

    // Takes the place of a track system by writing the count straight into the stored tracker. The
    // next evaluation then finds 2 of 2, sets the flag and leaves the tracker no longer tracking.
    w.world->GetStash<CountTracker>().Get(w.entity).count = 2;
    RunFrame(*w.world);
    EXPECT_TRUE(w.met.back());
    EXPECT_FALSE(w.world->GetStash<CountTracker>().Get(w.entity).ShouldTrack());

    const StatePtr written = tracked.GetCurrentState(w.entity);
    // The same object comes back, now with count 2, so whoever kept the earlier pointer sees the
    // progress without asking again.
    EXPECT_EQ(written, record);
    EXPECT_EQ(static_cast<CountState&>(*written).count, 2);
    EXPECT_EQ(Kestrel::Json::Serialize(*written), R"({"type":"count","count":2})");
}

TEST(TrackedConditionTest, AConditionAddedAgainReplacesTheTrackerOfItsKind) {
    auto world = MakeWorld();
    const Entity entity = world->CreateEntity();
    const auto first =
        CountBlueprint(5).Create("u", SimpleConditionStateProvider({std::make_shared<CountState>(1)}));
    const auto second =
        CountBlueprint(5).Create("u", SimpleConditionStateProvider({std::make_shared<CountState>(4)}));
    // An entity has room for one CountTracker, so two conditions of this kind compete for it. The
    // second OnAdd overwrites the count of 1 with 4, and nothing is added up or merged.
    first->OnAdd(*world, entity);
    second->OnAdd(*world, entity);
    EXPECT_EQ(world->GetStash<CountTracker>().Get(entity).count, 4);
    // Removing the second takes the shared tracker away, although the first condition was never
    // removed.
    second->OnRemove(*world, entity);
    EXPECT_FALSE(world->GetStash<CountTracker>().Has(entity));
}

TEST(ConditionsFactoryTest, BlueprintsComeInInputOrderWhenLaterItemsLoadFirst) {
    const ConditionsFactory factory(nullptr);
    std::vector<std::shared_ptr<PendingConditionData>> pending;
    std::vector<std::shared_ptr<IConditionData>> data;
    for (int i = 0; i < 3; ++i) {
        pending.push_back(std::make_shared<PendingConditionData>());
        data.push_back(pending.back());
    }
    auto task = factory.CreateSpecificationAsync(data, {});
    std::vector<std::shared_ptr<IConditionSpecification>> made;
    for (int i = 2; i >= 0; --i) {
        EXPECT_EQ(task.Status(), Kestrel::TaskStatus::Pending);
        // Inserting at the front undoes the reversed loop: `made` grows as [2], [1, 2], [0, 1, 2]
        // and ends in input order, with front() being the blueprint for the item completed next.
        made.insert(made.begin(), std::make_shared<CountBlueprint>(i));
        pending[static_cast<std::size_t>(i)]->source.TrySetResult(made.front());
    }
    ASSERT_EQ(task.Status(), Kestrel::TaskStatus::Succeeded);
    EXPECT_EQ(task.Result(), made);

    // One failure fails the whole list, whatever the others do.
    std::vector<std::shared_ptr<PendingConditionData>> again{std::make_shared<PendingConditionData>(),
                                                             std::make_shared<PendingConditionData>()};
    auto failing = factory.CreateSpecificationAsync({again[0], again[1]}, {});
    // The failing item is the second while the first is still pending, so a failure counts at once
    // and does not wait for the items ahead of it.
    again[1]->source.TrySetException(
        std::make_exception_ptr(Kestrel::InvalidOperationException("no sprite")));
    EXPECT_EQ(failing.Status(), Kestrel::TaskStatus::Faulted);
}

TEST(ConditionsFactoryTest, ConditionsComeOnePerBlueprintInOrder) {
    const ConditionsFactory factory(nullptr);
    const auto on = std::make_shared<bool>(true);
    const std::vector<std::shared_ptr<IConditionSpecification>> blueprints{
        std::make_shared<SwitchBlueprint>(on), std::make_shared<CountBlueprint>(1),
        std::make_shared<SwitchBlueprint>(on)};
    // The first and third blueprints are of one kind and share one switch, yet each gets a
    // condition of its own: equal entries are not folded together.
    const auto conditions = factory.CreateCondition("u-1", blueprints, SimpleConditionStateProvider());
    ASSERT_EQ(conditions.size(), 3u);
    EXPECT_NE(std::dynamic_pointer_cast<SwitchCondition>(conditions[0]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<CountCondition>(conditions[1]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<SwitchCondition>(conditions[2]), nullptr);
}

struct TargetTag {};

// Records every (tracker entity, target) pair it is given.
class PairsSystem final : public Ecs::Conditions::BaseConditionTrackSystem<CountTracker> {
public:
    // Grows over all frames, so the final comparison also covers the first frame, which must have
    // added nothing.
    std::vector<std::pair<Entity, Entity>> pairs;

protected:
    Kestrel::Ecs::FilterBuilder& BuildTargetFilter(Kestrel::Ecs::FilterBuilder& builder) override {
        return builder.With<TargetTag>();
    }
    void ProcessTrackerTarget(Entity trackerEntity, CountTracker& tracker, Entity target) override {
        pairs.emplace_back(trackerEntity, target);
        // Writes through the reference so that the test can tell whether the stored tracker or a
        // copy was passed.
        ++tracker.count;
    }
};

TEST(ConditionTrackSystemTest, EveryTrackerMeetsEveryTargetAndNothingRunsWithoutTargets) {
    auto world = MakeWorld();
    Ecs::CobbleWorld cobble(world);
    auto system = std::make_shared<PairsSystem>();
    cobble.PushSystems(GroupBuilder(SystemGroupIds::Stage).Update(system).Build());
    const Entity stopped = world->CreateEntity();
    const Entity tracking = world->CreateEntity();
    world->GetStash<CountTracker>().Set(stopped, CountTracker{});
    CountTracker running;
    // Only this tracker is set to track, while `stopped` keeps the default. Both are expected in
    // the pairs below, so the base system does not filter by ShouldTrack() and a subclass that
    // cares has to ask for itself.
    running.SetShouldTrack(true);
    world->GetStash<CountTracker>().Set(tracking, running);

    RunFrame(*world);
    EXPECT_TRUE(system->pairs.empty());

    const Entity a = world->CreateEntity();
    const Entity b = world->CreateEntity();
    world->GetStash<TargetTag>().Add(a);
    world->GetStash<TargetTag>().Add(b);
    RunFrame(*world);
    // Trackers form the outer loop and targets the inner one, both in order of creation: two
    // trackers and two targets give four pairs. `stopped` is in two of them and so ends with a
    // count of 2.
    const std::vector<std::pair<Entity, Entity>> expected{
        {stopped, a}, {stopped, b}, {tracking, a}, {tracking, b}};
    EXPECT_EQ(system->pairs, expected);
    // The tracker is passed by reference: the store keeps what the subclass wrote.
    EXPECT_EQ(world->GetStash<CountTracker>().Get(stopped).count, 2);
}

// Answers every sprite load with a sprite named after the key.
class SpriteLoader final : public Kestrel::IAssetLoader {
public:
    std::vector<std::string> asked;

protected:
    Kestrel::Task<std::any> LoadContentAsync(std::string guid, Kestrel::AssetType,
                                             Kestrel::CancellationToken) override {
        asked.push_back(guid);
        auto sprite =
            Kestrel::Engine::Sprite::Create(std::make_shared<Kestrel::Engine::Texture2D>(1, 1), {0, 0, 1, 1});
        sprite->SetName(guid);
        // A std::any gives its content back only as the exact type that was put in, so the pointer
        // is stored just as Sprite::Create returned it.
        return Kestrel::Task<std::any>::FromResult(std::any(sprite));
    }
};

TEST(HintFactoryTest, LoadsTheSpriteOnlyWhenTheDataUsesItsHint) {
    auto loader = std::make_shared<SpriteLoader>();
    const Ecs::Conditions::ConditionWithHintData::HintFactory factory(loader);
    // CreateAsync is there to make the data type complete and plays no part in the test, because
    // LoadHint takes the data object itself.
    struct Data final : Ecs::Conditions::ConditionWithHintData {
        Kestrel::Task<std::shared_ptr<IConditionSpecification>> CreateAsync(
            std::shared_ptr<Kestrel::Di::Instantiator>, Kestrel::CancellationToken) const override {
            return Kestrel::Task<std::shared_ptr<IConditionSpecification>>::FromResult(nullptr);
        }
    } data;
    // Set before the first load on purpose: a key alone must not cause a request as long as
    // useHint is off.
    data.hintSprite.key = "Hints/Wood";

    auto unused = factory.LoadHint(data, {});
    ASSERT_EQ(unused.Status(), Kestrel::TaskStatus::Succeeded);
    EXPECT_EQ(unused.Result(), nullptr);
    EXPECT_TRUE(loader->asked.empty());

    data.useHint = true;
    auto used = factory.LoadHint(data, {});
    ASSERT_EQ(used.Status(), Kestrel::TaskStatus::Succeeded);
    ASSERT_NE(used.Result(), nullptr);
    EXPECT_EQ(used.Result()->Name(), "Hints/Wood");
    // The log holds one entry after two calls, so the unused hint never reached the loader and the
    // used one was asked for once, by its key.
    EXPECT_EQ(loader->asked, std::vector<std::string>{"Hints/Wood"});
}

}  // namespace
}  // namespace Cobbleton::Testing
