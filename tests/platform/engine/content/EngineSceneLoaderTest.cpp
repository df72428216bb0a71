/*
 * Loads scenes by address from a published content folder and has the engine build their objects,
 * with a shared scene loader as the link between the content system and the runtime. One test
 * follows a scene from load to unload, looking at it through both the content handle and the scene
 * manager. The other gives a scene that cannot be built and checks the error and what remains
 * afterwards.
 */
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/addressables/ContentExceptions.h"
#include "platform/addressables/ContentFolder.h"
#include "platform/addressables/ContentSystem.h"
#include "platform/engine/Debug.h"
#include "platform/engine/content/EngineSceneLoader.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/SceneManager.h"
#include "support/EngineHarness.h"

namespace Kestrel::Engine {
namespace {

using ::testing::HasSubstr;

// Scenes from a content pack, through the real content system, built by the engine.
struct EngineSceneLoaderTest : ::testing::Test {
    Content::Testing::ContentFolder folder;
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<EngineSceneLoader> loader = std::make_shared<EngineSceneLoader>(engine.runtime);
    // Declared last, so it is destroyed first, while the loader and the frame loop it was given
    // still exist.
    std::unique_ptr<Content::ContentSystem> content;

    EngineSceneLoaderTest() {
        folder.AddBundle("stages");
        folder.AddEntry("Stages/Forest", "Scene", "stages", "Forest.json",
                        R"({"objects": [{"name": "Tree", "children": [{"name": "Leaf"}]}]})");
        // The JSON is valid and only the component type is unknown, so reading succeeds and the
        // failure comes while the objects are built.
        folder.AddEntry("Stages/Broken", "Scene", "stages", "Broken.json",
                        R"({"objects": [{"name": "Tree", "components": [{"type": "Nope"}]}]})");
        folder.Publish();
        content = std::make_unique<Content::ContentSystem>(
            engine.frames.loop, Content::ContentSettings{folder.root, {}, folder.cache, 0}, nullptr, loader);
        content->SetFailedOperationHandler({});
    }

    // Works for load and unload handles alike; after 20 frames an unfinished operation fails the
    // check instead of hanging the test.
    template <class H>
    void Finish(const H& handle) {
        for (int i = 0; i < 20 && !handle.IsDone(); ++i) {
            engine.RunFrame();
        }
        ASSERT_TRUE(handle.IsDone());
    }
};

TEST_F(EngineSceneLoaderTest, ContentScenesLoadAdditivelyAndUnloadThroughTheEngine) {
    const auto load = content->LoadSceneAsync("Stages/Forest", Content::LoadSceneMode::Additive, true, 100);
    Finish(load);
    ASSERT_EQ(load.Status(), Content::AsyncOperationStatus::Succeeded);
    const Content::SceneInstance instance = load.Result();
    EXPECT_EQ(instance.name, "Forest");
    auto& scenes = engine.runtime.GetSceneManager();
    // This handle is kept past the unload on purpose: it must then report itself invalid.
    const Scene forest = scenes.GetSceneByName("Forest");
    ASSERT_TRUE(forest.IsLoaded());
    // The path is made of the bundle and the file, not of the address "Stages/Forest".
    EXPECT_EQ(forest.Path(), "stages/Forest.json");
    // An additive load leaves the scene that was already there: 1 + 1 = 2, and back to 1 after the
    // unload.
    EXPECT_EQ(scenes.SceneCount(), 2);
    EXPECT_EQ(GameObject::Find("Leaf")->GetScene(), forest);

    const auto unload = content->UnloadSceneAsync(instance, false);
    Finish(unload);
    EXPECT_EQ(unload.Status(), Content::AsyncOperationStatus::Succeeded);
    EXPECT_FALSE(forest.IsValid());
    EXPECT_EQ(scenes.SceneCount(), 1);
}

TEST_F(EngineSceneLoaderTest, ABrokenSceneFailsTheLoadNamingItsFile) {
    const auto load = content->LoadSceneAsync("Stages/Broken", Content::LoadSceneMode::Additive, true, 100);
    Finish(load);
    ASSERT_EQ(load.Status(), Content::AsyncOperationStatus::Failed);
    std::string inner;
    try {
        std::rethrow_exception(load.OperationException());
    } catch (const Content::ProviderException& error) {
        // The content system wraps the engine's error in its own exception, so the text that names
        // the file and the object is in the inner one.
        inner = DescribeException(error.InnerException());
    }
    EXPECT_THAT(inner, HasSubstr("stages/Broken.json: object \"Tree\": unknown component type \"Nope\""));
    // The failed scene does not stay behind half built: only the starting scene is counted.
    EXPECT_EQ(engine.runtime.GetSceneManager().SceneCount(), 1);
}

}  // namespace
}  // namespace Kestrel::Engine
