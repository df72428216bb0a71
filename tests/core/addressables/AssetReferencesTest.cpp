/*
 * Checks the typed asset references and the placeholder lookup of the settings without a
 * container, using a content double directly where a scene is loaded. The cases cover the names a
 * reference carries, the paths a scene reference accepts and what a lookup does when no
 * placeholder is set.
 */
#include <gtest/gtest.h>

#include "core/addressables/AddressableSettings.h"
#include "core/addressables/AssetReferences.h"
#include "platform/addressables/FakeContentSystem.h"
#include "platform/engine/objects/Component.h"
#include "support/FrameHarness.h"

namespace Kestrel::AddressableAssets {
namespace {

// Has no behaviour of its own; the prefab reference takes its sub-object name from this class
// name.
class HintBalloon : public Engine::Component {};

TEST(AssetReferencesTest, TemplateAndSceneReferencesAndTheFallbackPlaceholder) {
    const AssetReferencePrefab<HintBalloon> balloon("Ui/HintBalloon");
    EXPECT_EQ(balloon.RuntimeKey(), "Ui/HintBalloon");
    EXPECT_EQ(balloon.subObjectName, "HintBalloon");

    // The path must end in ".json" or be empty: ".json.bak" has the ending in the wrong place, and
    // "json" lacks the dot.
    const std::pair<const char*, bool> paths[] = {
        {"", true}, {"scenes/LOC_1.json", true}, {"templates/Window.json.bak", false}, {"json", false}};
    for (const auto& [path, accepted] : paths) {
        EXPECT_EQ(AssetReferenceScene::ValidateAsset(path), accepted) << path;
    }
    Kestrel::Testing::FrameHarness harness;
    Content::FakeContentSystem content(harness.loop);
    content.AddScene("LOC_1");
    AssetReferenceScene scene;
    scene.key = "LOC_1";
    const auto load = scene.LoadSceneAsync(content, Content::LoadSceneMode::Additive, true, 100);
    harness.RunFrame();
    EXPECT_EQ(load.Status(), Content::AsyncOperationStatus::Succeeded);
    EXPECT_EQ(content.Calls().back().keys, std::vector<std::string>{"LOC_1"});

    // Default settings hold no placeholders. Supported types then answer null, while an
    // unsupported type throws and names itself in the message.
    const Settings::AddressableSettings settings;
    EXPECT_EQ(settings.GetFallbackAsset<Engine::GameObject>(), nullptr);
    EXPECT_EQ(settings.GetFallbackAsset<Engine::Sprite>(), nullptr);
    try {
        settings.GetFallbackAsset<Content::TextAsset>();
        ADD_FAILURE() << "a text has no placeholder";
    } catch (const InvalidOperationException& failure) {
        EXPECT_STREQ(failure.what(), "No fallback placeholder object for type TextAsset");
    }
}

}  // namespace
}  // namespace Kestrel::AddressableAssets
