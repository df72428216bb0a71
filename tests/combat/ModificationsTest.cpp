/*
 * Checks how modification arrays enter, replace each other in and leave a unit's storage, how
 * conditionals are expanded in lookups, and how the factory builds an array from data. The system
 * tests put requests on one-frame entities, run a frame, and then read the order of hook calls in
 * the shared journal and the content of the unit's ModificationStorage. The storage tests need no
 * world and query a hand-filled storage. The factory tests hold each creation open through a
 * completion source, so they decide in what order the creations finish.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "combat/attack/AttackProcess.h"
#include "combat/modifications/AddModifications.h"
#include "combat/modifications/ModificationStorage.h"
#include "combat/modifications/ModificationSystem.h"
#include "combat/modifications/ModificationsFactory.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/Task.h"
#include "world/WorldTestSupport.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Combat {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

// Writes every hook call into a shared journal.
class JournalModification : public IModification {
public:
    // The journal is held by pointer and not owned, so it must outlive this object and its copies.
    JournalModification(std::vector<std::string>& journal, std::string name)
        : journal_(&journal), name_(std::move(name)) {}
    void OnAdd(World&, Entity) override { journal_->push_back(name_ + " add"); }
    void OnUpdate(World&, Entity) override { journal_->push_back(name_ + " update"); }
    void OnRemove(World&, Entity) override { journal_->push_back(name_ + " remove"); }
    void Modify(World&, Entity) override { journal_->push_back(name_ + " modify"); }
    // A copy shares the journal pointer, so its calls land in the same list under the same name.
    std::shared_ptr<IModification> Copy() const override {
        return std::make_shared<JournalModification>(*this);
    }

private:
    std::vector<std::string>* journal_;
    std::string name_;
};

// A conditional with silent hooks, for tests that care about what it nests and not about its own
// calls.
class TestConditional final : public ConditionalModification {
public:
    void OnAdd(World&, Entity) override {}
    void OnUpdate(World&, Entity) override {}
    void OnRemove(World&, Entity) override {}
    void Modify(World&, Entity) override {}
    std::shared_ptr<IModification> Copy() const override { return std::make_shared<TestConditional>(*this); }
    // Lets a test turn the condition by hand. It is tracked per unit, so turning it on for one
    // unit leaves the others off.
    void Switch(Entity unit, bool met) { SetMet(unit, met); }
};

// Runs the modification systems over one unit that starts with an empty storage. Add and Remove
// merely queue a change; it is applied when the next frame runs.
class ModificationSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        // Order matters: storage changes and updates come before the attack hooks, so a marker
        // frame logs the update ahead of the modify calls. The cleanup comes last so that request
        // entities live until they have been served.
        group->AddSystem(std::make_shared<ModificationSystem>());
        group->AddSystem(std::make_shared<AttackModificationSystem>());
        group->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
        world->AddSystemsGroup(0, group);
        Testing::RunFrame(*world);
        unit = world->CreateEntity();
        world->GetStash<ModificationStorage>().Add(unit);
    }
    // Disposes the world while the journal still exists. The journal is declared after the world
    // and so is destroyed first, and stored modifications point to it.
    void TearDown() override { world->Dispose(); }

    std::shared_ptr<IModification> Make(const std::string& name) {
        return std::make_shared<JournalModification>(journal, name);
    }
    // A request lives for one frame, since the cleanup system destroys its entity at the end of
    // the frame that serves it. Later changes need a fresh one.
    Entity Request() { return Ecs::Extensions::CreateOneFrameEntity(*world); }
    // The key names the array within the unit's storage. It may be a separate entity or the unit
    // itself; the tests do both.
    void Add(Entity request, Entity key, ModificationArray array) {
        world->GetStash<AddModifications>().Set(request, {unit, key, std::move(array)});
    }
    void Remove(Entity request, Entity key) {
        world->GetStash<RemoveModifications>().Set(request, {unit, key});
    }
    ModificationStorage& Storage() { return world->GetStash<ModificationStorage>().Get(unit); }
    // Lists the keys in the storage's own iteration order, which is also the order in which the
    // arrays get their updates.
    std::vector<Entity> Keys() {
        std::vector<Entity> keys;
        for (const auto& [key, array] : Storage().modifications) {
            keys.push_back(key);
        }
        return keys;
    }

    std::shared_ptr<World> world;
    Entity unit;
    std::vector<std::string> journal;
};

TEST_F(ModificationSystemTest, ALevelChangeRunsEveryOldRemoveBeforeAnyNewAddAndKeepsOnlyTheNewArray) {
    // The first frame brings the old array into storage; clearing the journal then drops its two
    // add entries.
    Add(Request(), unit, {Make("old1"), Make("old2")});
    Testing::RunFrame(*world);
    journal.clear();

    const Entity change = Request();
    // Both components sit on one request entity. The removal has to be served before the addition,
    // otherwise the new array under the same key would be the one taken out.
    Remove(change, unit);
    const ModificationArray next{Make("new1"), Make("new2")};
    Add(change, unit, next);
    Testing::RunFrame(*world);

    // The removed array gets no update in its last frame, the new one none in its first.
    EXPECT_EQ(journal, (std::vector<std::string>{"old1 remove", "old2 remove", "new1 add", "new2 add"}));
    ASSERT_EQ(Storage().modifications.size(), 1u);
    // Shared pointers compare by address, so this demands the very objects that were added and not
    // copies.
    EXPECT_EQ(Storage().modifications.at(unit), next);
    EXPECT_FALSE(change.IsAlive()) << "the request entity is consumed";
}

TEST_F(ModificationSystemTest, KeysAreServedInAdditionOrderAndANewKeyTakesTheFreedPlace) {
    const Entity first = world->CreateEntity();
    const Entity second = world->CreateEntity();
    const Entity third = world->CreateEntity();
    Add(Request(), first, {Make("a")});
    Add(Request(), second, {Make("b")});
    Testing::RunFrame(*world);
    EXPECT_EQ(Keys(), (std::vector<Entity>{first, second}));

    // Removing the first key frees its place and the key added in the same frame fills it: first,
    // second becomes third, second rather than second, third.
    Remove(Request(), first);
    Add(Request(), third, {Make("c")});
    Testing::RunFrame(*world);
    EXPECT_EQ(Keys(), (std::vector<Entity>{third, second}));

    journal.clear();
    Testing::RunFrame(*world);
    EXPECT_EQ(journal, (std::vector<std::string>{"c update", "b update"}));
}

TEST_F(ModificationSystemTest, EmptyArraysAndAbsentKeysCallNoHookButConsumeTheirRequests) {
    const Entity key = world->CreateEntity();
    // An empty array still makes an entry, which the second half of the test removes again.
    Add(Request(), key, {});
    Testing::RunFrame(*world);
    EXPECT_TRUE(Storage().modifications.contains(key));

    const Entity absent = Request();
    // This key was created just now and stored nowhere, so the removal finds nothing to take out.
    Remove(absent, world->CreateEntity());
    Remove(Request(), key);
    Testing::RunFrame(*world);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(Storage().modifications.empty());
    EXPECT_FALSE(absent.IsAlive());
}

TEST_F(ModificationSystemTest, AnAdditionUnderAStoredKeyRemovesTheStoredArrayFirst) {
    const Entity key = world->CreateEntity();
    Add(Request(), key, {Make("first")});
    Testing::RunFrame(*world);
    journal.clear();

    // No RemoveModifications is sent. Unlike with an explicit removal, the stored array still gets
    // its update this frame, because additions are served after updates and the old array is taken
    // out at that point.
    Add(Request(), key, {Make("second")});
    Testing::RunFrame(*world);
    EXPECT_EQ(journal, (std::vector<std::string>{"first update", "first remove", "second add"}));
    EXPECT_EQ(Storage().modifications.size(), 1u);
}

TEST_F(ModificationSystemTest, AttackFramesCallModifyOncePerMarker) {
    Add(Request(), unit, {Make("weapon")});
    Testing::RunFrame(*world);
    journal.clear();

    // Two different markers in one frame give two modify calls, after the frame's single update.
    world->GetStash<StartAttackFrame>().Add(unit);
    world->GetStash<DoAttackFrame>().Add(unit);
    world->Update(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"weapon update", "weapon modify", "weapon modify"}));
}

TEST(ModificationStorageTest, GetModificationsExpandsOnlyMetConditionalsOneLevelDeep) {
    std::vector<std::string> journal;
    auto weapon = std::make_shared<JournalModification>(journal, "w");
    auto nested = std::make_shared<JournalModification>(journal, "n");
    auto inner = std::make_shared<TestConditional>();
    inner->modifications = {std::make_shared<JournalModification>(journal, "deep")};
    const Entity unit{1, 2, 1};
    // Met from the start, so that the deep modification is missing because of the depth limit and
    // not because of an unmet condition.
    inner->Switch(unit, true);
    auto conditional = std::make_shared<TestConditional>();
    conditional->modifications = {nested, inner};

    ModificationStorage storage;
    // The key differs from the unit on purpose: conditions are checked against the unit passed to
    // the lookup, not against the key.
    storage.modifications.insert_or_assign(Entity{1, 1, 1}, ModificationArray{weapon, conditional});

    EXPECT_EQ(storage.GetModifications<JournalModification>(unit).size(), 1u) << "nothing nested while not met";
    EXPECT_EQ(storage.GetModifications<ConditionalModification>(unit).size(), 1u) << "a conditional lists itself";

    conditional->Switch(unit, true);
    EXPECT_EQ(storage.GetModifications<JournalModification>(Entity{1, 3, 1}).size(), 1u)
        << "on for one unit is not on for another";
    const auto found = storage.GetModifications<JournalModification>(unit);
    ASSERT_EQ(found.size(), 2u) << "the inner conditional's own nested one is not reached";
    EXPECT_EQ(found[0], weapon);
    EXPECT_EQ(found[1], nested);
}

TEST(ModificationStorageTest, HasModificationFindsWhatGetModificationsWould) {
    std::vector<std::string> journal;
    auto conditional = std::make_shared<TestConditional>();
    conditional->modifications = {std::make_shared<JournalModification>(journal, "n")};
    const Entity unit{1, 2, 1};
    const Entity other{1, 3, 1};
    ModificationStorage storage;
    storage.modifications.insert_or_assign(Entity{1, 1, 1}, ModificationArray{conditional});

    EXPECT_TRUE(storage.HasModification<ConditionalModification>(unit));
    EXPECT_FALSE(storage.HasModification<JournalModification>(unit)) << "nested while not met";
    // The answer flips with the condition alone; the stored array is not touched between the
    // checks.
    conditional->Switch(unit, true);
    EXPECT_TRUE(storage.HasModification<JournalModification>(unit));
    EXPECT_FALSE(storage.HasModification<JournalModification>(other)) << "met for another unit only";
    EXPECT_FALSE(ModificationStorage{}.HasModification<JournalModification>(unit));
}

// Data whose creation waits for the test to finish it.
class PendingData final : public IModificationData {
public:
    Kestrel::Task<std::shared_ptr<IModification>> CreateAsync(std::shared_ptr<Kestrel::IAssetLoader>,
                                                              Kestrel::CancellationToken) const override {
        // Counted inside a const method, hence the mutable field.
        ++started;
        return source.Task();
    }
    void ReadJson(const Kestrel::Json::Reader&) override {}

    Kestrel::CompletionSource<std::shared_ptr<IModification>> source;
    mutable int started = 0;
};

class ModificationsFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto& element : data) {
            // New data for each test, because a completion source can be finished just once.
            element = std::make_shared<PendingData>();
        }
    }
    std::vector<std::shared_ptr<IModificationData>> List() const { return {data[0], data[1], data[2]}; }

    // A null asset loader will do, since PendingData ignores the one it is handed.
    ModificationsFactory factory{nullptr};
    std::shared_ptr<PendingData> data[3];
    std::vector<std::string> journal;
};

TEST_F(ModificationsFactoryTest, StartsEveryCreationAtOnceAndKeepsTheListOrder) {
    auto load = factory.LoadAsync(List(), {});
    // All three must have started although none has finished. Starting each one after the previous
    // had ended would leave the later counters at 0.
    for (const auto& element : data) {
        EXPECT_EQ(element->started, 1);
    }
    const std::shared_ptr<IModification> made[3] = {std::make_shared<JournalModification>(journal, "a"),
                                                    std::make_shared<JournalModification>(journal, "b"),
                                                    std::make_shared<JournalModification>(journal, "c")};
    // Finished in the order third, first, second. The load stays open until the last of them, and
    // its result follows the list and not the order of completion.
    data[2]->source.TrySetResult(made[2]);
    data[0]->source.TrySetResult(made[0]);
    EXPECT_FALSE(load.IsCompleted());
    data[1]->source.TrySetResult(made[1]);
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ(load.Result(), (ModificationArray{made[0], made[1], made[2]}));
}

TEST_F(ModificationsFactoryTest, OneFailedCreationFailsTheWholeLoad) {
    auto load = factory.LoadAsync(List(), {});
    data[0]->source.TrySetResult(std::make_shared<JournalModification>(journal, "a"));
    // The third creation is left pending, so the load has to fail without waiting for it.
    data[1]->source.TrySetException(std::make_exception_ptr(std::runtime_error("broken modification data")));
    EXPECT_TRUE(load.IsFaulted());
}

}  // namespace
}  // namespace Cobbleton::Combat
