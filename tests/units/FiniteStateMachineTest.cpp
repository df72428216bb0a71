/*
 * Runs the state machine system in a test world and judges it by three traces: the state a unit
 * ends in, the journal its actions write, and how often its decisions were asked. The fixture
 * builds three states whose enter and exit actions share one journal; a test links them with
 * transitions, makes a unit, runs frames and reads the traces. The last two tests do without the
 * system and call Init and OnLinksBound directly, to check that inner decisions are initialised
 * and that broken links are rejected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "support/LogCapture.h"
#include "units/fsm/FiniteStateMachine.h"
#include "units/fsm/FiniteStateMachineSystems.h"
#include "units/fsm/UnitDecisions.h"
#include "units/fsm/UnitFsmState.h"
#include "world/WorldTestSupport.h"

namespace Cobbleton::Units {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using Kestrel::Engine::LogType;

// A decision whose answer the test sets; counts its questions; may throw.
class FakeDecision final : public UnitDecision {
public:
    explicit FakeDecision(std::string name, bool answer = false) : answer(answer) { SetName(std::move(name)); }
    void Init(World&) override { ++inits; }
    bool Decide(World&, Entity, float) override {
        // Counted before the throw, so a failing question counts too.
        ++calls;
        if (throws) {
            throw Kestrel::InvalidOperationException("the unit lacks a component");
        }
        return answer;
    }
    bool answer;
    bool throws = false;
    int calls = 0;
    int inits = 0;
};

// An action that writes its name into a shared journal; may throw.
class JournalAction final : public UnitAction {
public:
    JournalAction(std::string name, std::vector<std::string>& journal) : journal_(journal) { SetName(std::move(name)); }
    void Init(World&) override {}
    void Act(World&, Entity) override {
        // The throw comes before the journal write, so a failed action leaves no entry.
        if (throws) {
            throw Kestrel::InvalidOperationException("no component");
        }
        journal_.push_back(Name());
    }
    bool throws = false;

private:
    // Only a reference is kept: the vector must live as long as the action can run, and actions
    // that share it record their common order.
    std::vector<std::string>& journal_;
};

std::shared_ptr<UnitFsmState> MakeState(std::string name) {
    auto state = std::make_shared<UnitFsmState>();
    state->SetName(std::move(name));
    return state;
}

// Appends to the list, so the order of calls is the order of the search. Either pointer may be
// null: OnLinksBound rejects an entry without a decision but accepts one without a next state.
void AddTransition(UnitFsmState& from, const std::shared_ptr<UnitDecision>& decision, bool truth,
                   const std::shared_ptr<UnitFsmState>& to, bool mute = false) {
    UnitFsmTransition transition;
    transition.mute = mute;
    transition.condition.truth = truth;
    transition.condition.decision = App::ModelLink<UnitDecision>(decision);
    transition.nextState = App::ModelLink<UnitFsmState>(to);
    from.transitions.push_back(std::move(transition));
}

class FiniteStateMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        group->AddSystem(std::make_shared<FiniteStateMachineSystem>());
        world->AddSystemsGroup(0, group);
        // Runs before a unit exists, so it writes nothing to the journal.
        Testing::RunFrame(*world);
        idle = MakeState("Idle");
        work = MakeState("Work");
        other = MakeState("Other");
        for (const auto& [state, name] : {std::pair{idle, "Idle"}, {work, "Work"}, {other, "Other"}}) {
            auto enter = std::make_shared<JournalAction>(std::string("enter ") + name, journal);
            auto exit = std::make_shared<JournalAction>(std::string("exit ") + name, journal);
            // Enter and exit are stored in pairs in the order Idle, Work, Other, so actions[4] is
            // "enter Other". A test relies on that index; reordering the states or these two
            // pushes changes which action it makes fail.
            actions.push_back(enter);
            actions.push_back(exit);
            state->enterActions.emplace_back(enter);
            state->exitActions.emplace_back(exit);
        }
    }
    void TearDown() override { world->Dispose(); }

    // Only prepares the unit: the flag asks the system to enter the given state, so the enter
    // actions run in the next frame and not here.
    Entity MakeUnit(const std::shared_ptr<UnitFsmState>& state, bool blocked = false) {
        const Entity unit = world->CreateEntity();
        world->GetStash<FiniteStateMachine>().Set(unit, {state});
        world->GetStash<ShouldInitializeFsmFlag>().Set(unit, {});
        if (blocked) {
            world->GetStash<FiniteStateMachineBlockFlag>().Set(unit, {});
        }
        return unit;
    }
    const std::shared_ptr<UnitFsmState>& StateOf(Entity unit) {
        return world->GetStash<FiniteStateMachine>().Get(unit).state;
    }

    std::shared_ptr<World> world;
    std::vector<std::string> journal;
    std::vector<std::shared_ptr<JournalAction>> actions;
    std::shared_ptr<UnitFsmState> idle, work, other;
};

TEST_F(FiniteStateMachineTest, EntersTheFirstStateOnceAndTakesAtMostOneTransitionAFrame) {
    auto toWork = std::make_shared<FakeDecision>("ToWork", true);
    // Holds from the start, so a second search after entering Work would already take the unit to
    // Other in the first frame.
    auto toOther = std::make_shared<FakeDecision>("ToOther", true);
    AddTransition(*idle, toWork, true, work);
    AddTransition(*work, toOther, true, other);
    const Entity unit = MakeUnit(idle);

    Testing::RunFrame(*world);
    // The first state is entered, then its transition is taken in the same run; Work's own
    // transition waits for the next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Idle", "exit Idle", "enter Work"}));
    EXPECT_EQ(StateOf(unit), work);
    EXPECT_EQ(toOther->calls, 0);

    Testing::RunFrame(*world);
    EXPECT_EQ(StateOf(unit), other);
    EXPECT_EQ(journal.back(), "enter Other");
}

TEST_F(FiniteStateMachineTest, TransitionSearchRules) {
    // Each case gives Idle two transitions. The second always holds and leads to Other, so a unit
    // that ends in Other shows that the search went past the first.
    struct Case {
        const char* name;
        bool firstMuted, firstHolds;
        bool firstToEmpty, firstToCurrent;
        const char* expectedState;
        int expectedSecondCalls;
        int expectedJournal;  // entries after the first state's enter
    };
    const Case cases[] = {
        // The first holding transition wins; the later decision is not asked.
        {"first holds", false, true, false, false, "Work", 0, 2},
        // A muted transition is skipped without asking its decision; the search goes on.
        {"first muted", true, true, false, false, "Other", 1, 2},
        // A holding transition without a next state blocks the later ones.
        {"empty next state", false, true, true, false, "Idle", 0, 0},
        // Into the current state: no exit and no enter actions.
        {"into the current state", false, true, false, true, "Idle", 0, 0},
        // Nothing holds before the second.
        {"first fails", false, false, false, false, "Other", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The states and the journal are shared by the cases. Transitions left over from an
        // earlier case would be searched before the new ones.
        idle->transitions.clear();
        journal.clear();
        auto first = std::make_shared<FakeDecision>("First", c.firstHolds);
        auto second = std::make_shared<FakeDecision>("Second", true);
        AddTransition(*idle, first, true, c.firstToEmpty ? nullptr : (c.firstToCurrent ? idle : work), c.firstMuted);
        AddTransition(*idle, second, true, other);
        const Entity unit = MakeUnit(idle);
        Testing::RunFrame(*world);
        EXPECT_EQ(StateOf(unit)->Name(), c.expectedState);
        EXPECT_EQ(first->calls, c.firstMuted ? 0 : 1);
        EXPECT_EQ(second->calls, c.expectedSecondCalls);
        // The 1 taken off is "enter Idle": "first holds" writes three entries, which leaves 2 for
        // the exit and the next enter. The cast comes first so that an empty journal gives -1 and
        // not a huge unsigned number.
        EXPECT_EQ(static_cast<int>(journal.size()) - 1, c.expectedJournal);
        // A unit left alive would run again in the next case's frame, and its questions and
        // journal entries would spoil the counts there.
        world->DisposeEntity(unit);
    }
}

TEST_F(FiniteStateMachineTest, AConditionHoldsWhenTheDecisionAnswersItsTruth) {
    auto decision = std::make_shared<FakeDecision>("IsNot", false);
    // The answer false equals the wanted truth false, so the transition holds although the
    // decision says no.
    AddTransition(*idle, decision, false, work);
    const Entity unit = MakeUnit(idle);
    Testing::RunFrame(*world);
    EXPECT_EQ(StateOf(unit), work);
}

TEST_F(FiniteStateMachineTest, ABlockedUnitEntersItsFirstStateAndWaitsForTheFlagToGo) {
    auto decision = std::make_shared<FakeDecision>("Go", true);
    AddTransition(*idle, decision, true, work);
    const Entity unit = MakeUnit(idle, true);
    // Two frames show that the enter action is not repeated while the unit is blocked and that the
    // wait does not end by itself.
    Testing::RunFrame(*world);
    Testing::RunFrame(*world);
    EXPECT_EQ(journal, std::vector<std::string>{"enter Idle"});
    EXPECT_EQ(decision->calls, 0);
    EXPECT_EQ(StateOf(unit), idle);

    world->GetStash<FiniteStateMachineBlockFlag>().Remove(unit);
    Testing::RunFrame(*world);
    EXPECT_EQ(StateOf(unit), work);
}

TEST_F(FiniteStateMachineTest, FailingAssetsAreCaughtPerUnitAndLoggedOnce) {
    auto failing = std::make_shared<FakeDecision>("Broken", true);
    failing->throws = true;
    auto fine = std::make_shared<FakeDecision>("Fine", true);
    AddTransition(*idle, failing, true, work);
    // Fine would answer true, so a search that went on after the exception would move the broken
    // unit to Other.
    AddTransition(*idle, fine, true, other);
    // Other's first enter action throws: the rest of the list still runs.
    actions[4]->throws = true;
    AddTransition(*work, fine, true, other);

    Kestrel::Testing::LogCapture log;
    const Entity broken = MakeUnit(idle);
    const Entity healthy = MakeUnit(work);
    Testing::RunFrame(*world);
    Testing::RunFrame(*world);

    // The failing decision ends the search: no transition, the later one is not asked for it.
    EXPECT_EQ(StateOf(broken), idle);
    // Asked once in each frame, so a failure does not switch the decision off; only its log line
    // is limited to one.
    EXPECT_EQ(failing->calls, 2);
    // The other unit runs on, and the failing enter action is skipped.
    EXPECT_EQ(StateOf(healthy), other);
    // The state has changed although "enter Other" threw, and the last entry is the exit action
    // that ran before it.
    EXPECT_EQ(journal.back(), "exit Work");
    int brokenLines = 0;
    int actionLines = 0;
    for (const auto& entry : log.Entries()) {
        brokenLines += entry.message.find("\"Broken\"") != std::string::npos;
        actionLines += entry.message.find("\"enter Other\"") != std::string::npos;
    }
    EXPECT_EQ(brokenLines, 1);
    EXPECT_EQ(actionLines, 1);
}

TEST_F(FiniteStateMachineTest, AMachineWithoutAStateDoesNothingAndIsLoggedOnce) {
    Kestrel::Testing::LogCapture log;
    // The initialise flag is set here as well, so the system meets the null state in its first
    // frame and again in the second.
    MakeUnit(nullptr);
    Testing::RunFrame(*world);
    Testing::RunFrame(*world);
    int lines = 0;
    for (const auto& entry : log.Entries()) {
        lines += entry.type == LogType::Error && entry.message.find("no state") != std::string::npos;
    }
    EXPECT_EQ(lines, 1);
}

TEST(FiniteStateMachineInitializerTest, InitialisesAndDecisionsAndTheirInnerDecisions) {
    auto inner = std::make_shared<FakeDecision>("Inner");
    AndUnitDecision both;
    both.conditions.push_back(Condition{true, App::ModelLink<UnitDecision>(inner)});
    auto world = Testing::MakeWorld();
    // Init is called by hand, and the And decision has to pass it on to the decision linked in its
    // condition.
    both.Init(*world);
    EXPECT_EQ(inner->inits, 1);
    world->Dispose();
}

TEST(UnitFsmStateLinksTest, EmptyEntriesAndSelfContainingDecisionsFailNamingListAndIndex) {
    // Passes only when OnLinksBound throws a Kestrel exception whose text contains the given part.
    // Any other exception type leaves the lambda and fails the test.
    const auto expectFailure = [](Kestrel::DataAsset& asset, const std::string& part) {
        try {
            asset.OnLinksBound();
            ADD_FAILURE() << "no failure for " << part;
        } catch (const Kestrel::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
    };
    std::vector<std::string> journal;
    auto action = std::make_shared<JournalAction>("A", journal);
    auto decision = std::make_shared<FakeDecision>("D");

    auto emptyAction = MakeState("S1");
    // Valid entries surround the fault: a filled enterActions list and a good first exit action.
    // The message must therefore pick the right list and the index 1, counted from 0.
    emptyAction->enterActions.emplace_back(action);
    emptyAction->exitActions.emplace_back(action);
    emptyAction->exitActions.emplace_back();
    expectFailure(*emptyAction, "list \"exitActions\" index 1");

    auto emptyDecision = MakeState("S2");
    AddTransition(*emptyDecision, decision, true, nullptr);
    AddTransition(*emptyDecision, nullptr, true, nullptr);
    expectFailure(*emptyDecision, "list \"transitions\" index 1");

    // An empty next state stays allowed.
    auto fine = MakeState("S3");
    AddTransition(*fine, decision, true, nullptr);
    EXPECT_NO_THROW(fine->OnLinksBound());

    auto outer = std::make_shared<AndUnitDecision>();
    outer->SetName("Outer");
    auto middle = std::make_shared<AndUnitDecision>();
    middle->SetName("Middle");
    outer->conditions.push_back(Condition{true, App::ModelLink<UnitDecision>(decision)});
    outer->conditions.push_back(Condition{true, App::ModelLink<UnitDecision>(middle)});
    // Closes a loop of two: Outer holds Middle at index 1 and Middle holds Outer at index 0. The
    // message must give the index in the asset being checked, which is 1.
    middle->conditions.push_back(Condition{true, App::ModelLink<UnitDecision>(outer)});
    expectFailure(*outer, "list \"conditions\" index 1: the decision contains itself");
    middle->conditions.clear();
    EXPECT_NO_THROW(outer->OnLinksBound());
    // Lands behind D and Middle, hence index 2 in the expected message.
    outer->conditions.emplace_back();
    expectFailure(*outer, "list \"conditions\" index 2: the decision is empty");
}

}  // namespace
}  // namespace Cobbleton::Units
