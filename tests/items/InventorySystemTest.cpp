/*
 * Runs the inventory system against a real save folder to check how saved counts, start items and
 * template loading lead to an initialized model. Start builds and wakes a system over the current
 * model and repository, and Restart writes the save, drops the session's objects and opens the
 * folder again. The asset loader can hold back or fail loads, which lets a test look at the state
 * between waking and initialization. Results are read from the model, from the repository's live
 * state or from the file itself.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/models/ModelsRepository.h"
#include "items/ItemsTestSupport.h"
#include "items/components/BackpackModel.h"
#include "items/components/InventoryModel.h"
#include "items/inventory/InventorySettings.h"
#include "items/inventory/InventoryStateRepository.h"
#include "items/inventory/InventorySystem.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "items/loaders/ResourceLoaderDelegate.h"
#include "stages/StageTestSupport.h"
#include "world/database/MemoryRuntimeDatabase.h"

namespace Cobbleton::Items {
namespace {

class InventorySystemTest : public ::testing::Test {
protected:
    InventorySystemTest() {
        for (const char* id : {"RES_A", "RES_B"}) {
            auto model = std::make_shared<ResourceDataModel>();
            model->SetName(id);
            model->isUnlimited = false;
            models->AddModel(model);
        }
        // A plain item model, not a resource; the test with unknown saved ids needs an id that
        // exists among the models but is no resource.
        auto plain = std::make_shared<ItemDataModel>();
        plain->SetName("ITEM_X");
        models->AddModel(plain);
        for (const auto& [id, count] : std::vector<std::pair<std::string, int>>{{"RES_A", 5}, {"RES_B", 3}}) {
            CountedItemData item;
            item.itemData = App::ModelLink<ItemDataModel>(models->GetModel<ItemDataModel>(id));
            item.count = count;
            settings->startItems.push_back(item);
        }
    }
    // Dispose can reach a system twice, since one test disposes its first system itself, so it has
    // to tolerate a repeated call.
    ~InventorySystemTest() override {
        for (auto& system : systems) {
            system->Dispose();
        }
    }

    // A world start over the storage (a new one for a restart).
    InventorySystem& Start() {
        // The repository is made at the first start and kept, so a second Start without Restart
        // shares both the saved state and the model with the first one.
        if (!repository) {
            repository = std::make_shared<InventoryStateRepository>(storage);
        }
        auto& system = *systems.emplace_back(
            std::make_shared<InventorySystem>(settings, model, models, loader, repository, Kestrel::CancellationToken{}));
        // The world has to be set before OnAwake starts the work.
        system.SetWorld(items.world.get());
        system.OnAwake();
        return system;
    }
    // Imitates leaving and reopening the game. The save is written before the old objects go, and
    // the model, loader, storage and repository are replaced, while the data models, settings,
    // asset loader and ECS world stay as they were.
    void Restart() {
        storage->SaveAll();
        for (auto& system : systems) {
            system->Dispose();
        }
        systems.clear();
        storage = save.OpenStorage();
        // Dropped so that the next Start builds one over the newly opened storage instead of
        // keeping the old state.
        repository.reset();
        model = std::make_shared<InventoryModel>(std::make_shared<BackpackModel>(), analytics, logger);
        loader = MakeLoader();
    }
    std::shared_ptr<ItemTemplateLoader> MakeLoader() {
        return std::make_shared<ItemTemplateLoader>(
            items.cobble, std::make_shared<Ecs::Database::MemoryRuntimeDatabase>(), assets,
            ItemTemplateLoader::Delegates{std::make_shared<ResourceLoaderDelegate>()});
    }
    std::string SavedFile() const {
        std::ifstream file(save.Folder() / "inventory-state.json");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Reads the repository's state in memory, not the file, so it needs a Start first. Entries
    // come in the map's own order, and the tests compare that order too.
    std::vector<std::pair<std::string, int>> SaveData() {
        std::vector<std::pair<std::string, int>> entries;
        for (const auto& [id, state] : repository->InventoryState().saveData) {
            entries.emplace_back(id, state.count);
        }
        return entries;
    }
    using Entries = std::vector<std::pair<std::string, int>>;

    Testing::ItemWorld items;
    Testing::SaveFolder save;
    std::shared_ptr<Kestrel::DataStorage> storage = save.OpenStorage();
    std::shared_ptr<App::ModelsRepository> models = std::make_shared<App::ModelsRepository>();
    std::shared_ptr<Testing::NullAssetLoader> assets = std::make_shared<Testing::NullAssetLoader>();
    // MakeLoader reads items and assets, so both must stay declared above this member.
    std::shared_ptr<ItemTemplateLoader> loader = MakeLoader();
    std::shared_ptr<InventorySettings> settings = std::make_shared<InventorySettings>();
    std::shared_ptr<Testing::QuietAnalyticEventsSender> analytics = std::make_shared<Testing::QuietAnalyticEventsSender>();
    std::shared_ptr<Testing::QuietGameLogger> logger = std::make_shared<Testing::QuietGameLogger>();
    std::shared_ptr<InventoryModel> model =
        std::make_shared<InventoryModel>(std::make_shared<BackpackModel>(), analytics, logger);
    std::shared_ptr<InventoryStateRepository> repository;
    std::vector<std::shared_ptr<InventorySystem>> systems;
};

TEST_F(InventorySystemTest, AFirstStartSavesAnEmptyChunkAtOnceThenGrantsTheStartItems) {
    // Held loads keep the system between waking and initialization, which is where the empty chunk
    // can be seen in the file.
    assets->gated = true;
    Start();
    EXPECT_NE(SavedFile().find(R"("isCleanStart": true)"), std::string::npos) << SavedFile();
    EXPECT_EQ(SavedFile().find("RES_A"), std::string::npos);
    EXPECT_FALSE(model->IsInitialized());
    assets->Release();
    assets->Release();

    ASSERT_TRUE(model->IsInitialized());
    EXPECT_EQ(SaveData(), (Entries{{"RES_A", 5}, {"RES_B", 3}}));
    EXPECT_FALSE(repository->InventoryState().isCleanStart);

    model->RemoveItem("RES_A", 5, SpendResourceType::Build, std::nullopt, false);
    // A count that drops to zero removes its entry from the save instead of leaving a 0 behind.
    EXPECT_EQ(SaveData(), (Entries{{"RES_B", 3}}));
}

TEST_F(InventorySystemTest, ARestartLoadsTheSavedItemsAndGrantsNothing) {
    Start();
    model->RemoveItem("RES_B", 3, SpendResourceType::Build, std::nullopt, false);
    Restart();
    Start();
    ASSERT_TRUE(model->IsInitialized());
    EXPECT_EQ(model->GetItemCount("RES_A"), 5);
    // The missing RES_B entry is taken as none held; the start items are not granted again to fill
    // it.
    EXPECT_EQ(model->GetItemCount("RES_B"), 0);
    EXPECT_EQ(SaveData(), (Entries{{"RES_A", 5}}));
}

TEST_F(InventorySystemTest, ASecondWorldStartOnlySubscribes) {
    Start();
    // Ends the first world's system but keeps the model and repository, so the next Start meets a
    // model that is already initialized.
    systems.front()->Dispose();
    const auto asked = assets->asked.size();
    Start();
    EXPECT_EQ(assets->asked.size(), asked);
    EXPECT_EQ(model->GetItemCount("RES_A"), 5);
    model->AddItem({model->AvailableItems()[0].item, 2}, ItemSourceType::Chest, std::nullopt);
    // One gain of 2 on top of 5 gives 7, which shows that the new system is subscribed and writes
    // the change.
    EXPECT_EQ(SaveData(), (Entries{{"RES_A", 7}, {"RES_B", 3}}));
}

TEST_F(InventorySystemTest, AGainDuringLoadingAndUnknownSavedIdsKeepEverySavedCount) {
    Start();
    Restart();
    {
        // A model since deleted, and an id that is no resource.
        auto& saveData = std::make_shared<InventoryStateRepository>(storage)->InventoryState().saveData;
        // These edits go through a short-lived repository over the reopened storage; Start's own
        // repository sees them because the state belongs to the storage.
        saveData.insert_or_assign("RES_GONE", InventoryObjectState(2));
        saveData.insert_or_assign("ITEM_X", InventoryObjectState(1));
    }
    assets->gated = true;
    Start();
    const Kestrel::Ecs::Entity wood = items.Template("RES_A");
    // This gain arrives while the templates are still loading, so initialization has to add the
    // saved 5 to it, 4 + 5 = 9, rather than overwrite it.
    model->AddItem({wood, 4}, ItemSourceType::EnemyDrop, "boar");
    EXPECT_EQ(SaveData(), (Entries{{"RES_A", 5}, {"RES_B", 3}, {"RES_GONE", 2}, {"ITEM_X", 1}}))
        << "nothing is written before the model is initialized";
    for (int i = 0; i < 6; ++i) {
        assets->Release();
    }
    ASSERT_TRUE(model->IsInitialized());
    EXPECT_EQ(model->GetItemCount("RES_A"), 9);
    // The two ids that can't become resources keep their saved counts, so writing after
    // initialization must not rebuild the save from the model alone.
    EXPECT_EQ(SaveData(), (Entries{{"RES_A", 9}, {"RES_B", 3}, {"RES_GONE", 2}, {"ITEM_X", 1}}));
}

TEST_F(InventorySystemTest, AFailedTemplateLoadLeavesTheModelUninitializedAndTheChunkAsSaved) {
    Start();
    Restart();
    // Every item asset of RES_B fails.
    models->GetModel<ResourceDataModel>("RES_B")->icon.key = "Icons/broken";
    assets->failing = "Icons/broken";
    Start();
    // One failed template is enough to stop initialization, even though RES_A can load; the save
    // keeps both counts as they were.
    EXPECT_FALSE(model->IsInitialized());
    EXPECT_EQ(SaveData(), (Entries{{"RES_A", 5}, {"RES_B", 3}}));
}

}  // namespace
}  // namespace Cobbleton::Items
