/*
 * Checks how renderer features are read from a pack and which cameras they draw for, along with
 * shader warm-up and line points. Feature types are registered by name, the quality level picks a
 * renderer file, and that file builds the features. Each frame then asks the active features about
 * the enabled cameras and records those they accept, so a change to a feature or camera shows only
 * after another frame has run.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/ContentPack.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/GraphicsState.h"
#include "platform/engine/rendering/RenderPipeline.h"
#include "platform/engine/rendering/Renderer.h"
#include "platform/engine/rendering/ShaderVariantCollection.h"
#include "platform/engine/scenes/AssetLibrary.h"
#include "platform/engine/scenes/Fields.h"
#include "support/EngineHarness.h"

namespace Kestrel::Engine {
namespace {

using Testing::ContentPack;
using ::testing::HasSubstr;

// A feature that draws only on cameras tagged "UICamera" while it has something to show, as the
// game's full-screen fade does.
class FadeFeature final : public ScriptableRendererFeature {
public:
    // Both conditions must hold: the tag limits the feature to one kind of camera, and the flag
    // lets it skip frames with nothing to draw.
    bool ShouldRender(const Camera& camera) const override {
        return showing && camera.CompareTag("UICamera");
    }
    void ReadFields(const FieldValue& fields) override {
        // Lists the one field this feature understands, so a misspelt name in the file is not
        // passed over in silence.
        fields.ExpectOnly({"showing"});
        // An absent field keeps the default, which is false, so a file has to ask for the feature
        // to show.
        if (fields.Has("showing")) {
            showing = fields["showing"].AsBool();
        }
    }
    bool showing = false;
};

// The level list and the renderer list run in parallel: index 1 is "High" and so uses
// HighRenderer, while index 0 leads to a renderer whose feature is inactive.
struct RenderPipelineTest : ::testing::Test {
    RenderPipelineTest() {
        // Registered before any engine exists, since the renderer files refer to the feature by
        // this name.
        RendererData::RegisterFeature<FadeFeature>("Fade");
        pack.Write("ProjectSettings.json", R"({"tags": ["UICamera"],
            "quality": {"levels": ["Low", "High"], "current": 1, "renderers": ["LowRenderer", "HighRenderer"]}})");
        pack.Write("renderers/LowRenderer.json", R"({"features": [{"type": "Fade", "isActive": false}]})");
        pack.Write(
            "renderers/HighRenderer.json",
            R"({"features": [{"type": "Fade", "name": "FullscreenFade", "fields": {"showing": true}}]})");
    }
    ContentPack pack;
};

TEST_F(RenderPipelineTest, ActiveFeaturesOfTheCurrentLevelKeepTheCamerasTheyRenderFor) {
    Kestrel::Testing::EngineHarness engine({pack.Path()});
    auto& world = GameObject::Create("World").AddComponent<Camera>();
    GameObject& uiObject = GameObject::Create("UI");
    // Tagged before the first frame, as the feature compares the tag when that frame is rendered.
    // The tag is also declared in the project settings.
    uiObject.SetTag("UICamera");
    auto& ui = uiObject.AddComponent<Camera>();
    engine.RunFrame();

    auto& pipeline = engine.runtime.GetRenderPipeline();
    auto high = pipeline.CurrentRenderer()->Find<FadeFeature>();
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high->Name(), "FullscreenFade");
    EXPECT_TRUE(high->RendersFor(ui));
    EXPECT_FALSE(high->RendersFor(world));

    // Switched off, it renders for nothing from the next frame on; so does a disabled camera.
    high->SetActive(false);
    engine.RunFrame();
    EXPECT_TRUE(high->RenderedCameras().empty());
    high->SetActive(true);
    ui.SetEnabled(false);
    engine.RunFrame();
    EXPECT_TRUE(high->RenderedCameras().empty());
    // Enabled again so that the empty list after the quality change is due to the change of
    // renderer and not to a disabled camera.
    ui.SetEnabled(true);

    // The other fidelity has its own renderer, whose feature starts switched off.
    engine.runtime.GetGraphics().SetQualityLevel(0, true);
    engine.RunFrame();
    auto low = pipeline.CurrentRenderer()->Find<FadeFeature>();
    ASSERT_NE(low, nullptr);
    // Each renderer owns its own feature object, so switching one on or off leaves the other level
    // untouched.
    EXPECT_NE(low, high);
    EXPECT_FALSE(low->IsActive());
    EXPECT_TRUE(high->RenderedCameras().empty());
}

TEST_F(RenderPipelineTest, ABadRendererFileFailsNamingItsField) {
    pack.Write("renderers/HighRenderer.json", R"({"features": [{"type": "Bloom"}]})");
    // The engine is built outside the try block: a faulty renderer file does not stop start-up,
    // and the error comes when the renderer is first asked for.
    Kestrel::Testing::EngineHarness engine({pack.Path()});
    try {
        engine.runtime.GetRenderPipeline().CurrentRenderer();
        FAIL() << "expected a failure";
    } catch (const FormatException& error) {
        EXPECT_THAT(error.what(), HasSubstr("renderers/HighRenderer.json"));
        EXPECT_THAT(error.what(), HasSubstr("no renderer feature \"Bloom\""));
    }
}

// Notes its creation and the passes it adds, per camera.
class PassFeature final : public ScriptableRendererFeature {
public:
    bool ShouldRender(const Camera& camera) const override { return camera.GetCameraType() == CameraType::Game; }
    // Counted, not flagged, so the test can tell one creation from one per frame or per camera.
    void Create() override { ++created; }
    // Appends without clearing, so the list shows how often passes were added over all frames as
    // well as for which cameras.
    void AddRenderPasses(const Camera& camera) override { passes.push_back(camera.GetGameObject().Name()); }
    int created = 0;
    std::vector<std::string> passes;
};

TEST_F(RenderPipelineTest, EmptySlotsAreKeptAndFeaturesAddTheirPassesForEachCameraTheyDrawOn) {
    RendererData::RegisterFeature<PassFeature>("Pass");
    // A null entry holds a place in the list. Dropping it would shift the index of every feature
    // after it, so the size stays 3 with the feature at index 1.
    pack.Write("renderers/HighRenderer.json", R"({"features": [null, {"type": "Pass"}, null]})");
    Kestrel::Testing::EngineHarness engine({pack.Path()});
    auto& game = GameObject::Create("Game").AddComponent<Camera>();
    auto& preview = GameObject::Create("Preview").AddComponent<Camera>();
    // Set before the first frame, or the camera would count as a game camera there and its name
    // would appear in the passes.
    preview.SetCameraType(CameraType::Preview);
    (void)game;
    engine.RunFrame();
    auto* renderer = engine.runtime.GetRenderPipeline().CurrentRenderer();
    ASSERT_EQ(renderer->Features().size(), 3u);
    EXPECT_EQ(renderer->Features()[0], nullptr);
    auto feature = renderer->Find<PassFeature>();
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->created, 1);  // once its fields were read
    engine.RunFrame();
    EXPECT_THAT(feature->passes, ::testing::ElementsAre("Game", "Game"));  // every frame, game cameras only
}

TEST(ShaderVariantCollectionTest, AWarmUpCompletesAndCountsAsWarmed) {
    ContentPack pack;
    pack.Write("shaders/Main.json", R"({"shaders": [
        {"shader": "Lit", "variants": [[], ["_LOWQUALITY_ON"]]}, {"shader": "Shader Graphs/FullscreenFade"}]})");
    Kestrel::Testing::EngineHarness engine({pack.Path()});
    auto collection = engine.runtime.GetAssets().Load<ShaderVariantCollection>("Main");
    EXPECT_EQ(collection->ShaderCount(), 2);
    // The empty keyword list is a variant of its own, so Lit has two; the second shader lists none
    // and adds nothing to the count.
    EXPECT_EQ(collection->VariantCount(), 2);
    EXPECT_FALSE(collection->IsWarmedUp());
    collection->WarmUp();
    EXPECT_TRUE(collection->IsWarmedUp());
    // A shader entry must carry a name. The file is written after start-up because assets are read
    // when they are loaded.
    pack.Write("shaders/Nameless.json", R"({"shaders": [{"shader": ""}]})");
    EXPECT_THROW(engine.runtime.GetAssets().Load<ShaderVariantCollection>("Nameless"), FormatException);
}

TEST(LineRendererTest, PointsAreKeptWithinTheirCountAndReadFromTheFile) {
    Kestrel::Testing::EngineHarness engine;
    auto& line = GameObject::Create("Area").AddComponent<LineRenderer>();
    // A count of 3 allows indices 0 to 2, and points that were never set read as zero; index 3 and
    // negative values are refused.
    line.SetPositionCount(3);
    line.SetPosition(2, {1, 2, 3});
    EXPECT_EQ(line.GetPosition(2), Vector3(1, 2, 3));
    EXPECT_EQ(line.GetPosition(0), Vector3::Zero());
    EXPECT_THROW(line.SetPosition(3, {}), ArgumentOutOfRangeException);
    EXPECT_THROW(line.GetPosition(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(line.SetPositionCount(-1), ArgumentOutOfRangeException);
    // Shrinking is allowed and drops the points past the new count.
    line.SetPositionCount(1);
    EXPECT_EQ(line.PositionCount(), 1);
}

}  // namespace
}  // namespace Kestrel::Engine
