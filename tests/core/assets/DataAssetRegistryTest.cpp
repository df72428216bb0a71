/*
 * JSON text is turned into data assets through a registry that picks the class by the text's
 * "type", so a class has to be registered before its files are read. The asset's name and file
 * path come from the caller, and the path is repeated in failures so that a bad file can be found.
 * One test covers registration, a good read and the wording of the failures.
 */
#include <gtest/gtest.h>

#include "core/addressables/AddressableSettings.h"
#include "core/assets/DataAssetRegistry.h"
#include "platform/json/JsonException.h"
#include "platform/json/Reader.h"

namespace Kestrel {
namespace {

struct ItemDataModel : DataAsset {
    // The initial values double as the defaults for keys that a file leaves out.
    int price = 5;
    std::string title = "none";
    void ReadJson(const Json::Reader& reader) override {
        reader("price", price);
        reader("title", title);
    }
};
struct OtherItemDataModel : DataAsset {};

TEST(DataAssetRegistryTest, FilesAreBuiltByTheirTypeAndFailuresNameTheFile) {
    DataAssetRegistry registry;
    registry.Register<ItemDataModel>();
    registry.Register<AddressableAssets::Settings::AddressableSettings>();
    // The key is the bare class name, without its namespaces.
    EXPECT_TRUE(registry.Contains("AddressableSettings"));
    // A name belongs to one class; a different class under a taken name is refused rather than
    // replacing the first.
    EXPECT_THROW(registry.Register<OtherItemDataModel>("ItemDataModel"), ArgumentException);
    registry.Register<ItemDataModel>();  // the same class again is harmless

    const auto axe = registry.Read(R"({"type":"ItemDataModel","price":12})", "Axe", "models/Axe.json");
    const auto* item = dynamic_cast<const ItemDataModel*>(axe.get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Name(), "Axe");
    EXPECT_EQ(item->price, 12);
    // The text has no title, so the reader left the field's default alone.
    EXPECT_EQ(item->title, "none");

    struct Case {
        const char* text;
        const char* message;
    };
    // Each text breaks one rule. The last is well-formed, but 1e999 is beyond the range of a
    // double, about 1.8e308.
    const Case failures[] = {
        {R"({"type":"Sword","price":1})", "Unknown data asset type \"Sword\" in models/Axe.json"},
        {R"({"price":1})", "The data asset file models/Axe.json has no \"type\" text"},
        {R"({"type":7})", "The data asset file models/Axe.json has no \"type\" text"},
        {R"([1, 2])", "The data asset file models/Axe.json does not hold an object"},
        {R"({"type":"ItemDataModel",)", "models/Axe.json: not valid JSON"},
        {R"({"type":"ItemDataModel","price":1,"price":2})",
         "models/Axe.json: the key \"price\" is given twice"},
        {R"({"type":"ItemDataModel","price":1e999})", "models/Axe.json: not valid JSON (number overflow"},
    };
    for (const Case& c : failures) {
        try {
            registry.Read(c.text, "Axe", "models/Axe.json");
            ADD_FAILURE() << c.text;
        } catch (const FormatException& failure) {
            // Just the beginning is compared, cut to the expected length, because the JSON
            // library's own details may follow it.
            EXPECT_EQ(std::string(failure.what()).substr(0, std::string(c.message).size()), c.message);
        }
    }
    try {
        registry.Read(R"({"type":"ItemDataModel","price":"cheap"})", "Axe", "models/Axe.json");
        ADD_FAILURE() << "a text price was read";
    } catch (const Json::JsonException& failure) {
        // Here the JSON is valid but a value has the wrong type, so the failure also carries the
        // path of the value inside the document.
        EXPECT_EQ(failure.Path(), "/price");
        EXPECT_NE(failure.Reason().find("models/Axe.json"), std::string::npos);
        EXPECT_NE(failure.Reason().find("ItemDataModel"), std::string::npos);
    }
}

}  // namespace
}  // namespace Kestrel
