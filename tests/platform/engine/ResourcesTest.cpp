/*
 * Checks how resources are looked up, shared and released, using a content pack and an engine that
 * runs on it. The loads come first and keep some results in local variables, so the unload step
 * has both owned and unowned assets to tell apart.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/ContentPack.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/scenes/AssetLibrary.h"
#include "platform/engine/scenes/AsyncOperation.h"
#include "platform/engine/scenes/Resources.h"
#include "support/EngineHarness.h"

namespace Kestrel::Engine {
namespace {

TEST(ResourcesTest, FilesOfTheResourcesFolderLoadByNameOnceUntilUnusedAssetsAreUnloaded) {
    // Declared before the engine, so it outlives the engine that reads from its path.
    Testing::ContentPack pack;
    pack.Write("Resources/Version.txt", "1.4.2");
    pack.Write("Resources/Config/Limits.json", R"({"max": 3})");
    pack.Write("materials/Ground.json", R"({"shader": "Lit"})");
    Kestrel::Testing::EngineHarness engine({pack.Path()});

    const auto version = Resources::Load("Version");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->Text(), "1.4.2");
    EXPECT_EQ(version->name, "Version");
    const auto limits = Resources::Load("Config/Limits");
    ASSERT_NE(limits, nullptr);
    EXPECT_EQ(limits->Text(), R"({"max": 3})");
    EXPECT_EQ(limits->name, "Limits");
    EXPECT_EQ(Resources::Load("Version"), version);
    EXPECT_EQ(Resources::Load("Missing"), nullptr);
    // A missing name gives null, but a path that climbs or is absolute throws. Even
    // Config/../Version is refused, although it would lead back to Version.
    for (const char* path : {"../ProjectSettings", "/etc/passwd", "Config/../Version", ""}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(Resources::Load(path), ArgumentException);
    }

    // What somebody still holds stays; the rest is read again when next asked for.
    const std::weak_ptr<Material> ground = engine.runtime.GetAssets().Load<Material>("Ground");
    // limits goes on owning this asset, so the weak pointer survives the unload.
    const std::weak_ptr<TextAsset> dropped = limits;
    const auto operation = Resources::UnloadUnusedAssets();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->Failed());
    // The pointer that Load returned was a temporary, so nothing in this test owned the material
    // any more.
    EXPECT_TRUE(ground.expired());
    EXPECT_EQ(Resources::Load("Version"), version);
    EXPECT_EQ(Resources::Load("Config/Limits"), limits);
    EXPECT_FALSE(dropped.expired());
}

}  // namespace
}  // namespace Kestrel::Engine
