/*
 * Runs the skill systems in a small world, one fixed step at a time, and checks when skills become
 * ready, which one is cast and what a cast leaves on its unit. A test puts skills on a unit
 * through request entities, steps frames, then reads the unit's components and a probe. The probe
 * works both ways: the test scripts the skill kind's answers through it, and the kind records its
 * calls there. A skill without a cooldown is assigned and readied in the first frame and can be
 * cast in the second, which explains the leading frames in most tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/health/IsDeadFlag.h"
#include "combat/skills/BaseSkill.h"
#include "combat/skills/SkillComponents.h"
#include "combat/skills/SkillRequests.h"
#include "combat/skills/SkillSystems.h"
#include "world/WorldTestSupport.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Combat {
namespace {

using Kestrel::Ecs::Entity;

constexpr float Frame = 0.125f;  // exact in binary, so timers land on their frames

// What a test kind reports and how it answers.
struct Probe {
    bool kindReady = true;
    int turnFrames = 0;  // casts answered false before the turn completes
    // Counts cast attempts that reached the kind, including those answered false while turning.
    int tries = 0;
    std::vector<std::string> invoked;
    int removed = 0;
};

class ProbeSkill final : public BaseSkill {
public:
    ProbeSkill(const SkillCreationData& data, Probe* probe) : BaseSkill(data), probe_(probe) {}
    void OnRemove(Kestrel::Ecs::World& world, Entity unit) override {
        BaseSkill::OnRemove(world, unit);
        ++probe_->removed;
    }

protected:
    void InvokeEffectInternal(Kestrel::Ecs::World&, Entity) override { probe_->invoked.push_back(id); }
    // With turnFrames at 2, the first two tries answer false and the third true, leaving tries at
    // 3.
    bool TryCastInternal(Kestrel::Ecs::World&, Entity) override {
        ++probe_->tries;
        if (probe_->turnFrames > 0) {
            --probe_->turnFrames;
            return false;
        }
        return true;
    }
    bool IsReadyInternal(Kestrel::Ecs::World&, Entity) override { return probe_->kindReady; }
    float GetCastMaxDistance(Entity) override { return 3; }

private:
    Probe* probe_;
};

class ProbeData final : public SkillCreationData {
public:
    // The timing is a fraction of the clip, not seconds: a clip of 2 with timing 0.5 takes effect
    // 1 s into the cast.
    ProbeData(std::string id, int priority, float cooldown, float clip, float timing, Probe* probe)
        : SkillCreationData(std::move(id), priority, cooldown, clip, 1, timing, SkillSlot::Skill2, nullptr),
          probe_(probe) {}
    // Builds a new skill per call, all reporting to the same probe, so data granted twice yields
    // two distinct objects.
    std::shared_ptr<BaseSkill> Create() override { return std::make_shared<ProbeSkill>(*this, probe_); }

private:
    Probe* probe_;
};

class SkillsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        group->AddSystem(std::make_shared<SkillAssignmentSystem>());
        group->AddSystem(std::make_shared<SkillSystem>());
        group->AddSystem(std::make_shared<SkillProcessSystem>());
        world->AddSystemsGroup(1, group);
        auto post = world->CreateSystemsGroup();
        post->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
        world->AddSystemsGroup(3, post);
    }
    void TearDown() override { world->Dispose(); }

    // By default a skill has no cooldown and takes effect halfway through a one-second clip. Pass
    // a separate probe when a test must tell two units' calls apart; otherwise they add up in the
    // fixture's.
    std::shared_ptr<ProbeData> Data(std::string id, int priority = 0, float cooldown = 0, float clip = 1,
                                    float timing = 0.5f, Probe* probe = nullptr) {
        return std::make_shared<ProbeData>(std::move(id), priority, cooldown, clip, timing,
                                           probe != nullptr ? probe : &this->probe);
    }
    // Passing false leaves out the permission to cast, for tests that look at cooldowns or the
    // skill list alone.
    Entity Unit(bool allowed = true) {
        const Entity unit = world->CreateEntity();
        if (allowed) {
            world->GetStash<AllowSkillUsageFlag>().Add(unit);
        }
        return unit;
    }
    // Only queues the grant; the skills show up after the next frame. The request sits on an
    // entity of its own and names its unit, so several requests can wait in the same frame without
    // overwriting one another.
    void Grant(Entity unit, SkillCreationList skills) {
        world->GetStash<AddSkillsRequest>().Set(Ecs::Extensions::CreateOneFrameEntity(*world),
                                                AddSkillsRequest{unit, std::move(skills)});
    }
    void Take(Entity unit, SkillCreationList skills) {
        world->GetStash<RemoveSkillsRequest>().Set(Ecs::Extensions::CreateOneFrameEntity(*world),
                                                   RemoveSkillsRequest{unit, std::move(skills)});
    }
    // Refers to the live list, so read it after the frame that served the grant.
    const std::vector<std::shared_ptr<ISkill>>& Skills(Entity unit) {
        return world->GetStash<SkillsComponent>().Get(unit).skillsByPriority;
    }
    bool Casting(Entity unit) { return world->GetStash<SkillProcess>().Has(unit); }
    const ISkill* CastSkill(Entity unit) { return world->GetStash<SkillProcess>().Get(unit).skill.get(); }
    void Frames(int count, float dt = Frame) {
        for (int i = 0; i < count; ++i) {
            Testing::RunFrame(*world, dt);
        }
    }

    std::shared_ptr<Kestrel::Ecs::World> world;
    Probe probe;
};

TEST_F(SkillsTest, ACooldownOfFourReadiesAfterFourSecondsOrAtOnceWhenGrantedReady) {
    for (const bool readyOnStart : {false, true}) {
        auto data = Data("SKILL_A", 0, 4);
        data->ShouldReadyOnStart = readyOnStart;
        const Entity unit = Unit(false);
        Grant(unit, {data});
        Frames(1, 0.5f);
        EXPECT_EQ(Skills(unit).at(0)->IsReady(), readyOnStart) << readyOnStart;
        // The grant's own frame counts too: 1 + 6 frames of 0.5 s make 3.5 s, and the eighth frame
        // reaches 4 s.
        Frames(6, 0.5f);
        EXPECT_EQ(Skills(unit).at(0)->IsReady(), readyOnStart) << "3.5 s after the grant";
        Frames(1, 0.5f);
        EXPECT_TRUE(Skills(unit).at(0)->IsReady()) << "4 s after the grant";
    }
    // The kind's own test holds the skill back past its cooldown.
    probe.kindReady = false;
    const Entity unit = Unit(false);
    Grant(unit, {Data("SKILL_B", 0, 0.25f)});
    // Four frames are 0.5 s, twice the cooldown, so the timer cannot be what holds the skill back.
    Frames(4);
    EXPECT_FALSE(Skills(unit).at(0)->IsReady());
}

TEST_F(SkillsTest, TheHigherPriorityStartsAndEqualPrioritiesKeepTheirOrder) {
    const Entity unit = Unit();
    // The lowest priority is granted first, so a list left in grant order would fail; the two tens
    // show that the sort is stable.
    Grant(unit, {Data("LOW", 5), Data("HIGH", 10), Data("HIGH_TOO", 10)});
    Frames(1);
    ASSERT_EQ(Skills(unit).size(), 3u);
    EXPECT_EQ(Skills(unit)[0]->Id(), "HIGH");
    EXPECT_EQ(Skills(unit)[1]->Id(), "HIGH_TOO");
    EXPECT_EQ(Skills(unit)[2]->Id(), "LOW");
    Frames(1);
    ASSERT_TRUE(Casting(unit));
    EXPECT_EQ(CastSkill(unit)->Id(), "HIGH");
    EXPECT_TRUE(world->GetStash<CastedSkillFlag>().Has(unit));
    EXPECT_TRUE(Skills(unit)[1]->IsReady()) << "only one cast starts";
}

TEST_F(SkillsTest, OnlyTheFirstUnitInFilterOrderTriesInAFrame) {
    const Entity first = Unit();
    const Entity second = Unit();
    Grant(first, {Data("A")});
    Grant(second, {Data("B")});
    // This frame assigns and readies both skills. The next gives its one try to the first unit,
    // and the one after that to the second, as the first is busy casting.
    Frames(1);
    Frames(1);
    EXPECT_TRUE(Casting(first));
    EXPECT_FALSE(Casting(second));
    Frames(1);
    EXPECT_TRUE(Casting(second));
}

TEST_F(SkillsTest, ACastInvokesAtItsMomentFinishesAtTheClipsEndAndRestartsItsCooldown) {
    const Entity unit = Unit();
    Grant(unit, {Data("SLAM", 0, 0.25f, 2, 0.5f)});
    Frames(2);  // grant, then ready after the cooldown's status pass
    Frames(1);
    ASSERT_TRUE(Casting(unit));
    const auto skill = std::dynamic_pointer_cast<BaseSkill>(Skills(unit)[0]);
    EXPECT_EQ(skill->Timer(), 0) << "restarted at the cast";
    EXPECT_FALSE(skill->IsReady());
    // Seven frames of 0.125 s are 0.875 s, one short of the effect at 2 * 0.5 = 1 s.
    Frames(6);  // the cast's own frame counts: 0.875 s into it
    EXPECT_TRUE(probe.invoked.empty());
    EXPECT_EQ(skill->Timer(), 0) << "no tick while casting";
    Frames(1);  // 1 s
    EXPECT_EQ(probe.invoked, std::vector<std::string>{"SLAM"});
    EXPECT_TRUE(world->GetStash<InvokedSkillFlag>().Has(unit));
    Frames(1);
    // One frame's worth and not two: the frame that invoked the effect did not tick the cooldown
    // yet.
    EXPECT_EQ(skill->Timer(), Frame) << "ticks again once invoked";
    Frames(6);  // 1.875 s
    EXPECT_TRUE(Casting(unit));
    Frames(1);  // 2 s
    EXPECT_FALSE(Casting(unit));
    EXPECT_TRUE(world->GetStash<UsedSkillFlag>().Has(unit));
    EXPECT_FALSE(world->GetStash<CastedSkillFlag>().Has(unit));
    // The cooldown has been ticking since the effect, far longer than its 0.25 s, so it is not
    // what prevents a second cast.
    Frames(4);
    EXPECT_EQ(probe.invoked.size(), 1u) << "no new cast until the state machine reopens the gate";
}

TEST_F(SkillsTest, CastTimingsAtTheEdges) {
    struct Case {
        const char* name;
        float clip, timing, frame;
        int invokes;
    };
    // The first case puts the effect at 1.5 s of a 1 s clip, so the cast ends without it. In the
    // second, the effect at 0.25 s and the end at 0.5 s both fall inside a single 1 s step, and
    // neither may be lost.
    const Case cases[] = {
        {"invoke past the duration never invokes", 1, 1.5f, Frame, 0},
        {"both moments in one frame invoke, then finish", 0.5f, 0.5f, 1, 1},
    };
    for (const Case& c : cases) {
        Probe local;
        const Entity unit = Unit();
        Grant(unit, {Data(c.name, 0, 0, c.clip, c.timing, &local)});
        // Two frames to grant and start, then two seconds more: 18 steps of 0.125 s, or 4 steps of
        // 1 s. That outlasts both clips, so a repeated effect would show up in the count.
        Frames(2 + static_cast<int>(2 / c.frame), c.frame);
        EXPECT_EQ(static_cast<int>(local.invoked.size()), c.invokes) << c.name;
        EXPECT_TRUE(world->GetStash<UsedSkillFlag>().Has(unit)) << c.name;
        world->GetStash<AllowSkillUsageFlag>().Remove(unit);
    }
}

TEST_F(SkillsTest, ACasterDyingMidCastIsInterruptedWithoutItsEffect) {
    const Entity unit = Unit();
    Grant(unit, {Data("SLAM", 0, 0, 2, 0.5f)});
    Frames(2);
    ASSERT_TRUE(Casting(unit));
    world->GetStash<IsDeadFlag>().Add(unit);
    world->Commit();
    // The phases are stepped by hand because the interruption marker is gone once cleanup has run;
    // a whole frame would hide it.
    world->Update(Frame);
    EXPECT_FALSE(Casting(unit));
    EXPECT_TRUE(world->GetStash<SkillInterruptedFrame>().Has(unit));
    world->LateUpdate(Frame);
    world->CleanupUpdate(Frame);
    EXPECT_FALSE(world->GetStash<SkillInterruptedFrame>().Has(unit)) << "one frame";
    // Twenty frames are 2.5 s, past the effect at 1 s and the clip's end at 2 s, so a cast that
    // had merely been hidden would still give itself away.
    Frames(20);
    EXPECT_TRUE(probe.invoked.empty());
}

TEST_F(SkillsTest, TheSameDataTwiceGivesTwoSkillsAndOneRemovalTakesOne) {
    const Entity unit = Unit(false);
    auto data = Data("SKILL_A");
    Grant(unit, {data, data});
    Frames(1);
    ASSERT_EQ(Skills(unit).size(), 2u);
    EXPECT_NE(Skills(unit)[0], Skills(unit)[1]);
    // The second entry was never granted and must match nothing, without disturbing the removal
    // beside it.
    Take(unit, {data, Data("SKILL_NONE")});
    Take(Unit(false), {data});  // a unit without skills
    Frames(1);
    EXPECT_EQ(Skills(unit).size(), 1u);
    EXPECT_EQ(probe.removed, 1);
}

// A ready skill whose target went away is passed over at its try, so it neither ends the frame's
// pass nor keeps the status pass from refreshing it.
TEST_F(SkillsTest, AStaleReadySkillIsPassedOverAndTheNextUnitCasts) {
    Probe stuck;
    const Entity first = Unit();
    const Entity second = Unit();
    Grant(first, {Data("STUCK", 0, 0, 1, 0.5f, &stuck)});
    Grant(second, {Data("FREE")});
    Frames(1);
    ASSERT_TRUE(Skills(first)[0]->IsReady());
    // Changed after the status pass, so the skill still counts as ready when its turn to be tried
    // comes.
    stuck.kindReady = false;
    Frames(1);
    EXPECT_FALSE(Casting(first));
    EXPECT_TRUE(Casting(second)) << "the first unit's try ended nothing";
    // The kind's readiness is asked before the cast attempt, so the attempt is never reached.
    EXPECT_EQ(stuck.tries, 0);
    EXPECT_FALSE(Skills(first)[0]->IsReady());
    stuck.kindReady = true;
    Frames(2);  // the status pass readies it again, then it casts
    EXPECT_TRUE(Casting(first));
}

TEST_F(SkillsTest, ATurningUnitKeepsTheOnlyTryOfEachFrame) {
    probe.turnFrames = 2;
    Probe other;
    const Entity turning = Unit();
    const Entity waiting = Unit();
    Grant(turning, {Data("TURN")});
    Grant(waiting, {Data("WAIT", 0, 0, 1, 0.5f, &other)});
    Frames(1);
    Frames(2);
    // Unlike a stale skill, a try answered false uses up the frame, so the waiting unit's kind is
    // not even asked.
    EXPECT_EQ(probe.tries, 2);
    EXPECT_FALSE(Casting(turning));
    EXPECT_EQ(other.tries, 0);
    Frames(1);
    EXPECT_TRUE(Casting(turning));
    EXPECT_EQ(other.tries, 0);
    Frames(1);
    EXPECT_TRUE(Casting(waiting));
}

}  // namespace
}  // namespace Cobbleton::Combat
