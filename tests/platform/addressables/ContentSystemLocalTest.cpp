#include <gtest/gtest.h>

#include "platform/addressables/ContentExceptions.h"
#include "platform/addressables/ContentFolder.h"
#include "platform/addressables/ContentSystem.h"
#include "support/FrameHarness.h"

namespace Kestrel::Content {
namespace {

// Returns the held exception as an E, or null if it is of another type. The catch also matches
// classes derived from E, so tests that need the exact kind check as well that a second type does
// not match. The pointer must not be null, as rethrow_exception requires, and the result is usable
// only while some exception_ptr still holds the exception.
template <class E>
const E* As(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const E& matched) {
        return &matched;  // the exception object lives on in `error`
    } catch (...) {
        return nullptr;
    }
}

struct Palette {
    std::string colours;
};

// An engine scene loader that takes a few frames and reports its progress.
class SceneLoaderDouble final : public ISceneLoader {
public:
    // Done after two steps: progress goes from 0 to 0.5 and then to 1. An error is set from the
    // start, but the operation still has to be stepped before it counts as done.
    struct Operation final : ISceneOperation {
        int framesLeft = 2;
        float progress = 0;
        std::exception_ptr error;
        SceneInstance scene;
        bool IsDone() const override { return framesLeft <= 0; }
        float Progress() const override { return progress; }
        std::exception_ptr Error() const override { return error; }
        SceneInstance Scene() const override { return scene; }
    };

    std::shared_ptr<ISceneOperation> LoadScene(const SceneSource& source, LoadSceneMode mode,
                                               bool activateOnLoad, int priority) override {
        // The arguments are kept so that a test can check what the content system passed on.
        loadedText = source.text;
        lastMode = mode;
        lastActivate = activateOnLoad;
        lastPriority = priority;
        current = std::make_shared<Operation>();
        // The scene is named after the key of its location, which lets tests recognize it later in
        // `unloaded`.
        current->scene = SceneInstance{std::make_shared<int>(1), source.location->PrimaryKey()};
        if (failLoads) {
            current->error = std::make_exception_ptr(std::runtime_error("bad scene file"));
        }
        return current;
    }
    std::shared_ptr<ISceneOperation> UnloadScene(const SceneInstance& scene) override {
        unloaded.push_back(scene.name);
        // Replaces the operation in `current`, and Step advances only that one, so an earlier
        // operation still running would never finish.
        current = std::make_shared<Operation>();
        current->scene = scene;
        return current;
    }
    // Moves the running operation on by a frame.
    void Step() {
        if (current && current->framesLeft > 0) {
            --current->framesLeft;
            current->progress = current->framesLeft == 0 ? 1.0f : 0.5f;
        }
    }

    std::shared_ptr<Operation> current;
    std::string loadedText;
    LoadSceneMode lastMode = LoadSceneMode::Single;
    bool lastActivate = false;
    int lastPriority = 0;
    bool failLoads = false;
    std::vector<std::string> unloaded;
};

class ContentSystemLocalTest : public testing::Test {
protected:
    ContentSystemLocalTest() {
        folder.AddBundle("core");
        // The text starts with a UTF-8 byte order mark, which must be gone once the asset is
        // loaded.
        folder.AddEntry("Greeting", "Text", "core", "texts/greeting.txt", "\xEF\xBB\xBFhello", {"texts"});
        folder.AddEntry("Farewell", "Text", "core", "texts/farewell.txt", "bye", {"texts"});
        folder.AddEntry("Palette", "Palette", "core", "palette.txt", "red,green", {"texts"});
        folder.AddEntry("Boot", "Scene", "core", "scenes/Boot.json", R"({"objects":[]})");
        // The system below is already constructed by now, but it reads the catalog only when it
        // initializes, so publishing here is early enough.
        folder.Publish();
        // Teaches the system to build a type of its own from the bytes of a file. Throwing on
        // empty text gives the tests a way to make a provider fail.
        content.Providers().Register<Palette>("Palette", [](const AssetSource& source) {
            const std::string_view text = AsText(source.bytes);
            if (text.empty()) {
                throw std::runtime_error("empty palette");
            }
            return std::make_shared<Palette>(Palette{std::string(text)});
        });
        content.SetFailedOperationHandler(
            [this](AsyncOperationHandle<void>, std::exception_ptr) { ++failures; });
    }

    // Runs frames until the handle is done or released (a few at most).
    template <class H>
    void Finish(const H& handle) {
        // Validity is tested before IsDone, which throws on a released handle; an operation that
        // releases itself on completion ends the loop that way. The scene loader is stepped before
        // the frame so that the system sees the new progress in that same frame.
        for (int i = 0; i < 20 && handle.IsValid() && !handle.IsDone(); ++i) {
            scenes->Step();
            harness.RunFrame();
        }
        // A fatal assertion in a helper leaves only the helper, so the calling test goes on after
        // a timeout.
        ASSERT_TRUE(!handle.IsValid() || handle.IsDone());
    }

    Testing::ContentFolder folder;
    Kestrel::Testing::FrameHarness harness;
    std::shared_ptr<SceneLoaderDouble> scenes = std::make_shared<SceneLoaderDouble>();
    // Uses the folder, the loop and the scene loader, so it is declared after them and destroyed
    // before them.
    ContentSystem content{harness.loop, ContentSettings{folder.root, {}, folder.cache, 0}, nullptr, scenes};
    int failures = 0;
};

TEST_F(ContentSystemLocalTest, LoadsTypedAssetsAtTheContentSlot) {
    // With false the handle stays valid after completion, so the result can be read and the handle
    // has to be released by hand.
    const auto init = content.InitializeAsync(false);
    EXPECT_FALSE(init.IsDone());
    harness.RunFrame();
    ASSERT_EQ(init.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(init.Result().catalogId, "test");
    // One location for each of the four entries the fixture adds.
    EXPECT_EQ(init.Result().locationCount, 4u);
    init.Release();
    EXPECT_FALSE(init.IsValid());

    const auto text = content.LoadAssetAsync<TextAsset>("Greeting");
    const auto palette = content.LoadAssetAsync<Palette>("Palette");
    EXPECT_FALSE(text.IsDone());
    // A single frame is enough for both loads, since the system is already initialized.
    harness.RunFrame();
    ASSERT_EQ(text.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(text.Result()->text, "hello");
    EXPECT_EQ(text.PercentComplete(), 1.0f);
    ASSERT_EQ(palette.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(palette.Result()->colours, "red,green");
    EXPECT_EQ(failures, 0);
}

TEST_F(ContentSystemLocalTest, OperationsBeforeInitializationInitializeFirst) {
    const auto text = content.LoadAssetAsync<TextAsset>("Farewell");
    // Nobody called InitializeAsync, so this one frame has to read the catalog as well as load the
    // text.
    harness.RunFrame();
    ASSERT_EQ(text.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(text.Result()->text, "bye");
    EXPECT_TRUE(content.IsInitialized());
}

TEST_F(ContentSystemLocalTest, LocationsAreAnsweredAtOnceAndNeverFailForAKey) {
    Finish(content.InitializeAsync());
    // "Greeting" matches by key and again through the label "texts", but must be listed once;
    // "nothing" adds no location and causes no failure.
    const auto union_ = content.LoadResourceLocationsAsync({"Greeting", "texts", "nothing"});
    // No frame has been run since the call, so the answer must be there at once.
    ASSERT_TRUE(union_.IsDone());
    std::vector<std::string> keys;
    for (const auto& location : union_.Result()) {
        keys.push_back(location->PrimaryKey());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Greeting", "Farewell", "Palette"}));
    const auto typed = content.LoadResourceLocationsAsync({"texts"}, "Text");
    // The label covers three entries, and the type filter drops the palette.
    EXPECT_EQ(typed.Result().size(), 2u);
    const auto none = content.LoadResourceLocationsAsync("../catalog.json");
    EXPECT_EQ(none.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_TRUE(none.Result().empty());

    const auto size = content.GetDownloadSizeAsync({"Greeting", "Boot"});
    ASSERT_TRUE(size.IsDone());
    EXPECT_EQ(size.Result(), 0);  // local bundles need no download
    const auto download = content.DownloadDependenciesAsync(union_.Result());
    EXPECT_TRUE(download.IsDone());
    EXPECT_EQ(download.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(failures, 0);
}

TEST_F(ContentSystemLocalTest, FailuresTellTheirKind) {
    Finish(content.InitializeAsync());
    // The files are damaged after initialization, so the catalog in memory still lists them and
    // the loads get as far as reading.
    std::filesystem::remove(folder.root / "core/texts/farewell.txt");
    folder.WriteFile("core/palette.txt", "");

    // Keys are looked up, never used as paths.
    for (const std::string key :
         {"Unknown", "core/texts/greeting.txt", "../pack/catalog.json", "texts/../Greeting"}) {
        const auto handle = content.LoadAssetAsync<TextAsset>(key);
        Finish(handle);
        ASSERT_EQ(handle.Status(), AsyncOperationStatus::Failed) << key;
        const auto* invalid = As<InvalidKeyException>(handle.OperationException());
        ASSERT_NE(invalid, nullptr) << key;
        EXPECT_EQ(invalid->Key(), key);
    }
    // A key with content of another type only.
    const auto wrongType = content.LoadAssetAsync<Palette>("Greeting");
    Finish(wrongType);
    EXPECT_NE(As<InvalidKeyException>(wrongType.OperationException()), nullptr);

    const auto missingFile = content.LoadAssetAsync<TextAsset>("Farewell");
    Finish(missingFile);
    const auto* provider = As<ProviderException>(missingFile.OperationException());
    ASSERT_NE(provider, nullptr);
    // A missing local file must not be reported as a remote failure.
    EXPECT_EQ(As<RemoteProviderException>(missingFile.OperationException()), nullptr);
    ASSERT_TRUE(provider->Location());
    EXPECT_EQ(provider->Location()->PrimaryKey(), "Farewell");
    EXPECT_EQ(provider->Location()->ToString(), "core/texts/farewell.txt");

    const auto badAsset = content.LoadAssetAsync<Palette>("Palette");
    Finish(badAsset);
    const auto* built = As<ProviderException>(badAsset.OperationException());
    ASSERT_NE(built, nullptr);
    // The exception thrown by the palette provider is kept inside the ProviderException, so its
    // cause is not lost.
    EXPECT_NE(As<std::runtime_error>(built->InnerException()), nullptr);

    const auto size = content.GetDownloadSizeAsync({"Greeting", "Missing"});
    ASSERT_TRUE(size.IsDone());
    const auto* sizeKey = As<InvalidKeyException>(size.OperationException());
    ASSERT_NE(sizeKey, nullptr);
    // The exception names the key that was not found, not the first one asked for.
    EXPECT_EQ(sizeKey->Key(), "Missing");
    // Every failure above reached the failed-operation handler.
    EXPECT_EQ(failures, 8);
}

TEST_F(ContentSystemLocalTest, ABadCatalogFailsInitialization) {
    // The text is valid JSON, but "bundles" is a number where the catalog needs a list.
    Testing::ContentFolder::Write(folder.root / "catalog.json", R"({"catalogId": "x", "bundles": 3})");
    const auto init = content.InitializeAsync(false);
    Finish(init);
    ASSERT_EQ(init.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(As<OperationException>(init.OperationException()), nullptr);
    EXPECT_EQ(As<ProviderException>(init.OperationException()), nullptr);
    // A load started after the failed initialization must fail too, rather than wait for a catalog
    // that never comes.
    const auto load = content.LoadAssetAsync<TextAsset>("Greeting");
    Finish(load);
    EXPECT_NE(As<OperationException>(load.OperationException()), nullptr);
}

TEST_F(ContentSystemLocalTest, HandlesCountReferences) {
    const auto handle = content.LoadAssetAsync<TextAsset>("Greeting");
    // Both handles refer to one operation: releasing the first leaves it alive through the second,
    // and releasing the second makes both invalid.
    const auto second = handle.Acquire();
    EXPECT_EQ(handle.ReferenceCount(), 2);
    handle.Release();
    EXPECT_TRUE(second.IsValid());
    second.Release();
    EXPECT_FALSE(handle.IsValid());
    EXPECT_THROW((void)handle.IsDone(), InvalidOperationException);
    // A released operation never finishes; releasing again only logs.
    harness.RunFrames(2);
    EXPECT_EQ(content.RunningOperationCount(), 0u);
    handle.Release();

    int completions = 0;
    const auto autoReleased = content.InitializeAsync(true);
    autoReleased.OnCompleted([&](AsyncOperationHandle<void> done) {
        ++completions;
        // The automatic release happens after the callbacks, so a callback can still use the
        // handle it is given; right after the frame the handle is invalid.
        EXPECT_TRUE(done.IsValid());
    });
    harness.RunFrame();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(autoReleased.IsValid());
}

TEST(ContentSystemLifetimeTest, HandlesMayOutliveTheSystem) {
    Testing::ContentFolder folder;
    folder.AddBundle("core");
    folder.AddEntry("A", "Text", "core", "a.txt", "a");
    folder.Publish();
    Kestrel::Testing::FrameHarness harness;
    // Declared outside the block so that the handles are still there when the system has been
    // destroyed.
    AsyncOperationHandle<std::shared_ptr<TextAsset>> running;
    AsyncOperationHandle<std::shared_ptr<TextAsset>> done;
    {
        ContentSystem content(harness.loop, ContentSettings{folder.root, {}, folder.cache, 0}, nullptr,
                              nullptr);
        done = content.LoadAssetAsync<TextAsset>("A");
        harness.RunFrame();
        // Started after the frame, so it is still pending when the system goes away. It then never
        // completes, while the finished load keeps its result.
        running = content.LoadAssetAsync<TextAsset>("A");
    }
    harness.RunFrame();
    EXPECT_FALSE(running.IsDone());
    EXPECT_EQ(done.Result()->text, "a");
    done.Release();
}

TEST_F(ContentSystemLocalTest, FailureReportsStopWhenTheHandlerIsCleared) {
    content.SetFailedOperationHandler(nullptr);
    const auto handle = content.LoadAssetAsync<TextAsset>("Unknown");
    Finish(handle);
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    // The handle still records the failure; only the report to the handler is gone.
    EXPECT_EQ(failures, 0);
}

TEST_F(ContentSystemLocalTest, ScenesLoadThroughTheEngineAndUnloadReleasesTheLoad) {
    const auto load = content.LoadSceneAsync("Boot", LoadSceneMode::Additive, true, 100);
    harness.RunFrame();
    EXPECT_FALSE(load.IsDone());
    // The first frame initializes the system, reads the scene file and hands its text to the
    // loader, whose own operation has not moved yet.
    EXPECT_EQ(scenes->loadedText, R"({"objects":[]})");
    EXPECT_EQ(scenes->lastMode, LoadSceneMode::Additive);
    EXPECT_TRUE(scenes->lastActivate);
    EXPECT_EQ(scenes->lastPriority, 100);
    scenes->Step();
    // The system picks up the loader's progress during a frame, so the step alone would not be
    // visible on the handle.
    harness.RunFrame();
    EXPECT_FALSE(load.IsDone());
    EXPECT_FLOAT_EQ(load.PercentComplete(), 0.5f);
    Finish(load);
    ASSERT_EQ(load.Status(), AsyncOperationStatus::Succeeded);
    const SceneInstance scene = load.Result();
    EXPECT_EQ(scene.name, "Boot");

    const auto unload = content.UnloadSceneAsync(scene, false);
    Finish(unload);
    EXPECT_EQ(unload.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(scenes->unloaded, std::vector<std::string>{"Boot"});
    // Unloading gives up the reference held by the load, so its handle becomes invalid without a
    // call to Release.
    EXPECT_FALSE(load.IsValid());

    const auto again = content.UnloadSceneAsync(scene, false);
    Finish(again);
    // The scene is no longer loaded, so a second unload has nothing to work on and fails.
    EXPECT_EQ(again.Status(), AsyncOperationStatus::Failed);

    scenes->failLoads = true;
    const auto failed = content.LoadSceneAsync("Boot", LoadSceneMode::Additive, true, 100);
    Finish(failed);
    const auto* provider = As<ProviderException>(failed.OperationException());
    // An error from the loader is reported like any provider failure, with the location of the
    // scene.
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->Location()->PrimaryKey(), "Boot");
    const auto notAScene = content.LoadSceneAsync("Greeting", LoadSceneMode::Additive, true, 100);
    Finish(notAScene);
    EXPECT_NE(As<InvalidKeyException>(notAScene.OperationException()), nullptr);
}

}  // namespace
}  // namespace Kestrel::Content
