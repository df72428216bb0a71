/*
 * Loads a scene from JSON written by the test and checks how a tile's build price is turned into
 * item references. Load() puts a price into the scene file, starts the load and runs one frame;
 * the test then reads either the installer component or the error of the operation.
 */
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/GameDataAssets.h"
#include "app/models/EditorDataSource.h"
#include "app/models/ModelsRepository.h"
#include "items/components/ItemDataModels.h"
#include "platform/engine/Debug.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/SceneManager.h"
#include "stages/Registration.h"
#include "stages/tiles/TileInstaller.h"
#include "support/EngineHarness.h"

namespace Cobbleton::Stages {
namespace {

using namespace Kestrel;
using ::testing::HasSubstr;

// A tile's installer in a scene of its own, its price naming items of a repository filled here.
struct TileEditorDataTest : ::testing::Test {
    TileEditorDataTest() {
        // The scene names its component by the type string "TileInstaller", so the types must be
        // registered before a scene is loaded.
        RegisterComponents();
        pack.Write("ProjectSettings.json", R"({"scenes": ["Tile"]})");
        for (const char* id : {"RES_WOOD", "RES_STONE"}) {
            auto item = std::make_shared<Items::ResourceDataModel>();
            item->SetName(id);
            models->AddModel(item);
        }
        // The data source gets the same repository the test keeps, so a price entry can be
        // compared with the repository's own item by pointer.
        engine.runtime.GetAssets().SetEditorData(
            std::make_shared<App::EditorDataSource>(COBBLETON_ASSETS_DIR, App::GameDataAssets(), models));
    }

    // The price is raw JSON placed as the value of buildCostData. Each call overwrites the same
    // scene file, so a second load sees only the new price.
    std::shared_ptr<Engine::AsyncOperation> Load(const std::string& price) {
        pack.Write("scenes/Tile.json",
                   R"({"objects": [{"name": "Tile_5", "components": [{"type": "TileInstaller", "fields": )"
                   R"({"tileSettings": {"construction": {"buildCostData": )" +
                       price + "}}}}]}]}");
        auto operation = engine.runtime.GetSceneManager().LoadScene("Tile");
        // One frame brings the load to its end, and callers read Failed() right after this
        // returns.
        engine.RunFrame();
        return operation;
    }

    // Declared before the engine, whose options take its path.
    Engine::Testing::TempFolder pack;
    Kestrel::Testing::EngineHarness engine{Engine::RuntimeOptions{pack.Path(), pack.Path() / "data"}};
    std::shared_ptr<App::ModelsRepository> models = std::make_shared<App::ModelsRepository>();
};

TEST_F(TileEditorDataTest, APriceNamesItsItemsByIdAndAnItemListedTwiceFailsTheFile) {
    auto good = Load(R"([{"itemData": "res_wood", "count": 10}, {"itemData": "RES_STONE", "count": 2}])");
    ASSERT_FALSE(good->Failed()) << Engine::DescribeException(good->Error());
    auto* installer = Engine::GameObject::Find("Tile_5")->GetComponent<TileInstaller>();
    ASSERT_NE(installer, nullptr);
    const auto& price = installer->tileSettings.construction.buildCostData;
    ASSERT_EQ(price.size(), 2u);
    // The file says "res_wood" and the item is named "RES_WOOD": letter case does not matter, and
    // the reference is the repository's own object.
    EXPECT_EQ(price[0].item, models->GetModel<Items::ItemDataModel>("RES_WOOD"));
    EXPECT_EQ(price[0].count, 10);
    EXPECT_EQ(price[1].item->Id(), "RES_STONE");
    EXPECT_TRUE(installer->tileSettings.HasCost());
    EXPECT_FALSE(installer->tileSettings.IsUnlocked());

    // Begins after the good load, so it covers only the load that is meant to fail.
    Engine::Testing::LogCapture capture;
    auto twice = Load(R"([{"itemData": "RES_WOOD", "count": 10}, {"itemData": "RES_WOOD", "count": 2}])");
    ASSERT_TRUE(twice->Failed());
    // The counts 10 and 2 are not added up to 12; the load fails, and the error gives the full
    // field path and the id.
    EXPECT_THAT(Engine::DescribeException(twice->Error()),
                HasSubstr("field \"tileSettings.construction.buildCostData\": the item \"RES_WOOD\" is listed twice"));
}

}  // namespace
}  // namespace Cobbleton::Stages
