/*
 * Checks three small containers: a dictionary serialized as a list of key and value entries, a
 * grid kept in one flat vector, and a resource with a limit and reservations. The dictionary and
 * the grid are loaded both from a JSON data record and from a scene component, and must give the
 * same contents either way. The dictionary has two conversions from its list, one for the game and
 * one for the editor, which treat repeated keys differently.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "items/components/CountedItems.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/json/Json.h"
#include "platform/json/Reader.h"
#include "support/EngineHarness.h"
#include "world/utilities/LimitedResource.h"
#include "world/utilities/SerializedDictionary.h"
#include "world/utilities/TwoDimensionalArray.h"

namespace Cobbleton::Utils {
namespace {

using Dictionary = SerializedDictionary<std::string, int>;

// Copies the entries in iteration order, so comparing the result checks the order of the
// dictionary as well as its contents.
std::vector<std::pair<std::string, int>> Entries(const Dictionary& dictionary) {
    std::vector<std::pair<std::string, int>> entries;
    for (const auto& [key, value] : dictionary) {
        entries.emplace_back(key, value);
    }
    return entries;
}

// Fills just the serialized list, as loading would. The dictionary itself stays empty until
// OnAfterDeserialize or EditorAfterLoad converts the list, so a test must call one of them before
// reading entries.
Dictionary Stored(std::vector<Dictionary::Element> list) {
    Dictionary dictionary;
    dictionary.dictionaryEditorData = std::move(list);
    return dictionary;
}

using Entry = std::pair<std::string, int>;

TEST(SerializedDictionaryTest, TheGameTakesTheLastValueOfAKeyAndTheEditorRenamesLaterDuplicates) {
    Dictionary game = Stored({{"a", 1}, {"b", 2}, {"a", 3}});
    game.OnAfterDeserialize();
    // The repeated key keeps the place of its first entry but takes the value of its last: a stays
    // in front and holds 3.
    EXPECT_EQ(Entries(game), (std::vector<Entry>{{"a", 3}, {"b", 2}}));

    Dictionary editor = Stored({{"a", 1}, {"b", 2}, {"a", 3}});
    editor["stale"] = 9;  // the editor's pass starts from an empty dictionary
    EditorAfterLoad(editor);
    // Here the first a keeps its value 1, and the later one survives under the default key with
    // its value 3, so no row of the list is lost. The stale entry is gone.
    EXPECT_EQ(Entries(editor), (std::vector<Entry>{{"a", 1}, {"b", 2}, {"", 3}}));

    // Its save copies the dictionary back, in its order.
    editor["c"] = 4;
    CopyToEditorData(editor);
    EXPECT_EQ(editor.dictionaryEditorData,
              (std::vector<Dictionary::Element>{{"a", 1}, {"b", 2}, {"", 3}, {"c", 4}}));
}

TEST(SerializedDictionaryTest, EachLaterDuplicateTakesTheDefaultKeyOfItsType) {
    std::vector<ElementKV<int, std::string>> list{{7, "x"}, {7, "y"}, {2, "z"}, {7, "w"}};
    RenameKeyCollisions(list);
    // The default int is 0, so both later sevens become 0. Renaming does not make keys unique: two
    // entries now share 0, while the order and the values stay untouched.
    EXPECT_EQ(list, (std::vector<ElementKV<int, std::string>>{{7, "x"}, {0, "y"}, {2, "z"}, {0, "w"}}));
}

// A data file's record holding a dictionary and a grid.
struct Recipe {
    SerializedDictionary<std::string, int> prices;
    TwoDimensionalArray<int> grid;

    // Deserialize calls this to fill the record; the names must match the keys of the JSON text.
    void ReadJson(const Kestrel::Json::Reader& reader) {
        reader("prices", prices);
        reader("grid", grid);
    }
};

TEST(SerializedDictionaryTest, DataFilesHoldTheListOfKeyValueEntries) {
    const auto recipe = Kestrel::Json::Deserialize<Recipe>(
        R"({"prices": [{"key": "wood", "value": 2}, {"key": "stone", "value": 5}, {"key": "wood", "value": 3}],
            "grid": {"myArray": [1, 2, 3, 4, 5, 6], "rows": 2, "cols": 3}})");
    EXPECT_EQ(Entries(recipe.prices), (std::vector<Entry>{{"wood", 3}, {"stone", 5}}));
    // Row 1, column 0 of a grid with 3 columns is flat index 1 * 3 + 0 = 3, which holds 4.
    EXPECT_EQ(recipe.grid(1, 0), 4);
    // A JSON object keyed by name looks like a natural dictionary but is refused; the format is
    // the list of entries.
    EXPECT_THROW(Kestrel::Json::Deserialize<Recipe>(R"({"prices": {"wood": 2}})"),
                 Kestrel::Json::JsonException);
}

// A scene behaviour with the same fields.
class Stock final : public Kestrel::Engine::Component {
public:
    SerializedDictionary<std::string, int> prices;
    TwoDimensionalArray<int> grid;
    Pair<std::string, float> label;

    // Binds the field names used in scene files to members. A name here has to equal the one under
    // "fields" in the scene text for the value to reach its member.
    static void DeclareFields(Kestrel::Engine::FieldList<Stock>& fields) {
        fields.Add("prices", &Stock::prices).Add("grid", &Stock::grid).Add("label", &Stock::label);
    }
};

TEST(SerializedDictionaryTest, SceneFieldsHoldTheSameList) {
    Kestrel::Engine::Testing::TempFolder content;
    // The settings and the scene must be on disk before the harness starts a runtime on this
    // folder, and the component type must be registered under the name the scene uses before the
    // scene is loaded.
    content.Write("ProjectSettings.json", R"({"scenes": ["Shop"]})");
    content.Write("scenes/Shop.json",
                  R"({"objects": [{"name": "Shop", "components": [{"type": "Stock", "fields": {
        "prices": [{"key": "a", "value": 1}, {"key": "b", "value": 2}, {"key": "a", "value": 3}],
        "grid": {"myArray": [1, 2, 3, 4, 5, 6], "rows": 2, "cols": 3},
        "label": {"value1": "sale", "value2": 0.5}}}]}]})");
    Kestrel::Engine::ComponentRegistry::Global().Register<Stock>("Stock");
    Kestrel::Testing::EngineHarness engine(
        Kestrel::Engine::RuntimeOptions{content.Path(), content.Path() / "data"});
    engine.runtime.GetSceneManager().LoadScene("Shop");
    // Runs a frame so that the load has finished before the object is looked up.
    engine.RunFrame();
    auto* shop = Kestrel::Engine::GameObject::Find("Shop");
    ASSERT_NE(shop, nullptr);
    const Stock& stock = *shop->GetComponent<Stock>();
    EXPECT_EQ(Entries(stock.prices), (std::vector<Entry>{{"a", 3}, {"b", 2}}));
    EXPECT_EQ(stock.grid.ToDimensionalArray(), (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(stock.label, (Pair<std::string, float>{"sale", 0.5f}));
}

TEST(TwoDimensionalArrayTest, ElementsLieRowByRowAndOnlyTheFlatIndexIsChecked) {
    const std::vector<std::vector<int>> source{{1, 2, 3}, {4, 5, 6}};
    TwoDimensionalArray<int> grid(2, 3, source);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.ToDimensionalArray(), source);
    EXPECT_EQ(grid.myArray, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    grid(1, 2) = 60;
    EXPECT_EQ(grid.myArray[5], 60);
    // The flat index is row * columns + column, here 0 * 3 + 4 = 4, which is inside the six
    // elements and so is accepted.
    EXPECT_EQ(grid(0, 4), 5);  // a column past its row: the next row's element, as stored
    struct Outside {
        int x;
        int y;
    };
    // These give the flat indices 6, 6, -1 and -1, just past either end of the valid range 0 to 5.
    for (const Outside& index : {Outside{2, 0}, Outside{1, 3}, Outside{0, -1}, Outside{-1, 2}}) {
        EXPECT_THROW(grid(index.x, index.y), Kestrel::ArgumentOutOfRangeException)
            << index.x << ", " << index.y;
    }
    EXPECT_EQ(TwoDimensionalArray<int>(3, 2).myArray, std::vector<int>(6, 0));
    // The second row has two elements where three columns were announced, so the source does not
    // fit the given size.
    EXPECT_THROW(TwoDimensionalArray<int>(2, 3, {{1, 2, 3}, {4, 5}}), Kestrel::ArgumentException);
}

// IsFull compares held plus reserved with the limit, and a limit of 0 means there is none. IsEmpty
// looks at the held count alone, so with 0 held and 2 reserved the resource is empty although its
// total is 2.
TEST(LimitedResourceTest, FullCountsWhatIsOnItsWayEmptyOnlyWhatIsHeld) {
    struct Case {
        const char* name;
        int count;
        int reserved;
        int limit;
        bool full;
        bool empty;
        int total;
    };
    const Case cases[] = {
        {"no limit", 50, 10, 0, false, false, 60},
        {"held and reserved reach the limit", 3, 2, 5, true, false, 5},
        {"only reserved", 0, 2, 5, false, true, 2},
        {"below the limit", 3, 1, 5, false, false, 4},
        {"over the limit", 6, 0, 5, true, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new resource starts without reservations whatever it holds, so the reserved count is
        // set afterwards.
        LimitedResource resource(Items::CountedEntityItem{{}, c.count}, c.limit);
        EXPECT_EQ(resource.reservedCount, 0);
        resource.reservedCount = c.reserved;
        EXPECT_EQ(resource.IsFull(), c.full);
        EXPECT_EQ(resource.IsEmpty(), c.empty);
        EXPECT_EQ(resource.TotalCount(), c.total);
    }
}

}  // namespace
}  // namespace Cobbleton::Utils
