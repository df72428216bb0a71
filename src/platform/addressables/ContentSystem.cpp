/*
 * Serves addressable content through operations that a frame loop advances: an asynchronous call
 * starts one on the shared runner and returns a handle to it. The operations share one Core, which
 * holds the catalog, the locations made from it, the bundle cache, the providers and the loaded
 * scenes. A step makes sure the catalog is loaded, lets missing remote bundles arrive file by
 * file, and then reads and builds from disk. A step that has to wait simply returns and is run
 * again later, so progress is kept in members. Whatever a step throws becomes the failure of its
 * operation and goes to one handler.
 */
#include "platform/addressables/ContentSystem.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/addressables/BundleCache.h"
#include "platform/addressables/ContentCatalog.h"
#include "platform/addressables/ContentExceptions.h"
#include "platform/bytes/Md5.h"
#include "platform/engine/Debug.h"
#include "platform/web/WebRequest.h"
#include "platform/web/WebRequestException.h"

namespace Kestrel::Content {

using Engine::WebRequest;
using Engine::WebRequestException;

namespace {

// Gives nullopt when the file cannot be opened. An empty file gives an empty buffer instead:
// inserting nothing sets the fail bit of the string stream, but its text can still be taken.
std::optional<ByteBuffer> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << file.rdbuf();
    return ToByteBuffer(content.str());
}

void WriteFile(const std::filesystem::path& path, const ByteBuffer& bytes) {
    // The error code is not looked at, because a folder that could not be made shows up as a
    // failed stream in the check below.
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Pushes buffered bytes out now, so that a full disk is noticed by the check and not lost when
    // the destructor closes the file.
    file.flush();
    if (!file) {
        throw IOException("Cannot write " + path.string());
    }
}

// Strips white space from both ends, so a hash file holding "ab12\n" reads as "ab12". The cast
// matters: isspace is undefined for negative char values, which bytes above 127 can be.
std::string TrimmedText(ByteSpan bytes) {
    std::string_view text = AsText(bytes);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    return std::string(text);
}

}  // namespace

// The state behind the system, held by shared pointer from both the system and its operations. The
// catalog and locations are set together by Install; code that reads them must first have seen
// `ready` be true.
struct ContentSystem::Core {
    ContentSettings settings;
    // Not owned, and may be null, in which case downloads fail for want of a content server. It
    // must outlive the requests sent through it.
    Engine::WebRequestService* web;
    // May be null; loading or unloading a scene then fails, while other content works as usual.
    std::shared_ptr<ISceneLoader> scenes;
    BundleCache cache;
    AssetProviders providers;
    OperationRunner runner;
    Engine::SlotRegistration slot;
    FailedOperationHandler failedHandler;

    bool ready = false;
    // Why the last attempt to load the catalog failed; null again once a catalog is installed.
    std::exception_ptr initError;
    std::optional<ContentCatalog> catalog;
    // MD5 of the catalog text in use, compared with the hash the content server offers to tell
    // whether there is an update.
    std::string catalogHash;
    std::unique_ptr<LocationMap> locations;
    // Scenes that finished loading, each with the handle of the operation that loaded it.
    // Unloading a scene looks it up here and releases that handle.
    std::vector<std::pair<SceneInstance, AsyncOperationHandle<SceneInstance>>> loadedScenes;
    // Cache folders that running fetches are still filling. Cleaning the cache reads this set to
    // leave them alone.
    std::set<std::filesystem::path> activePartials;

    // `settings` is declared before `cache`, so the cache folder is read from the member; the
    // parameter has been moved from by then.
    Core(ContentSettings contentSettings, Engine::WebRequestService* webService,
         std::shared_ptr<ISceneLoader> loader)
        : settings(std::move(contentSettings)),
          web(webService),
          scenes(std::move(loader)),
          cache(settings.cacheFolder),
          failedHandler([](AsyncOperationHandle<void>, std::exception_ptr error) {
              Engine::Debug::LogException(error);
          }) {
        // Addresses are joined with "/" later on, so "host/content//" is cut to "host/content". An
        // address of nothing but slashes ends up empty, which means that there is no content
        // server.
        while (settings.remoteUrl.ends_with('/')) {
            settings.remoteUrl.pop_back();
        }
    }

    // Reads the catalog and locations unchecked, so it may be called only after an Install.
    ResourceLocator Locator() const {
        return ResourceLocator{catalog->catalogId, locations->AllAssets().size()};
    }

    // For a bundle in folder "ui" this gives "host/content/ui" when it is remote, and the folder
    // below the content root when it is local.
    std::string BundleAddress(const CatalogBundle& bundle) const {
        return bundle.remote ? settings.remoteUrl + "/" + bundle.folder
                             : (settings.contentRoot / bundle.folder).string();
    }

    // Puts a parsed catalog into use, at first load as well as on an update. The member is
    // assigned before the map is built, because the map is made from `*catalog` and not from the
    // parameter, which has been moved from. `ready` is set last, so a throw during the first
    // install leaves the system not ready.
    void Install(ContentCatalog newCatalog, std::string hash) {
        catalog = std::move(newCatalog);
        catalogHash = std::move(hash);
        locations = std::make_unique<LocationMap>(
            *catalog, [this](const CatalogBundle& b) { return BundleAddress(b); });
        ready = true;
        initError = nullptr;
    }

    // Reads the newest catalog: the one last fetched from the content server, else the pack's own.
    void LoadCatalog() {
        // Only success is remembered. After a failure the next operation that needs the catalog
        // tries the files again, so content put in place later is found without a restart.
        if (ready) {
            return;
        }
        // A cached catalog that does not parse costs a warning and no more, since the pack's own
        // catalog is tried next.
        if (const auto cached = cache.ReadCatalog()) {
            try {
                Install(ContentCatalog::Parse(*cached, (cache.Folder() / ContentCatalog::FileName).string()),
                        Md5::HexOf(AsBytes(*cached)));
                return;
            } catch (const std::exception& error) {
                Engine::Debug::LogWarning(std::string("Ignoring the cached content catalog: ") +
                                          error.what());
            }
        }
        const std::filesystem::path path = settings.contentRoot / ContentCatalog::FileName;
        const auto text = ReadFile(path);
        if (!text) {
            // Failures are stored and not thrown, so that the calling operation can wrap or pass
            // on the cause.
            initError = std::make_exception_ptr(
                Content::OperationException("Cannot read the content catalog " + path.string()));
            return;
        }
        // Here there is nothing left to fall back on, so the parse error is kept as the inner
        // failure of `initError`.
        try {
            Install(ContentCatalog::Parse(AsText(*text), path.string()), Md5::HexOf(*text));
        } catch (const std::exception& error) {
            initError = std::make_exception_ptr(OperationException(
                std::string("Invalid content catalog: ") + error.what(), std::current_exception()));
        }
    }

    // A local bundle counts as available without a look at the disk. A remote one is looked up by
    // name and hash, so when a new catalog changes the hash, the older copy in the cache no longer
    // counts.
    bool IsBundleAvailable(const BundleSizeData& data) const {
        return !data.remote || cache.IsCached(data.bundleName, data.hash);
    }

    // The bytes still to fetch for the location itself, without its dependencies; 0 when it
    // carries no bundle data or its bundle is at hand.
    std::int64_t DownloadSizeOf(const ResourceLocation& location) const {
        const auto& data = location.Data();
        return data && !IsBundleAvailable(*data) ? data->size : 0;
    }

    // The remote bundles the locations need that are not cached, each once, in first-need order.
    std::vector<ResourceLocationPtr> MissingBundles(const std::vector<ResourceLocationPtr>& wanted) const {
        std::vector<ResourceLocationPtr> missing;
        const auto consider = [&](const ResourceLocationPtr& location) {
            // Repeats are found by comparing pointers, which works because assets of one catalog
            // share their bundle locations. Two assets in the same bundle thus add it once.
            if (location->Data() && DownloadSizeOf(*location) > 0 &&
                std::find(missing.begin(), missing.end(), location) == missing.end()) {
                missing.push_back(location);
            }
        };
        for (const auto& location : wanted) {
            consider(location);
            for (const auto& dependency : location->Dependencies()) {
                consider(dependency);
            }
        }
        return missing;
    }

    // Relies on the first dependency of an asset being the bundle that holds it, and on that
    // location having bundle data; neither is checked. A remote file is sought in the cache folder
    // for the name and hash in the location, a local one below the content root.
    std::filesystem::path FileOf(const ResourceLocation& asset) const {
        const ResourceLocationPtr& bundleLocation = asset.Dependencies().front();
        const BundleSizeData& data = *bundleLocation->Data();
        const CatalogBundle* bundle = catalog->FindBundle(data.bundleName);
        const std::filesystem::path base =
            data.remote ? cache.BundlePath(data.bundleName, data.hash)
                        : settings.contentRoot / (bundle ? bundle->folder : data.bundleName);
        return base / asset.FilePath();
    }

    // Drops cached bundles that the current catalog does not name with their present hash. If the
    // cache holds "ui" under an old and a new hash, the old copy goes. The catalog must be
    // installed.
    void CleanCache() {
        std::set<std::pair<std::string, std::string>> keep;
        for (const CatalogBundle& bundle : catalog->bundles) {
            if (bundle.remote) {
                keep.emplace(bundle.name, bundle.hash);
            }
        }
        for (const auto& partial : activePartials) {
            // The last two parts of the path serve as the name and hash pair: a partial folder
            // ending in "ui/p1" gives ("ui", "p1"). Without this, cleaning could delete a folder
            // that a fetch is still writing to.
            keep.emplace(partial.parent_path().filename().string(), partial.filename().string());
        }
        cache.CleanExcept(keep);
    }

    // Fails the operation before telling the handler, which therefore gets a handle to an
    // operation that has already ended. With an empty handler the failure is still recorded in the
    // operation.
    void Report(AsyncOperationBase& operation, std::exception_ptr error) {
        operation.Fail(error);
        if (failedHandler) {
            failedHandler(AsyncOperationHandle<void>(operation.shared_from_this()), error);
        }
    }
};

namespace {

using Core = ContentSystem::Core;

// An operation of the content system: its steps run at the Content slot, and anything a step throws
// fails the operation.
class ContentOperation : public AsyncOperationBase {
public:
    ContentOperation(std::string name, std::shared_ptr<Core> core)
        : AsyncOperationBase(std::move(name)), core_(std::move(core)) {}

    // Marked final so that no subclass can get past the catch. Throwing from Step is a normal way
    // to fail, and one bad operation cannot stop the others from being updated.
    void Update() final {
        try {
            Step();
        } catch (...) {
            FailWith(std::current_exception());
        }
    }

protected:
    virtual void Step() = 0;

    void FailWith(std::exception_ptr error) {
        // An operation ends once. If something throws after the step has already succeeded or
        // failed, the first outcome stands and the later error is dropped.
        if (!IsDone()) {
            core_->Report(*this, std::move(error));
        }
    }

    // Initializes the system on first use; false (after failing this operation) when it cannot.
    bool CatalogReady() {
        // This reads and parses files on the calling thread when no catalog is loaded yet;
        // afterwards it costs one test of a flag. Callers must return at once on false, since the
        // operation has then ended.
        core_->LoadCatalog();
        if (!core_->ready) {
            FailWith(std::make_exception_ptr(Content::OperationException(
                "The content system could not be initialized", core_->initError)));
            return false;
        }
        return true;
    }

    // Shared ownership keeps the core alive for as long as an operation exists, even after the
    // system object is gone.
    std::shared_ptr<Core> core_;
};

// Fetches remote bundles into the cache, one file at a time; each file must match its size and hash.
class BundleFetch {
public:
    BundleFetch(std::shared_ptr<Core> core, std::vector<ResourceLocationPtr> bundles)
        : core_(std::move(core)), bundles_(std::move(bundles)) {
        for (const auto& bundle : bundles_) {
            total_ += bundle->Data()->size;
        }
    }
    // Covers a fetch that is dropped halfway, so that its unfinished folder does not stay behind.
    ~BundleFetch() { Abort(); }
    BundleFetch(const BundleFetch&) = delete;
    BundleFetch& operator=(const BundleFetch&) = delete;

    bool Done() const { return done_; }
    const std::exception_ptr& Error() const { return error_; }
    std::int64_t TotalBytes() const { return total_; }
    // Counts finished files plus what the running request holds so far: with 60 bytes finished and
    // 25 arrived of a total of 100, it gives 85. The cap keeps the count from passing the total.
    std::int64_t DownloadedBytes() const {
        const std::int64_t current =
            request_ ? static_cast<std::int64_t>(request_->DownloadedBytes().size()) : 0;
        return std::min(total_, finished_ + current);
    }

    void Update() {
        // Loops so that an answer that is already there leads to the next request in the same
        // frame. It leaves when a request is still running or the fetch is over.
        while (!done_) {
            if (request_) {
                if (!request_->IsDone()) {
                    return;
                }
                TakeFile();
                continue;
            }
            StartNext();
        }
    }

    // Lets go of the running request before the folder its file was meant for. Calling it again,
    // or after the end, does nothing more.
    void Abort() {
        request_.reset();
        DropPartial();
    }

private:
    const ResourceLocationPtr& Bundle() const { return bundles_[bundleIndex_]; }

    // Moves the fetch on by one stage. With two files, the first call begins the bundle and
    // requests file 0, the second requests file 1, the third commits the folder, and a fourth
    // finds no bundle left and ends the fetch.
    void StartNext() {
        if (bundleIndex_ == bundles_.size()) {
            done_ = true;
            return;
        }
        const BundleSizeData& data = *Bundle()->Data();
        if (!bundleSpec_) {
            const CatalogBundle* bundle = core_->catalog->FindBundle(data.bundleName);
            // Tested for each bundle as it begins, because the catalog may have been replaced
            // since the list was made and may no longer hold that name.
            if (bundle == nullptr || core_->settings.remoteUrl.empty() || core_->web == nullptr) {
                Finish(std::make_exception_ptr(RemoteProviderException(
                    "Unable to download bundle " + data.bundleName + ": no content server", Bundle())));
                return;
            }
            // A copy, not a pointer: the fetch lasts many frames, and an update that installs
            // another catalog in the meantime would leave a pointer dangling.
            bundleSpec_ = *bundle;
            partial_ = core_->cache.BeginPartial(data.bundleName);
            core_->activePartials.insert(partial_);
            fileIndex_ = 0;
        }
        // Also true right away for a bundle without files, which is committed empty with no
        // request sent.
        if (fileIndex_ == bundleSpec_->files.size()) {
            // Commit comes before the path is forgotten. If it throws, `partial_` is still set and
            // a later Abort discards the folder; once it has worked, the cleared path keeps Abort
            // from touching a finished bundle.
            core_->cache.Commit(partial_, data.bundleName, data.hash);
            core_->activePartials.erase(partial_);
            partial_.clear();
            bundleSpec_.reset();
            ++bundleIndex_;
            return;
        }
        const CatalogFile& file = bundleSpec_->files[fileIndex_];
        // Kept in a member because the error message in TakeFile needs it frames later.
        url_ = core_->settings.remoteUrl + "/" + bundleSpec_->folder + "/" + file.path;
        request_ = std::make_unique<WebRequest>(url_);
        // An answer longer than the file the catalog lists is refused while it arrives.
        request_->SetMaxDownloadBytes(static_cast<std::size_t>(std::max<std::int64_t>(file.size, 1)));
        request_->SetTimeout(core_->settings.requestTimeoutSeconds);
        request_->Send(*core_->web);
    }

    void TakeFile() {
        const CatalogFile& file = bundleSpec_->files[fileIndex_];
        // Taking the request out of the member leaves it empty on every way out of here, which
        // tells the loop in Update to go on to the next file. The local keeps the received bytes
        // alive until they are written.
        std::unique_ptr<WebRequest> request = std::move(request_);
        if (!request->Succeeded()) {
            Finish(std::make_exception_ptr(
                RemoteProviderException("Unable to download " + url_ + ": " + request->Error(), Bundle(),
                                        std::make_exception_ptr(WebRequestException::From(*request)))));
            return;
        }
        const ByteBuffer& bytes = request->DownloadedBytes();
        // The size is compared first, which is cheap and spares hashing a short answer. The
        // download limit is never below 1 byte, so for a file listed as empty it is this test that
        // turns away a one-byte answer.
        if (static_cast<std::int64_t>(bytes.size()) != file.size || Md5::HexOf(bytes) != file.hash) {
            Finish(std::make_exception_ptr(
                RemoteProviderException("Bundle " + bundleSpec_->name + ": " + file.path +
                                            " does not match the catalog (size or hash)",
                                        Bundle())));
            return;
        }
        WriteFile(partial_ / file.path, bytes);
        // Counted only after the write, so a file that could not be stored does not show up as
        // progress.
        finished_ += file.size;
        ++fileIndex_;
    }

    // Ends the fetch at the first failure; the remaining bundles are not tried. Bundles committed
    // before it stay in the cache, so a new attempt has less to fetch.
    void Finish(std::exception_ptr error) {
        error_ = std::move(error);
        done_ = true;
        DropPartial();
    }

    void DropPartial() {
        // An empty path means that no folder is open. That makes this harmless to repeat, as
        // happens when Finish is followed by Abort and then the destructor.
        if (!partial_.empty()) {
            core_->cache.Discard(partial_);
            core_->activePartials.erase(partial_);
            partial_.clear();
        }
    }

    std::shared_ptr<Core> core_;
    std::vector<ResourceLocationPtr> bundles_;
    std::size_t bundleIndex_ = 0;
    std::optional<CatalogBundle> bundleSpec_;
    std::size_t fileIndex_ = 0;
    // The folder of the bundle being fetched; empty between bundles and after the end. While it is
    // set, it is also listed in the core's `activePartials`.
    std::filesystem::path partial_;
    std::unique_ptr<WebRequest> request_;
    std::string url_;
    std::int64_t total_ = 0;
    // Bytes of files already checked and written, over all bundles of this fetch.
    std::int64_t finished_ = 0;
    bool done_ = false;
    std::exception_ptr error_;
};

// An operation that may first fetch the bundles it needs.
class FetchingOperation : public ContentOperation {
public:
    using ContentOperation::ContentOperation;

    DownloadStatus GetDownloadStatus() const override {
        // No fetch object means that nothing had to be downloaded, or that the first step has not
        // come yet; both report zero bytes.
        if (!fetch_) {
            return DownloadStatus{0, 0, IsDone()};
        }
        return DownloadStatus{fetch_->TotalBytes(),
                              IsDone() && Status() == AsyncOperationStatus::Succeeded
                                  ? fetch_->TotalBytes()
                                  : fetch_->DownloadedBytes(),
                              IsDone()};
    }

protected:
    // True once every bundle `wanted` needs is at hand; fails the operation when fetching fails.
    bool BundlesReady(const std::vector<ResourceLocationPtr>& wanted) {
        // The missing bundles are worked out once, on the first call; later calls ignore `wanted`
        // and carry on with the same fetch. If nothing was missing, `fetch_` stays null and the
        // answer is true from then on.
        if (!fetchStarted_) {
            fetchStarted_ = true;
            auto missing = core_->MissingBundles(wanted);
            if (missing.empty()) {
                return true;
            }
            fetch_ = std::make_unique<BundleFetch>(core_, std::move(missing));
        }
        if (!fetch_) {
            return true;
        }
        fetch_->Update();
        if (!fetch_->Done()) {
            return false;
        }
        if (fetch_->Error()) {
            // The fetch is kept after a failure, so the download status can still tell how far it
            // came.
            FailWith(fetch_->Error());
            return false;
        }
        return true;
    }

    float Progress() const override {
        const DownloadStatus status = GetDownloadStatus();
        return status.totalBytes > 0 ? status.Percent() : 0.0f;
    }

    void OnDestroy() override {
        // Stops the download when the operation is destroyed, without waiting for the last shared
        // pointer to it to go away.
        if (fetch_) {
            fetch_->Abort();
        }
    }

    // Null until a download turns out to be needed.
    std::unique_ptr<BundleFetch> fetch_;
    bool fetchStarted_ = false;
};

class InitializeOperation final : public ContentOperation {
public:
    explicit InitializeOperation(std::shared_ptr<Core> core)
        : ContentOperation("InitializeAsync", std::move(core)) {}

protected:
    void Step() override {
        core_->LoadCatalog();
        if (!core_->ready) {
            // `initError` is set here, since LoadCatalog fills it on both ways of failing. It is
            // passed on as it is, while other operations wrap it through CatalogReady.
            FailWith(core_->initError);
            return;
        }
        Succeed(core_->Locator());
    }
};

// Asks the content server for the hash of its catalog, and then maybe the catalog.
class CatalogRequestOperation : public ContentOperation {
public:
    using ContentOperation::ContentOperation;

protected:
    // True once the request for `path` is answered; fails the operation when it failed.
    bool Fetch(const std::string& path, ByteBuffer& body) {
        // Called again with the same path in every step until the answer is in. The request member
        // is empty afterwards, so another call would send a new request; a caller with more to do
        // must remember that it has its answer.
        if (!request_) {
            if (core_->settings.remoteUrl.empty() || core_->web == nullptr) {
                FailWith(
                    std::make_exception_ptr(Content::OperationException("No content server is configured")));
                return false;
            }
            request_ = std::make_unique<WebRequest>(core_->settings.remoteUrl + "/" + path);
            request_->SetTimeout(core_->settings.requestTimeoutSeconds);
            request_->SetMaxDownloadBytes(core_->settings.maxCatalogBytes);
            request_->Send(*core_->web);
        }
        if (!request_->IsDone()) {
            return false;
        }
        // Emptying the member frees it for the next path, which is how one operation can ask for
        // the hash and then the catalog.
        std::unique_ptr<WebRequest> request = std::move(request_);
        if (!request->Succeeded()) {
            FailWith(std::make_exception_ptr(
                RemoteProviderException("Unable to load " + request->Url() + ": " + request->Error(), nullptr,
                                        std::make_exception_ptr(WebRequestException::From(*request)))));
            return false;
        }
        body = request->DownloadedBytes();
        return true;
    }

    std::optional<std::string> RemoteHash(ByteSpan body) {
        std::string hash = TrimmedText(body);
        // Accepts exactly 32 digits out of 0-9 and a-f once white space is trimmed. Anything else,
        // such as an error page sent in place of the file, fails the operation; so do upper-case
        // digits.
        if (hash.size() != 32 || !std::all_of(hash.begin(), hash.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
            })) {
            FailWith(std::make_exception_ptr(
                RemoteProviderException("The content server sent an invalid catalog hash")));
            return std::nullopt;
        }
        return hash;
    }

    void OnDestroy() override { request_.reset(); }

    std::unique_ptr<WebRequest> request_;
};

class CheckCatalogOperation final : public CatalogRequestOperation {
public:
    explicit CheckCatalogOperation(std::shared_ptr<Core> core)
        : CatalogRequestOperation("CheckForCatalogUpdates", std::move(core)) {}

protected:
    void Step() override {
        if (!CatalogReady()) {
            return;
        }
        // Without a content server there is nothing newer, so the check succeeds with an empty
        // list. Fetch would treat the same case as a failure.
        if (core_->settings.remoteUrl.empty()) {
            Succeed(std::vector<std::string>{});
            return;
        }
        ByteBuffer body;
        if (!Fetch(std::string(ContentCatalog::HashFileName), body)) {
            return;
        }
        const auto hash = RemoteHash(body);
        if (!hash) {
            return;
        }
        std::vector<std::string> updated;
        // Any difference counts as an update, as hashes carry no order; a server that went back to
        // an earlier catalog is reported too.
        if (*hash != core_->catalogHash) {
            updated.push_back(core_->catalog->catalogId);
        }
        Succeed(std::move(updated));
    }
};

// Fetches the hash and then the catalog it must match, and puts the new catalog into use only
// after it has passed both the hash check and the parser. Until then the old one stays in service.
class UpdateCatalogsOperation final : public CatalogRequestOperation {
public:
    UpdateCatalogsOperation(std::shared_ptr<Core> core, std::vector<std::string> ids, bool clean)
        : CatalogRequestOperation("UpdateCatalogs", std::move(core)), ids_(std::move(ids)), clean_(clean) {}

protected:
    void Step() override {
        if (!CatalogReady()) {
            return;
        }
        // An empty list of ids passes this loop, and the update goes ahead. The loop runs again in
        // every step, so it also notices when another update has changed the catalog id in the
        // meantime.
        for (const std::string& id : ids_) {
            if (id != core_->catalog->catalogId) {
                FailWith(
                    std::make_exception_ptr(Content::OperationException("Unknown content catalog " + id)));
                return;
            }
        }
        // `hash_` marks the first half as done. Without it, each later step would ask for the hash
        // again instead of waiting for the catalog.
        if (!hash_) {
            ByteBuffer body;
            if (!Fetch(std::string(ContentCatalog::HashFileName), body)) {
                return;
            }
            hash_ = RemoteHash(body);
            if (!hash_) {
                return;
            }
        }
        ByteBuffer text;
        if (!Fetch(std::string(ContentCatalog::FileName), text)) {
            return;
        }
        // Compares the bytes as received, before they are parsed. It also catches a catalog that
        // was replaced on the server between the two requests.
        if (Md5::HexOf(text) != *hash_) {
            FailWith(std::make_exception_ptr(RemoteProviderException(
                "The content catalog from the content server does not match its hash")));
            return;
        }
        // Parsed into a local, so a catalog that turns out to be invalid does not disturb the one
        // in use.
        ContentCatalog catalog;
        try {
            catalog = ContentCatalog::Parse(AsText(text), core_->settings.remoteUrl + "/catalog.json");
        } catch (const std::exception& error) {
            FailWith(std::make_exception_ptr(Content::OperationException(
                std::string("Invalid content catalog from the content server: ") + error.what(),
                std::current_exception())));
            return;
        }
        // Stored before it is installed: if writing throws, the operation fails and memory and
        // cache both stay with the old catalog.
        core_->cache.WriteCatalog(std::string(AsText(text)));
        core_->Install(std::move(catalog), *hash_);
        // Has to follow Install, because cleaning keeps what the current catalog names. Done
        // earlier, it would keep the bundles of the old one.
        if (clean_) {
            core_->CleanCache();
        }
        Succeed(std::vector<ResourceLocator>{core_->Locator()});
    }

private:
    std::vector<std::string> ids_;
    bool clean_;
    std::optional<std::string> hash_;
};

// Loads the catalog first, since without it there would be no telling which bundles to keep.
class CleanCacheOperation final : public ContentOperation {
public:
    explicit CleanCacheOperation(std::shared_ptr<Core> core)
        : ContentOperation("CleanBundleCache", std::move(core)) {}

protected:
    void Step() override {
        if (!CatalogReady()) {
            return;
        }
        core_->CleanCache();
        Succeed(true);
    }
};

// Operations whose answer the catalog gives at once: done on return when the system is ready.
class LocationsOperation final : public ContentOperation {
public:
    LocationsOperation(std::shared_ptr<Core> core, std::vector<std::string> keys, std::string type)
        : ContentOperation("LoadResourceLocationsAsync", std::move(core)),
          keys_(std::move(keys)),
          type_(std::move(type)) {}

    void Step() override {
        if (!CatalogReady()) {
            return;
        }
        std::vector<ResourceLocationPtr> found;
        // Gathers the union over all keys in the order of first appearance, so an asset matched by
        // its key and by a label is listed once. A key that finds nothing adds nothing; the result
        // may be empty and the operation still succeeds.
        for (const std::string& key : keys_) {
            for (const auto& location : core_->locations->Find(key)) {
                if ((type_.empty() || location->ResourceType() == type_) &&
                    std::find(found.begin(), found.end(), location) == found.end()) {
                    found.push_back(location);
                }
            }
        }
        Succeed(std::move(found));
    }

private:
    std::vector<std::string> keys_;
    std::string type_;
};

class DownloadSizeOperation final : public ContentOperation {
public:
    DownloadSizeOperation(std::shared_ptr<Core> core, std::vector<std::string> keys)
        : ContentOperation("GetDownloadSizeAsync", std::move(core)), keys_(std::move(keys)) {}

    void Step() override {
        if (!CatalogReady()) {
            return;
        }
        std::vector<ResourceLocationPtr> wanted;
        for (const std::string& key : keys_) {
            const auto& found = core_->locations->Find(key);
            if (found.empty()) {
                // Unlike a location lookup, one unknown key fails the whole request, so that a
                // mistyped key is not taken for content of size 0.
                FailWith(std::make_exception_ptr(InvalidKeyException(key)));
                return;
            }
            wanted.insert(wanted.end(), found.begin(), found.end());
        }
        std::int64_t size = 0;
        // MissingBundles lists a shared bundle once: two assets in the same uncached 500-byte
        // bundle give 500, not 1000. Repeated locations in `wanted` do no harm for the same
        // reason.
        for (const auto& bundle : core_->MissingBundles(wanted)) {
            size += bundle->Data()->size;
        }
        Succeed(size);
    }

private:
    std::vector<std::string> keys_;
};

// Brings bundles into the cache and builds nothing from them; the result carries no value.
class DownloadOperation final : public FetchingOperation {
public:
    DownloadOperation(std::shared_ptr<Core> core, std::vector<ResourceLocationPtr> locations)
        : FetchingOperation("DownloadDependenciesAsync", std::move(core)), locations_(std::move(locations)) {}

    void Step() override {
        if (!CatalogReady() || !BundlesReady(locations_)) {
            return;
        }
        Succeed(std::any{});
    }

private:
    std::vector<ResourceLocationPtr> locations_;
};

// Reads and builds one asset whose bundle must already be at hand. It reports trouble by throwing,
// which ends the calling operation through the catch in Update. The provider is looked up first,
// so an unknown type costs no disk access.
LoadedAsset Build(Core& core, const ResourceLocationPtr& location) {
    const AssetProviders::Provider* provider = core.providers.Find(location->ResourceType());
    if (provider == nullptr) {
        throw ProviderException("No provider for assets of type " + location->ResourceType(), location);
    }
    const std::filesystem::path file = core.FileOf(*location);
    const auto bytes = ReadFile(file);
    if (!bytes) {
        throw ProviderException("Unable to load asset " + location->PrimaryKey() + " from " + file.string(),
                                location);
    }
    // Whatever the provider throws is kept as the inner failure, while the outer one names the
    // asset, its type and its file.
    try {
        return LoadedAsset{provider->build(AssetSource{location, file, *bytes}), provider->type, location};
    } catch (...) {
        throw ProviderException("Unable to build asset " + location->PrimaryKey() + " of type " +
                                    location->ResourceType() + " from " + file.string(),
                                location, std::current_exception());
    }
}

class LoadAssetOperation final : public FetchingOperation {
public:
    LoadAssetOperation(std::shared_ptr<Core> core, std::string key, std::type_index type)
        : FetchingOperation("LoadAssetAsync(" + key + ")", std::move(core)),
          key_(std::move(key)),
          type_(type) {}

    void Step() override {
        if (!CatalogReady()) {
            return;
        }
        // Looked up once and then kept, so the operation stays with the same asset across the
        // frames of a download, even if the catalog is replaced meanwhile.
        if (!location_) {
            for (const auto& candidate : core_->locations->Find(key_)) {
                const AssetProviders::Provider* provider = core_->providers.Find(candidate->ResourceType());
                // One key or label may match assets of several types; the first whose provider
                // makes exactly the requested type is taken. Types are compared for equality, so
                // asking for a base class does not find an asset of a derived one.
                if (provider != nullptr && provider->type == type_) {
                    location_ = candidate;
                    break;
                }
            }
            if (!location_) {
                FailWith(std::make_exception_ptr(InvalidKeyException(key_, type_.name())));
                return;
            }
        }
        if (!BundlesReady({location_})) {
            return;
        }
        LoadedAsset asset = Build(*core_, location_);
        // The lookup needs no null check, because Build has just found the same provider and would
        // have thrown otherwise.
        Succeed(core_->providers.Find(location_->ResourceType())->wrap(asset.object));
    }

private:
    std::string key_;
    std::type_index type_;
    ResourceLocationPtr location_;
};

class LoadAssetsOperation final : public FetchingOperation {
public:
    LoadAssetsOperation(std::shared_ptr<Core> core, std::vector<ResourceLocationPtr> locations,
                        std::function<void(const LoadedAsset&)> callback)
        : FetchingOperation("LoadAssetsAsync", std::move(core)),
          locations_(std::move(locations)),
          callback_(std::move(callback)) {}

    void Step() override {
        if (!CatalogReady() || !BundlesReady(locations_)) {
            return;
        }
        std::vector<LoadedAsset> assets;
        assets.reserve(locations_.size());
        // All assets are built before the first callback runs. If the third of three cannot be
        // built, the callback has seen none of them. Results keep the order of the locations,
        // repeats included.
        for (const auto& location : locations_) {
            assets.push_back(Build(*core_, location));
        }
        for (const auto& asset : assets) {
            if (callback_) {
                callback_(asset);
            }
        }
        Succeed(std::move(assets));
    }

private:
    std::vector<ResourceLocationPtr> locations_;
    std::function<void(const LoadedAsset&)> callback_;
};

// Waits for a scene operation of the engine.
class SceneOperationBase : public FetchingOperation {
public:
    using FetchingOperation::FetchingOperation;

protected:
    float Progress() const override {
        // Reports the download until the engine's scene operation exists, and that operation from
        // then on, so the value can fall back when the two change over.
        if (scene_) {
            return scene_->Progress();
        }
        return FetchingOperation::Progress();
    }

    std::shared_ptr<ISceneOperation> scene_;
};

// Goes through three phases over its steps: find the scene's location, get its bundles and hand
// the file to the scene loader, then wait for the loader. `location_` and `scene_` show which
// phases are behind it.
class LoadSceneOperation final : public SceneOperationBase {
public:
    LoadSceneOperation(std::shared_ptr<Core> core, std::string key, LoadSceneMode mode, bool activate,
                       int priority)
        : SceneOperationBase("LoadSceneAsync(" + key + ")", std::move(core)),
          key_(std::move(key)),
          mode_(mode),
          activate_(activate),
          priority_(priority) {}

    void Step() override {
        if (!CatalogReady()) {
            return;
        }
        if (!location_) {
            for (const auto& candidate : core_->locations->Find(key_)) {
                // Scenes go by their type name and not through a provider, so other assets under
                // the same key are passed over.
                if (candidate->ResourceType() == "Scene") {
                    location_ = candidate;
                    break;
                }
            }
            if (!location_) {
                FailWith(std::make_exception_ptr(InvalidKeyException(key_, "Scene")));
                return;
            }
            // Checked before any bundle is requested, so a missing scene loader does not cost a
            // download.
            if (!core_->scenes) {
                FailWith(std::make_exception_ptr(Content::OperationException("No scene loader is set up")));
                return;
            }
        }
        if (!scene_) {
            if (!BundlesReady({location_})) {
                return;
            }
            const std::filesystem::path file = core_->FileOf(*location_);
            const auto bytes = ReadFile(file);
            if (!bytes) {
                FailWith(std::make_exception_ptr(
                    ProviderException("Unable to load scene " + key_ + " from " + file.string(), location_)));
                return;
            }
            scene_ = core_->scenes->LoadScene(SceneSource{location_, file, std::string(AsText(*bytes))},
                                              mode_, activate_, priority_);
        }
        // Reached in the same step that started the load, so a loader that finishes at once needs
        // no further frame.
        if (!scene_->IsDone()) {
            return;
        }
        if (const std::exception_ptr error = scene_->Error()) {
            FailWith(
                std::make_exception_ptr(ProviderException("Unable to load scene " + key_, location_, error)));
            return;
        }
        const SceneInstance instance = scene_->Scene();
        // The record lets UnloadSceneAsync find the scene and release this operation. It holds a
        // handle to the operation, which in turn holds the core, so the record has to be removed
        // for either to go away.
        core_->loadedScenes.emplace_back(
            instance, AsyncOperationHandle<SceneInstance>(AsyncOperationHandle<void>(shared_from_this())));
        Succeed(instance);
    }

protected:
    void OnDestroy() override {
        FetchingOperation::OnDestroy();
        // Takes out the record of this very operation. Left in place, it would let a later unload
        // find a scene whose load operation has already been destroyed.
        std::erase_if(core_->loadedScenes,
                      [&](const auto& entry) { return entry.second.Operation().get() == this; });
    }

private:
    std::string key_;
    LoadSceneMode mode_;
    bool activate_;
    int priority_;
    ResourceLocationPtr location_;
};

// Accepts only scenes that a LoadSceneOperation has recorded. It never asks for bundles, so its
// progress stays at 0 until the engine's unload begins.
class UnloadSceneOperation final : public SceneOperationBase {
public:
    UnloadSceneOperation(std::shared_ptr<Core> core, SceneInstance scene)
        : SceneOperationBase("UnloadSceneAsync(" + scene.name + ")", std::move(core)),
          instance_(std::move(scene)) {}

    void Step() override {
        if (!scene_) {
            const auto loaded = std::find_if(core_->loadedScenes.begin(), core_->loadedScenes.end(),
                                             [&](const auto& entry) { return entry.first == instance_; });
            if (loaded == core_->loadedScenes.end() || !core_->scenes) {
                FailWith(std::make_exception_ptr(Content::OperationException(
                    "Scene " + instance_.name + " was not loaded by the content system")));
                return;
            }
            scene_ = core_->scenes->UnloadScene(instance_);
        }
        if (!scene_->IsDone()) {
            return;
        }
        // The record is kept on failure, so unloading the scene can be tried again.
        if (const std::exception_ptr error = scene_->Error()) {
            FailWith(std::make_exception_ptr(
                Content::OperationException("Unable to unload scene " + instance_.name, error)));
            return;
        }
        // Searched anew because frames may have passed since the first step, and other scenes
        // added or removed in between would have made the earlier iterator invalid.
        const auto loaded = std::find_if(core_->loadedScenes.begin(), core_->loadedScenes.end(),
                                         [&](const auto& entry) { return entry.first == instance_; });
        if (loaded != core_->loadedScenes.end()) {
            // Copied, because erasing destroys the entry it came from. Erasing comes before
            // Release, since destroying the load operation removes its record from this same list.
            const AsyncOperationHandle<SceneInstance> loadHandle = loaded->second;
            core_->loadedScenes.erase(loaded);
            if (loadHandle.IsValid()) {
                loadHandle.Release();
            }
        }
        Succeed(instance_);
    }

private:
    SceneInstance instance_;
};

// Creates an operation on the shared core and gives it to the runner. No step runs here; callers
// that want an answer at once call Update themselves.
template <class Operation, class... Args>
std::shared_ptr<Operation> Start(const std::shared_ptr<Core>& core, Args&&... args) {
    auto operation = std::make_shared<Operation>(core, std::forward<Args>(args)...);
    core->runner.Add(operation);
    return operation;
}

}  // namespace

ContentSystem::ContentSystem(Engine::FrameLoop& loop, ContentSettings settings,
                             Engine::WebRequestService* web, std::shared_ptr<ISceneLoader> scenes)
    : core_(std::make_shared<Core>(std::move(settings), web, std::move(scenes))) {
    // The callback captures a plain pointer, so it does not keep the core alive. That is why the
    // destructor has to reset the slot.
    core_->slot =
        loop.Register(Engine::FrameSlot::Content, [core = core_.get()] { core->runner.UpdateAll(); });
}

ContentSystem::~ContentSystem() {
    // Comes first, so the frame loop can no longer call into the runner while it is being cleared.
    core_->slot.Reset();
    // Running operations and loaded scenes hold the core; letting them go ends the cycle.
    core_->runner.Clear();
    core_->loadedScenes.clear();
}

AsyncOperationHandle<ResourceLocator> ContentSystem::InitializeAsync(bool autoReleaseHandle) {
    auto operation = Start<InitializeOperation>(core_);
    // Set before the first step, so the choice is already known when the operation ends.
    operation->SetAutoRelease(autoReleaseHandle);
    return AsyncOperationHandle<ResourceLocator>(AsyncOperationHandle<void>(operation));
}

AsyncOperationHandle<std::vector<std::string>> ContentSystem::CheckForCatalogUpdates(bool autoReleaseHandle) {
    auto operation = Start<CheckCatalogOperation>(core_);
    operation->SetAutoRelease(autoReleaseHandle);
    return AsyncOperationHandle<std::vector<std::string>>(AsyncOperationHandle<void>(operation));
}

AsyncOperationHandle<std::vector<ResourceLocator>> ContentSystem::UpdateCatalogs(
    std::vector<std::string> catalogIds, bool cleanBundleCache, bool autoReleaseHandle) {
    auto operation = Start<UpdateCatalogsOperation>(core_, std::move(catalogIds), cleanBundleCache);
    operation->SetAutoRelease(autoReleaseHandle);
    return AsyncOperationHandle<std::vector<ResourceLocator>>(AsyncOperationHandle<void>(operation));
}

AsyncOperationHandle<bool> ContentSystem::CleanBundleCache(std::vector<std::string> /*catalogIds*/) {
    // One catalog is in use at a time, so cleaning for some catalogs is cleaning for all.
    return AsyncOperationHandle<bool>(AsyncOperationHandle<void>(Start<CleanCacheOperation>(core_)));
}

AsyncOperationHandle<std::vector<ResourceLocationPtr>> ContentSystem::LoadResourceLocationsAsync(
    std::vector<std::string> keys, std::string type) {
    auto operation = Start<LocationsOperation>(core_, std::move(keys), std::move(type));
    // With a catalog loaded, the answer is ready when this returns. Otherwise a step would read
    // the catalog inside this call, so that work is left to the frame slot.
    if (core_->ready) {
        operation->Update();
    }
    return AsyncOperationHandle<std::vector<ResourceLocationPtr>>(AsyncOperationHandle<void>(operation));
}

AsyncOperationHandle<std::int64_t> ContentSystem::GetDownloadSizeAsync(std::vector<std::string> keys) {
    auto operation = Start<DownloadSizeOperation>(core_, std::move(keys));
    if (core_->ready) {
        // The caller can read the size from the returned handle at once, or the failure if a key
        // is unknown.
        operation->Update();
    }
    return AsyncOperationHandle<std::int64_t>(AsyncOperationHandle<void>(operation));
}

AsyncOperationHandle<void> ContentSystem::DownloadDependenciesAsync(
    std::vector<ResourceLocationPtr> locations, bool autoReleaseHandle) {
    auto operation = Start<DownloadOperation>(core_, std::move(locations));
    operation->SetAutoRelease(autoReleaseHandle);
    // Taken before the step below, which may finish the operation and, with auto-release on, let
    // it go.
    AsyncOperationHandle<void> handle(operation);
    // With nothing to fetch the download is over before it starts.
    if (core_->ready) {
        operation->Update();
    }
    return handle;
}

// Covers the given location alone: a bundle location gives its size while uncached, and one
// without bundle data gives 0. It works without starting an operation.
std::int64_t ContentSystem::ComputeDownloadSize(const ResourceLocation& location) const {
    return core_->DownloadSizeOf(location);
}

AsyncOperationHandle<void> ContentSystem::LoadAssetAsync(std::string key, std::type_index type) {
    return AsyncOperationHandle<void>(Start<LoadAssetOperation>(core_, std::move(key), type));
}

AsyncOperationHandle<std::vector<LoadedAsset>> ContentSystem::LoadAssetsAsync(
    std::vector<ResourceLocationPtr> locations, std::function<void(const LoadedAsset&)> callback) {
    return AsyncOperationHandle<std::vector<LoadedAsset>>(AsyncOperationHandle<void>(
        Start<LoadAssetsOperation>(core_, std::move(locations), std::move(callback))));
}

AsyncOperationHandle<SceneInstance> ContentSystem::LoadSceneAsync(std::string key, LoadSceneMode mode,
                                                                  bool activateOnLoad, int priority) {
    return AsyncOperationHandle<SceneInstance>(AsyncOperationHandle<void>(
        Start<LoadSceneOperation>(core_, std::move(key), mode, activateOnLoad, priority)));
}

AsyncOperationHandle<SceneInstance> ContentSystem::UnloadSceneAsync(const SceneInstance& scene,
                                                                    bool autoReleaseHandle) {
    auto operation = Start<UnloadSceneOperation>(core_, scene);
    operation->SetAutoRelease(autoReleaseHandle);
    return AsyncOperationHandle<SceneInstance>(AsyncOperationHandle<void>(operation));
}

// Replaces the default, which logs the error. Passing an empty handler turns reporting off, and
// failures are then seen only through the handles.
void ContentSystem::SetFailedOperationHandler(FailedOperationHandler handler) {
    core_->failedHandler = std::move(handler);
}

AssetProviders& ContentSystem::Providers() {
    return core_->providers;
}

// False until a first operation has loaded a catalog, because the constructor does not read one.
bool ContentSystem::IsInitialized() const {
    return core_->ready;
}

std::size_t ContentSystem::RunningOperationCount() const {
    return core_->runner.RunningCount();
}

}  // namespace Kestrel::Content
