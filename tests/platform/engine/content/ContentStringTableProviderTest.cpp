/*
 * Publishes a small content folder, opens the real content system on it and lets the engine fetch
 * string tables, a material and an animator controller by address. Loads are asynchronous: a test
 * starts one, runs frames until it is done and only then reads the result or the error. The
 * localization service reaches the content system through the table provider that the fixture
 * installs.
 */
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/addressables/ContentExceptions.h"
#include "platform/addressables/ContentFolder.h"
#include "platform/addressables/ContentSystem.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/content/ContentStringTableProvider.h"
#include "platform/engine/localization/LocalizationSettings.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/rendering/Material.h"
#include "support/EngineHarness.h"

namespace Kestrel::Engine {
namespace {

// String tables and engine assets from a content pack, through the real content system.
struct ContentAssetsTest : ::testing::Test {
    // Declared first and so destroyed last: the folder outlives the engine and the fixture's hold
    // on the content system that reads from it.
    Content::Testing::ContentFolder folder;
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Content::ContentSystem> content;

    ContentAssetsTest() {
        folder.AddBundle("localization");
        // A table is split in two: this entry lists the ids and keys, and the next holds the texts
        // of one locale. The locale's address is the table's with "_en" added, and there is no
        // such entry for Russian.
        folder.AddEntry("Localization/UI", "Text", "localization", "UI.json",
                        R"({"name": "UI", "entries": [{"id": 1, "key": "play"}]})");
        folder.AddEntry("Localization/UI_en", "Text", "localization", "UI_en.json",
                        R"({"table": "UI", "locale": "en", "entries": {"play": "Play"}})");
        folder.AddBundle("art");
        folder.AddEntry("Materials/Locked", "Material", "art", "Locked.json",
                        R"({"shader": "Lit", "properties": {"_XRayOpacity": 0.5}})");
        folder.AddEntry(
            "Animators/Chest", "AnimatorController", "art", "Chest.json",
            R"({"layers": [{"name": "Base Layer", "states": [{"name": "Idle", "length": 1, "loop": true}]}]})");
        folder.Publish();
        // The last argument is the place for a scene loader; it stays null because these tests
        // load no scenes.
        content = std::make_shared<Content::ContentSystem>(
            engine.frames.loop, Content::ContentSettings{folder.root, {}, folder.cache, 0}, nullptr, nullptr);
        content->SetFailedOperationHandler({});
        // These providers turn the catalog types "Material" and "AnimatorController" into engine
        // objects, so they are registered before any asset is asked for.
        RegisterEngineAssetProviders(content->Providers());
        engine.runtime.GetLocalization().SetTableProvider(
            std::make_shared<ContentStringTableProvider>(content));
    }

    template <class Done>
    void RunUntil(Done done) {
        // The limit of 20 frames turns a load that never ends into a failed check instead of a
        // hang. The assertion leaves only this helper; the calling test goes on.
        for (int i = 0; i < 20 && !done(); ++i) {
            engine.RunFrame();
        }
        ASSERT_TRUE(done());
    }
};

TEST_F(ContentAssetsTest, StringTablesArePreloadedFromTheCatalog) {
    auto preload = LocalizationSettings::Instance().StringDatabase().PreloadTables({"UI"});
    EXPECT_FALSE(preload->IsDone()) << "content loads end at the frame's content slot";
    RunUntil([&] { return preload->IsDone(); });
    EXPECT_FALSE(preload->Failed());
    EXPECT_EQ(LocalizedString("UI", "play").GetLocalizedString(), "Play");
}

TEST_F(ContentAssetsTest, ATableMissingFromTheCatalogFailsAsAnInvalidKey) {
    // Russian is a known locale but has no table in the catalog, so the failure comes from the
    // missing address and not from the choice of locale.
    LocalizationSettings::Instance().Configure({{"en", "English"}, {"ru", "Russian"}}, "en");
    LocalizationSettings::Instance().SetSelectedLocale("ru");
    auto load = LocalizationSettings::Instance().StringDatabase().GetTableAsync("UI");
    RunUntil([&] { return load->IsDone(); });
    ASSERT_TRUE(load->Failed());
    // The operation stores its error instead of throwing it, so the error is rethrown here to
    // check its type.
    EXPECT_THROW(std::rethrow_exception(load->Error()), Content::InvalidKeyException);
}

TEST_F(ContentAssetsTest, EngineAssetsAreBuiltByTheirCatalogType) {
    auto material = content->LoadAssetAsync<Material>("Materials/Locked");
    auto controller = content->LoadAssetAsync<RuntimeAnimatorController>("Animators/Chest");
    RunUntil([&] { return material.IsDone() && controller.IsDone(); });
    ASSERT_EQ(material.Status(), Content::AsyncOperationStatus::Succeeded);
    // The asset's name carries neither the folder nor the file extension.
    EXPECT_EQ(material.Result()->Name(), "Locked");
    EXPECT_FLOAT_EQ(material.Result()->GetFloat("_XRayOpacity"), 0.5f);
    ASSERT_EQ(controller.Status(), Content::AsyncOperationStatus::Succeeded);
    EXPECT_EQ(controller.Result()->Layers().at(0).states.at(0).name, "Idle");
    // The handles are released last, because the results above are read through them.
    material.Release();
    controller.Release();
}

}  // namespace
}  // namespace Kestrel::Engine
