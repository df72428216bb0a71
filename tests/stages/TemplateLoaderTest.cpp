/*
 * Checks how template loaders share, fail and repeat their work, using loaders whose fills stop at
 * a completion source until the test releases them. This lets a test look at the state between the
 * start of a load and its end. The first fixture loader covers loads by model id over one world
 * and database; the item loader further down feeds CountedItemLoader, which loads a list.
 * Completing a source runs the waiting code at once, so results are checked on the next line with
 * no frame in between.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "items/components/ItemDataModels.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "platform/async/CompletionSource.h"
#include "platform/base/Exceptions.h"
#include "stages/spawn/BaseTemplateLoader.h"
#include "stages/spawn/CountedItemLoader.h"
#include "stages/worldobjects/WorldObjectDataModel.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/database/MemoryRuntimeDatabase.h"

namespace Cobbleton::Testing {
namespace {

class ThingModel final : public Stages::WorldObjectDataModel {};

// Set only after the wait in the loader has ended well, so its presence on an entity shows that
// the fill went through.
struct ThingTemplate {
    std::string id;
};

// Fills a template once the test releases the fill.
class ThingLoader final : public Stages::BaseTemplateLoader<ThingModel> {
public:
    using BaseTemplateLoader::BaseTemplateLoader;
    int fills = 0;
    // One source per fill, in the order the fills began: pending[0] ends the first and pending[1]
    // the retry after a failure.
    std::vector<Kestrel::CompletionSource<>> pending;

protected:
    Kestrel::Task<> LoadInternalAsync(Kestrel::Ecs::Entity entity, std::shared_ptr<ThingModel>,
                                      std::string id, Kestrel::CancellationToken) override {
        ++fills;
        pending.emplace_back();
        // The task is taken into a local before waiting, because a later fill may grow the vector
        // and move its sources.
        auto wait = pending.back().Task();
        // An exception set on the source is thrown here, so the template below is not set and the
        // failure passes to the base loader.
        co_await wait;
        World().GetStash<ThingTemplate>().Set(entity, ThingTemplate{id});
    }
};

class TemplateLoaderTest : public ::testing::Test {
protected:
    ~TemplateLoaderTest() override { world->Dispose(); }

    // Makes a new object on each call. Two loads of "THING" therefore share their entity by id and
    // not by model pointer.
    std::shared_ptr<ThingModel> Model(const std::string& id) {
        auto model = std::make_shared<ThingModel>();
        model->SetName(id);
        return model;
    }

    std::shared_ptr<World> world = MakeWorld();
    std::shared_ptr<Ecs::CobbleWorld> cobble = std::make_shared<Ecs::CobbleWorld>(world);
    std::shared_ptr<Ecs::Database::MemoryRuntimeDatabase> database =
        std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    ThingLoader loader{cobble, database, nullptr};
};

TEST_F(TemplateLoaderTest, LoadsOfOneModelShareOneFilledEntity) {
    auto first = loader.LoadAsync(Model("THING"), {});
    auto second = loader.LoadAsync(Model("THING"), {});
    // The second load joined the first while it was still waiting. It must also stay incomplete
    // until the release, or its caller would get an entity without its template.
    ASSERT_EQ(loader.fills, 1);
    EXPECT_FALSE(second.IsCompleted());
    loader.pending[0].TrySetResult();
    ASSERT_TRUE(first.IsCompleted() && second.IsCompleted());
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_EQ(world->GetStash<ThingTemplate>().Get(second.Result()).id, "THING");
}

TEST_F(TemplateLoaderTest, AFailedFillFailsEveryWaiterAndTheNextLoadTriesAgain) {
    auto first = loader.LoadAsync(Model("THING"), {});
    auto second = loader.LoadAsync(Model("THING"), {});
    loader.pending[0].TrySetException(std::make_exception_ptr(Kestrel::InvalidOperationException("broken")));
    EXPECT_EQ(first.Status(), Kestrel::TaskStatus::Faulted);
    EXPECT_EQ(second.Status(), Kestrel::TaskStatus::Faulted) << "no waiter gets a half-filled entity";
    // An entry left behind here would be found by the next load, which would then return the
    // broken entity instead of filling a new one.
    EXPECT_FALSE(database->Has("THING"));
    (void)first.Exception();
    (void)second.Exception();

    auto retry = loader.LoadAsync(Model("THING"), {});
    // The count goes from 1 to 2, which shows that the failure was not kept as the answer for this
    // id.
    EXPECT_EQ(loader.fills, 2);
    loader.pending[1].TrySetResult();
    EXPECT_EQ(retry.Status(), Kestrel::TaskStatus::Succeeded);
}

TEST_F(TemplateLoaderTest, NoModelFailsNamingIt) {
    // The null model is reported through the task and not thrown from the call, so the exception
    // has to be taken out and rethrown. One of another type would pass the catch and fail the
    // test.
    auto load = loader.LoadAsync(nullptr, {});
    ASSERT_EQ(load.Status(), Kestrel::TaskStatus::Faulted);
    try {
        std::rethrow_exception(load.Exception());
    } catch (const Kestrel::ArgumentNullException& failure) {
        EXPECT_STREQ(failure.what(), "model is null. Can't get template.");
    }
}

// Item templates filled when the test says; the entity each model's template lives on is kept.
class FakeItemLoader final : public Items::ItemTemplateLoader {
public:
    FakeItemLoader(std::shared_ptr<Ecs::ICobbleWorld> world,
                   std::shared_ptr<Ecs::Database::IRuntimeDatabase> database)
        : ItemTemplateLoader(std::move(world), std::move(database), nullptr, {}) {}

    std::vector<Kestrel::CompletionSource<>> fills;
    std::map<std::string, Kestrel::Ecs::Entity> entities;

protected:
    // Notes the entity before waiting, so the test can compare it with the result later. No
    // template is set, since only the entity and the order matter here.
    Kestrel::Task<> LoadInternalAsync(Kestrel::Ecs::Entity entity, std::shared_ptr<const Items::ItemDataModel>,
                                      std::string id, Kestrel::CancellationToken) override {
        entities[id] = entity;
        fills.emplace_back();
        auto fill = fills.back().Task();
        co_await fill;
    }
};

std::shared_ptr<const Items::ItemDataModel> Item(const std::string& id) {
    auto model = std::make_shared<Items::ResourceDataModel>();
    model->SetName(id);
    return model;
}

TEST_F(TemplateLoaderTest, CountedItemsLoadTogetherAndKeepTheirOrder) {
    auto items = std::make_shared<FakeItemLoader>(cobble, database);
    Stages::CountedItemLoader counted(items);
    auto load = counted.LoadAsync(std::vector<Items::CountedItem>{{Item("WOOD"), 3}, {Item("STONE"), 5}}, {});
    ASSERT_EQ(items->fills.size(), 2u) << "every item starts at once";
    // STONE, the second item, is released first. If results were collected as the fills end, it
    // would come out first with its count of 5; the list must still read WOOD 3, STONE 5.
    items->fills[1].TrySetResult();
    EXPECT_FALSE(load.IsCompleted()) << "the list waits for every item";
    items->fills[0].TrySetResult();
    ASSERT_EQ(load.Status(), Kestrel::TaskStatus::Succeeded);
    const auto& result = load.Result();
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].count, 3);
    EXPECT_EQ(result[0].item, items->entities["WOOD"]) << "the first item stays first though it filled last";
    EXPECT_EQ(result[1].count, 5);
    EXPECT_EQ(result[1].item, items->entities["STONE"]);

    // With nothing to wait for, the load is complete as soon as the call returns.
    auto none = counted.LoadAsync(std::vector<Items::CountedItem>{}, {});
    ASSERT_EQ(none.Status(), Kestrel::TaskStatus::Succeeded);
    EXPECT_TRUE(none.Result().empty());
}

}  // namespace
}  // namespace Cobbleton::Testing
