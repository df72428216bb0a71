/*
 * Runs the content system against a test backend and checks what it downloads, what it keeps in
 * its cache folder and how it reports failures. The fixture publishes a pack on disk, serves that
 * same folder over HTTP and gives the system a curl transport. A test starts an operation, runs
 * frames until its handle is done, then compares the outcome with the catalog, the requests the
 * backend recorded and the files in the cache. A derived fixture adds a server with a newer
 * catalog for the update tests.
 */
#include <gtest/gtest.h>

#include "platform/addressables/ContentExceptions.h"
#include "platform/addressables/ContentFolder.h"
#include "platform/addressables/ContentSystem.h"
#include "platform/bytes/Md5.h"
#include "platform/web/CurlWebTransport.h"
#include "platform/web/WebRequestException.h"
#include "support/FrameHarness.h"
#include "support/backend/RunUntil.h"
#include "support/backend/TestBackend.h"

namespace Kestrel::Content {
namespace {

using Kestrel::Testing::Reply;
using Kestrel::Testing::RunFramesUntil;

// Rethrows the stored exception so that the catch clause tests its type, base classes included.
// The pointer leads into the exception object, so it can be used only while some exception_ptr
// still owns that object.
template <class E>
const E* As(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const E& matched) {
        return &matched;
    } catch (...) {
        return nullptr;
    }
}

// Counts files and folders at every depth, so zero means that not even a partial file is left. The
// iterator throws on a missing folder, hence the check first.
std::size_t CountEntries(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        return 0;
    }
    return static_cast<std::size_t>(std::distance(std::filesystem::recursive_directory_iterator(folder),
                                                  std::filesystem::recursive_directory_iterator()));
}

// A pack whose "stage" bundle lives on the content server (the test backend serves the pack's folder).
class ContentSystemRemoteTest : public testing::Test {
protected:
    // The members are built before this body runs, so the system already exists when the pack is
    // written. That works because its first operation starts in the test body, after Publish.
    ContentSystemRemoteTest() {
        folder.AddBundle("core");
        folder.AddBundle("stage", true);
        folder.AddEntry("Intro", "Text", "core", "intro.txt", "local text");
        folder.AddEntry("Map", "Text", "stage", "map.txt", std::string(300'000, 'm'), {"stage"});
        folder.AddEntry("Notes", "Text", "stage", "notes/notes.txt", "notes", {"stage"});
        folder.Publish();
        backend.ServeFolder("/content", folder.root);
    }

    // A handle that is no longer valid also ends the wait. A failing ASSERT_TRUE leaves only this
    // function, so callers still have to check the status themselves.
    template <class H>
    void Finish(const H& handle) {
        ASSERT_TRUE(RunFramesUntil(harness, [&] { return !handle.IsValid() || handle.IsDone(); }));
    }

    std::filesystem::path StageCache() const { return folder.cache / "bundles" / "stage"; }

    std::vector<ResourceLocationPtr> Locations(const std::string& key) {
        const auto handle = content.LoadResourceLocationsAsync(key);
        Finish(handle);
        return handle.Result();
    }

    // Later members use earlier ones, and destruction runs the other way: the system goes before
    // the web service, the backend and the loop.
    Testing::ContentFolder folder;
    Kestrel::Testing::FrameHarness harness;
    Kestrel::Testing::TestBackend backend;
    Engine::WebRequestService web{harness.loop, std::make_shared<Engine::CurlWebTransport>()};
    ContentSystem content{
        harness.loop, ContentSettings{folder.root, backend.Url("/content"), folder.cache, 10}, &web, nullptr};
};

TEST_F(ContentSystemRemoteTest, DownloadsWithProgressThenLoadsFromTheCache) {
    const std::int64_t stageSize = folder.catalog.FindBundle("stage")->size;
    // Intro lies in the local bundle and adds nothing to the size.
    const auto size = content.GetDownloadSizeAsync({"Map", "Intro"});
    Finish(size);
    EXPECT_EQ(size.Result(), stageSize);

    const auto download = content.DownloadDependenciesAsync(Locations("stage"));
    std::vector<float> seen;
    // Progress is sampled before IsDone is asked, so the last sample comes from the frame that
    // ended the download. Equal neighbours pass the sort check, a step back does not.
    ASSERT_TRUE(RunFramesUntil(harness, [&] {
        seen.push_back(download.PercentComplete());
        return download.IsDone();
    }));
    ASSERT_EQ(download.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(download.PercentComplete(), 1.0f);
    const DownloadStatus status = download.GetDownloadStatus();
    EXPECT_EQ(status.totalBytes, stageSize);
    EXPECT_EQ(status.downloadedBytes, stageSize);
    download.Release();
    // Both locations depend on the same bundle, yet each of its files must be requested just once.
    EXPECT_EQ(backend.RequestsTo("/content/stage/map.txt").size(), 1u);
    EXPECT_EQ(backend.RequestsTo("/content/stage/notes/notes.txt").size(), 1u);

    const auto after = content.GetDownloadSizeAsync({"Map"});
    EXPECT_EQ(after.Result(), 0);
    // Loads read the cache, not the server or the pack.
    std::filesystem::remove_all(folder.root / "stage");
    backend.ClearRequests();
    const auto notes = content.LoadAssetAsync<TextAsset>("Notes");
    Finish(notes);
    ASSERT_EQ(notes.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(notes.Result()->text, "notes");
    EXPECT_EQ(backend.RequestCount(), 0u);
}

TEST_F(ContentSystemRemoteTest, LoadingARemoteAssetFetchesItsBundle) {
    const auto map = content.LoadAssetAsync<TextAsset>("Map");
    Finish(map);
    ASSERT_EQ(map.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(map.Result()->text.size(), 300'000u);
    // One asset brings its whole bundle, so the handle reports more than the 300,000 bytes of the
    // map.
    EXPECT_EQ(map.GetDownloadStatus().downloadedBytes, folder.catalog.FindBundle("stage")->size);

    // A key the catalog does not have fails without asking the server.
    backend.ClearRequests();
    const auto unknown = content.LoadAssetAsync<TextAsset>("stage/map.txt");
    const auto unknownSize = content.GetDownloadSizeAsync({"Map", "Missing"});
    Finish(unknown);
    EXPECT_NE(As<InvalidKeyException>(unknown.OperationException()), nullptr);
    EXPECT_NE(As<InvalidKeyException>(unknownSize.OperationException()), nullptr);
    EXPECT_EQ(backend.RequestCount(), 0u);
}

TEST_F(ContentSystemRemoteTest, ABundleThatFailsItsCheckIsNeverUsed) {
    folder.WriteFile("stage/notes/notes.txt", "NOTES");  // same size, other bytes
    // The file changed after Publish, so the catalog still describes the old bytes. The length
    // agrees, which leaves only a check of the content to reject it.
    const auto download = content.DownloadDependenciesAsync(Locations("Notes"));
    Finish(download);
    ASSERT_EQ(download.Status(), AsyncOperationStatus::Failed);
    const auto* remote = As<RemoteProviderException>(download.OperationException());
    ASSERT_NE(remote, nullptr);
    ASSERT_TRUE(remote->Location());
    // The failure names the bundle's location, not that of the Notes entry that needed it.
    EXPECT_EQ(remote->Location()->PrimaryKey(), "stage");
    EXPECT_EQ(CountEntries(StageCache()), 0u);

    const auto size = content.GetDownloadSizeAsync({"Notes"});
    EXPECT_EQ(size.Result(), folder.catalog.FindBundle("stage")->size);
    const auto load = content.LoadAssetAsync<TextAsset>("Notes");
    Finish(load);
    EXPECT_NE(As<RemoteProviderException>(load.OperationException()), nullptr);
}

TEST_F(ContentSystemRemoteTest, InterruptedAndMissingDownloadsAreRemoteFailures) {
    // Each row replaces the answer for one file of the bundle. The first 404 text is 27 bytes
    // where the notes are 5, so judging the length before the status would give
    // DataProcessingError. The last row sends 300,001 bytes for a file of 300,000. The loop takes
    // no route back, so the notes row comes first, while map.txt is still served whole.
    const std::tuple<const char*, Reply, Engine::WebRequestResult> cases[] = {
        // An error answer longer than the small file it stands for is still the error it is.
        {"notes/notes.txt", Reply::Text("No such file on this server", 404), Engine::WebRequestResult::ProtocolError},
        {"map.txt", Reply::Text(std::string(300'000, 'm')).WithFault(Reply::Fault::TruncateBody),
         Engine::WebRequestResult::ConnectionError},
        {"map.txt", Reply::Text("gone", 404), Engine::WebRequestResult::ProtocolError},
        {"map.txt", Reply::Text(std::string(300'001, 'm')), Engine::WebRequestResult::DataProcessingError},
    };
    for (const auto& [file, reply, result] : cases) {
        backend.Route("GET", std::string("/content/stage/") + file, reply);
        const auto download = content.DownloadDependenciesAsync(Locations("Map"));
        Finish(download);
        ASSERT_EQ(download.Status(), AsyncOperationStatus::Failed);
        const auto* remote = As<RemoteProviderException>(download.OperationException());
        ASSERT_NE(remote, nullptr);
        // The web failure is nested in the remote one. This local hides the fixture's web service.
        const auto* web = As<Engine::WebRequestException>(remote->InnerException());
        ASSERT_NE(web, nullptr);
        EXPECT_EQ(web->Result(), result) << remote->what();
        if (result == Engine::WebRequestResult::ProtocolError) {
            EXPECT_NE(std::string(remote->what()).find("404 Not Found"), std::string::npos) << remote->what();
        }
        // A bundle is kept whole or not at all: one bad file leaves nothing of the others behind.
        EXPECT_EQ(CountEntries(StageCache()), 0u);
        download.Release();
    }
}

TEST_F(ContentSystemRemoteTest, ReleasingARunningDownloadAbortsIt) {
    backend.Route("GET", "/content/stage/map.txt", Reply::Text("late").Delayed(30));
    const auto download = content.DownloadDependenciesAsync(Locations("Map"));
    // Waiting until the backend has seen the request makes sure that there is a running transfer
    // to abort.
    ASSERT_TRUE(
        RunFramesUntil(harness, [&] { return backend.RequestsTo("/content/stage/map.txt").size() == 1; }));
    EXPECT_EQ(web.ActiveCount(), 1u);
    download.Release();
    // No frame runs after Release, so the request and the operation must both be gone when that
    // call returns.
    EXPECT_EQ(web.ActiveCount(), 0u);
    EXPECT_EQ(content.RunningOperationCount(), 0u);
    EXPECT_EQ(CountEntries(StageCache()), 0u);
}

class CatalogUpdateTest : public ContentSystemRemoteTest {
protected:
    CatalogUpdateTest() {
        // The server has a newer pack: the same catalog id, other notes.
        std::filesystem::copy(folder.root, server, std::filesystem::copy_options::recursive);
        Testing::ContentFolder::Write(server / "stage/notes/notes.txt", "newer notes");
        // The changed notes must be in place before the bundle data is refreshed, and the hash is
        // taken from the very text written as catalog.json. Working on a copy leaves
        // folder.catalog with the old hash.
        ContentCatalog newer = folder.catalog;
        newer.RefreshBundles(server);
        newerText = newer.ToJson();
        Testing::ContentFolder::Write(server / "catalog.json", newerText);
        Testing::ContentFolder::Write(server / "catalog.hash", Md5::HexOf(AsBytes(newerText)) + "\n");
        backend.ServeFolder("/server", server);
    }

    std::filesystem::path server = folder.base / "server";
    std::string newerText;
    ContentSystem updating{
        harness.loop, ContentSettings{folder.root, backend.Url("/server"), folder.cache, 10}, &web, nullptr};
};

TEST_F(CatalogUpdateTest, ANewerCatalogIsFetchedUsedKeptAndTheOldBundlesCleaned) {
    // The old notes are in the cache first.
    const auto old = updating.LoadAssetAsync<TextAsset>("Notes");
    // The server folder already holds the newer notes, which do not match the old catalog. This
    // route supplies the old text, and is set before any frame runs the load.
    backend.Route("GET", "/server/stage/notes/notes.txt", Reply::Text("notes"));
    Finish(old);
    ASSERT_EQ(old.Result()->text, "notes");
    const std::string oldHash = folder.catalog.FindBundle("stage")->hash;
    EXPECT_TRUE(std::filesystem::is_directory(StageCache() / oldHash));
    backend.Route("GET", "/server/stage/notes/notes.txt", Reply::Text("newer notes"));

    const auto check = updating.CheckForCatalogUpdates(false);
    Finish(check);
    ASSERT_EQ(check.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(check.Result(), std::vector<std::string>{"test"});

    const auto update = updating.UpdateCatalogs(check.Result(), true, false);
    Finish(update);
    ASSERT_EQ(update.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(update.Result().at(0).catalogId, "test");
    // The old handle is still held here, so cleaning the cache does not wait for its release.
    EXPECT_FALSE(std::filesystem::exists(StageCache() / oldHash));

    const auto notes = updating.LoadAssetAsync<TextAsset>("Notes");
    Finish(notes);
    ASSERT_EQ(notes.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(notes.Result()->text, "newer notes");

    const auto again = updating.CheckForCatalogUpdates(false);
    Finish(again);
    EXPECT_TRUE(again.Result().empty());

    // A restart reads the fetched catalog from the cache.
    ContentSystem restarted(harness.loop, ContentSettings{folder.root, {}, folder.cache, 10}, nullptr,
                            nullptr);
    // This system has no URL and no web service, and the pack still holds the old notes, so the
    // newer text can come only from the cache.
    const auto cached = restarted.LoadAssetAsync<TextAsset>("Notes");
    Finish(cached);
    ASSERT_EQ(cached.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(cached.Result()->text, "newer notes");
}

TEST_F(CatalogUpdateTest, ACatalogLongerThanTheLimitIsRefusedAsItArrives) {
    // Nor does a stalled content server hold a request for ever by default.
    EXPECT_GT(ContentSettings{}.requestTimeoutSeconds, 0);
    ContentSettings settings{folder.root, backend.Url("/server"), folder.cache, 10};
    settings.maxCatalogBytes = 100;
    ContentSystem limited(harness.loop, settings, &web, nullptr);
    const auto update = limited.UpdateCatalogs({"test"}, true, false);
    Finish(update);
    ASSERT_EQ(update.Status(), AsyncOperationStatus::Failed);
    const auto* remote = As<RemoteProviderException>(update.OperationException());
    ASSERT_NE(remote, nullptr);
    const auto* failure = As<Engine::WebRequestException>(remote->InnerException());
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->Result(), Engine::WebRequestResult::DataProcessingError);
}

TEST_F(CatalogUpdateTest, ACatalogThatDoesNotMatchItsHashIsRefused) {
    // Thirty-two hex digits have the form of an MD5 hash, so it is the mismatch that is refused,
    // not a malformed file.
    Testing::ContentFolder::Write(server / "catalog.hash", std::string(32, 'a'));
    const auto update = updating.UpdateCatalogs({"test"}, true, false);
    Finish(update);
    ASSERT_EQ(update.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(As<RemoteProviderException>(update.OperationException()), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder.cache / "catalog.json"));
    const auto check = updating.CheckForCatalogUpdates(false);
    Finish(check);
    // The old catalog stays in use, so the update is still on offer.
    EXPECT_EQ(check.Result(), std::vector<std::string>{"test"});
}

}  // namespace
}  // namespace Kestrel::Content
