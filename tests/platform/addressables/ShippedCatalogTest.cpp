/*
 * Checks the content pack in the source tree against its own catalog. One test compares the
 * catalog with the files and with the form the tool writes; the other starts a content system
 * without a server and loads the entries of type Text and Bytes in one go.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/addressables/ContentCatalog.h"
#include "platform/addressables/ContentSystem.h"
#include "support/FrameHarness.h"

namespace Kestrel::Content {
namespace {

void Finish(const AsyncOperationHandle<ResourceLocator>& handle, Kestrel::Testing::FrameHarness& harness) {
    harness.RunFrame();
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    handle.Release();
}

// The content pack in assets/ must agree with its catalog; after adding content, refresh it with
// `cmake --build --preset debug --target content_catalog`.
TEST(ShippedCatalogTest, AgreesWithTheFilesOfThePack) {
    const std::filesystem::path root = COBBLETON_ASSETS_DIR;
    // Binary mode keeps line endings as they are, which the exact comparison with ToJson needs.
    std::ifstream file(root / ContentCatalog::FileName, std::ios::binary);
    ASSERT_TRUE(file);
    std::ostringstream text;
    text << file.rdbuf();
    const ContentCatalog catalog = ContentCatalog::Parse(text.str(), "assets/catalog.json");
    EXPECT_EQ(catalog.ToJson(), text.str()) << "catalog.json is not in the tool's form";
    const auto problems = catalog.FindMismatches(root);
    // Each mismatch is a failure of its own, so one run lists them all.
    for (const auto& problem : problems) {
        ADD_FAILURE() << problem;
    }
    for (const CatalogBundle& bundle : catalog.bundles) {
        EXPECT_FALSE(bundle.remote) << bundle.name << ": the bundled pack is read where it lies";
    }
}

TEST(ShippedCatalogTest, EveryPlainFileEntryLoads) {
    const std::filesystem::path root = COBBLETON_ASSETS_DIR;
    Kestrel::Testing::FrameHarness harness;
    ContentSystem content(harness.loop,
                          ContentSettings{root, {}, std::filesystem::temp_directory_path() / "unused", 0},
                          nullptr, nullptr);
    // Initialising first lets the lookup of the locations below finish without running a frame.
    Finish(content.InitializeAsync(false), harness);
    std::vector<std::string> keys;
    std::ifstream file(root / ContentCatalog::FileName, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // The loop keeps the temporary catalog alive, since it binds directly to a member of it.
    for (const CatalogEntry& entry : ContentCatalog::Parse(text.str(), "assets/catalog.json").entries) {
        if (entry.type == "Text" || entry.type == "Bytes") {
            keys.push_back(entry.key);
        }
    }
    const auto locations = content.LoadResourceLocationsAsync(keys);
    ASSERT_EQ(locations.Status(), AsyncOperationStatus::Succeeded);
    // One location per key is required, so a key that yields none or several shows up here.
    ASSERT_EQ(locations.Result().size(), keys.size());
    const auto loaded = content.LoadAssetsAsync(locations.Result(), nullptr);
    harness.RunFrame();
    EXPECT_EQ(loaded.Status(), AsyncOperationStatus::Succeeded);
}

}  // namespace
}  // namespace Kestrel::Content
