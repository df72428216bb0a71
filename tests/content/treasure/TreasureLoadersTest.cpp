/*
 * Checks how chest and navigator objects become template entities in the world. The fixture wires
 * the loaders to an in-memory database and to an asset loader that serves scene objects from a
 * map. A treasure load takes its chest key from the model and its navigator key from the settings,
 * then leaves a template that refers to both. The tests read a task's status straight after the
 * call, so these loads have to finish without the engine being ticked. Failed loads are compared
 * by exact message text, and must leave no record under the treasure's name.
 */
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <string>

#include "content/chest/Chest.h"
#include "content/treasure/TreasureComponents.h"
#include "content/treasure/TreasureLoaders.h"
#include "content/treasure/TreasureModels.h"
#include "items/components/ItemTemplate.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/objects/GameObject.h"
#include "support/EngineHarness.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/database/MemoryRuntimeDatabase.h"

namespace Cobbleton::Testing {
namespace {

using namespace Content;
using Kestrel::Engine::GameObject;

// Scene objects handed out by key; the engine owns them, so the handles do not.
class SceneAssets final : public Kestrel::IAssetLoader {
public:
    std::map<std::string, GameObject*> objects;

protected:
    Kestrel::Task<std::any> LoadContentAsync(std::string guid, Kestrel::AssetType, Kestrel::CancellationToken) override {
        const auto found = objects.find(guid);
        // An unknown key yields an empty value instead of an exception, so it is the loader under
        // test that has to report the missing object.
        if (found == objects.end()) {
            co_return std::any();
        }
        co_return std::any(std::shared_ptr<GameObject>(found->second, [](GameObject*) {}));
    }
};

// Turns a task into comparable text by rethrowing its stored exception. A task that did not fault
// gives "not faulted", so an unexpected success shows up as a readable mismatch instead of a
// crash.
std::string FailureOf(const Kestrel::Task<Kestrel::Ecs::Entity>& task) {
    if (task.Status() != Kestrel::TaskStatus::Faulted) {
        return "not faulted";
    }
    try {
        std::rethrow_exception(task.Exception());
    } catch (const std::exception& failure) {
        return failure.what();
    }
}

class TreasureLoadersTest : public ::testing::Test {
protected:
    // The destructor body runs before any member is destroyed, so the world is disposed while the
    // engine, database and assets still exist.
    ~TreasureLoadersTest() override { world->Dispose(); }

    // The fixed name matters: it appears in the expected failure texts and is the key looked up in
    // the database.
    std::shared_ptr<TreasureModel> Treasure(const std::string& chestKey) {
        auto model = std::make_shared<TreasureModel>();
        model->SetName("T_OLD_MAP");
        model->chestRewardVisual.key = chestKey;
        return model;
    }
    // Every loader made here shares the fixture's database and navigator loader, so whatever one
    // load leaves behind is visible to the next.
    TreasureTemplateLoader Loader(std::shared_ptr<TreasureSettings> treasureSettings) {
        return TreasureTemplateLoader(cobble, database, assets, navigators, std::move(treasureSettings));
    }

    // Declaration order is a dependency order: the engine comes up first and goes down last, the
    // world precedes its wrapper, and the navigator loader needs both the wrapper and the
    // database.
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<World> world = MakeWorld();
    std::shared_ptr<Ecs::CobbleWorld> cobble = std::make_shared<Ecs::CobbleWorld>(world);
    std::shared_ptr<Ecs::Database::MemoryRuntimeDatabase> database =
        std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    std::shared_ptr<SceneAssets> assets = std::make_shared<SceneAssets>();
    std::shared_ptr<NavigatorTemplateLoader> navigators = std::make_shared<NavigatorTemplateLoader>(cobble, database);
};

TEST_F(TreasureLoadersTest, TheNavigatorItemIsOneRuntimeTemplateThatIsNeverSaved) {
    GameObject& arrow = GameObject::Create("Navigator item");
    const std::shared_ptr<GameObject> object(&arrow, [](GameObject*) {});
    auto first = navigators->LoadAsync(object, {});
    auto second = navigators->LoadAsync(object, {});
    ASSERT_EQ(first.Status(), Kestrel::TaskStatus::Succeeded);
    ASSERT_EQ(second.Status(), Kestrel::TaskStatus::Succeeded);
    // Loading the same object twice must give the same entity, not a second template.
    EXPECT_EQ(first.Result(), second.Result());
    const auto& itemTemplate = world->GetStash<Items::ItemTemplate>().Get(first.Result());
    // The object is called "Navigator item" here, so the id does not come from its name.
    EXPECT_EQ(itemTemplate.id, "NAVIGATOR");
    EXPECT_EQ(itemTemplate.prefab.get(), &arrow);
    EXPECT_TRUE(itemTemplate.hasLifetime) << "kept out of the stage's saved pickups";
}

TEST_F(TreasureLoadersTest, ATreasureTemplateHoldsItsChestAndTheNavigatorItem) {
    GameObject& chest = GameObject::Create("CHS_TREASURE");
    chest.AddComponent<ChestProvider>();
    GameObject& arrow = GameObject::Create("NAVIGATOR");
    // These keys must match the model's chest key and the settings' navigator key, because the
    // asset map is searched by exact string.
    assets->objects = {{"Chests/CHS_TREASURE", &chest}, {"Items/NAVIGATOR", &arrow}};
    auto settings = std::make_shared<TreasureSettings>();
    settings->navigatorModel.key = "Items/NAVIGATOR";
    auto loader = Loader(settings);

    auto load = loader.LoadAsync(Treasure("Chests/CHS_TREASURE"), {});
    ASSERT_EQ(load.Status(), Kestrel::TaskStatus::Succeeded) << FailureOf(load);
    const TreasureTemplate& treasure = world->GetStash<TreasureTemplate>().Get(load.Result());
    EXPECT_EQ(treasure.prefabRef, "Chests/CHS_TREASURE");
    // Pointer equality shows that the template refers to the component on the loaded object
    // itself, not to a copy.
    EXPECT_EQ(treasure.chestPrefab.get(), chest.GetComponent<ChestProvider>());
    EXPECT_EQ(world->GetStash<Items::ItemTemplate>().Get(treasure.navigatorPrefab).id, "NAVIGATOR");
}

TEST_F(TreasureLoadersTest, ATreasureWithoutItsObjectsFailsAndIsForgotten) {
    GameObject& chest = GameObject::Create("CHS_TREASURE");
    chest.AddComponent<ChestProvider>();
    GameObject& plain = GameObject::Create("Not a chest");
    // The plain object loads but carries no ChestProvider, so it can serve as a navigator and also
    // as a chest that must be rejected.
    assets->objects = {{"Chests/CHS_TREASURE", &chest}, {"Props/Rock", &plain}};
    struct Case {
        std::string name;
        std::string chestKey;
        std::string navigatorKey;
        std::string failure;
    };
    // Each row breaks one thing. The first two keep a good chest and lose the navigator; the last
    // two keep a loadable navigator and spoil the chest.
    const std::vector<Case> cases = {
        {"no navigator object", "Chests/CHS_TREASURE", "", "prefab is null. Can't get template."},
        {"a missing navigator object", "Chests/CHS_TREASURE", "Items/NAVIGATOR", "prefab is null. Can't get template."},
        {"no chest", "", "Props/Rock", "Treasure T_OLD_MAP: the chest template \"\" is missing or holds no chest"},
        {"not a chest", "Props/Rock", "Props/Rock",
         "Treasure T_OLD_MAP: the chest template \"Props/Rock\" is missing or holds no chest"},
    };
    for (const Case& c : cases) {
        auto settings = std::make_shared<TreasureSettings>();
        settings->navigatorModel.key = c.navigatorKey;
        auto loader = Loader(settings);
        auto load = loader.LoadAsync(Treasure(c.chestKey), {});
        EXPECT_EQ(FailureOf(load), c.failure) << c.name;
        EXPECT_FALSE(database->Has("T_OLD_MAP")) << c.name << ": the next load tries again";
    }
    // Null settings must end in the same failure as a missing navigator object.
    auto withoutSettings = Loader(nullptr);
    EXPECT_EQ(FailureOf(withoutSettings.LoadAsync(Treasure("Chests/CHS_TREASURE"), {})),
              "prefab is null. Can't get template.");
}

}  // namespace
}  // namespace Cobbleton::Testing
