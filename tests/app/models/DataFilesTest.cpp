/*
 * Writes JSON data files into a content folder, publishes them, and checks what the models
 * initializer puts into a ModelsRepository. The fixture's Load builds a new content system over
 * the folder as last published and returns a task, and Finish runs frames until that task ends.
 * Failing loads are judged by the messages along their chain of inner exceptions. The last test
 * takes the same route with the game's own asset directory in place of a made-up folder.
 */
#include <gtest/gtest.h>

#include "app/GameDataAssets.h"
#include "app/backend/BackendApiSettings.h"
#include "app/models/AddressableModelsRepositoryInitializer.h"
#include "app/models/ModelLink.h"
#include "app/models/ModelsRepository.h"
#include "app/network/NetworkClientSettings.h"
#include "combat/Registration.h"
#include "core/addressables/AddressableClient.h"
#include "core/addressables/AddressableExceptions.h"
#include "platform/addressables/ContentFolder.h"
#include "platform/addressables/ContentSystem.h"
#include "platform/engine/Debug.h"
#include "platform/json/Json.h"
#include "platform/json/Reader.h"
#include "support/FrameHarness.h"

namespace Cobbleton::App {
namespace {

using namespace Kestrel;

// The default of 1 differs from the 3 in the test file, so a size of 3 proves that the field was
// read.
struct WorldObjectDataModel : BaseDataModel {
    int size = 1;
    void ReadJson(const Json::Reader& reader) override { reader("size", size); }
};

// Has no fields, as it only serves as a link target whose class differs from LinkRecipeDataModel.
struct LinkItemDataModel : BaseDataModel {};

// Links of every shape: a plain one, one inside a list of records, and one back to its own kind.
struct LinkRecipeDataModel : BaseDataModel {
    // A plain record, not a data model: it has no id of its own and is read in place as an element
    // of the price list.
    struct Counted {
        ModelLink<LinkItemDataModel> itemData;
        int count = 0;
        void ReadJson(const Json::Reader& reader) {
            reader("itemData", itemData);
            reader("count", count);
        }
    };
    ModelLink<LinkItemDataModel> output;
    std::vector<Counted> price;
    // A link to the enclosing class, which lets a recipe name itself.
    ModelLink<LinkRecipeDataModel> next;
    void ReadJson(const Json::Reader& reader) override {
        reader("output", output);
        reader("price", price);
        reader("next", next);
    }
};

// Settings are fetched by class and not by id, so this shows that links are bound in them as well
// as in models.
struct LinkSettings : BaseSettings {
    ModelLink<LinkRecipeDataModel> first;
    void ReadJson(const Json::Reader& reader) override { reader("first", first); }
};

// Joins the messages from the outermost exception to the innermost, one per line, because the text
// a test looks for may sit at any depth. A null failure gives an empty string. An exception not
// derived from std::exception would escape from here.
std::string FailureChain(std::exception_ptr failure) {
    std::string chain;
    for (; failure; failure = AddressableAssets::Exceptions::InnerExceptionOf(failure)) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            chain += std::string(error.what()) + "\n";
        }
    }
    return chain;
}

// The data files of a content folder, read through the content system and the registry.
class DataFilesTest : public testing::Test {
protected:
    DataFilesTest() {
        // The "type" text of a data file is matched against these registered classes.
        // GateDataModel is left out, which is what makes it unknown in the first test.
        registry->Register<WorldObjectDataModel>();
        registry->Register<LinkItemDataModel>();
        registry->Register<LinkRecipeDataModel>();
        registry->Register<LinkSettings>();
    }

    // Loads the label from the folder as published now.
    Task<> Load(const std::shared_ptr<IModelsRepository>& repository) {
        // A new content system for each call, so a folder published again between two loads is
        // read afresh.
        content = std::make_shared<Content::ContentSystem>(
            harness.loop, Content::ContentSettings{folder.root, {}, folder.cache, 0}, nullptr, nullptr);
        // Has to come before InitializeAsync, since the load needs the provider to turn data files
        // into assets.
        DataAssetRegistry::RegisterProvider(content->Providers(), registry);
        content->SetFailedOperationHandler(nullptr);
        auto client = std::make_shared<AddressableAssets::Client::AddressableClient>(
            std::make_shared<AddressableAssets::Settings::AddressableSettings>(),
            std::make_shared<AddressableAssets::Client::AddressableExceptionInterpreter>());
        // Held in a member because the returned task may still be running after this method has
        // returned.
        initializer = std::make_shared<AddressableModelsRepositoryInitializer>(client, repository, content,
                                                                               ModelsLabel);
        return initializer->InitializeAsync({});
    }
    // Gives up after 100 frames, so a load that hangs fails an assertion and does not block the
    // run. True only means that the task has ended: a faulted task counts too, so callers check
    // the outcome next.
    bool Finish(const Task<>& task) {
        for (int i = 0; i < 100 && !task.IsCompleted(); ++i) {
            harness.RunFrame();
        }
        return task.IsCompleted();
    }

    // Members are destroyed in reverse order, so the initializer and the content system go before
    // the harness, whose loop they run on, and before the folder they read.
    Content::Testing::ContentFolder folder;
    Testing::FrameHarness harness;
    std::shared_ptr<DataAssetRegistry> registry = GameDataAssets();
    std::shared_ptr<Content::ContentSystem> content;
    std::shared_ptr<AddressableModelsRepositoryInitializer> initializer;
};

TEST_F(DataFilesTest, ModelsAreNamedAfterTheirFilesAndAnUnknownTypeNamesFileAndType) {
    folder.AddBundle("models");
    folder.AddEntry("OBJ_GATE", "Data", "models", "world/OBJ_GATE.json",
                    R"({"type": "WorldObjectDataModel", "size": 3})", {"models"});
    // In the same bundle as OBJ_GATE but under another label, so the first load of the models
    // label does not fail on it.
    folder.AddEntry("Bogus", "Data", "models", "world/OBJ_BOGUS.json", R"({"type": "GateDataModel"})",
                    {"other"});
    folder.Publish();

    auto repository = std::make_shared<ModelsRepository>();
    auto load = Load(repository);
    ASSERT_TRUE(Finish(load));
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ(repository->GetModel<WorldObjectDataModel>("OBJ_GATE")->size, 3);

    // The unknown type fails the whole label, and the failure says where.
    folder.catalog.entries.back().labels = {"models"};
    folder.Publish();
    // A fresh repository, because the first one already holds OBJ_GATE and refuses a second model
    // with that id.
    auto failing = Load(std::make_shared<ModelsRepository>());
    ASSERT_TRUE(Finish(failing));
    std::string chain;
    for (auto failure = failing.Exception(); failure;
         failure = AddressableAssets::Exceptions::InnerExceptionOf(failure)) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            chain += std::string(error.what()) + "\n";
        }
    }
    EXPECT_NE(chain.find("Unknown data asset type \"GateDataModel\" in"), std::string::npos) << chain;
    EXPECT_NE(chain.find("world/OBJ_BOGUS.json"), std::string::npos) << chain;
}

TEST_F(DataFilesTest, ModelLinksAreBoundAfterTheWholeLabelLoadedAndABadOneFailsIt) {
    folder.AddBundle("models");
    // The recipe is added ahead of both items it names. If links were bound as each file is read,
    // their targets could still be absent, so binding has to wait for the whole label.
    folder.AddEntry("RECIPE_PLANK", "Data", "models", "recipes/RECIPE_PLANK.json",
                    R"({"type": "LinkRecipeDataModel", "output": "RES_PLANK",
                        "price": [{"itemData": "res_wood", "count": 2}, {"itemData": null, "count": 1}],
                        "next": "RECIPE_PLANK"})",
                    {"models"});
    folder.AddEntry("RES_WOOD", "Data", "models", "items/RES_WOOD.json", R"({"type": "LinkItemDataModel"})",
                    {"models"});
    folder.AddEntry("RES_PLANK", "Data", "models", "items/RES_PLANK.json", R"({"type": "LinkItemDataModel"})",
                    {"models"});
    folder.AddEntry("LinkSettings", "Data", "models", "settings/LinkSettings.json",
                    R"({"type": "LinkSettings", "first": "RECIPE_PLANK"})", {"models"});
    folder.Publish();

    auto repository = std::make_shared<ModelsRepository>();
    auto load = Load(repository);
    ASSERT_TRUE(Finish(load));
    ASSERT_TRUE(load.IsCompletedSuccessfully()) << FailureChain(load.Exception());
    const auto recipe = repository->GetModel<LinkRecipeDataModel>("RECIPE_PLANK");
    // Forward links, letter case ignored, a link to itself, and links of settings.
    EXPECT_EQ(recipe->output.Get(), repository->GetModel<LinkItemDataModel>("RES_PLANK"));
    ASSERT_EQ(recipe->price.size(), 2u);
    EXPECT_EQ(recipe->price[0].itemData.Get(), repository->GetModel<LinkItemDataModel>("RES_WOOD"));
    // The link keeps the id as spelled in the file, even though it found the model named RES_WOOD.
    EXPECT_EQ(recipe->price[0].itemData.Id(), "res_wood");
    // A null link is allowed and stays unset. Its record is kept, which is why price still has two
    // elements.
    EXPECT_FALSE(recipe->price[1].itemData.IsSet());
    EXPECT_EQ(recipe->next.Get(), recipe);
    // A link is written back in the form it is read from: the bare id, or null when unset.
    EXPECT_EQ(Json::Serialize(recipe->output), R"("RES_PLANK")");
    EXPECT_EQ(Json::Serialize(recipe->price[1].itemData), "null");
    EXPECT_EQ(repository->GetSettings<LinkSettings>()->first.Get(), recipe);

    // The text replaces the recipe file, and the message must appear somewhere in the failure
    // chain.
    struct Case {
        std::string text;
        std::string message;
    };
    // One case each for a missing id, an id of the wrong class and a value that is no id. List
    // positions in the field path count from zero: RES_WOOD at /price/0 resolves, so the failure
    // names /price/1, where RES_GOLD matches no model.
    const std::vector<Case> cases = {
        {R"({"type": "LinkRecipeDataModel", "price": [{"itemData": "RES_WOOD"}, {"itemData": "RES_GOLD"}]})",
         "recipes/RECIPE_PLANK.json: field \"/price/1/itemData\": no data model has the id \"RES_GOLD\""},
        {R"({"type": "LinkRecipeDataModel", "output": "RECIPE_PLANK"})",
         "recipes/RECIPE_PLANK.json: field \"/output\": the data model \"RECIPE_PLANK\" is a "
         "LinkRecipeDataModel, "
         "not a LinkItemDataModel"},
        {R"({"type": "LinkRecipeDataModel", "next": 5})", "Expected the id of a data model, found number"},
    };
    for (const Case& c : cases) {
        // The path here starts with the bundle name, unlike the one given to AddEntry. Only the
        // recipe changes; the items and settings stay valid, so the failure can come only from the
        // new text.
        folder.WriteFile("models/recipes/RECIPE_PLANK.json", c.text);
        folder.Publish();
        auto failing = Load(std::make_shared<ModelsRepository>());
        ASSERT_TRUE(Finish(failing));
        ASSERT_TRUE(failing.IsFaulted()) << c.text;
        EXPECT_NE(FailureChain(failing.Exception()).find(c.message), std::string::npos)
            << FailureChain(failing.Exception());
    }
}

// Fails when a data file under the models label of the real assets cannot be read or linked, so a
// change to those files can break it without any change in code.
TEST(ShippedModelsTest, TheModelsLabelOfThePackLoads) {
    // The levels of the pack's models carry modification kinds.
    Combat::RegisterComponents();
    Testing::FrameHarness harness;
    auto content = std::make_shared<Content::ContentSystem>(
        harness.loop,
        Content::ContentSettings{
            COBBLETON_ASSETS_DIR, {}, std::filesystem::temp_directory_path() / "unused", 0},
        nullptr, nullptr);
    DataAssetRegistry::RegisterProvider(content->Providers(), GameDataAssets());
    auto client = std::make_shared<AddressableAssets::Client::AddressableClient>(
        std::make_shared<AddressableAssets::Settings::AddressableSettings>(),
        std::make_shared<AddressableAssets::Client::AddressableExceptionInterpreter>());
    AddressableModelsRepositoryInitializer initializer(client, std::make_shared<ModelsRepository>(), content,
                                                       ModelsLabel);
    auto load = initializer.InitializeAsync({});
    // There is no separate check for a load still running after 10 frames, as it fails the success
    // assertion below.
    for (int i = 0; i < 10 && !load.IsCompleted(); ++i) {
        harness.RunFrame();
    }
    ASSERT_TRUE(load.IsCompletedSuccessfully()) << Engine::DescribeException(load.Exception());

    const auto settings = content->LoadAssetAsync<DataAsset>("AddressableSettings");
    harness.RunFrame();
    ASSERT_EQ(settings.Status(), Content::AsyncOperationStatus::Succeeded);
    // The handle yields a DataAsset, so the cast checks which class was really created from the
    // file.
    const auto* addressable =
        dynamic_cast<const AddressableAssets::Settings::AddressableSettings*>(settings.Result().get());
    ASSERT_NE(addressable, nullptr);
    // These are the values in the shipped settings file, so editing them there means editing them
    // here.
    EXPECT_EQ(addressable->retryCount, 1);
    EXPECT_EQ(addressable->RetryDelayMs(), 1000);
    // The raw pointer above looks into this handle's result, so the release comes after its last
    // use.
    settings.Release();

    // The boot's settings files load by their keys.
    const auto backend = content->LoadAssetAsync<DataAsset>("Settings/BackendApiSettings");
    // Both loads are started before the one frame below, which has to complete the two of them.
    const auto network = content->LoadAssetAsync<DataAsset>("Settings/NetworkClientSettings");
    harness.RunFrame();
    ASSERT_EQ(backend.Status(), Content::AsyncOperationStatus::Succeeded);
    ASSERT_EQ(network.Status(), Content::AsyncOperationStatus::Succeeded);
    EXPECT_NE(dynamic_cast<const Backend::BackendApiSettings*>(backend.Result().get()), nullptr);
    EXPECT_NE(dynamic_cast<const NetworkClient::NetworkClientSettings*>(network.Result().get()), nullptr);
    backend.Release();
    network.Release();
}

}  // namespace
}  // namespace Cobbleton::App
