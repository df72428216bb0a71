/*
 * Answers content requests from entries and bundles registered in memory, with scripted delays,
 * progress and failures instead of files or a server. Each request goes through Begin, which
 * records the call, picks a behaviour and puts an operation with a produce callback in the runner.
 * The frame loop's Content slot updates the runner, and each operation counts frames until it ends
 * by failing or by running its callback. The callbacks read and change the shared entries, bundles
 * and scene lists when the operation ends, not when the request is made. Operations and callbacks
 * refer back to the system, so it must outlive every operation that can still end.
 */
#include "platform/addressables/FakeContentSystem.h"

#include <algorithm>

#include "platform/addressables/ContentExceptions.h"
#include "platform/engine/Debug.h"

namespace Kestrel::Content {

// One scripted request. It holds its behaviour by value, so a later SetBehaviour does not alter a
// request already begun.
class FakeContentSystem::Operation final : public AsyncOperationBase {
public:
    Operation(FakeContentSystem& owner, std::string name, FakeBehaviour behaviour, std::string key,
              std::function<std::any()> produce)
        : AsyncOperationBase(std::move(name)),
          owner_(owner),
          behaviour_(std::move(behaviour)),
          key_(std::move(key)),
          produce_(std::move(produce)) {}

    void Update() override {
        // Counted before use, so the first update is frame 1 and reads progress[0]. With progress
        // {0.25, 0.5} and a delay of 3, the updates show 0.25, then 0.5, then 0.5 again as the
        // operation ends.
        ++frames_;
        if (frames_ <= static_cast<int>(behaviour_.progress.size())) {
            progress_ = behaviour_.progress[static_cast<std::size_t>(frames_ - 1)];
        }
        // A delay of 0 or less still takes one update here; ending sooner is up to Begin.
        if (frames_ >= std::max(behaviour_.delayFrames, 1)) {
            End();
        }
    }

    // Settles the outcome in a fixed order: a scripted exception first, then a scripted failure
    // kind, then the callback. A scripted failure thus leaves the system's state untouched, for
    // example no bundle becomes cached, because produce_ never runs.
    void End() {
        std::exception_ptr error = behaviour_.error;
        if (!error) {
            error = MakeFailure();
        }
        if (!error) {
            try {
                // An exception from the callback, such as the one for an unknown key, becomes the
                // operation's failure and takes the same path as a scripted one, so it does not
                // escape into the frame loop.
                Succeed(produce_());
                return;
            } catch (...) {
                error = std::current_exception();
            }
        }
        Fail(error);
        // The handler gets the same error the operation failed with, after Fail has run. An empty
        // handler is skipped.
        if (owner_.failedHandler_) {
            owner_.failedHandler_(AsyncOperationHandle<void>(shared_from_this()), error);
        }
    }

    bool AnswersAtOnce() const { return behaviour_.delayFrames <= 0; }
    void SetDownloadTotal(std::int64_t bytes) { downloadTotal_ = bytes; }

    // Success reports the full total even if the scripted progress never reached 1. Before that
    // the bytes are the total times the progress, cut to a whole number: 1000 bytes at 0.25 give
    // 250.
    DownloadStatus GetDownloadStatus() const override {
        const bool succeeded = Status() == AsyncOperationStatus::Succeeded;
        const auto moved = static_cast<std::int64_t>(static_cast<double>(downloadTotal_) * progress_);
        return DownloadStatus{downloadTotal_, succeeded ? downloadTotal_ : moved, IsDone()};
    }

protected:
    float Progress() const override { return progress_; }

private:
    // Builds the exception for the scripted failure kind, or null for none. key_ is the first key
    // of the request and is empty when the request has no keys.
    std::exception_ptr MakeFailure() const {
        ResourceLocationPtr location = owner_.LocationOf(key_);
        // Provider exceptions carry a location, so a key with no entry gets one made up here
        // rather than null.
        if (!location) {
            location = std::make_shared<const ResourceLocation>(
                "fake://" + key_, key_, "Asset", std::vector<ResourceLocationPtr>{}, std::nullopt);
        }
        switch (behaviour_.failure) {
            case ContentFailure::None:
                return nullptr;
            case ContentFailure::Operation:
                return std::make_exception_ptr(Content::OperationException(behaviour_.message));
            case ContentFailure::Provider:
                return std::make_exception_ptr(ProviderException(behaviour_.message, location));
            case ContentFailure::RemoteProvider:
                return std::make_exception_ptr(RemoteProviderException(behaviour_.message, location));
            case ContentFailure::InvalidKey:
                return std::make_exception_ptr(InvalidKeyException(key_));
        }
        // Reached only by a value outside the cases above, which counts as no failure.
        return nullptr;
    }

    FakeContentSystem& owner_;
    FakeBehaviour behaviour_;
    std::string key_;
    std::function<std::any()> produce_;
    int frames_ = 0;
    float progress_ = 0;
    std::int64_t downloadTotal_ = 0;
};

// The slot callback captures `this`, so the object has to stay at its address while registered.
// Until another handler is set, failures go to the log.
FakeContentSystem::FakeContentSystem(Engine::FrameLoop& loop)
    : slot_(loop.Register(Engine::FrameSlot::Content, [this] { runner_.UpdateAll(); })),
      failedHandler_(
          [](AsyncOperationHandle<void>, std::exception_ptr error) { Engine::Debug::LogException(error); }) {}

FakeContentSystem::~FakeContentSystem() {
    // The registered callback uses runner_, so the registration is given up before any member is
    // destroyed.
    slot_.Reset();
}

// Registering a name again replaces its record, but entries added earlier keep the location, and
// so the size, they were built with. Add a bundle before the entries that use it.
void FakeContentSystem::AddBundle(const std::string& name, std::int64_t size, bool cached) {
    auto location = std::make_shared<const ResourceLocation>(
        "fake-bundles/" + name, name, std::string(ResourceLocation::BundleType),
        std::vector<ResourceLocationPtr>{}, BundleSizeData{name, size, std::string(32, '0'), true});
    bundles_.insert_or_assign(name, Bundle{std::move(location), cached});
}

bool FakeContentSystem::IsCached(const std::string& bundle) const {
    const auto it = bundles_.find(bundle);
    return it != bundles_.end() && it->second.cached;
}

// Appends an entry without replacing one of the same key; lookups that return a single entry take
// the first match. `wrap` turns the stored object into the typed result of a load, and a null
// `wrap` marks an entry that cannot be loaded as an asset.
void FakeContentSystem::AddEntry(const std::string& key, const std::string& type, const std::string& bundle,
                                 std::vector<std::string> labels, LoadedAsset asset,
                                 std::function<std::any(const std::shared_ptr<void>&)> wrap) {
    std::vector<ResourceLocationPtr> dependencies;
    if (!bundle.empty()) {
        if (!bundles_.contains(bundle)) {
            // A bundle not registered yet is added as cached with size 0, so it adds nothing to a
            // download.
            AddBundle(bundle, 0, true);
        }
        dependencies.push_back(bundles_.at(bundle).location);
    }
    // The internal id is the bundle and the key: "icon" in bundle "ui" gives "ui/icon", and
    // without a bundle "fake/icon".
    auto location =
        std::make_shared<const ResourceLocation>((bundle.empty() ? "fake" : bundle) + "/" + key, key, type,
                                                 std::move(dependencies), std::nullopt, key);
    // Copied before the pointer is moved into the entry, so the asset and its entry share one
    // location object.
    asset.location = location;
    entries_.push_back(
        Entry{key, type, std::move(labels), std::move(asset), std::move(wrap), std::move(location)});
}

// The null `wrap` keeps asset loads from finding the scene, and the type "Scene" is what
// LoadSceneAsync checks for.
void FakeContentSystem::AddScene(const std::string& key, const std::string& bundle) {
    AddEntry(key, "Scene", bundle, {}, LoadedAsset{}, nullptr);
}

// Sets the standing behaviour of a kind, used whenever nothing is queued for it.
void FakeContentSystem::SetBehaviour(ContentOperationKind kind, FakeBehaviour behaviour) {
    behaviours_.insert_or_assign(kind, std::move(behaviour));
}

void FakeContentSystem::QueueBehaviour(ContentOperationKind kind, FakeBehaviour behaviour) {
    queued_[kind].push_back(std::move(behaviour));
}

// Queued behaviours are used up first, one per call and in order; then the standing one applies,
// or a default one if none was set. With one failure queued over a standing delay of 3, the first
// call fails and later calls take 3 frames.
FakeBehaviour FakeContentSystem::NextBehaviour(ContentOperationKind kind) {
    auto& queue = queued_[kind];
    if (!queue.empty()) {
        // Moved out before pop_front, which destroys the element.
        FakeBehaviour behaviour = std::move(queue.front());
        queue.pop_front();
        return behaviour;
    }
    const auto it = behaviours_.find(kind);
    return it == behaviours_.end() ? FakeBehaviour{} : it->second;
}

std::size_t FakeContentSystem::CallCount(ContentOperationKind kind) const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& call) { return call.kind == kind; }));
}

// Counts operations that still exist and are not destroyed. The record holds weak pointers, so
// keeping it does not itself keep an operation alive.
std::size_t FakeContentSystem::LiveOperationCount() const {
    return static_cast<std::size_t>(std::count_if(handedOut_.begin(), handedOut_.end(), [](const auto& weak) {
        const auto operation = weak.lock();
        return operation && !operation->IsDestroyed();
    }));
}

// Matches the key only, not labels, and returns null when there is no entry.
ResourceLocationPtr FakeContentSystem::LocationOf(const std::string& key) const {
    for (const Entry& entry : entries_) {
        if (entry.key == key) {
            return entry.location;
        }
    }
    return nullptr;
}

// Matches the key or a label, in the order entries were added. An entry appears once per call, but
// calls for two keys can return the same entry.
std::vector<ResourceLocationPtr> FakeContentSystem::Resolve(const std::string& key) const {
    std::vector<ResourceLocationPtr> found;
    for (const Entry& entry : entries_) {
        if (entry.key == key ||
            std::find(entry.labels.begin(), entry.labels.end(), key) != entry.labels.end()) {
            found.push_back(entry.location);
        }
    }
    return found;
}

// The type is part of the match, so two entries can share a key and be told apart by the type
// asked for. Entries without `wrap` are passed over.
const FakeContentSystem::Entry* FakeContentSystem::FindAsset(const std::string& key,
                                                             std::type_index type) const {
    for (const Entry& entry : entries_) {
        const bool named = entry.key == key ||
                           std::find(entry.labels.begin(), entry.labels.end(), key) != entry.labels.end();
        if (named && entry.wrap && entry.asset.type == type) {
            return &entry;
        }
    }
    return nullptr;
}

// Compares pointers, not contents, so the location must be one this system handed out.
const FakeContentSystem::Entry* FakeContentSystem::FindEntry(const ResourceLocationPtr& location) const {
    for (const Entry& entry : entries_) {
        if (entry.location == location) {
            return &entry;
        }
    }
    return nullptr;
}

// Collects the bundles still to be fetched, each once. Two entries sharing an uncached bundle of
// 500 bytes yield one bundle, so sums over the result give 500 and not 1000.
std::vector<ResourceLocationPtr> FakeContentSystem::UncachedBundles(
    const std::vector<ResourceLocationPtr>& locations) const {
    std::vector<ResourceLocationPtr> missing;
    for (const auto& location : locations) {
        std::vector<ResourceLocationPtr> needed = location->Dependencies();
        // A location with size data is itself a bundle and can be asked for directly.
        if (location->Data()) {
            needed.push_back(location);
        }
        for (const auto& bundle : needed) {
            // Bundles of size 0 are left out as well as cached ones. Whatever passes this test has
            // size data, which lets callers dereference Data() unchecked.
            if (ComputeDownloadSize(*bundle) > 0 &&
                std::find(missing.begin(), missing.end(), bundle) == missing.end()) {
                missing.push_back(bundle);
            }
        }
    }
    return missing;
}

// The common start of every request. `answerAtOnce` lets the operation end before this returns,
// but only if its behaviour has no delay; otherwise it ends in a frame update.
std::shared_ptr<FakeContentSystem::Operation> FakeContentSystem::Begin(ContentOperationKind kind,
                                                                       std::vector<std::string> keys,
                                                                       std::function<std::any()> produce,
                                                                       bool answerAtOnce) {
    // Keys are copied because the first one is still needed below. The call is recorded whatever
    // its outcome, so CallCount includes failed requests.
    calls_.push_back(Call{kind, keys});
    std::string name = "Fake" + std::to_string(static_cast<int>(kind));
    auto operation =
        std::make_shared<Operation>(*this, std::move(name), NextBehaviour(kind),
                                    keys.empty() ? std::string() : keys.front(), std::move(produce));
    handedOut_.push_back(operation);
    runner_.Add(operation);
    if (answerAtOnce && operation->AnswersAtOnce()) {
        // Runs the callback within the request itself, so the caller receives a handle that has
        // already finished.
        operation->End();
    }
    return operation;
}

// The locator's entry count is taken when the operation ends, so entries added in between are
// included.
AsyncOperationHandle<ResourceLocator> FakeContentSystem::InitializeAsync(bool autoReleaseHandle) {
    auto operation = Begin(
        ContentOperationKind::Initialize, {},
        [this] {
            return std::any(ResourceLocator{"fake", entries_.size()});
        },
        false);
    // Begin was told not to answer at once, so the operation is still running when this flag is
    // set.
    operation->SetAutoRelease(autoReleaseHandle);
    return AsyncOperationHandle<ResourceLocator>(AsyncOperationHandle<void>(operation));
}

AsyncOperationHandle<std::vector<std::string>> FakeContentSystem::CheckForCatalogUpdates(
    bool autoReleaseHandle) {
    auto operation = Begin(
        ContentOperationKind::CheckForCatalogUpdates, {}, [this] { return std::any(catalogUpdates_); },
        false);
    operation->SetAutoRelease(autoReleaseHandle);
    return AsyncOperationHandle<std::vector<std::string>>(AsyncOperationHandle<void>(operation));
}

// The list of pending updates is cleared in the callback, so a scripted failure leaves it for the
// next check to report. It is cleared whole, whichever ids are passed.
AsyncOperationHandle<std::vector<ResourceLocator>> FakeContentSystem::UpdateCatalogs(
    std::vector<std::string> catalogIds, bool /*cleanBundleCache*/, bool autoReleaseHandle) {
    auto operation = Begin(
        ContentOperationKind::UpdateCatalogs, catalogIds,
        [this, catalogIds] {
            catalogUpdates_.clear();
            std::vector<ResourceLocator> locators;
            for (const auto& id : catalogIds) {
                locators.push_back(ResourceLocator{id, entries_.size()});
            }
            return std::any(locators);
        },
        false);
    operation->SetAutoRelease(autoReleaseHandle);
    return AsyncOperationHandle<std::vector<ResourceLocator>>(AsyncOperationHandle<void>(operation));
}

// Answers true and leaves the cached flags of the bundles as they are; the ids are only recorded
// with the call.
AsyncOperationHandle<bool> FakeContentSystem::CleanBundleCache(std::vector<std::string> catalogIds) {
    auto operation = Begin(
        ContentOperationKind::CleanBundleCache, std::move(catalogIds), [] { return std::any(true); }, false);
    return AsyncOperationHandle<bool>(AsyncOperationHandle<void>(operation));
}

// Joins the matches of all keys without repeats: a key and a label that both lead to one entry
// give one location. Unknown keys add nothing, so the result can be an empty list and still a
// success.
AsyncOperationHandle<std::vector<ResourceLocationPtr>> FakeContentSystem::LoadResourceLocationsAsync(
    std::vector<std::string> keys, std::string type) {
    auto operation = Begin(
        ContentOperationKind::LoadResourceLocations, keys,
        [this, keys, type] {
            std::vector<ResourceLocationPtr> found;
            for (const std::string& key : keys) {
                for (const Entry& entry : entries_) {
                    const bool named = entry.key == key || std::find(entry.labels.begin(), entry.labels.end(),
                                                                     key) != entry.labels.end();
                    // An empty type accepts entries of every type.
                    if (named && (type.empty() || entry.type == type) &&
                        std::find(found.begin(), found.end(), entry.location) == found.end()) {
                        found.push_back(entry.location);
                    }
                }
            }
            return std::any(found);
        },
        true);
    return AsyncOperationHandle<std::vector<ResourceLocationPtr>>(AsyncOperationHandle<void>(operation));
}

AsyncOperationHandle<std::int64_t> FakeContentSystem::GetDownloadSizeAsync(std::vector<std::string> keys) {
    auto operation = Begin(
        ContentOperationKind::GetDownloadSize, keys,
        [this, keys] {
            std::vector<ResourceLocationPtr> locations;
            for (const std::string& key : keys) {
                const std::vector<ResourceLocationPtr> found = Resolve(key);
                if (found.empty()) {
                    // Unlike a location lookup, a size request fails as a whole on the first key
                    // that matches nothing.
                    throw InvalidKeyException(key);
                }
                locations.insert(locations.end(), found.begin(), found.end());
            }
            std::int64_t size = 0;
            for (const auto& bundle : UncachedBundles(locations)) {
                size += bundle->Data()->size;
            }
            return std::any(size);
        },
        true);
    return AsyncOperationHandle<std::int64_t>(AsyncOperationHandle<void>(operation));
}

// What is missing is settled at the call, and the same list gives the total and the bundles marked
// cached at the end. Until the operation succeeds, size requests still count those bundles.
AsyncOperationHandle<void> FakeContentSystem::DownloadDependenciesAsync(
    std::vector<ResourceLocationPtr> locations, bool autoReleaseHandle) {
    std::vector<std::string> keys;
    for (const auto& location : locations) {
        keys.push_back(location->PrimaryKey());
    }
    const std::vector<ResourceLocationPtr> missing = UncachedBundles(locations);
    std::int64_t total = 0;
    for (const auto& bundle : missing) {
        total += bundle->Data()->size;
    }
    auto operation = Begin(
        ContentOperationKind::DownloadDependencies, std::move(keys),
        [this, missing] {
            for (const auto& bundle : missing) {
                // The flag is set through the name, on the bundle's current record. The name is
                // present because only registered bundles are listed as missing.
                bundles_.at(bundle->PrimaryKey()).cached = true;
            }
            // An operation without a result still has to succeed with a value, so it gets an empty
            // one.
            return std::any{};
        },
        missing.empty());
    operation->SetDownloadTotal(total);
    operation->SetAutoRelease(autoReleaseHandle);
    return AsyncOperationHandle<void>(operation);
}

// The size comes from the location and the cached state from the bundle record, so the answer for
// one location drops to 0 once its bundle is downloaded. Assets, scenes and unregistered bundles
// give 0.
std::int64_t FakeContentSystem::ComputeDownloadSize(const ResourceLocation& location) const {
    if (!location.Data()) {
        return 0;
    }
    const auto it = bundles_.find(location.PrimaryKey());
    return it != bundles_.end() && !it->second.cached ? location.Data()->size : 0;
}

// The lookup waits until the operation ends, so an asset registered after the request is still
// found. It does not look at whether the bundle is cached.
AsyncOperationHandle<void> FakeContentSystem::LoadAssetAsync(std::string key, std::type_index type) {
    auto operation = Begin(
        ContentOperationKind::LoadAsset, {key},
        [this, key, type] {
            const Entry* entry = FindAsset(key, type);
            if (entry == nullptr) {
                throw InvalidKeyException(key, type.name());
            }
            return entry->wrap(entry->asset.object);
        },
        false);
    return AsyncOperationHandle<void>(operation);
}

AsyncOperationHandle<std::vector<LoadedAsset>> FakeContentSystem::LoadAssetsAsync(
    std::vector<ResourceLocationPtr> locations, std::function<void(const LoadedAsset&)> callback) {
    std::vector<std::string> keys;
    for (const auto& location : locations) {
        keys.push_back(location->PrimaryKey());
    }
    auto operation = Begin(
        ContentOperationKind::LoadAssets, std::move(keys),
        [this, locations, callback] {
            std::vector<LoadedAsset> assets;
            // Every location is resolved before the first callback runs. If the third of three has
            // no asset, the operation fails and the callback is not called for the first two.
            for (const auto& location : locations) {
                const Entry* entry = FindEntry(location);
                if (entry == nullptr || !entry->wrap) {
                    throw ProviderException("Fake content has no asset at " + location->InternalId(),
                                            location);
                }
                assets.push_back(entry->asset);
            }
            for (const auto& asset : assets) {
                if (callback) {
                    callback(asset);
                }
            }
            return std::any(assets);
        },
        false);
    return AsyncOperationHandle<std::vector<LoadedAsset>>(AsyncOperationHandle<void>(operation));
}

// The scene joins the loaded list only when the operation succeeds, so it cannot be unloaded
// before then.
AsyncOperationHandle<SceneInstance> FakeContentSystem::LoadSceneAsync(std::string key, LoadSceneMode /*mode*/,
                                                                      bool /*activateOnLoad*/,
                                                                      int /*priority*/) {
    std::shared_ptr<Operation> operation;
    operation = Begin(
        ContentOperationKind::LoadScene, {key},
        [this, key] {
            const ResourceLocationPtr location = LocationOf(key);
            if (!location || location->ResourceType() != "Scene") {
                throw InvalidKeyException(key, "Scene");
            }
            // Each load allocates its own object, even for a key that is already loaded.
            SceneInstance scene{std::make_shared<std::string>(key), key};
            loadedScenes_.push_back(scene);
            return std::any(scene);
        },
        false);
    // The scene's load handle is released when the scene is unloaded.
    const AsyncOperationHandle<void> handle(operation);
    // Attached after Begin, which is in time because this request does not answer at once. Only a
    // successful load is kept here; the handle of a failed one is left to the caller.
    operation->OnCompleted([this](AsyncOperationHandle<void> done) {
        if (done.Status() == AsyncOperationStatus::Succeeded) {
            sceneHandles_.emplace_back(done.Convert<SceneInstance>().Result(), done);
        }
    });
    return AsyncOperationHandle<SceneInstance>(handle);
}

// Takes the scene off the loaded list and releases its load handle. A second unload of the same
// scene fails, and a scripted failure leaves the scene loaded.
AsyncOperationHandle<SceneInstance> FakeContentSystem::UnloadSceneAsync(const SceneInstance& scene,
                                                                        bool autoReleaseHandle) {
    auto operation = Begin(
        ContentOperationKind::UnloadScene, {scene.name},
        [this, scene] {
            const auto loaded = std::find(loadedScenes_.begin(), loadedScenes_.end(), scene);
            if (loaded == loadedScenes_.end()) {
                throw OperationException("Scene " + scene.name + " is not loaded");
            }
            loadedScenes_.erase(loaded);
            const auto handle = std::find_if(sceneHandles_.begin(), sceneHandles_.end(),
                                             [&](const auto& entry) { return entry.first == scene; });
            if (handle != sceneHandles_.end()) {
                // Copied out first, since erasing the entry invalidates the iterator, and the list
                // no longer holds the handle when it is released.
                const AsyncOperationHandle<void> load = handle->second;
                sceneHandles_.erase(handle);
                // The caller may have released the load handle already, so only a valid one is
                // released.
                if (load.IsValid()) {
                    load.Release();
                }
            }
            return std::any(scene);
        },
        false);
    operation->SetAutoRelease(autoReleaseHandle);
    return AsyncOperationHandle<SceneInstance>(AsyncOperationHandle<void>(operation));
}

}  // namespace Kestrel::Content
