/*
 * Exercises the rendering data types through a running engine: quality levels, shader globals,
 * materials, textures and sprites. Most tests write JSON assets to a pack, load them through the
 * asset library and compare the result, and the error tests check that a message names both the
 * file and the field. Shader and QualitySettings are static fronts for the state of the current
 * runtime, so they are used only while an engine is alive. Expected colors depend on the texture
 * format, because 8-bit channels round what is written.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/ContentPack.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/GraphicsState.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/Renderer.h"
#include "platform/engine/rendering/Shader.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/rendering/Texture.h"
#include "platform/engine/scenes/AssetLibrary.h"
#include "platform/engine/scenes/SceneManager.h"
#include "support/EngineHarness.h"

namespace Kestrel::Engine {
namespace {

using Testing::ContentPack;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Levels are indices into the project's list, here 0 to 2, and the event carries the old and the
// new index.
TEST(QualitySettingsTest, LevelsComeFromTheProjectAndChangesAreAnnounced) {
    ContentPack pack;
    pack.Write("ProjectSettings.json", R"({"quality": {"levels": ["Low", "Medium", "High"], "current": 2}})");
    Kestrel::Testing::EngineHarness engine({pack.Path()});

    EXPECT_THAT(QualitySettings::Names(), ElementsAre("Low", "Medium", "High"));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    std::vector<std::pair<int, int>> changes;
    QualitySettings::ActiveQualityLevelChanged().Add(
        [&](int from, int to) { changes.emplace_back(from, to); });

    QualitySettings::SetQualityLevel(0, true);
    QualitySettings::SetQualityLevel(0, true);  // the same level: no change to announce
    EXPECT_EQ(QualitySettings::CurrentLevelName(), "Low");
    EXPECT_THAT(changes, ElementsAre(std::make_pair(2, 0)));
    // The index is checked before anything changes, so a refused call leaves level 0 in place.
    EXPECT_THROW(QualitySettings::SetQualityLevel(3), ArgumentOutOfRangeException);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

// An empty list would leave no valid current level, so start-up itself fails.
TEST(QualitySettingsTest, AProjectWithoutLevelsIsRefusedNamingTheField) {
    ContentPack pack;
    pack.Write("ProjectSettings.json", R"({"quality": {"levels": []}})");
    try {
        Kestrel::Testing::EngineHarness engine({pack.Path()});
        FAIL() << "expected a format error";
    } catch (const FormatException& error) {
        EXPECT_THAT(error.what(), HasSubstr("ProjectSettings.json"));
        EXPECT_THAT(error.what(), HasSubstr("quality.levels"));
    }
}

TEST(ShaderGlobalsTest, KeywordsAndPropertiesBelongToTheirRuntime) {
    Kestrel::Testing::EngineHarness first;
    Shader::EnableKeyword("_LOWQUALITY_ON");
    // Enabling twice is the same as once: keywords form a set and are not counted, so the single
    // disable further down is enough.
    Shader::EnableKeyword("_LOWQUALITY_ON");
    Shader::SetGlobalColor("_ShadowColor", Color{0.1f, 0.2f, 0.3f, 1});
    EXPECT_TRUE(Shader::IsKeywordEnabled("_LOWQUALITY_ON"));
    EXPECT_EQ(Shader::GetGlobalColor(Shader::PropertyToID("_ShadowColor")), (Color{0.1f, 0.2f, 0.3f, 1}));
    {
        // While this engine lives the static calls go to it, so it sees none of the first one's
        // state. When the block ends they reach the first engine again.
        Kestrel::Testing::EngineHarness second;
        EXPECT_FALSE(Shader::IsKeywordEnabled("_LOWQUALITY_ON"));
        // A global color that was never set reads as clear and does not throw.
        EXPECT_EQ(Shader::GetGlobalColor("_ShadowColor"), Color::Clear());
    }
    Shader::DisableKeyword("_LOWQUALITY_ON");
    EXPECT_FALSE(Shader::IsKeywordEnabled("_LOWQUALITY_ON"));
    EXPECT_TRUE(first.runtime.GetGraphics().EnabledKeywords().empty());
    // Ids must be stable for a name and differ between names, since callers may keep an id and use
    // it in place of the name.
    EXPECT_EQ(Shader::PropertyToID("_ShadowColor"), Shader::PropertyToID("_ShadowColor"));
    EXPECT_NE(Shader::PropertyToID("_ShadowColor"), Shader::PropertyToID("_Radius"));
}

TEST(RendererTest, OwnMaterialsAreCopiesThatLeaveTheSharedOneAlone) {
    Kestrel::Testing::EngineHarness engine;
    auto shared = std::make_shared<Material>(Shader::Find("Unlit"));
    shared->SetName("Wood");
    shared->SetFloat("_XRayOpacity", 1);
    auto& first = GameObject::Create("A").AddComponent<MeshRenderer>();
    auto& second = GameObject::Create("B").AddComponent<MeshRenderer>();
    first.SetSharedMaterial(shared);
    second.SetSharedMaterial(shared);

    // The first call makes this renderer's private copy; later calls return the same one, so
    // changes made through it add up.
    auto own = first.GetMaterial();
    // Set by id here and read by name elsewhere: both address the same property.
    own->SetFloat(Shader::PropertyToID("_XRayOpacity"), 0.25f);
    EXPECT_EQ(own, first.GetMaterial()) << "one copy per renderer";
    EXPECT_EQ(own->Name(), "Wood (Instance)");
    EXPECT_FLOAT_EQ(shared->GetFloat("_XRayOpacity"), 1);
    EXPECT_EQ(second.SharedMaterial(), shared);

    // Assigning drops the private copy even when the shared material is the same object as before,
    // so an edit made to the old copy is not carried over.
    first.SetSharedMaterial(shared);
    EXPECT_NE(first.GetMaterial(), own) << "a newly assigned shared material is copied again";
}

// 0.5 * 255 is 127.5, which is stored as 128 and reads back as about 0.502. The float format
// returns the written value unchanged.
TEST(TextureTest, EightBitFormatsKeepWhatIsWrittenAtTheirPrecision) {
    Texture2D bytes(4, 4, TextureFormat::RGBA32, false);
    Texture2D floats(4, 4, TextureFormat::RGBAFloat, false);
    const Color written{0.5f, 0.5f, 0, 1};
    bytes.SetPixel(1, 2, written);
    floats.SetPixel(1, 2, written);

    EXPECT_EQ(floats.GetPixel(1, 2), written);
    EXPECT_NE(bytes.GetPixel(1, 2), written) << "0.5 is stored as 128 / 255";
    EXPECT_EQ(bytes.GetPixel(1, 2), (Color{128 / 255.0f, 128 / 255.0f, 0, 1}));
    // Writing marks the texture as changed until Apply is called.
    EXPECT_TRUE(bytes.HasPendingChanges());
    bytes.Apply();
    EXPECT_FALSE(bytes.HasPendingChanges());
    EXPECT_EQ(bytes.ApplyCount(), 1);
}

TEST(TextureTest, ReadsOutsideFollowTheWrapModeAndBadSizesAreRefused) {
    Texture2D texture(2, 2, TextureFormat::RGBAFloat, false);
    texture.SetPixel(1, 0, Color::Red());
    texture.SetPixel(5, 5, Color::Blue());  // outside: ignored
    // Repeat wraps by the size: 3 modulo 2 is 1, the red pixel.
    EXPECT_EQ(texture.GetPixel(3, 0), Color::Red()) << "repeat";
    texture.SetWrapMode(TextureWrapMode::Clamp);
    // Clamping moves each coordinate to the nearest edge: 9 becomes 1 and -4 becomes 0.
    EXPECT_EQ(texture.GetPixel(9, -4), Color::Red()) << "clamped to (1, 0)";
    // A 2x2 texture takes exactly four colors.
    EXPECT_THROW(texture.SetPixels(std::vector<Color>(3)), ArgumentException);
    EXPECT_THROW(Texture2D(0, 4), ArgumentException);
    // The second argument gives up access to the pixels, so reading afterwards is an error.
    texture.Apply(false, true);
    EXPECT_THROW(texture.GetPixel(0, 0), InvalidOperationException);
}

TEST(TextureTest, PixelsAreStoredOnlyOnceWrittenAtFourBytesEach) {
    ContentPack pack;
    // 34 bytes that once asked for 4 GiB.
    pack.Write("textures/Huge.json", R"({"width":16384,"height":16384})");
    pack.Write("textures/Tint.json", R"({"width": 2, "height": 2, "fill": [0.5, 0, 0, 1]})");
    Kestrel::Testing::EngineHarness engine({pack.Path()});
    auto huge = engine.runtime.GetAssets().Load<Texture2D>("Huge");
    EXPECT_EQ(huge->Width(), 16384);
    EXPECT_EQ(huge->GetPixel(16000, 3), Color::Clear());
    // Reading must not allocate either: the fill color answers for every pixel until the first
    // write. At four bytes a pixel this texture would take 1 GiB.
    EXPECT_EQ(huge->StoredPixelBytes(), 0u);

    auto tint = engine.runtime.GetAssets().Load<Texture2D>("Tint");
    const Color fill{128 / 255.0f, 0, 0, 1};
    EXPECT_EQ(tint->GetPixel(1, 1), fill);
    tint->SetPixel(0, 0, Color::Blue());
    // The first write stores the whole 2x2 image, 16 bytes, with the fill color in the pixels that
    // were not written.
    EXPECT_EQ(tint->StoredPixelBytes(), 4u * 4u);
    EXPECT_EQ(tint->GetPixels(), (std::vector<Color>{Color::Blue(), fill, fill, fill}));
    EXPECT_EQ(tint->GetPixels32()[1], (Color32{128, 0, 0, 255}));

    Texture2D floats(2, 1, TextureFormat::RGBAFloat, false);
    floats.SetPixels({Color{0.3f, 0, 0, 1}, Color::Red()});
    EXPECT_EQ(floats.GetPixel(0, 0), (Color{0.3f, 0, 0, 1}));
    floats.Apply(false, true);
    EXPECT_EQ(floats.StoredPixelBytes(), 0u) << "an unreadable texture lets its pixels go";
}

// Bytes written whole read back as the per-pixel float path stores them, in every format, and a
// wrong count is refused leaving the pixels as they were.
TEST(TextureTest, BytesWrittenWholeReadBackAsEachFormatStoresThem) {
    // The values cover both ends of a channel, uneven ones between, and a transparent pixel whose
    // color must survive.
    const std::vector<Color32> written{{0, 1, 2, 3}, {128, 64, 255, 0}, {255, 255, 255, 255}, {7, 200, 13, 90}};
    for (const TextureFormat format : {TextureFormat::RGBA32, TextureFormat::ARGB32, TextureFormat::RGB24,
                                       TextureFormat::R8, TextureFormat::Alpha8, TextureFormat::RGBAFloat}) {
        // Adds the format to every failure message in this pass.
        SCOPED_TRACE(static_cast<int>(format));
        Texture2D whole(2, 2, format, false);
        Texture2D onePerPixel(2, 2, format, false);
        whole.SetPixels32(written);
        for (int i = 0; i < 4; ++i) {
            // Pixels run row by row, the order the whole write uses: index 2 lands at x 0, y 1.
            onePerPixel.SetPixel(i % 2, i / 2, written[static_cast<std::size_t>(i)].ToColor());
        }
        EXPECT_TRUE(whole.HasPendingChanges());
        EXPECT_EQ(whole.GetPixels32(), onePerPixel.GetPixels32());
        EXPECT_EQ(whole.GetPixels(), onePerPixel.GetPixels());

        // Three colors for four pixels: the count is checked before the first byte is stored, so
        // the next comparison still holds.
        EXPECT_THROW(whole.SetPixels32(std::vector<Color32>(3)), ArgumentException);
        EXPECT_EQ(whole.GetPixels32(), onePerPixel.GetPixels32());
        // Once the texture is unreadable, whole writes are refused like reads.
        whole.Apply(false, true);
        EXPECT_THROW(whole.SetPixels32(written), InvalidOperationException);
    }
}

TEST(TextureTest, FilesPaintTheirRectanglesOverTheFillInOrder) {
    ContentPack pack;
    // Rectangles are x, y, width, height. The first covers x 0-1 and y 0-1, the second x 1-3 and y
    // 1-2, so they share only pixel (1, 1), which ends up blue.
    pack.Write("textures/Map.json", R"({"width": 4, "height": 3, "format": "RGBA32", "fill": [0, 0, 0, 1],
        "rects": [{"rect": [0, 0, 2, 2], "color": [1, 0, 0, 1]}, {"rect": [1, 1, 3, 2], "color": [0, 0, 1, 1]}]})");
    // Starts at x 1 with width 2 and so would end at 3, past the width of 2. It is refused and not
    // cut to fit.
    pack.Write("textures/Outside.json", R"({"width": 2, "height": 2, "rects": [{"rect": [1, 1, 2, 1], "color": [1, 1, 1, 1]}]})");
    pack.Write("renderTextures/Masks.json", R"({"width": 512, "height": 256, "depth": 16, "format": "ARGB32"})");
    Kestrel::Testing::EngineHarness engine({pack.Path()});
    auto map = engine.runtime.GetAssets().Load<Texture2D>("Map");
    const Color k = Color::Black(), r = Color::Red(), b = Color::Blue();
    // Rows from the bottom; the later rectangle wins where they overlap.
    EXPECT_EQ(map->GetPixels(), (std::vector<Color>{r, r, k, k, r, b, b, b, k, b, b, b}));
    // Painting from the file is part of loading and leaves nothing for the caller to apply.
    EXPECT_FALSE(map->HasPendingChanges());
    EXPECT_THROW(engine.runtime.GetAssets().Load<Texture2D>("Outside"), FormatException);

    auto masks = engine.runtime.GetAssets().Load<RenderTexture>("Masks");
    EXPECT_EQ(masks->Width(), 512);
    EXPECT_EQ(masks->Height(), 256);
    EXPECT_EQ(masks->Depth(), 16);
    EXPECT_EQ(masks->Format(), RenderTextureFormat::ARGB32);
}

// Sizes arrive as floating-point numbers, and converting one that an int can't hold is undefined
// in C++, so the range has to be checked first.
TEST(SpriteTest, SizesAndRectanglesBeyondATextureAreRefusedBeforeAnyConversion) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // 16385 is one past the largest side that loads. A rectangle without a size is judged as a
    // texture size itself, while one with a size is judged against that texture. 1e39 exceeds the
    // largest float, about 3.4e38, and so fails already when the number is read. An empty object
    // gives 0 x 0.
    const Case cases[] = {
        {R"({"size": [3e9, 64]})", "field \"size\": a texture of 3000000000 x 64 pixels cannot be made"},
        {R"({"size": [64, -1e20]})", "field \"size\": a texture of 64 x -1e+20 pixels"},
        {R"({"size": [16385, 1]})", "field \"size\": a texture of 16385 x 1 pixels"},
        {R"({"rect": [0, 0, 1e10, 8]})", "field \"rect\": a texture of 10000000000 x 8 pixels"},
        {R"({"size": [64, 64], "rect": [0, 0, 1e10, 8]})", "is outside the 64x64 texture"},
        {R"({"size": [64, 64], "rect": [0, 0, 1e39, 8]})",
         "field \"rect[2]\": 1e+39 is out of the range of a float"},
        {R"({})", "a texture of 0 x 0 pixels"},
    };
    for (const auto& c : cases) {
        // A new pack and engine for each case, so no asset loaded earlier under the same name can
        // answer.
        ContentPack pack;
        pack.Write("sprites/Bad.json", c.text);
        Kestrel::Testing::EngineHarness engine({pack.Path()});
        try {
            engine.runtime.GetAssets().Load<Sprite>("Bad");
            // Records the failure and goes on, so the remaining cases still run.
            ADD_FAILURE() << c.text;
        } catch (const FormatException& error) {
            EXPECT_THAT(error.what(), HasSubstr("sprites/Bad.json"));
            EXPECT_THAT(error.what(), HasSubstr(c.expected)) << c.text;
        }
    }
}

TEST(AssetLibraryTest, MaterialsAndSpritesLoadOnceFromThePack) {
    ContentPack pack;
    // The material names its texture by asset name, so loading it has to load Grid as well.
    pack.Write("materials/Props/Locked.json",
               R"({"shader": "Lit", "keywords": ["_EMISSION"],
                   "properties": {"_Smoothness": 0.5, "_BaseColor": [1, 0, 0, 1],
                                  "_BaseMap": {"texture": "Grid", "scale": [2, 2], "offset": [0.5, 0]}}})");
    pack.Write("textures/Grid.json", R"({"width": 4, "height": 4, "fill": [0.5, 0.5, 0, 1]})");
    pack.Write("sprites/Icons/Coin.json", R"({"size": [64, 32], "pivot": [0, 1]})");
    pack.Write(
        "scenes/Shop.json",
        R"({"objects": [{"name": "Chest", "components": [{"type": "MeshRenderer", "fields": {"materials": ["Props/Locked"]}}]},
                               {"name": "Icon", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Icons/Coin"}}]}]})");
    Kestrel::Testing::EngineHarness engine({pack.Path()});
    auto& assets = engine.runtime.GetAssets();

    auto material = assets.Load<Material>("Props/Locked");
    // Compares pointers: the second load returns the same object.
    EXPECT_EQ(material, assets.Load<Material>("Props/Locked"));
    // Only the last part of the path becomes the name.
    EXPECT_EQ(material->Name(), "Locked");
    EXPECT_EQ(material->GetShader()->Name(), "Lit");
    EXPECT_TRUE(material->IsKeywordEnabled("_EMISSION"));
    EXPECT_FLOAT_EQ(material->GetFloat("_Smoothness"), 0.5f);
    EXPECT_EQ(material->GetColor("_BaseColor"), Color::Red());
    EXPECT_EQ(material->GetTextureScale("_BaseMap"), (Vector2{2, 2}));
    EXPECT_EQ(material->GetTextureOffset("_BaseMap"), (Vector2{0.5f, 0}));
    // A material holds textures through their base type, so the cast is needed to read pixels, and
    // it is checked before use.
    auto grid = std::dynamic_pointer_cast<Texture2D>(material->GetTexture("_BaseMap"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->GetPixel(3, 3), (Color{128 / 255.0f, 128 / 255.0f, 0, 1}));

    engine.runtime.GetSceneManager().LoadScene("Shop");
    engine.RunFrame();
    auto* chest = GameObject::Find("Chest")->GetComponent<MeshRenderer>();
    // The scene resolves its material through the same library, so it shares the object loaded
    // above and does not get a copy.
    EXPECT_EQ(chest->SharedMaterial(), material);
    auto sprite = GameObject::Find("Icon")->GetComponent<SpriteRenderer>()->GetSprite();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Name(), "Coin");
    // The file gives the pivot as a fraction of the size, the sprite reports it in pixels: (0, 1)
    // of 64x32 is (0, 32).
    EXPECT_EQ(sprite->Pivot(), (Vector2{0, 32}));
    EXPECT_THROW(assets.Load<Material>("Props/Missing"), KeyNotFoundException);
}

TEST(AssetLibraryTest, ABadAssetFailsNamingItsFileAndField) {
    ContentPack pack;
    // The text stands at index 1 of the color, and the message must point at that element and not
    // just at the property.
    pack.Write("materials/Bad.json", R"({"shader": "Lit", "properties": {"_Tint": [1, "red", 0]}})");
    Kestrel::Testing::EngineHarness engine({pack.Path()});
    try {
        engine.runtime.GetAssets().Load<Material>("Bad");
        FAIL() << "expected a format error";
    } catch (const FormatException& error) {
        EXPECT_THAT(error.what(), HasSubstr("materials/Bad.json"));
        EXPECT_THAT(error.what(), HasSubstr("_Tint[1]"));
    }
    // A name that climbs out of its folder is rejected as an argument, unlike a well-formed name
    // with no file, which gives a KeyNotFoundException.
    EXPECT_THROW(engine.runtime.GetAssets().Load<Material>("../escape"), ArgumentException);
}

}  // namespace
}  // namespace Kestrel::Engine
