/*
 * Checks the catalog from both ends: the text that Parse accepts or refuses, and the LocationMap
 * that turns a catalog into locations found by key or label. Most refusal cases start from one
 * published catalog and change a single spot in its text, so that one rule is broken at a time.
 * The map tests look at which bundles a location depends on, in which order, and whether locations
 * share them. The last test compares a catalog with the files on disk after they have been changed
 * behind its back.
 */
#include "platform/addressables/ContentCatalog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string_view>

#include "platform/addressables/ContentFolder.h"
#include "platform/base/Exceptions.h"

namespace Kestrel::Content {
namespace {

// Returns only the text: the folder and its files are deleted when this returns, so tests using it
// work without the disk. "shared" is added first and therefore comes first in the text, which
// decides what a first-match replacement hits.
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
    // Writing the parsed catalog must give the same text character for character, so a member lost
    // or reordered in either direction shows up here.
    EXPECT_EQ(catalog.ToJson(), text);
    const CatalogBundle* core = catalog.FindBundle("core");
    ASSERT_NE(core, nullptr);
    ASSERT_EQ(core->files.size(), 1u);
    EXPECT_EQ(core->files[0].path, "scenes/Boot.json");
    EXPECT_EQ(core->files[0].hash, "99914b932bd37a50b983c5e7c90ae93b");  // MD5 of "{}"
    // The only file of "core" holds "{}", which is 2 bytes.
    EXPECT_EQ(core->size, 2);
}

TEST(ContentCatalogTest, RejectsUnsafeOrInconsistentCatalogs) {
    const std::string valid = Valid();
    // Changes the first match only. The patterns depend on the exact spacing and line breaks of
    // ToJson, so a change of layout makes the find fail; the expectation then reports the pattern
    // instead of letting an unchanged catalog go on unnoticed.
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
        // The label is printed on failure, since the loop gives no other hint of which case was
        // accepted.
        EXPECT_THROW(ContentCatalog::Parse(text, "catalog.json"), FormatException) << what;
    }
}

TEST(ContentCatalogTest, RefusesUnknownMembersAndBadDependenciesNamingThem) {
    const std::string valid = Valid();
    const auto replaced = [&](std::string_view from, std::string_view to) {
        std::string text = valid;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // Each case pairs a broken text with a part of the message it must cause. The first "remote"
    // member belongs to "shared", hence that name in the second case. The last number is 2^63, one
    // more than a signed 64-bit integer can hold.
    const struct {
        std::string text;
        std::string_view message;
    } cases[] = {
        {replaced("\"catalogId\": \"test\"", "\"catalogId\": \"test\", \"version\": 2"),
         "the catalog has unknown member \"version\""},
        {replaced("\"remote\": false", "\"remot\": true, \"remote\": false"),
         "bundle \"shared\" has unknown member \"remot\""},
        {replaced("\"path\": \"palette.txt\"", "\"path\": \"palette.txt\", \"mode\": 1"),
         "file \"palette.txt\" has unknown member \"mode\""},
        {replaced("\"key\": \"Boot\"", "\"key\": \"Boot\", \"lables\": []"),
         "entry \"Boot\" has unknown member \"lables\""},
        {replaced("\"dependencies\": [\n        \"shared\"", "\"dependencies\": [\n        \"core\""),
         "bundle \"core\" needs itself"},
        {replaced("\"dependencies\": [\n        \"shared\"", "\"dependencies\": [\"shared\", \"shared\""),
         "bundle \"core\" needs \"shared\" twice"},
        {replaced("\"size\": 2,", "\"size\": 9223372036854775808,"), "\"size\" must be a whole number"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ContentCatalog::Parse(text, "catalog.json");
            // Reached only if Parse did not throw. ADD_FAILURE does not leave the test, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted; expected " << message;
        } catch (const FormatException& error) {
            EXPECT_NE(std::string_view(error.what()).find(message), std::string_view::npos) << error.what();
        }
    }
}

TEST(ContentCatalogTest, FileSizesThatWrapAroundAreRefused) {
    // 2 x (2^63 - 1) + 3 wraps to 1 in 64 bits.
    CatalogBundle bundle;
    bundle.files = {{"a", 0, "00000000000000000000000000000000"},
                    {"b", 0, "00000000000000000000000000000000"},
                    {"c", 0, "00000000000000000000000000000000"}};
    // The text below carries a computed bundle hash, and the catch looks for the message about
    // sizes, so a refusal for some other reason does not pass the test.
    const std::string hash = ContentCatalog::ComputeBundleHash(bundle);
    const std::string file = R"({"path": "%", "size": %, "hash": "00000000000000000000000000000000"})";
    const auto fileJson = [&](std::string_view path, std::string_view size) {
        std::string text = file;
        // The path goes in first because each call fills the first '%' still left; a path
        // containing '%' would break the second replacement.
        text.replace(text.find('%'), 1, path);
        text.replace(text.find('%'), 1, size);
        return text;
    };
    // The bundle claims a size of 1, exactly what a wrapping sum of its files gives, so a plain
    // comparison of the totals would accept it.
    const std::string text = R"({"catalogId": "test", "bundles": [{"name": "big", "folder": "big", "size": 1,
        "hash": ")" + hash + R"(", "files": [)" + fileJson("a", "9223372036854775807") + "," +
                             fileJson("b", "9223372036854775807") + "," + fileJson("c", "3") +
                             R"(]}], "entries": []})";
    try {
        ContentCatalog::Parse(text, "catalog.json");
        ADD_FAILURE() << "a bundle of 2^64 bytes was taken for 1 byte";
    } catch (const FormatException& error) {
        EXPECT_NE(std::string_view(error.what()).find("sizes of its files"), std::string_view::npos)
            << error.what();
    }
}

TEST(ContentCatalogTest, DeeplyNestedDependenciesAreWalkedOncePerBundle) {
    // Each bundle needs every bundle after it: walking that by re-queueing took over a minute.
    constexpr int Count = 600;
    // Built in memory rather than parsed, because the entries name a file "f" that no bundle
    // lists, which Parse refuses.
    ContentCatalog catalog;
    catalog.catalogId = "test";
    for (int i = 0; i < Count; ++i) {
        CatalogBundle bundle;
        bundle.name = "b" + std::to_string(i);
        bundle.folder = bundle.name;
        // Bundle i lists i+1 to 599, so b0 has 599 direct dependencies, b599 has none, and there
        // are 179,700 links in total.
        for (int j = i + 1; j < Count; ++j) {
            bundle.dependencies.push_back("b" + std::to_string(j));
        }
        catalog.bundles.push_back(std::move(bundle));
        catalog.entries.push_back({"k" + std::to_string(i), "Text", "b" + std::to_string(i), "f", {"all"}});
    }
    // The limit is generous on purpose: it tells a walk that visits each bundle once from one that
    // repeats work, without depending on the speed of the machine.
    const auto start = std::chrono::steady_clock::now();
    const LocationMap map(catalog, [](const CatalogBundle& bundle) { return bundle.folder; });
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

    const auto& first = map.Find("k0");
    ASSERT_EQ(first.size(), 1u);
    const auto& needed = first[0]->Dependencies();
    // The entry's own bundle counts too: b0 itself plus the 599 it needs make 600, in catalog
    // order.
    ASSERT_EQ(needed.size(), static_cast<std::size_t>(Count));
    for (int i = 0; i < Count; ++i) {
        EXPECT_EQ(needed[static_cast<std::size_t>(i)]->PrimaryKey(), "b" + std::to_string(i));
    }
    // The last bundle needs no other, so only b599 itself remains.
    EXPECT_EQ(map.Find("k599")[0]->Dependencies().size(), 1u);
    EXPECT_EQ(map.Find("all").size(), static_cast<std::size_t>(Count));
}

TEST(ContentCatalogTest, LocationsByKeyAndLabelWithTheirBundles) {
    Testing::ContentFolder folder;
    folder.AddBundle("base");
    folder.AddBundle("shared", false, {"base"});
    // "base" is reached twice from "core", directly and through "shared", yet it must appear once
    // in the dependencies.
    folder.AddBundle("core", false, {"shared", "base"});
    folder.AddEntry("Boot", "Scene", "core", "Boot.json", "{}", {"scenes", "start"});
    folder.AddEntry("Menu", "Scene", "core", "Menu.json", "{}", {"scenes"});
    // The same key may stand for content of different types; Find returns both, in the order they
    // were added.
    folder.AddEntry("Boot", "Text", "shared", "boot.txt", "boot notes");
    const ContentCatalog catalog = ContentCatalog::Parse(folder.Publish(), "catalog.json");
    const LocationMap map(catalog, [](const CatalogBundle& bundle) { return "root/" + bundle.folder; });

    const auto& boot = map.Find("Boot");
    ASSERT_EQ(boot.size(), 2u);
    EXPECT_EQ(boot[0]->ResourceType(), "Scene");
    // An asset is identified by its path inside the pack; the "root/" given by the callback does
    // not show up in it.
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

    // Writing a file does not touch the catalog, which still holds the sizes and hashes from
    // Publish; publishing again here would hide the differences.
    folder.WriteFile("core/a.txt", "changed");
    folder.WriteFile("core/new.txt", "new");
    folder.WriteFile("core/.hidden", "ignored");
    std::filesystem::remove(folder.root / "core/b.txt");
    const auto problems = folder.catalog.FindMismatches(folder.root);
    ASSERT_EQ(problems.size(), 3u);
    // The order is part of the check: files found on disk are reported first, by name, and listed
    // files that are gone come after them. The hidden file is not reported.
    EXPECT_NE(problems[0].find("a.txt changed"), std::string::npos);
    EXPECT_NE(problems[1].find("new.txt is not listed"), std::string::npos);
    EXPECT_NE(problems[2].find("b.txt is missing"), std::string::npos);
}

}  // namespace
}  // namespace Kestrel::Content
