/*
 * Loads the asset pack's models through the addressables client into a repository, then checks
 * that the train's models came out with the right values and point at each other. Control runs
 * from component and provider registration, through a load driven frame by frame, to lookups by
 * id. The checks use the in-memory objects the load left behind, so a link counts as right when it
 * yields the very object the repository holds. Registration has to come before the load starts,
 * and the load has to finish before the first lookup.
 */
#include <gtest/gtest.h>

#include "app/GameDataAssets.h"
#include "app/models/AddressableModelsRepositoryInitializer.h"
#include "app/models/ModelsRepository.h"
#include "combat/Registration.h"
#include "core/addressables/AddressableClient.h"
#include "core/addressables/AddressableExceptions.h"
#include "home/inhabitants/InhabitantHomeDataModel.h"
#include "home/workshop/WorkshopCarriage.h"
#include "platform/addressables/ContentSystem.h"
#include "platform/engine/Debug.h"
#include "stages/train/TrainDataModels.h"
#include "support/FrameHarness.h"

namespace Cobbleton::App {
namespace {

using namespace Kestrel;

// The train's models of the pack load with the models label and link to each other.
TEST(TrainModelsTest, ThePacksLocomotiveAndWarehouseLoad) {
    // The levels of the pack's models carry modification kinds.
    Combat::RegisterComponents();
    // The harness owns the loop that the content system below runs on, so it is created first and
    // outlives it.
    Testing::FrameHarness harness;
    // One content system serves both steps: the provider is registered on it, and the initializer
    // later loads through it.
    auto content = std::make_shared<Kestrel::Content::ContentSystem>(
        harness.loop,
        Kestrel::Content::ContentSettings{COBBLETON_ASSETS_DIR, {}, std::filesystem::temp_directory_path() / "unused", 0},
        nullptr, nullptr);
    // The provider goes in before InitializeAsync runs, so the data asset types are known when the
    // load asks for them.
    DataAssetRegistry::RegisterProvider(content->Providers(), GameDataAssets());
    auto client = std::make_shared<AddressableAssets::Client::AddressableClient>(
        std::make_shared<AddressableAssets::Settings::AddressableSettings>(),
        std::make_shared<AddressableAssets::Client::AddressableExceptionInterpreter>());
    auto repository = std::make_shared<ModelsRepository>();
    AddressableModelsRepositoryInitializer initializer(client, repository, content, ModelsLabel);
    auto load = initializer.InitializeAsync({});
    // Ten frames bound the wait. A load that stalls leaves the loop unfinished and fails the next
    // assertion instead of hanging the test run.
    for (int i = 0; i < 10 && !load.IsCompleted(); ++i) {
        harness.RunFrame();
    }
    // Fatal, because each later check reads the repository this load fills. The streamed
    // description is evaluated only when the assertion fails, so a successful load never asks for
    // its exception.
    ASSERT_TRUE(load.IsCompletedSuccessfully()) << Engine::DescribeException(load.Exception());

    // The locomotive is looked up by its type name, while the carriages use ids written in the
    // pack.
    const auto locomotive = repository->GetModel<Stages::LocomotiveDataModel>(Stages::LocomotiveDataModel::TypeName);
    const auto warehouse = repository->GetModel<Stages::WarehouseDataModel>("CARRIAGE_WAREHOUSE");
    ASSERT_NE(locomotive, nullptr);
    ASSERT_NE(warehouse, nullptr);

    const auto reception = repository->GetModel<Stages::ReceptionDataModel>("CARRIAGE_RECEPTION");
    const auto factory = repository->GetModel<Stages::FactoryDataModel>("CARRIAGE_FACTORY");
    const auto workshop = repository->GetModel<Home::WorkshopCarriageDataModel>("CARRIAGE_WORKSHOP");
    // The size check is fatal so that indexes 0 to 5 below are known to exist.
    ASSERT_EQ(locomotive->reservedCarriageSlots.size(), 6u);
    // Compared by identity, not by content: a second copy of the warehouse with equal values would
    // fail here. Slots 0 and 1 share that one object.
    EXPECT_EQ(locomotive->reservedCarriageSlots[0].carriage.Get(), warehouse);
    EXPECT_EQ(locomotive->reservedCarriageSlots[1].carriage.Get(), warehouse);
    EXPECT_EQ(locomotive->reservedCarriageSlots[2].carriage.Get(), reception);
    EXPECT_TRUE(locomotive->reservedCarriageSlots[3].IsCarriageEmpty());
    EXPECT_EQ(locomotive->reservedCarriageSlots[4].carriage.Get(), factory);
    // The slot number is stored data, separate from the position in the list: index 4 holds number
    // 5.
    EXPECT_EQ(locomotive->reservedCarriageSlots[4].locomotiveSlot, 5);
    EXPECT_EQ(locomotive->reservedCarriageSlots[5].carriage.Get(), workshop);
    EXPECT_TRUE(locomotive->reservedCarriageSlots[5].prebuilt);
    EXPECT_EQ(locomotive->reservedCarriageSlots[5].uniqueId, "WORKSHOP_START");
    ASSERT_EQ(locomotive->carriages.size(), 1u);
    EXPECT_EQ(locomotive->carriages[0].Get(), warehouse);
    ASSERT_EQ(warehouse->Levels().size(), 2u);
    // Levels() gives pointer-like entries, while the levels field read below holds the values
    // directly. Index 1 is the second level in both.
    EXPECT_EQ(warehouse->Levels()[1]->locomotiveLevel, 2);
    ASSERT_EQ(warehouse->levels[1].capacity.size(), 2u);
    // The resource link has to be resolved through Get() before its item can be named; the count
    // sits beside the link and needs no resolving.
    EXPECT_EQ(warehouse->levels[1].capacity[0].Get().item->Id(), "RES_WOOD");
    EXPECT_EQ(warehouse->levels[1].capacity[0].count, 40);

    // The factory's levels and role, and a home inhabitant's levels.
    EXPECT_EQ(reception->Levels().size(), 2u);
    ASSERT_EQ(factory->levels.size(), 2u);
    EXPECT_EQ(factory->inhabitantRole, Home::InhabitantRole::Any);
    EXPECT_FALSE(factory->failedToStoreMessage.IsEmpty());
    // Same item id as in the warehouse's capacity, reached here from another model, so links to
    // one resource work from several places.
    EXPECT_EQ(factory->levels[1].resource.Get().item->Id(), "RES_WOOD");
    EXPECT_EQ(factory->levels[1].resource.count, 2);
    EXPECT_FLOAT_EQ(factory->levels[1].duration, 1.5f);
    EXPECT_EQ(factory->levels[1].capacity, 10);
    EXPECT_EQ(factory->levels[1].crew, 2);
    EXPECT_EQ(factory->levels[1].constructionTime, 3);
    // The workshop: the bat's recipe at level 1, the helmet's at level 2, its master behind one condition.
    ASSERT_NE(workshop, nullptr);
    ASSERT_EQ(workshop->levels.size(), 2u);
    ASSERT_EQ(workshop->levels[0].recipes.size(), 1u);
    // Two links are followed here: from the level to the recipe, then from the recipe to the item
    // it makes.
    EXPECT_EQ(workshop->levels[0].recipes[0].Get()->Item()->Id(), "EQUIP_BAT");
    ASSERT_EQ(workshop->levels[1].recipes.size(), 1u);
    EXPECT_EQ(workshop->levels[1].recipes[0].Get()->Item()->Id(), "EQUIP_HELMET");
    EXPECT_EQ(workshop->activateConditions.size(), 1u);
    EXPECT_EQ(workshop->masterPrefab.key, "Train/WorkshopMaster");
    const auto inhabitant = repository->GetModel<Home::InhabitantHomeDataModel>("INH_HOME_2");
    EXPECT_EQ(inhabitant->role, Home::InhabitantRole::Food);
    // Three levels are required before index 2, the last of them, is read.
    ASSERT_EQ(inhabitant->levels.size(), 3u);
    EXPECT_EQ(inhabitant->levels[2].productivity, 3);
    EXPECT_EQ(inhabitant->levels[2].receptionLevelRequired, 2);
    ASSERT_EQ(inhabitant->levels[2].price.size(), 1u);
    EXPECT_EQ(inhabitant->levels[2].price[0].count, 12);
    EXPECT_EQ(inhabitant->skin.key, "Train/InhabitantFigure_2");
}

}  // namespace
}  // namespace Cobbleton::App
