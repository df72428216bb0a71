/*
 * Builds the locomotive's template from the game's own data models and compares the outcome with
 * hand-written expectations. For each test the fixture loads the models through a content system,
 * then wires item loader, carriage loader and builder over one world, one database and one asset
 * loader. A build writes two components onto the entity handed to it: the layout of carriages per
 * level and the locomotive's own levels. The first test follows a successful build into both
 * components, the database and an aspect read over the layout. The second makes one asset fail and
 * expects neither component.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameDataAssets.h"
#include "app/models/AddressableModelsRepositoryInitializer.h"
#include "app/models/ModelsRepository.h"
#include "core/addressables/AddressableClient.h"
#include "core/addressables/AddressableExceptions.h"
#include "home/carriages/CarriageTemplate.h"
#include "home/carriages/CarriageTemplateLoader.h"
#include "home/locomotive/LocomotiveAspect.h"
#include "home/locomotive/LocomotiveTemplateBuilder.h"
#include "items/ItemsTestSupport.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "platform/addressables/ContentSystem.h"
#include "platform/engine/Debug.h"
#include "stages/spawn/CountedItemLoader.h"
#include "stages/train/TrainDataModels.h"
#include "support/FrameHarness.h"
#include "world/database/MemoryRuntimeDatabase.h"

namespace Cobbleton::Testing {
namespace {

// The pack's models, and the loaders of a stage over assets that all load as none.
class LocomotiveTemplateTest : public ::testing::Test {
protected:
    // Loads the models anew for each test. A failed ASSERT here is fatal, so GoogleTest skips the
    // test body and the tests can use both models without null checks.
    void SetUp() override {
        auto content = std::make_shared<Kestrel::Content::ContentSystem>(
            harness.loop,
            Kestrel::Content::ContentSettings{COBBLETON_ASSETS_DIR, {}, std::filesystem::temp_directory_path() / "unused", 0},
            nullptr, nullptr);
        // The provider is registered before the initializer starts, so the game's data assets can
        // be resolved as soon as the load asks for them.
        Kestrel::DataAssetRegistry::RegisterProvider(content->Providers(), App::GameDataAssets());
        auto client = std::make_shared<Kestrel::AddressableAssets::Client::AddressableClient>(
            std::make_shared<Kestrel::AddressableAssets::Settings::AddressableSettings>(),
            std::make_shared<Kestrel::AddressableAssets::Client::AddressableExceptionInterpreter>());
        App::AddressableModelsRepositoryInitializer initializer(client, repository, content, App::ModelsLabel);
        auto load = initializer.InitializeAsync({});
        // The load advances as the harness runs frames. The limit of ten turns a load that hangs
        // into a failed assertion below rather than an endless loop.
        for (int i = 0; i < 10 && !load.IsCompleted(); ++i) {
            harness.RunFrame();
        }
        // The exception's description is printed with the failure, because the status alone would
        // not tell which model could not be loaded.
        ASSERT_TRUE(load.IsCompletedSuccessfully()) << Kestrel::Engine::DescribeException(load.Exception());
        locomotive = repository->GetModel<Stages::LocomotiveDataModel>(Stages::LocomotiveDataModel::TypeName);
        warehouse = repository->GetModel<Stages::WarehouseDataModel>("CARRIAGE_WAREHOUSE");
        ASSERT_NE(locomotive, nullptr);
        ASSERT_NE(warehouse, nullptr);
    }
    const std::string& ItemId(const Items::CountedEntityItem& item) { return item.Id(); }

    // Declared first, so it is destroyed last and the loop outlives the members below that may
    // still refer to it.
    Kestrel::Testing::FrameHarness harness;
    std::shared_ptr<App::ModelsRepository> repository = std::make_shared<App::ModelsRepository>();
    std::shared_ptr<Stages::LocomotiveDataModel> locomotive;
    std::shared_ptr<Stages::WarehouseDataModel> warehouse;

    // The default initializers below read items.cobble, and members are initialized in declaration
    // order, so this one must stay above them.
    ItemWorld items;
    // One instance serves the item loader, the carriage loader and the builder. A test can
    // therefore make any of their requests fail through one field and find the requested keys in
    // one list.
    std::shared_ptr<NullAssetLoader> assets = std::make_shared<NullAssetLoader>();
    // Shared by both loaders, which lets a test see by id which templates a build left behind.
    std::shared_ptr<Ecs::Database::MemoryRuntimeDatabase> database = std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    std::shared_ptr<Stages::CountedItemLoader> counted = std::make_shared<Stages::CountedItemLoader>(
        std::make_shared<Items::ItemTemplateLoader>(items.cobble, database, assets, Items::ItemTemplateLoader::Delegates{}));
    std::shared_ptr<Home::CarriageTemplateLoader> carriages = std::make_shared<Home::CarriageTemplateLoader>(
        counted, items.cobble, database, assets, Home::CarriageTemplateLoader::Delegates{});
    Home::LocomotiveTemplateBuilder builder{items.cobble, carriages, counted, assets};
};

// The build is complete as soon as the call returns, with no frame run in between, since the asset
// loader has nothing to wait for.
TEST_F(LocomotiveTemplateTest, ThePacksLocomotiveOffersItsCarriagesAndPlacesPerLevel) {
    const Entity templateEntity = items.world->CreateEntity();
    auto build = builder.BuildAsync(templateEntity, locomotive, {});
    ASSERT_TRUE(build.IsCompletedSuccessfully()) << Kestrel::Engine::DescribeException(build.Exception());

    const auto& layout = items.world->GetStash<Home::LocomotiveTemplate>().Get(templateEntity);
    ASSERT_EQ(layout.levels.size(), 2u);
    struct Entry {
        bool hasModel, reserved, prebuilt;
        std::string uniqueId;
        int line, index;
        int price;  // RES_WOOD of the build price; -1 without build info, 0 a free build
        // The default keeps the warehouse rows short. A row without a model, such as place 4,
        // carries it too, but the loop does not compare it there.
        std::string model = "CARRIAGE_WAREHOUSE";
    };
    const std::vector<Entry> level0 = {
        {true, false, false, "", 0, 0, 3},                                        // offered
        {true, true, true, "WAREHOUSE_START", 0, 0, 3},                           // place 1, prebuilt
        {true, true, false, "", 0, 1, 3},                                         // place 2
        {true, true, true, "RECEPTION_START", 1, 0, 0, "CARRIAGE_RECEPTION"},     // place 3, prebuilt
        {false, true, false, "", 1, 1, -1},                                       // place 4, no carriage
        {true, true, true, "FACTORY_START", 2, 0, 0, "CARRIAGE_FACTORY"},         // place 5, prebuilt
        {true, true, true, "WORKSHOP_START", 2, 1, 0, "CARRIAGE_WORKSHOP"},       // place 6, prebuilt
    };
    // A reference into the stored component, used until the last line of the test, so the template
    // must stay on its entity.
    const auto& entries = layout.levels[0].carriageModels;
    // A fatal check, because the loop indexes level0 with positions taken from entries.
    ASSERT_EQ(entries.size(), level0.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        const Entry& expected = level0[i];
        EXPECT_EQ(entries[i].model() != nullptr, expected.hasModel);
        if (expected.hasModel) {
            EXPECT_EQ(entries[i].model()->Id(), expected.model);
        }
        EXPECT_EQ(entries[i].isReserved(), expected.reserved);
        EXPECT_EQ(entries[i].slot().prebuilt, expected.prebuilt);
        EXPECT_EQ(entries[i].slot().uniqueId, expected.uniqueId);
        EXPECT_EQ(entries[i].slot().lineIndex, expected.line);
        EXPECT_EQ(entries[i].slot().carriageIndex, expected.index);
        // Three cases: -1 expects no build info, 0 expects build info with an empty price, and a
        // positive number expects exactly one price item. The starting reception has 0 and is
        // free, while a prebuilt warehouse still carries its price of 3 wood.
        if (expected.price < 0) {
            EXPECT_EQ(entries[i].buildInfo(), nullptr);
        } else if (expected.price == 0) {
            ASSERT_NE(entries[i].buildInfo(), nullptr);
            EXPECT_TRUE(entries[i].buildInfo()->price.empty());
        } else {
            ASSERT_NE(entries[i].buildInfo(), nullptr);
            // Fatal, since the next two lines read price[0].
            ASSERT_EQ(entries[i].buildInfo()->price.size(), 1u);
            EXPECT_EQ(ItemId(entries[i].buildInfo()->price[0]), "RES_WOOD");
            EXPECT_EQ(entries[i].buildInfo()->price[0].count, expected.price);
        }
    }
    // The second level exists but adds no carriages of its own.
    EXPECT_TRUE(layout.levels[1].carriageModels.empty());

    // The locomotive's own levels, as a carriage's.
    const auto& own = items.world->GetStash<Home::CarriageTemplate>().Get(templateEntity);
    // The same entity also carries a CarriageTemplate, so code that reads carriage levels can read
    // the locomotive's in the same way.
    EXPECT_EQ(own.modelId, "LOCOMOTIVE");
    ASSERT_EQ(own.levels.size(), 2u);
    // A price belongs to the level it leads to: the first level has none, and reaching the second
    // costs 5 gold and takes 30.
    EXPECT_TRUE(own.levels[0].upgradePrice.empty());
    ASSERT_EQ(own.levels[1].upgradePrice.size(), 1u);
    EXPECT_EQ(ItemId(own.levels[1].upgradePrice[0]), "RES_GOLD");
    EXPECT_EQ(own.levels[1].upgradePrice[0].count, 5);
    EXPECT_EQ(own.levels[1].constructionTime, 30);

    // The offered warehouse's template was built on the way; the reserved places load none.
    ASSERT_TRUE(database->Has("CARRIAGE_WAREHOUSE"));
    // The database is checked before this call because the load could itself put the template
    // there. Its result is the entity that holds the template.
    auto warehouseLoad = carriages->LoadAsync(warehouse, {});
    ASSERT_TRUE(warehouseLoad.IsCompletedSuccessfully());
    const auto& carriage = items.world->GetStash<Home::CarriageTemplate>().Get(warehouseLoad.Result());
    ASSERT_EQ(carriage.levels.size(), 2u);
    EXPECT_EQ(carriage.levels[0].constructionTime, 20);
    EXPECT_EQ(carriage.levels[1].constructionTime, 40);
    EXPECT_EQ(carriage.levels[1].upgradePrice[0].count, 4);
    // Requirements are zero-based indices like the levels themselves, so the warehouse's second
    // level needs the locomotive at index 1, its second level.
    EXPECT_EQ(carriage.levels[0].locomotiveLevelIndexRequirement, 0);
    EXPECT_EQ(carriage.levels[1].locomotiveLevelIndexRequirement, 1);
    // The keys are looked up without regard to order or repetition, so the build may ask in
    // another sequence or more than once.
    for (const char* key : {"Train/LocomotiveSkin_1", "Train/LocomotiveSkin_2", "Train/WarehouseSkin_1",
                            "Train/CarriageStub", "Train/ComingSoonCarriage", "Train/PlayerFigure"}) {
        EXPECT_NE(std::find(assets->asked.begin(), assets->asked.end(), key), assets->asked.end()) << key;
    }

    // Over this layout: six entries with a model, the offered one counted once.
    const Entity engine = items.world->CreateEntity();
    items.world->GetStash<Home::LocomotiveComponent>().Set(engine, {});
    // Points the engine at the built template with level index 0, which makes the aspect read the
    // seven entries checked above.
    items.world->GetStash<Home::BaseCarriageComponent>().Set(engine, {templateEntity, 0});
    const auto aspect = items.world->GetAspectFactory<Home::LocomotiveAspect>().Get(engine);
    // Seven entries less place 4, which has no model, leaves 6.
    EXPECT_EQ(aspect.CarriageModelsCount(), 6);
    // Places 1 and 2 hold the same warehouse model as the offered entry, yet its count stays 1
    // because reserved entries are not added to it.
    EXPECT_EQ(aspect.GetModelCount(entries[0]), 1);
}

// The failing key is set before the build starts. Neither component may be present afterwards, so
// a caller never finds a half-filled template on the entity.
TEST_F(LocomotiveTemplateTest, AFailedLoadFailsTheBuildAndSetsNothing) {
    assets->failing = "Train/LocomotiveSkin_2";
    const Entity templateEntity = items.world->CreateEntity();
    auto build = builder.BuildAsync(templateEntity, locomotive, {});
    ASSERT_EQ(build.Status(), Kestrel::TaskStatus::Faulted);
    (void)build.Exception();
    EXPECT_FALSE(items.world->GetStash<Home::LocomotiveTemplate>().Has(templateEntity));
    EXPECT_FALSE(items.world->GetStash<Home::CarriageTemplate>().Has(templateEntity));
}

}  // namespace
}  // namespace Cobbleton::Testing
