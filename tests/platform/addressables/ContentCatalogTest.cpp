#include "platform/addressables/ContentCatalog.h"

#include <gtest/gtest.h>

#include "platform/addressables/ContentFolder.h"
#include "platform/base/Exceptions.h"

namespace Kestrel::Content {
namespace {

std::string Valid() {
    Testing::ContentFolder folder;
    folder.AddBundle("shared");
    folder.AddBundle("core", false, {"shared"});
    folder.AddEntry("Boot", "Scene", "core", "scenes/Boot.json", "{}", {"scenes"});
    folder.AddEntry("Palette", "Text", "shared", "palette.txt", "red");
    return folder.Publish();
}

TEST(ContentCatalogTest, PublishedCatalogReadsBack) {
    const std::string text = Valid();
    const ContentCatalog catalog = ContentCatalog::Parse(text, "catalog.json");
    EXPECT_EQ(catalog.ToJson(), text);
    const CatalogBundle* core = catalog.FindBundle("core");
    ASSERT_NE(core, nullptr);
    ASSERT_EQ(core->files.size(), 1u);
    EXPECT_EQ(core->files[0].path, "scenes/Boot.json");
    EXPECT_EQ(core->files[0].hash, "99914b932bd37a50b983c5e7c90ae93b");  // MD5 of "{}"
    EXPECT_EQ(core->size, 2);
}

TEST(ContentCatalogTest, RejectsUnsafeOrInconsistentCatalogs) {
    const std::string valid = Valid();
    const auto replaced = [&](std::string_view from, std::string_view to) {
        std::string text = valid;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::pair<std::string, std::string> cases[] = {
        {"not json", "{"},
        {"folder climbs out", replaced("\"folder\": \"core\"", "\"folder\": \"../core\"")},
        {"absolute folder", replaced("\"folder\": \"core\"", "\"folder\": \"/etc\"")},
        {"file climbs out",
         replaced("\"path\": \"scenes/Boot.json\"", "\"path\": \"scenes/../../Boot.json\"")},
        {"backslash", replaced("\"path\": \"scenes/Boot.json\"", "\"path\": \"scenes\\\\Boot.json\"")},
        {"bad bundle name", replaced("\"name\": \"core\"", "\"name\": \"co re\"")},
        {"size not the sum", replaced("\"size\": 2,", "\"size\": 3,")},
        {"hash not of its files", replaced("\"hash\": \"99914b932bd37a50b983c5e7c90ae93b\"",
                                           "\"hash\": \"00000000000000000000000000000000\"")},
        {"unknown dependency",
         replaced("\"dependencies\": [\n        \"shared\"", "\"dependencies\": [\n        \"other\"")},
        {"entry file not listed", replaced("\"file\": \"palette.txt\"", "\"file\": \"other.txt\"")},
        {"entry in unknown bundle", replaced("\"bundle\": \"shared\"", "\"bundle\": \"nowhere\"")},
        {"negative size", replaced("\"size\": 2,", "\"size\": -2,")},
    };
    for (const auto& [what, text] : cases) {
        EXPECT_THROW(ContentCatalog::Parse(text, "catalog.json"), FormatException) << what;
    }
}

TEST(ContentCatalogTest, LocationsByKeyAndLabelWithTheirBundles) {
    Testing::ContentFolder folder;
    folder.AddBundle("base");
    folder.AddBundle("shared", false, {"base"});
    folder.AddBundle("core", false, {"shared", "base"});
    folder.AddEntry("Boot", "Scene", "core", "Boot.json", "{}", {"scenes", "start"});
    folder.AddEntry("Menu", "Scene", "core", "Menu.json", "{}", {"scenes"});
    folder.AddEntry("Boot", "Text", "shared", "boot.txt", "boot notes");
    const ContentCatalog catalog = ContentCatalog::Parse(folder.Publish(), "catalog.json");
    const LocationMap map(catalog, [](const CatalogBundle& bundle) { return "root/" + bundle.folder; });

    const auto& boot = map.Find("Boot");
    ASSERT_EQ(boot.size(), 2u);
    EXPECT_EQ(boot[0]->ResourceType(), "Scene");
    EXPECT_EQ(boot[0]->InternalId(), "core/Boot.json");
    std::vector<std::string> bundles;
    for (const auto& dependency : boot[0]->Dependencies()) {
        bundles.push_back(dependency->PrimaryKey());
        EXPECT_TRUE(dependency->Data().has_value());
    }
    EXPECT_EQ(bundles, (std::vector<std::string>{"core", "shared", "base"}));
    // One bundle location shared by every asset that needs it.
    EXPECT_EQ(boot[0]->Dependencies()[2], boot[1]->Dependencies()[1]);

    const auto& scenes = map.Find("scenes");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]->PrimaryKey(), "Boot");
    EXPECT_EQ(scenes[1]->PrimaryKey(), "Menu");
    EXPECT_TRUE(map.Find("Nothing").empty());
}

TEST(ContentCatalogTest, MismatchesBetweenCatalogAndFiles) {
    Testing::ContentFolder folder;
    folder.AddBundle("core");
    folder.AddEntry("A", "Text", "core", "a.txt", "a");
    folder.AddEntry("B", "Text", "core", "b.txt", "b");
    folder.Publish();
    EXPECT_TRUE(folder.catalog.FindMismatches(folder.root).empty());

    folder.WriteFile("core/a.txt", "changed");
    folder.WriteFile("core/new.txt", "new");
    folder.WriteFile("core/.hidden", "ignored");
    std::filesystem::remove(folder.root / "core/b.txt");
    const auto problems = folder.catalog.FindMismatches(folder.root);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("a.txt changed"), std::string::npos);
    EXPECT_NE(problems[1].find("new.txt is not listed"), std::string::npos);
    EXPECT_NE(problems[2].find("b.txt is missing"), std::string::npos);
}

}  // namespace
}  // namespace Kestrel::Content
