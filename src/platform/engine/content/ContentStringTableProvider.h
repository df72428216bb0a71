#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/addressables/IContentSystem.h"
#include "platform/engine/localization/StringTableProvider.h"

namespace Kestrel::Engine {

// String tables as addressable content: the shared data under "<prefix><Collection>" and each locale's
// table under "<prefix><Collection>_<locale>", both "Text" entries of the catalog (the same files as
// localization/ of the pack). A load ends at the frame's Content slot; its failure is the content
// system's (an invalid key, a provider failure) or the file's FormatException; once the content system
// is gone, loads fail with InvalidOperationException.
//     runtime.GetLocalization().SetTableProvider(std::make_shared<ContentStringTableProvider>(content));
class ContentStringTableProvider final : public IStringTableProvider,
                                         public std::enable_shared_from_this<ContentStringTableProvider> {
public:
    static constexpr std::string_view DefaultKeyPrefix = "Localization/";

    explicit ContentStringTableProvider(std::shared_ptr<Content::IContentSystem> content,
                                        std::string keyPrefix = std::string(DefaultKeyPrefix))
        : content_(std::move(content)), prefix_(std::move(keyPrefix)) {}

    void LoadTable(const std::string& collection, const Locale& locale, Done done) override;

private:
    void LoadShared(const std::string& collection,
                    std::function<void(std::shared_ptr<const SharedTableData>, std::exception_ptr)> done);

    std::weak_ptr<Content::IContentSystem> content_;
    std::string prefix_;
    std::map<std::string, std::shared_ptr<const SharedTableData>> shared_;
};

// Lets the content system build the engine's assets from catalog entries of these types: "Material",
// "Texture2D", "Sprite", "AnimationClip", "AnimatorController" (plain and override controllers),
// "AudioClip", "AudioMixer", "ShaderVariantCollection", "RendererData". Each file has the format of
// its folder in the pack.
void RegisterEngineAssetProviders(Content::AssetProviders& providers);

}  // namespace Kestrel::Engine
