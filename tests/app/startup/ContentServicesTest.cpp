/*
 * Steps scene loading, content fetching and shader warm-up through simulated frames against fakes,
 * so a test decides when an asynchronous step finishes, fails or is cancelled. A test starts a
 * task, lets the frame harness run a few frames, then compares the task's state with what the
 * fakes recorded. Fetching and shader preloading must do their first work inside the call itself,
 * because tests cancel or inspect the recorded calls before any frame has run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>

#include "app/startup/ContentDelivery.h"
#include "app/startup/SceneLoader.h"
#include "app/startup/ShaderPreloader.h"
#include "core/addressables/IAddressableInitializer.h"
#include "core/assets/IAssetLoader.h"
#include "platform/addressables/FakeContentSystem.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/FrameWaits.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/rendering/ShaderVariantCollection.h"
#include "support/FrameHarness.h"
#include "support/LogCapture.h"
#include "ui/loading/ILoadingUIController.h"

namespace Cobbleton::App {
namespace {

using namespace Kestrel;
using Content::ContentOperationKind;
using Content::FakeBehaviour;

// Keeps reported values in order of arrival. A test notes the count, runs more frames and compares
// again; an unchanged count is the proof that progress copying has stopped.
struct RecordingProgress final : Ui::ILoadingProgress {
    void UpdateText(const std::string&) override {}
    void SetProgress(float value) override { values.push_back(value); }
    Task<> AnimateProgress(float) override { co_return; }
    std::vector<float> values;
};

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { content->AddScene("Stages/LOC_1"); }

    // Declared first because members are built in order: the content system takes this harness's
    // loop, and the loader takes the content system.
    Testing::FrameHarness harness;
    std::shared_ptr<Content::FakeContentSystem> content = std::make_shared<Content::FakeContentSystem>(harness.loop);
    SceneLoader loader{content};
    std::shared_ptr<RecordingProgress> progress = std::make_shared<RecordingProgress>();
};

TEST_F(SceneLoaderTest, LoadsAdditivelyCopyingProgressUntilDoneAndUnloads) {
    // The load takes three frames and the test runs six, which leaves slack for the loader's own
    // resumptions.
    content->SetBehaviour(ContentOperationKind::LoadScene, FakeBehaviour{.delayFrames = 3, .progress = {0.2f, 0.5f, 0.8f}});
    auto load = loader.LoadSceneAsync(Engine::AssetReference{"Stages/LOC_1"}, progress, {});
    harness.RunFrames(6);
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    const auto scene = load.Result();
    EXPECT_EQ(scene.name, "Stages/LOC_1");
    EXPECT_EQ(content->LoadedScenes().size(), 1u);
    ASSERT_FALSE(progress->values.empty());
    // Each also passes on an empty list, so the non-empty assertion before it is what gives this
    // check meaning. The loader is expected never to report a final 1.0 itself.
    EXPECT_THAT(progress->values, ::testing::Each(::testing::Lt(1.0f)));
    const auto seen = progress->values.size();
    harness.RunFrames(3);
    EXPECT_EQ(progress->values.size(), seen);

    // Null progress is legal here: unloading has to complete without a reporter.
    auto unload = loader.UnloadSceneAsync(scene, nullptr, {});
    harness.RunFrames(3);
    EXPECT_TRUE(unload.IsCompletedSuccessfully());
    EXPECT_TRUE(content->LoadedScenes().empty());
}

TEST_F(SceneLoaderTest, ACancelledLoadStopsTheProgressAndEndsCancelled) {
    // Twenty frames is far more than the eight run below, so the load can end in this test through
    // cancellation but not by finishing.
    content->SetBehaviour(ContentOperationKind::LoadScene, FakeBehaviour{.delayFrames = 20});
    CancellationTokenSource cancel;
    auto load = loader.LoadSceneAsync(Engine::AssetReference{"Stages/LOC_1"}, progress, cancel.Token());
    harness.RunFrames(3);
    ASSERT_FALSE(progress->values.empty());
    cancel.Cancel();
    // Counted after Cancel and before the next frame, so a single value copied in a later frame
    // fails the test.
    const auto seen = progress->values.size();
    harness.RunFrames(5);
    EXPECT_TRUE(load.IsCanceled());
    EXPECT_EQ(progress->values.size(), seen);
}

TEST_F(SceneLoaderTest, AFailedLoadReachesTheCallerAndStopsTheProgress) {
    // SetUp registers just Stages/LOC_1, so this key has no scene behind it.
    auto load = loader.LoadSceneAsync(Engine::AssetReference{"Stages/Missing"}, progress, {});
    harness.RunFrames(3);
    EXPECT_TRUE(load.IsFaulted());
    const auto seen = progress->values.size();
    harness.RunFrames(3);
    EXPECT_EQ(progress->values.size(), seen);
}

struct FakeInitializer final : AddressableAssets::IAddressableInitializer {
    Task<> InitializeAsync(CancellationToken token) override {
        // Recorded before the possible throw, so a failed attempt still shows up in calls.
        calls.push_back("initialize");
        if (initializeFails) {
            throw InvalidOperationException("no catalog");
        }
        // Suspends for a frame, which gives the cancelled case a point at which the token can end
        // initialization before the update step.
        auto wait = NextFrame(token);
        co_await wait;
    }
    Task<> UpdateContentAsync(CancellationToken) override {
        calls.push_back("update");
        if (updateFails) {
            throw InvalidOperationException("no server");
        }
        // Makes the body a coroutine. Without it the throw above would leave the call directly
        // instead of passing through the task's promise.
        co_return;
    }
    std::vector<std::string> calls;
    bool initializeFails = false;
    bool updateFails = false;
};

// Initialization failure, update failure and cancellation all end in a task that completes
// successfully with false; the caller never sees a faulted or cancelled task.
TEST(ContentDeliveryTest, FetchYieldsWhetherInitializeThenUpdateSucceeded) {
    struct Case {
        const char* name;
        bool initializeFails;
        bool updateFails;
        bool cancel;
        bool result;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"success", false, false, false, true, {"initialize", "update"}},
        {"initialize fails", true, false, false, false, {"initialize"}},
        {"update fails", false, true, false, false, {"initialize", "update"}},
        {"session cancelled", false, false, true, false, {"initialize"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::FrameHarness harness;
        Testing::LogCapture log;
        auto initializer = std::make_shared<FakeInitializer>();
        initializer->initializeFails = c.initializeFails;
        initializer->updateFails = c.updateFails;
        CancellationTokenSource session;
        ContentDelivery delivery(initializer, session.Token());

        auto fetch = delivery.TryFetchContent();
        // The fetch is already waiting inside initialization here. In the last row that gives
        // calls of just "initialize" and a result of false.
        if (c.cancel) {
            session.Cancel();
        }
        harness.RunFrames(2);

        ASSERT_TRUE(fetch.IsCompletedSuccessfully());
        EXPECT_EQ(fetch.Result(), c.result);
        EXPECT_EQ(initializer->calls, c.calls);
        // An exception entry is expected exactly when the result is false, a cancelled session
        // included.
        EXPECT_EQ(log.Contains(Engine::LogType::Exception, ""), !c.result);
    }
}

// Answers each load when the test says so.
class GatedLoader final : public IAssetLoader {
public:
    // Shares its index with pending: the n-th requested key belongs to the n-th completion source.
    std::vector<std::string> asked;
    std::vector<CompletionSource<std::any>> pending;
    std::map<std::string, std::shared_ptr<Engine::ShaderVariantCollection>> collections;

    // Answer(1) after requests for Shaders/A and Shaders/B completes the second load with the
    // collection stored under Shaders/B. The at calls throw if that load was never requested.
    void Answer(std::size_t index) { pending.at(index).TrySetResult(std::any(collections.at(asked.at(index)))); }

protected:
    Task<std::any> LoadContentAsync(std::string guid, AssetType, CancellationToken) override {
        asked.push_back(guid);
        // A later load may grow the vector and relocate the sources, so tests reach them by index
        // and keep no references.
        return pending.emplace_back().Task();
    }
};

class ShaderPreloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* key : {"Shaders/A", "Shaders/B"}) {
            // The order of keys fixes the indexes used by the tests: 0 is Shaders/A, 1 is
            // Shaders/B.
            settings->collections.push_back(Engine::AssetReference{key});
            loader->collections[key] = Engine::ShaderVariantCollection::FromJson(
                R"({"shaders": [{"shader": "Lit", "variants": [[]]}]})", key, key);
        }
    }
    bool AnyWarm() const {
        return loader->collections.at("Shaders/A")->IsWarmedUp() || loader->collections.at("Shaders/B")->IsWarmedUp();
    }

    Testing::FrameHarness harness;
    std::shared_ptr<ShaderPreloadingSettings> settings = std::make_shared<ShaderPreloadingSettings>();
    std::shared_ptr<GatedLoader> loader = std::make_shared<GatedLoader>();
    // Built before SetUp fills the settings, so the preloader has to read the collection list when
    // the preload is called, not when it is constructed.
    ShaderPreloader preloader{settings, loader};
};

TEST_F(ShaderPreloaderTest, LoadsEveryCollectionAtOnceAndWarmsUpOnlyWhenAllArrived) {
    auto task = preloader.PreloadShaderVariantCollectionAsync({});
    EXPECT_THAT(loader->asked, ::testing::ElementsAre("Shaders/A", "Shaders/B"));
    // Answered out of order: B has arrived while A is still pending, and B must stay cold until A
    // is there too.
    loader->Answer(1);
    harness.RunFrame();
    EXPECT_FALSE(AnyWarm());
    loader->Answer(0);
    harness.RunFrame();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(loader->collections.at("Shaders/A")->IsWarmedUp());
    EXPECT_TRUE(loader->collections.at("Shaders/B")->IsWarmedUp());
}

TEST_F(ShaderPreloaderTest, OneFailedLoadFailsTheWarmUpAndNothingWarms) {
    auto task = preloader.PreloadShaderVariantCollectionAsync({});
    // A loads properly and B fails. The loaded one must not be warmed on its own.
    loader->Answer(0);
    loader->pending.at(1).TrySetException(std::make_exception_ptr(InvalidOperationException("no shaders")));
    harness.RunFrame();
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_FALSE(AnyWarm());
}

TEST_F(ShaderPreloaderTest, NoCollectionsCompletesAtOnce) {
    settings->collections.clear();
    auto task = preloader.PreloadShaderVariantCollectionAsync({});
    // Checked without running a frame: an empty list must not cost one.
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(loader->asked.empty());
}

}  // namespace
}  // namespace Cobbleton::App
