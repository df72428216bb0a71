#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ecs/World.h"
#include "quests/InertQuests.h"
#include "quests/conditions/QuestConditionData.h"
#include "quests/data/QuestData.h"
#include "quests/data/QuestModel.h"
#include "quests/hints/IHintFactory.h"
#include "quests/systems/CurrentQuestTrackSystem.h"
#include "support/LogCapture.h"
#include "world/common/oneframe/OneFrameSystem.h"

namespace Cobbleton::Quest {
namespace {

using Kestrel::Ecs::Entity;

// A test switches quests by assigning current; the system finds the new one in its next update.
class SwitchableQuests final : public InertQuestService {
public:
    std::shared_ptr<QuestModel> CurrentQuest() const override { return current; }
    std::shared_ptr<QuestModel> current;
};

// Condition targets and per-show-me-target lists as set by the test; throws for a carriage kind.
class ListedTargets final : public IHintFactory {
public:
    // Both Create overloads return finished tasks with empty results, because these tests look
    // only at the entity lists.
    Kestrel::Task<std::optional<WorldTarget>> Create(const Conditions::IConditionData&,
                                                     const std::vector<ShowMeTarget>*,
                                                     Kestrel::CancellationToken) override {
        return Kestrel::Task<std::optional<WorldTarget>>::FromResult(std::nullopt);
    }
    Kestrel::Task<WorldTarget> Create(const std::vector<ShowMeTarget>&, Kestrel::CancellationToken) override {
        return Kestrel::Task<WorldTarget>::FromResult(WorldTarget{});
    }
    std::vector<Entity> GetConditionTargetEntities(const Conditions::IConditionData& data,
                                                   bool shouldIncludeInactive) override {
        // Throws before anything is recorded or returned, so the system gets no list at all for
        // this kind and has to cope with the exception.
        if (dynamic_cast<const Conditions::BuildCarriageData*>(&data) != nullptr) {
            throw std::logic_error("BuildCarriageData is not implemented.");
        }
        includedInactive = shouldIncludeInactive;
        return conditionTargets;
    }
    std::vector<std::vector<Entity>> GetOverrideTargetEntities(const std::vector<ShowMeTarget>&) override {
        return overrideTargets;
    }
    std::vector<Entity> conditionTargets;
    std::vector<std::vector<Entity>> overrideTargets;
    // Keeps the last flag passed in, so that a test can see whether inactive entities were asked
    // for.
    bool includedInactive = false;
};

class CurrentQuestTrackingTest : public ::testing::Test {
protected:
    // The members declared below already have their initial values when this body runs, so quests
    // and factory can be handed over. The cleanup system shares the group with the tracker and
    // removes the one-frame marks.
    CurrentQuestTrackingTest() {
        system = std::make_shared<CurrentQuestTrackSystem>(quests, factory);
        auto group = world.CreateSystemsGroup();
        group->AddSystem(system);
        group->AddSystem(std::make_shared<Ecs::Common::OneFrame::CleanupOneFrameSystem>());
        world.AddSystemsGroup(0, group);
        a = world.CreateEntity();
        b = world.CreateEntity();
        c = world.CreateEntity();
    }

    // By default the quest shows its arrow and uses no override targets. Each call builds a new
    // model, even for an id used before, which lets a test tell the same quest from the same
    // object.
    std::shared_ptr<QuestModel> Quest(const std::string& id, bool showArrow = true, bool disableShowMe = false,
                                      bool useOverride = false,
                                      std::shared_ptr<const Conditions::IConditionData> condition =
                                          std::make_shared<Conditions::TrueConditionData>()) {
        auto data = std::make_shared<QuestData>();
        data->SetName(id);
        data->showArrow = showArrow;
        data->disableShowMe = disableShowMe;
        data->useOverrideShowMeId = useOverride;
        data->completeConditionData = std::move(condition);
        return std::make_shared<QuestModel>(data, nullptr, nullptr, nullptr, nullptr,
                                            std::vector<Items::CountedEntityItem>{},
                                            std::vector<Items::CountedEntityItem>{}, false);
    }

    // Takes the first match without a check, so the holder must exist; the tests here run a frame
    // before they ask for it.
    Entity Holder() { return *world.Filter().With<PermanentHintComponent>().Build().begin(); }
    bool Changed() { return world.GetStash<CurrentQuestChangedFrame>().Has(Holder()); }
    // "-" untagged, "c" condition target, "o" override target, for a, b and c.
    std::string Tags() {
        std::string tags;
        for (Entity e : {a, b, c}) {
            const HintTargetComponent* tag = world.GetStash<HintTargetComponent>().TryGet(e);
            // With a as a condition target, b untagged and c as an override target, the result is
            // "c-o".
            tags += tag == nullptr ? '-' : (tag->isOverrideTarget ? 'o' : 'c');
        }
        return tags;
    }
    void Frame() {
        world.Update(0);
    }
    // Kept apart from Frame, because a mark that lives for one frame could no longer be seen once
    // these phases have run.
    void EndFrame() {
        world.LateUpdate(0);
        world.CleanupUpdate(0);
    }

    Kestrel::Ecs::World world;
    std::shared_ptr<SwitchableQuests> quests = std::make_shared<SwitchableQuests>();
    std::shared_ptr<ListedTargets> factory = std::make_shared<ListedTargets>();
    std::shared_ptr<CurrentQuestTrackSystem> system;
    Entity a, b, c;
};

TEST_F(CurrentQuestTrackingTest, AQuestChangeMarksTheFrameAndRetagsItsTargets) {
    // b is in both lists: a is tagged from the first, c from the second, and b must end up with
    // the override kind, which gives "coo".
    factory->conditionTargets = {a, b};
    factory->overrideTargets = {{b}, {c}};
    quests->current = Quest("Q1", true, false, true);
    Frame();
    EXPECT_EQ(world.GetStash<PermanentHintComponent>().Get(Holder()).currentQuest, quests->current);
    EXPECT_TRUE(Changed());
    EXPECT_TRUE(factory->includedInactive);
    EXPECT_EQ(Tags(), "coo") << "an entity found by both ends up an override target";
    EndFrame();

    // The quest is unchanged, so the mark from the last frame must be gone and no new one set.
    Frame();
    EXPECT_FALSE(Changed()) << "the same quest marks nothing";
    EndFrame();

    world.GetStash<HintTargetComponent>().Set(c, {});
    // Q2 lists only c, now as a condition target. a and b must lose their tags, and c must no
    // longer read as an override target, so "coo" becomes "--c".
    factory->conditionTargets = {c};
    factory->overrideTargets = {};
    quests->current = Quest("Q2");
    Frame();
    EXPECT_TRUE(Changed());
    EXPECT_EQ(Tags(), "--c") << "the last quest's tags are gone";
    EndFrame();

    // Having no quest is a change as well: the frame is marked and the tags go, but the holder
    // stays, with a null quest.
    quests->current = nullptr;
    Frame();
    EXPECT_TRUE(Changed());
    EXPECT_EQ(world.GetStash<PermanentHintComponent>().Get(Holder()).currentQuest, nullptr);
    EXPECT_EQ(Tags(), "---");
}

TEST_F(CurrentQuestTrackingTest, QuestsWithoutTheirArrowTagNothing) {
    struct Case {
        const char* name;
        bool showArrow;
        bool disableShowMe;
    };
    // Both lists hold an entity and the quests below use overrides, so an empty result can only
    // come from the quest's flags.
    factory->conditionTargets = {a};
    factory->overrideTargets = {{b}};
    int n = 0;
    for (const Case& row : {Case{"showArrow off", false, false}, Case{"disableShowMe", true, true},
                            Case{"disableShowMe with override", true, true}}) {
        // A new id for each row makes it a new quest, so the change must be marked even though
        // nothing is tagged.
        quests->current = Quest("Q" + std::to_string(++n), row.showArrow, row.disableShowMe, true);
        Frame();
        EXPECT_TRUE(Changed()) << row.name;
        EXPECT_EQ(Tags(), "---") << row.name;
        EndFrame();
    }
}

TEST_F(CurrentQuestTrackingTest, AKindWithoutWorldTargetsTagsNothingAndLogsOncePerQuest) {
    Kestrel::Testing::LogCapture log;
    // A tag left from before must be cleared even though finding the new targets fails.
    world.GetStash<HintTargetComponent>().Set(a, {});
    quests->current = Quest("Q_CARRIAGE", true, false, false, std::make_shared<Conditions::BuildCarriageData>());
    // The exception from the target lookup must not leave the update, and the quest still counts
    // as changed.
    EXPECT_NO_THROW(Frame());
    EXPECT_EQ(Tags(), "---");
    EXPECT_TRUE(Changed());
    EndFrame();
    // A second model of the same quest (a new visit) does not log again.
    quests->current = Quest("Q_CARRIAGE", true, false, false, std::make_shared<Conditions::BuildCarriageData>());
    Frame();
    int errors = 0;
    for (const auto& entry : log.Entries()) {
        // Only errors are counted, so other log output does not disturb the test.
        if (entry.type == Kestrel::Engine::LogType::Error) {
            ++errors;
            EXPECT_NE(entry.message.find("Q_CARRIAGE"), std::string::npos);
        }
    }
    // The capture covers both frames, and the lookup throws for this kind each time it is asked,
    // so one error means that the second was held back by the quest's id.
    EXPECT_EQ(errors, 1);
}

TEST_F(CurrentQuestTrackingTest, DisposingDestroysTheHolder) {
    // A frame runs first, so that there is a holder to find.
    Frame();
    // The handle is taken before Dispose, because afterwards the filter has no holder left to
    // return.
    const Entity holder = Holder();
    system->Dispose();
    EXPECT_FALSE(holder.IsAlive());
}

}  // namespace
}  // namespace Cobbleton::Quest
