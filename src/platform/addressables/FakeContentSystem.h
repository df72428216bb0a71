#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/addressables/IContentSystem.h"
#include "platform/engine/FrameLoop.h"

namespace Kestrel::Content {

enum class ContentOperationKind : std::uint8_t {
    Initialize,
    CheckForCatalogUpdates,
    UpdateCatalogs,
    CleanBundleCache,
    LoadResourceLocations,
    GetDownloadSize,
    DownloadDependencies,
    LoadAsset,
    LoadAssets,
    LoadScene,
    UnloadScene,
};

// The failure kinds the content system reports, for the double to raise.
enum class ContentFailure : std::uint8_t { None, Operation, Provider, RemoteProvider, InvalidKey };

// How the double runs one operation.
struct FakeBehaviour {
    // Frames to wait before ending; 0 ends when the real system would (at once for answers the
    // catalog gives, else at the next Content slot).
    int delayFrames = 0;
    ContentFailure failure = ContentFailure::None;
    std::string message = "Fake content failure";
    // Raised instead of the failure kind when set (for failures nested in others).
    std::exception_ptr error;
    // Completed fractions reported on the frames the operation waits (downloads move their bytes along).
    std::vector<float> progress;
};

// An in-memory stand-in for the content system, for tests of the code above it: assets and scenes by
// key, bundles with sizes that are cached or not, and per-kind behaviours that delay operations,
// fail them with each failure kind and report progress. It records every call.
class FakeContentSystem final : public IContentSystem {
public:
    struct Call {
        ContentOperationKind kind;
        std::vector<std::string> keys;
    };

    explicit FakeContentSystem(Engine::FrameLoop& loop);
    ~FakeContentSystem() override;

    using IContentSystem::LoadAssetAsync;
    using IContentSystem::LoadResourceLocationsAsync;

    // A bundle that `AddAsset` can put assets in; not cached bundles have bytes to download.
    void AddBundle(const std::string& name, std::int64_t size, bool cached = false);
    bool IsCached(const std::string& bundle) const;
    template <class T>
    void AddAsset(const std::string& key, std::shared_ptr<T> asset, const std::string& type = "Asset",
                  const std::string& bundle = {}, std::vector<std::string> labels = {}) {
        AddEntry(key, type, bundle, std::move(labels), LoadedAsset{std::move(asset), typeid(T), nullptr},
                 [](const std::shared_ptr<void>& object) {
                     return std::any(std::static_pointer_cast<T>(object));
                 });
    }
    void AddScene(const std::string& key, const std::string& bundle = {});
    void SetCatalogUpdates(std::vector<std::string> catalogIds) { catalogUpdates_ = std::move(catalogIds); }

    // The behaviour of every later operation of a kind; queued ones are used first, one per operation.
    void SetBehaviour(ContentOperationKind kind, FakeBehaviour behaviour);
    void QueueBehaviour(ContentOperationKind kind, FakeBehaviour behaviour);

    const std::vector<Call>& Calls() const { return calls_; }
    std::size_t CallCount(ContentOperationKind kind) const;
    // Operations handed out and not yet released for good.
    std::size_t LiveOperationCount() const;
    bool HasFailedOperationHandler() const { return static_cast<bool>(failedHandler_); }
    const std::vector<SceneInstance>& LoadedScenes() const { return loadedScenes_; }
    ResourceLocationPtr LocationOf(const std::string& key) const;

    AsyncOperationHandle<ResourceLocator> InitializeAsync(bool autoReleaseHandle = true) override;
    AsyncOperationHandle<std::vector<std::string>> CheckForCatalogUpdates(
        bool autoReleaseHandle = true) override;
    AsyncOperationHandle<std::vector<ResourceLocator>> UpdateCatalogs(std::vector<std::string> catalogIds,
                                                                      bool cleanBundleCache,
                                                                      bool autoReleaseHandle = true) override;
    AsyncOperationHandle<bool> CleanBundleCache(std::vector<std::string> catalogIds = {}) override;
    AsyncOperationHandle<std::vector<ResourceLocationPtr>> LoadResourceLocationsAsync(
        std::vector<std::string> keys, std::string type = {}) override;
    AsyncOperationHandle<std::int64_t> GetDownloadSizeAsync(std::vector<std::string> keys) override;
    AsyncOperationHandle<void> DownloadDependenciesAsync(std::vector<ResourceLocationPtr> locations,
                                                         bool autoReleaseHandle = false) override;
    std::int64_t ComputeDownloadSize(const ResourceLocation& location) const override;
    AsyncOperationHandle<void> LoadAssetAsync(std::string key, std::type_index type) override;
    AsyncOperationHandle<std::vector<LoadedAsset>> LoadAssetsAsync(
        std::vector<ResourceLocationPtr> locations,
        std::function<void(const LoadedAsset&)> callback) override;
    AsyncOperationHandle<SceneInstance> LoadSceneAsync(std::string key, LoadSceneMode mode,
                                                       bool activateOnLoad, int priority) override;
    AsyncOperationHandle<SceneInstance> UnloadSceneAsync(const SceneInstance& scene,
                                                         bool autoReleaseHandle = true) override;
    void SetFailedOperationHandler(FailedOperationHandler handler) override {
        failedHandler_ = std::move(handler);
    }
    AssetProviders& Providers() override { return providers_; }

    class Operation;

private:
    struct Entry {
        std::string key;
        std::string type;
        std::vector<std::string> labels;
        LoadedAsset asset;
        std::function<std::any(const std::shared_ptr<void>&)> wrap;
        ResourceLocationPtr location;
    };
    struct Bundle {
        ResourceLocationPtr location;
        bool cached = false;
    };

    void AddEntry(const std::string& key, const std::string& type, const std::string& bundle,
                  std::vector<std::string> labels, LoadedAsset asset,
                  std::function<std::any(const std::shared_ptr<void>&)> wrap);
    FakeBehaviour NextBehaviour(ContentOperationKind kind);
    std::shared_ptr<Operation> Begin(ContentOperationKind kind, std::vector<std::string> keys,
                                     std::function<std::any()> produce, bool answerAtOnce);
    std::vector<ResourceLocationPtr> UncachedBundles(const std::vector<ResourceLocationPtr>& locations) const;
    // The locations of a key or label.
    std::vector<ResourceLocationPtr> Resolve(const std::string& key) const;
    const Entry* FindAsset(const std::string& key, std::type_index type) const;
    const Entry* FindEntry(const ResourceLocationPtr& location) const;

    OperationRunner runner_;
    Engine::SlotRegistration slot_;
    AssetProviders providers_;
    FailedOperationHandler failedHandler_;
    std::vector<Entry> entries_;
    std::map<std::string, Bundle, std::less<>> bundles_;
    std::vector<std::string> catalogUpdates_;
    std::map<ContentOperationKind, FakeBehaviour> behaviours_;
    std::map<ContentOperationKind, std::deque<FakeBehaviour>> queued_;
    std::vector<Call> calls_;
    std::vector<std::weak_ptr<AsyncOperationBase>> handedOut_;
    std::vector<SceneInstance> loadedScenes_;
    std::vector<std::pair<SceneInstance, AsyncOperationHandle<void>>> sceneHandles_;
};

}  // namespace Kestrel::Content
