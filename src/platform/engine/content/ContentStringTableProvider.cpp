/*
 * Loads localization tables through the content system in two chained steps: the collection's
 * shared data, then the locale's table, which is parsed against it. Parsed shared data is kept per
 * collection, so later locales of that collection skip the first load. Callbacks refer to the
 * provider weakly, and failures of loading or parsing reach the caller as an exception pointer
 * passed to done. The rest registers JSON readers for engine asset types with the content system.
 */
#include "platform/engine/content/ContentStringTableProvider.h"

#include "platform/addressables/AssetProviders.h"
#include "platform/base/Exceptions.h"
#include "platform/bytes/Bytes.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/localization/StringTable.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/RenderPipeline.h"
#include "platform/engine/rendering/ShaderVariantCollection.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/rendering/Texture.h"
#include "platform/engine/scenes/AssetLibrary.h"

namespace Kestrel::Engine {

void ContentStringTableProvider::LoadShared(
    const std::string& collection,
    std::function<void(std::shared_ptr<const SharedTableData>, std::exception_ptr)> done) {
    if (const auto at = shared_.find(collection); at != shared_.end()) {
        // For a cached collection done runs inside this call, before it returns, so a caller must
        // have its own state ready beforehand.
        done(at->second, nullptr);
        return;
    }
    const std::string key = prefix_ + collection;
    auto content = content_.lock();
    if (!content) {
        done(nullptr, std::make_exception_ptr(InvalidOperationException("The content system is gone")));
        return;
    }
    auto handle = content->LoadAssetAsync<Content::TextAsset>(key);
    std::weak_ptr<ContentStringTableProvider> weak = weak_from_this();
    // The strings are captured as copies, since the references passed in may no longer be valid
    // when the load completes.
    handle.OnCompleted([weak, collection, key,
                        done](Content::AsyncOperationHandle<std::shared_ptr<Content::TextAsset>> loaded) {
        std::shared_ptr<const SharedTableData> shared;
        std::exception_ptr error = loaded.OperationException();
        if (!error) {
            try {
                shared = SharedTableData::FromJson(loaded.Result()->text, key);
            } catch (...) {
                error = std::current_exception();
            }
        }
        // Runs on success and failure alike, and only after the last use of the loaded text.
        loaded.Release();
        // Failures are not cached, so the next request tries again. When two loads of one
        // collection overlap, emplace keeps the entry of the first to finish, while the second
        // caller still gets the data it parsed itself. With the provider gone, the data is
        // delivered but not stored.
        if (auto self = weak.lock(); self && shared) {
            self->shared_.emplace(collection, shared);
        }
        done(shared, error);
    });
}

void ContentStringTableProvider::LoadTable(const std::string& collection, const Locale& locale, Done done) {
    std::weak_ptr<ContentStringTableProvider> weak = weak_from_this();
    const std::string code = locale.code;
    LoadShared(collection, [weak, collection, code, done](std::shared_ptr<const SharedTableData> shared,
                                                          std::exception_ptr error) {
        auto self = weak.lock();
        // The load's own error takes precedence; the message about the provider is used only when
        // the shared data arrived but the provider did not live to see it.
        if (error || !self) {
            done(nullptr,
                 error ? error
                       : std::make_exception_ptr(InvalidOperationException("The table provider is gone")));
            return;
        }
        // With the default prefix, collection "Menu" and code "en" give "Localization/Menu_en",
        // while the shared data came from "Localization/Menu".
        const std::string key = self->prefix_ + collection + "_" + code;
        auto content = self->content_.lock();
        if (!content) {
            done(nullptr, std::make_exception_ptr(InvalidOperationException("The content system is gone")));
            return;
        }
        auto handle = content->LoadAssetAsync<Content::TextAsset>(key);
        // This step captures no provider, so a table already being loaded still arrives if the
        // provider goes away. The captured shared data stays alive until the table is parsed
        // against it.
        handle.OnCompleted([shared, key, code,
                            done](Content::AsyncOperationHandle<std::shared_ptr<Content::TextAsset>> loaded) {
            std::shared_ptr<StringTable> table;
            std::exception_ptr failure = loaded.OperationException();
            if (!failure) {
                try {
                    table = StringTable::FromJson(loaded.Result()->text, key, shared, code);
                } catch (...) {
                    failure = std::current_exception();
                }
            }
            loaded.Release();
            done(table, failure);
        });
    });
}

namespace {

// T must offer a static FromJson taking the text, the internal id and a name. The name is derived
// from the catalog's primary key, not from the file's path.
template <class T>
void RegisterFile(Content::AssetProviders& providers, std::string type) {
    providers.Register<T>(std::move(type), [](const Content::AssetSource& source) {
        const std::string name(AssetNameOf(source.location->PrimaryKey()));
        return T::FromJson(AsText(source.bytes), source.location->InternalId(), name);
    });
}

}  // namespace

void RegisterEngineAssetProviders(Content::AssetProviders& providers) {
    RegisterFile<Material>(providers, "Material");
    RegisterFile<Texture2D>(providers, "Texture2D");
    RegisterFile<Sprite>(providers, "Sprite");
    RegisterFile<AnimationClip>(providers, "AnimationClip");
    // The one entry whose catalog type differs from its class name.
    RegisterFile<RuntimeAnimatorController>(providers, "AnimatorController");
    RegisterFile<AudioClip>(providers, "AudioClip");
    RegisterFile<AudioMixer>(providers, "AudioMixer");
    RegisterFile<ShaderVariantCollection>(providers, "ShaderVariantCollection");
    RegisterFile<RendererData>(providers, "RendererData");
}

}  // namespace Kestrel::Engine
