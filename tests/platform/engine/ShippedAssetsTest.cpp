/*
 * Runs the engine against the asset folder named by COBBLETON_ASSETS_DIR and checks that its JSON
 * files load. The first test turns the files found under a type's folder into keys and loads them
 * through the asset library. The second picks the table collections out of the localization keys
 * and preloads them for each available locale. Both tests start a harness of their own on that
 * folder, so no loaded asset passes from one to the other.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Debug.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/input/InputActions.h"
#include "platform/engine/localization/LocalizationSettings.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/rendering/Texture.h"
#include "platform/engine/scenes/AssetLibrary.h"
#include "support/EngineHarness.h"

namespace Kestrel::Engine {
namespace {

// Every key of the pack's folder (files relative to it, without ".json").
std::vector<std::string> KeysOf(const std::filesystem::path& folder) {
    std::vector<std::string> keys;
    // A missing folder gives an empty list, so a pack without assets of some type passes.
    if (!std::filesystem::exists(folder)) {
        return keys;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            // A file ui/ok.json under the folder becomes the key ui/ok, with forward slashes on
            // Windows too.
            auto key = std::filesystem::relative(entry.path(), folder).replace_extension().generic_string();
            keys.push_back(std::move(key));
        }
    }
    return keys;
}

template <class T>
void LoadAll(AssetLibrary& assets, const std::filesystem::path& root) {
    for (const auto& key : KeysOf(root / std::string(T::AssetFolder))) {
        // EXPECT lets the loop go on after a failure, so one run names each key that throws.
        EXPECT_NO_THROW(assets.Load<T>(key)) << T::AssetFolder << "/" << key;
    }
}

TEST(ShippedAssetsTest, EveryEngineAssetOfThePackLoads) {
    const std::filesystem::path root = COBBLETON_ASSETS_DIR;
    Kestrel::Testing::EngineHarness engine({root});
    auto& assets = engine.runtime.GetAssets();
    LoadAll<Texture2D>(assets, root);
    LoadAll<Sprite>(assets, root);
    LoadAll<Material>(assets, root);
    LoadAll<AnimationClip>(assets, root);
    LoadAll<RuntimeAnimatorController>(assets, root);
    LoadAll<AudioClip>(assets, root);
    LoadAll<AudioMixer>(assets, root);
    LoadAll<InputActionAsset>(assets, root);
}

TEST(ShippedAssetsTest, EveryStringTableOfThePackHasEveryLocale) {
    const std::filesystem::path root = COBBLETON_ASSETS_DIR;
    Kestrel::Testing::EngineHarness engine({root});
    auto& localization = engine.runtime.GetLocalization();
    std::vector<TableReference> collections;
    for (const auto& key : KeysOf(root / "localization")) {
        bool perLocale = false;
        for (const auto& locale : localization.AvailableLocales()) {
            // With a locale code en, the key ui_en counts as a per-locale table and is left out,
            // while ui stays as a collection.
            perLocale = perLocale || key.ends_with("_" + locale.code);
        }
        if (!perLocale) {
            collections.emplace_back(key);
        }
    }
    // Without collections the loop below would check nothing and still pass.
    ASSERT_FALSE(collections.empty());
    for (const auto& locale : localization.AvailableLocales()) {
        auto preload = localization.StringDatabase().PreloadTables(collections, &locale);
        ASSERT_TRUE(preload->IsDone());
        if (preload->Failed()) {
            ADD_FAILURE() << locale.code << ": " << DescribeException(preload->Error());
        }
    }
}

}  // namespace
}  // namespace Kestrel::Engine
