/*
 * Checks how long a unit must stay in contact with an object by driving the real tracking,
 * progress bar and evaluation systems frame by frame. A test places an object with a zone, adds a
 * handler carrying the condition and a detector, then writes contacts into the detector's
 * collision lists by hand. Running a frame resolves the touched zone to its object through the
 * fixture's map, and the outcome is read from the handler's tracker and flags and from the bar's
 * active state. Contacts have to be written before the frame that should see them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "stages/components/WorldObjectComponent.h"
#include "support/EngineHarness.h"
#include "ui/canvas/EntityCanvas.h"
#include "ui/common/CommonControls.h"
#include "units/collision/CollisionComponents.h"
#include "units/interaction/InteractionComponents.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/common/activation/ActivationTags.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/ConditionsMetSystem.h"
#include "world/conditions/IConditionStateProvider.h"
#include "world/conditions/kinds/InteractionDurationCondition.h"

namespace Cobbleton::Testing {
namespace {

using Ecs::Conditions::InteractionDurationDismissedFlag;
using Ecs::Conditions::InteractionDurationInprogressFlag;
using Ecs::Conditions::InteractionDurationTracker;

// A quarter is exact in binary, so sums of steps carry no rounding error: four timed steps give
// exactly 1.0, and a requirement of one second is reached on the fourth.
constexpr float Step = 0.25f;

// The test's zones: each stands for the object it was registered with.
class ZoneTrackSystem final : public Ecs::Conditions::BaseInteractionDurationTrackSystem {
public:
    // Borrowed from the fixture and dereferenced without a check, so it has to be set before a
    // lookup happens. Objects added to the map later are seen without registering anything again.
    std::unordered_map<Entity, Entity>* zones = nullptr;

protected:
    // On an unknown zone the result is false and target is left as it was, so a caller may read
    // target only after true.
    bool LookupTarget(Entity zone, Entity& target) override {
        const auto found = zones->find(zone);
        if (found == zones->end()) {
            return false;
        }
        target = found->second;
        return true;
    }
};

class InteractionDurationTest : public ::testing::Test {
protected:
    InteractionDurationTest() {
        auto tracking = std::make_shared<ZoneTrackSystem>();
        tracking->zones = &zones;
        // The tracker is registered ahead of the evaluation, which lets a duration that reaches
        // its requirement be marked as met within the same frame.
        cobble.PushSystems(
            GroupBuilder(Ecs::SystemGroupIds::Stage)
                .Update(tracking)
                .Update(std::make_shared<Ecs::Conditions::InteractionDurationProgressBarSystem>())
                .Update(std::make_shared<Ecs::Conditions::ConditionsMetSystem>())
                .Build());
        Frame();
    }
    // Runs before the members are destroyed, so the maps that the tracking system points into
    // still exist while the world is disposed.
    ~InteractionDurationTest() override { world->Dispose(); }

    // A placed object with a zone standing for it, and optionally a progress bar.
    Entity Object(const std::string& model, const std::string& uniqueId, bool withBar) {
        const Entity object = world->CreateEntity();
        world->GetStash<Stages::WorldObjectComponent>().Set(object, {model, uniqueId});
        if (withBar) {
            auto& barObject = Kestrel::Engine::GameObject::Create("Bar " + uniqueId);
            barObject.AddComponent<Kestrel::Engine::RectTransform>();
            auto& image = barObject.AddComponent<Kestrel::Engine::Image>();
            auto& bar = barObject.AddComponent<Ui::TimedProgressBar>();
            bar.progressBar = &image;
            // The bar starts hidden, so a later true from BarShown can only come from the systems
            // under test.
            barObject.SetActive(false);
            bars[object] = &bar;
            world->GetStash<UI::ProgressBarComponent>().Set(object, {&bar, &barObject});
        }
        // The two maps are inverses: zones serves the system's lookup, zoneOf lets Touch and Leave
        // take the object itself. Both entries must be added together.
        const Entity zone = world->CreateEntity();
        zones[zone] = object;
        zoneOf[object] = zone;
        world->Commit();
        return object;
    }
    // A handler entity with one interaction-duration condition.
    Entity Handler(float seconds, const std::string& ownUniqueId, const std::string& model = {},
                   bool active = true) {
        Ecs::Conditions::InteractionDurationConditionData data;
        data.durationRequirement = seconds;
        // The model alone selects the kind of target: left empty, the condition aims at
        // ownUniqueId; with "well" it aims at objects of that model.
        data.shouldTargetDataModel = !model.empty();
        data.model = model;
        auto task = data.CreateAsync(nullptr, {});
        auto condition = task.Result()->Create(ownUniqueId, Ecs::Conditions::SimpleConditionStateProvider());
        const Entity entity = world->CreateEntity();
        // The component is set directly here, so OnAdd has to be called by hand for the condition
        // to set itself up on the entity.
        condition->OnAdd(*world, entity);
        world->GetStash<Ecs::Conditions::ConditionComponent>().Set(entity, {{condition}});
        if (active) {
            world->GetStash<Ecs::Common::Activation::IsActive>().Set(entity, {});
        }
        world->Commit();
        return entity;
    }
    Entity Detector() {
        const Entity detector = world->CreateEntity();
        world->GetStash<Units::CollisionUpdateFrame>().Set(detector, Units::CollisionUpdateFrame::Create());
        world->Commit();
        return detector;
    }
    Units::CollisionUpdateFrame& FrameOf(Entity detector) {
        return world->GetStash<Units::CollisionUpdateFrame>().Get(detector);
    }
    // The contact stays in the active list over any number of frames until Leave erases it. The
    // object must come from Object, since at throws for an unknown one.
    void Touch(Entity detector, Entity object) {
        FrameOf(detector).activeCollision->push_back(zoneOf.at(object));
    }
    // Leaving takes two changes: the zone goes out of the active contacts, and it is reported as
    // an exit for the next frame only.
    void Leave(Entity detector, Entity object) {
        auto& frame = FrameOf(detector);
        std::erase(*frame.activeCollision, zoneOf.at(object));
        frame.collisionExit->push_back(zoneOf.at(object));
    }
    void Frame() {
        RunFrame(*world, Step);
        // Exits are emptied after the run, so each one is seen by exactly one frame, while active
        // contacts carry over.
        for (Entity detector : world->Filter().With<Units::CollisionUpdateFrame>().Build()) {
            FrameOf(detector).collisionExit->clear();
        }
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    float Duration(Entity handler) {
        return world->GetStash<InteractionDurationTracker>().Get(handler).duration;
    }
    bool Timing(Entity handler) { return world->GetStash<InteractionDurationInprogressFlag>().Has(handler); }
    bool Met(Entity handler) { return world->GetStash<Ecs::Conditions::ConditionsMetFlag>().Has(handler); }
    // Valid only for objects created with a bar; for others at throws.
    bool BarShown(Entity object) { return bars.at(object)->GetGameObject().ActiveSelf(); }
    bool ShownFlag(Entity handler) { return world->GetStash<UI::ProgressBarShownFlag>().Has(handler); }

    // Members are built in this order and destroyed in reverse, so the engine exists before the
    // world and the bars and outlasts them.
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<World> world = MakeWorld();
    Ecs::CobbleWorld cobble{world};
    std::unordered_map<Entity, Entity> zones;
    std::unordered_map<Entity, Entity> zoneOf;
    std::unordered_map<Entity, Ui::TimedProgressBar*> bars;
};

TEST_F(InteractionDurationTest, TimesAContactShowingTheFractionOnTheTargetsBarUntilMet) {
    const Entity object = Object("hut", "hut-1", true);
    const Entity handler = Handler(1.0f, "hut-1");
    const Entity player = Detector();
    Touch(player, object);
    Frame();
    EXPECT_TRUE(Timing(handler));
    EXPECT_FLOAT_EQ(Duration(handler), 0.0f) << "the contact starts from 0";
    // The first contact frame only starts the timer, so three frames give two steps: 0.5 of 1.0
    // seconds, hence a half-filled bar.
    Frames(2);
    EXPECT_FLOAT_EQ(Duration(handler), 2 * Step);
    EXPECT_TRUE(ShownFlag(handler));
    EXPECT_TRUE(BarShown(object));
    EXPECT_FLOAT_EQ(bars.at(object)->progressBar->FillAmount(), 0.5f);
    Frames(2);
    EXPECT_TRUE(Met(handler));
    // One more frame is needed for the tracker to react to the met flag. The duration staying at
    // 1.0 instead of 1.25 shows that this frame added nothing.
    Frame();
    EXPECT_FALSE(Timing(handler)) << "a met tracker stops timing";
    EXPECT_FLOAT_EQ(Duration(handler), 1.0f);
}

TEST_F(InteractionDurationTest, LeavingDismissesTheBarAndReEntryRestartsFromZero) {
    const Entity object = Object("hut", "hut-1", true);
    // Ten seconds is far beyond the few frames run here, so the timer can end only through
    // leaving.
    const Entity handler = Handler(10.0f, "hut-1");
    const Entity player = Detector();
    Touch(player, object);
    Frames(3);
    ASSERT_TRUE(BarShown(object));
    Leave(player, object);
    Frame();
    EXPECT_FALSE(Timing(handler));
    EXPECT_FALSE(BarShown(object));
    EXPECT_FALSE(ShownFlag(handler));
    EXPECT_FALSE(world->GetStash<InteractionDurationDismissedFlag>().Has(handler)) << "one frame only";
    Touch(player, object);
    Frame();
    EXPECT_TRUE(Timing(handler));
    EXPECT_FLOAT_EQ(Duration(handler), 0.0f);
}

TEST_F(InteractionDurationTest, LeavingWhileTheUnitInteractsBreaksNothing) {
    const Entity object = Object("hut", "hut-1", true);
    const Entity handler = Handler(10.0f, "hut-1");
    const Entity player = Detector();
    Touch(player, object);
    Frames(2);
    // With this component on the detector an exit does not dismiss. Two frames bring the duration
    // to 0.25, and the exit frame still adds a step, giving 0.5.
    world->GetStash<Units::InteractProcess>().Set(player, {});
    Leave(player, object);
    Frame();
    EXPECT_TRUE(Timing(handler));
    EXPECT_FLOAT_EQ(Duration(handler), 2 * Step);
}

TEST_F(InteractionDurationTest, AMetOrInactiveHandlerNeverStarts) {
    struct Case {
        const char* name;
        float seconds;
        bool active;
        bool met;
    };
    const Case cases[] = {
        {"a requirement of 0 is met without timing", 0.0f, true, true},
        {"a handler without IsActive", 1.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entity object = Object("hut", c.name, true);
        // The case name doubles as the unique id, so each handler aims only at the object of its
        // own case.
        const Entity handler = Handler(c.seconds, c.name, {}, c.active);
        const Entity player = Detector();
        Touch(player, object);
        Frames(3);
        EXPECT_FALSE(Timing(handler));
        EXPECT_FLOAT_EQ(Duration(handler), 0.0f);
        EXPECT_FALSE(ShownFlag(handler));
        EXPECT_FALSE(BarShown(object));
        EXPECT_EQ(Met(handler), c.met);
        // Objects and handlers stay for the next case, but the detector goes, and its contact with
        // it.
        world->DisposeEntity(player);
    }
}

TEST_F(InteractionDurationTest, AModelTargetCountsAnyObjectOfTheModelAndABarIsOptional) {
    Object("well", "well-1", false);
    const Entity other = Object("well", "well-2", false);
    // The own id matches no object, so only the model can lead to the target. Three frames give 0,
    // 0.25 and 0.5, which meets the requirement in the last one.
    const Entity handler = Handler(2 * Step, "somewhere-else", "well");
    const Entity player = Detector();
    Touch(player, other);
    Frames(3);
    EXPECT_TRUE(Met(handler));
    EXPECT_FALSE(ShownFlag(handler));
}

TEST_F(InteractionDurationTest, TwoDetectorsOnOneTargetTimeAtTheRateOfOne) {
    const Entity object = Object("hut", "hut-1", false);
    const Entity handler = Handler(10.0f, "hut-1");
    const Entity player = Detector();
    const Entity other = Detector();
    Touch(player, object);
    Touch(other, object);
    Frames(3);
    // Three frames give two steps, 0.5; adding a step for each detector would give 1.0.
    EXPECT_FLOAT_EQ(Duration(handler), 2 * Step);
}

TEST_F(InteractionDurationTest, ABlockedDetectorPausesItsTimingAndGoesOnWhenTheBlockEnds) {
    const Entity object = Object("hut", "hut-1", true);
    const Entity handler = Handler(10.0f, "hut-1");
    const Entity player = Detector();
    Touch(player, object);
    Frames(2);
    world->GetStash<Units::InteractBlockFlag>().Set(player, {});
    Frames(3);
    EXPECT_TRUE(Timing(handler)) << "the block dismisses nothing";
    // Two frames reached 0.25 before the block and the three blocked ones add nothing, so the next
    // free frame continues to 0.5 instead of restarting.
    EXPECT_FLOAT_EQ(Duration(handler), Step);
    world->GetStash<Units::InteractBlockFlag>().Remove(player);
    Frame();
    EXPECT_FLOAT_EQ(Duration(handler), 2 * Step);
    world->GetStash<Units::InteractBlockFlag>().Set(player, {});
    Leave(player, object);
    Frame();
    EXPECT_FALSE(Timing(handler)) << "leaving still dismisses";
}

TEST_F(InteractionDurationTest, TheConditionIsNotSavedAndTargetsItsOwnObjectByDefault) {
    Ecs::Conditions::InteractionDurationConditionData data;
    data.durationRequirement = 1;
    data.model = "ignored without shouldTargetDataModel";
    auto task = data.CreateAsync(nullptr, {});
    auto condition = task.Result()->Create("own-id", Ecs::Conditions::SimpleConditionStateProvider());
    // A cast to a reference throws on a wrong type, so the checks below run only on the expected
    // condition class.
    const auto& typed = dynamic_cast<const Ecs::Conditions::InteractionDurationCondition&>(*condition);
    EXPECT_FALSE(typed.IsPersistent());
    EXPECT_EQ(typed.TargetId(), "own-id");
    EXPECT_TRUE(typed.IsUniqueId());
}

}  // namespace
}  // namespace Cobbleton::Testing
