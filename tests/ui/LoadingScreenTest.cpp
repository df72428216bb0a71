/*
 * Drives the loading screen through its controller and checks what the bars, the hints and the log
 * show afterwards. The fixture wires a LoadingUI tree in a test engine, and the tests move time on
 * by running frames. Progress goes straight through the controller or through slices that map
 * their own 0..1 range into a part of the bar, and it shows only while a guard from
 * ShowLoadingScreen is held. Recorder takes the bar's place where a test needs the exact values
 * passed to a parent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/models/ModelsRepository.h"
#include "platform/addressables/AsyncOperation.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Graphic.h"
#include "support/EngineHarness.h"
#include "platform/tween/TweenManager.h"
#include "support/LogCapture.h"
#include "ui/loading/LoadingScreenSettings.h"
#include "ui/loading/LoadingSegments.h"
#include "ui/loading/LoadingUI.h"
#include "ui/loading/LoadingUIController.h"
#include "ui/loading/ProgressReporter.h"

namespace Cobbleton::Ui {
namespace {

using Kestrel::Content::AsyncOperationBase;
using Kestrel::Content::AsyncOperationHandle;
using Kestrel::Content::DownloadStatus;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::LogType;

// A download whose byte counts the test sets.
class FakeDownload final : public AsyncOperationBase {
public:
    FakeDownload() : AsyncOperationBase("download") {}
    DownloadStatus GetDownloadStatus() const override { return status; }
    DownloadStatus status;
};

// A parent that keeps what reaches it.
struct Recorder final : ILoadingProgress {
    void UpdateText(const std::string&) override {}
    void SetProgress(float value) override { values.push_back(value); }
    Kestrel::Task<> AnimateProgress(float value) override {
        values.push_back(value);
        co_return;
    }
    // -1 lies outside the 0..1 range of progress, so a parent that nothing reached cannot pass for
    // one that received 0.
    float Last() const { return values.empty() ? -1.0F : values.back(); }
    std::vector<float> values;
};

struct LoadingScreenTest : ::testing::Test {
    LoadingScreenTest() {
        // The curve reaches its end at time 0.1, so an animation that follows it is over within
        // the ten or so frames the tests run.
        settings->animationCurve = Kestrel::Engine::AnimationCurve::Linear(0, 0, 0.1F, 1);
        settings->downloadingHint = {"UI", "downloading"};
        repository->AddSetting(settings);

        auto& root = GameObject::Create("LoadingUI");
        // The tree stays inactive until every reference below is set and is switched on at the
        // end, so code that runs on activation does not meet a null reference.
        root.SetActive(false);
        auto& canvas = root.AddComponent<Kestrel::Engine::Canvas>();
        auto& back = root.AddComponent<Kestrel::Engine::Image>();
        ui = &root.AddComponent<LoadingUI>();
        ui->Construct(repository);
        ui->uiRoot = &canvas;
        ui->back = &back;

        auto& barObject = GameObject::Create("Bar", &root.GetTransform());
        auto& barSlider = barObject.AddComponent<Kestrel::Engine::Slider>();
        auto& bar = barObject.AddComponent<LoadingScreenProgressBar>();
        bar.progressSlider = &barSlider;
        ui->loadingBar = &bar;

        auto& hintObject = GameObject::Create("DownloadHint", &root.GetTransform());
        auto& hintText = hintObject.AddComponent<Kestrel::Engine::LocalizeStringEvent>();
        downloadHint = &hintObject.AddComponent<LoadingScreenHints>();
        downloadHint->localizedText = &hintText;
        downloadHint->Construct(repository);

        auto& downloadObject = GameObject::Create("Download", &root.GetTransform());
        auto& downloadSlider = downloadObject.AddComponent<Kestrel::Engine::Slider>();
        auto& download = downloadObject.AddComponent<LoadingScreenDownloadingBar>();
        download.progressSlider = &downloadSlider;
        download.downloadingHint = downloadHint;
        download.Construct(repository);
        ui->downloadingBar = &download;

        root.SetActive(true);
        // The aliasing constructor with an empty owner gives a shared pointer that points at ui
        // but owns nothing. The component belongs to its GameObject, so an owning pointer here
        // would delete it a second time; in return, the controller must not be used after the
        // object is gone.
        controller = std::make_shared<LoadingUIController>(std::shared_ptr<LoadingUI>(std::shared_ptr<LoadingUI>(), ui),
                                                           repository);
    }
    // Runs before any member is destroyed, so the controller lets go while the screen, the tweens
    // and the frame loop still exist.
    ~LoadingScreenTest() override { controller->Dispose(); }

    bool ScreenShown() const { return ui->IsActive(); }
    float Fill() const { return ui->LoadingBar()->Progress(); }
    bool BarShown() const { return ui->LoadingBar()->IsShown(); }
    float DownloadFill() const { return ui->DownloadingBar()->Progress(); }

    std::shared_ptr<FakeDownload> StartDownload(std::int64_t total, std::int64_t downloaded = 0) {
        auto operation = std::make_shared<FakeDownload>();
        operation->status.totalBytes = total;
        operation->status.downloadedBytes = downloaded;
        downloads.push_back(operation);
        return operation;
    }

    // Must stay above tweens, which is built on this harness's frame loop; reverse destruction
    // then removes the harness last.
    Kestrel::Testing::EngineHarness harness;
    Kestrel::Tween::TweenManager tweens{harness.frames.loop};
    std::shared_ptr<App::ModelsRepository> repository = std::make_shared<App::ModelsRepository>();
    std::shared_ptr<LoadingScreenSettings> settings = std::make_shared<LoadingScreenSettings>();
    LoadingUI* ui = nullptr;
    LoadingScreenHints* downloadHint = nullptr;
    std::shared_ptr<LoadingUIController> controller;
    std::vector<std::shared_ptr<FakeDownload>> downloads;
};

TEST_F(LoadingScreenTest, OverlappingGuardsShareOneScreenAndTheLastReleaseHidesIt) {
    EXPECT_FALSE(ScreenShown());
    auto first = controller->ShowLoadingScreen();
    controller->UpdateText("step");
    controller->SetProgress(0.4F);
    auto second = controller->ShowLoadingScreen();
    EXPECT_TRUE(ScreenShown());
    EXPECT_FLOAT_EQ(Fill(), 0.4F);  // the second guard did not reset the bar

    // Two disposals of one guard must lower the count by one; counted twice, they would hide the
    // screen under the second guard.
    first->Dispose();
    first->Dispose();  // counts once
    EXPECT_TRUE(ScreenShown());
    EXPECT_TRUE(controller->IsLoading());

    second->Dispose();
    EXPECT_FALSE(ScreenShown());
    EXPECT_FALSE(controller->IsLoading());
    EXPECT_FALSE(BarShown());
}

// Calls made with no guard must neither move the bar nor open the screen; all they leave is an
// error in the log. ShowLoadingBar is the quiet exception, checked after the table.
TEST_F(LoadingScreenTest, WithoutAGuardProgressAnimationAndHidingOnlyLogTheirErrors) {
    struct Case {
        const char* name;
        void (*call)(LoadingUIController&);
        const char* error;
    };
    const Case cases[] = {
        {"SetProgress", [](LoadingUIController& c) { c.SetProgress(0.5F); },
         "Попытка обновить загрузку когда LoadingScreen не был показан"},
        {"AnimateProgress", [](LoadingUIController& c) { EXPECT_TRUE(c.AnimateProgress(0.5F).IsCompleted()); },
         "Попытка показать анимацию загрузки когда LoadingScreen не был показан"},
        {"HideLoadingBar", [](LoadingUIController& c) { c.HideLoadingBar(); },
         "Попытка скрыть загрузку когда LoadingScreen не был показан"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Kestrel::Testing::LogCapture log;
        test.call(*controller);
        // An animation started by mistake would move the bar only as frames pass, so ten are run
        // before the fill is read.
        harness.RunFrames(10);
        EXPECT_TRUE(log.Contains(LogType::Error, test.error));
        EXPECT_FLOAT_EQ(Fill(), 0);
        EXPECT_FALSE(ScreenShown());
    }
    Kestrel::Testing::LogCapture log;
    controller->ShowLoadingBar();
    EXPECT_FALSE(controller->IsShowingLoad());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LoadingScreenTest, SegmentWeightsStayDefinedForAnyAnimatedProgress) {
    struct Case {
        float animatedProgress;
        std::vector<int> weights;
    };
    // The first weight is the animated progress in whole percent, and the rest is halved with
    // integer division: 0.75 gives 75, then 25 / 2 = 12 twice, a sum of 99. Values outside 0..1
    // are clamped first, so 7 gives 100, 0, 0 and -2 gives 0, 50, 50, while NaN counts as 0.
    const Case cases[] = {
        {0.75F, {75, 12, 12}},
        {0.8F, {80, 10, 10}},
        {0.33F, {33, 33, 33}},
        {std::numeric_limits<float>::quiet_NaN(), {0, 50, 50}},
        {7.0F, {100, 0, 0}},
        {-2.0F, {0, 50, 50}},
        {std::numeric_limits<float>::infinity(), {100, 0, 0}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.animatedProgress);
        EXPECT_EQ(LoadingUIController::LoadingSegmentWeights(test.animatedProgress), test.weights);
    }
}

// The fixture never sets the animated progress. The ends below hold for 0.75, whose weights 75, 12
// and 12 add up to 99, hence the odd denominator.
TEST_F(LoadingScreenTest, SlicesMapIntoTheirPlaceOnTheBarWhoseFillOnlyGrows) {
    auto guard = controller->ShowLoadingScreen();
    auto segments = controller->GetLoadingSegments();
    // Each slice at 1 reaches its end: 75/99, 87/99 and 1.
    const float ends[] = {75.0F / 99.0F, 87.0F / 99.0F, 1.0F};
    for (int i = 0; i < 3; ++i) {
        controller->GetLoadingSegments()->GetSegment(i)->SetProgress(1);
        EXPECT_NEAR(Fill(), ends[i], 1e-6F) << "slice " << i;
    }
    // Half of slice 1 is (75 + 6) / 99, about 0.82, which lies below the fill already reached.
    segments->GetSegment(1)->SetProgress(0.5F);
    EXPECT_FLOAT_EQ(Fill(), 1);  // never pulled back
    EXPECT_THROW(segments->GetSegment(3), std::out_of_range);
}

TEST_F(LoadingScreenTest, ASliceClampsWhatItIsGivenToItsEnds) {
    struct Case {
        float given;
        float reported;
    };
    // A recording parent shows what a slice of 0.2..0.6 passes up.
    const Case cases[] = {{-0.5F, 0.2F}, {2.0F, 0.6F}, {0.5F, 0.4F}, {std::nanf(""), 0.2F}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.given);
        auto parent = std::make_shared<Recorder>();
        // Weights 2, 4, 4 put slice 1 between 2/10 and 6/10, so 0.5 becomes 0.2 + 0.5 * 0.4 = 0.4.
        // Input below 0 and NaN land on 0.2, input above 1 on 0.6.
        auto slice = parent->SplitSequential({2, 4, 4})->GetSegment(1);
        slice->SetProgress(test.given);
        EXPECT_NEAR(parent->Last(), test.reported, 1e-6F);
        // Emptied so that Last() returns -1 unless AnimateProgress itself passes a value up.
        parent->values.clear();
        auto animate = slice->AnimateProgress(test.given);
        EXPECT_NEAR(parent->Last(), test.reported, 1e-6F);
    }
}

TEST_F(LoadingScreenTest, NestedAndParallelSplitsReachTheRoot) {
    auto guard = controller->ShowLoadingScreen();
    // A split of slice 1 (75/99..87/99): its second half at 1 ends where slice 1 ends.
    auto nested = controller->GetLoadingSegments()->GetSegment(1)->SplitSequential({1, 1})->GetSegment(1);
    // The nested half covers 81/99 to 87/99, so 0.5 lands on 84/99, about 0.848.
    nested->SetProgress(0.5F);
    EXPECT_NEAR(Fill(), 81.0F / 99.0F + 0.5F * 6.0F / 99.0F, 1e-6F);

    // Parallel children count equally whatever their weights: the parent sees their mean.
    auto parent = std::make_shared<Recorder>();
    // With 1 and 0.2 the mean is 0.6; weighing them 1 to 3 would give (1 + 0.6) / 4 = 0.4, so the
    // expected value tells the two rules apart.
    auto parallel = parent->SplitParallel({1, 3});
    parallel->GetSegment(0)->SetProgress(1);
    parallel->GetSegment(1)->SetProgress(0.2F);
    EXPECT_FLOAT_EQ(parent->Last(), 0.6F);
}

TEST_F(LoadingScreenTest, AHandedOutSliceKeepsItsSplitAlive) {
    auto parent = std::make_shared<Recorder>();
    std::shared_ptr<ILoadingProgress> inner;
    {
        // Both splits and the outer slice go out of scope at the brace, and only the innermost
        // slice is held. It has to own its way up to the parent, or the call after the block would
        // use freed objects. It covers 0.5..0.75 of the parent, so 1 arrives as 0.75.
        auto outer = parent->SplitSequential({1, 1})->GetSegment(1);
        inner = outer->SplitSequential({1, 1})->GetSegment(0);
    }
    inner->SetProgress(1);
    EXPECT_FLOAT_EQ(parent->Last(), 0.75F);
}

TEST_F(LoadingScreenTest, RealProgressAboveTheFakeAnimationWins) {
    auto guard = controller->ShowLoadingScreen();
    controller->SetProgress(0.6F);
    controller->SetProgress(0.3F);
    EXPECT_FLOAT_EQ(Fill(), 0.6F);

    controller->ShowLoadingBar();  // resets for the load
    EXPECT_FLOAT_EQ(Fill(), 0);
    auto fake = controller->AnimateFakeProgress();
    harness.RunFrames(2);
    controller->SetProgress(0.8F);
    // The animation runs on to its own end, 0.75, below the real 0.8. If it wrote to the bar
    // unconditionally, the fill would fall back to 0.75 here.
    harness.RunFrames(20);
    EXPECT_TRUE(fake.IsCompleted());
    EXPECT_FLOAT_EQ(Fill(), 0.8F);
}

TEST_F(LoadingScreenTest, TheFakeAnimationEndsItsTaskAtTheAnimatedProgress) {
    auto guard = controller->ShowLoadingScreen();
    auto fake = controller->AnimateFakeProgress();
    harness.RunFrame();
    EXPECT_FALSE(fake.IsCompleted());
    harness.RunFrames(10);
    EXPECT_TRUE(fake.IsCompleted());
    EXPECT_FLOAT_EQ(Fill(), 0.75F);
    // Killed by a reset, an awaited animation still ends.
    auto animation = controller->AnimateProgress(1);
    // The frame lets the animation start before the reset kills it. A task left pending at that
    // point would block whoever awaits it for good.
    harness.RunFrame();
    controller->ShowLoadingBar();
    harness.RunFrame();
    EXPECT_TRUE(animation.IsCompleted());
}

TEST_F(LoadingScreenTest, UpdateTextShowsAHiddenBarWithItsFill) {
    auto guard = controller->ShowLoadingScreen();
    EXPECT_FALSE(BarShown());
    controller->SetProgress(0.25F);
    controller->UpdateText("Загружаем сцену");
    EXPECT_TRUE(BarShown());
    EXPECT_FLOAT_EQ(Fill(), 0.25F);
}

TEST_F(LoadingScreenTest, ADownloadWithoutAGuardIsIgnored) {
    auto download = StartDownload(100);
    controller->Report(AsyncOperationHandle<void>(download), {});
    EXPECT_FALSE(controller->HasDownload());
    harness.RunFrames(3);
    EXPECT_FLOAT_EQ(DownloadFill(), 0);
}

TEST_F(LoadingScreenTest, ADownloadDuringTheLoadWaitsForTheBarToBeHandedBack) {
    auto guard = controller->ShowLoadingScreen();
    controller->ShowLoadingBar();
    auto download = StartDownload(1000);
    controller->Report(AsyncOperationHandle<void>(download), {});
    EXPECT_TRUE(controller->HasDownload());
    download->status.downloadedBytes = 500;
    harness.RunFrames(3);
    EXPECT_FLOAT_EQ(DownloadFill(), 0);  // queued only

    // What was there when the bar came back is the offset.
    controller->HideLoadingBar();
    EXPECT_TRUE(BarShown());
    // With 500 of 1000 bytes as the offset, the bar covers the remaining 500: 750 gives 250 / 500
    // = 0.5 and 950 gives 450 / 500 = 0.9.
    download->status.downloadedBytes = 750;
    harness.RunFrame();
    EXPECT_FLOAT_EQ(DownloadFill(), 0.5F);
    download->status.downloadedBytes = 950;
    harness.RunFrame();
    EXPECT_FLOAT_EQ(DownloadFill(), 0.9F);

    download->Succeed({});
    harness.RunFrames(2);
    EXPECT_FALSE(controller->HasDownload());
}

TEST_F(LoadingScreenTest, ADownloadOfUnknownSizeWaitsAFrameBeforeTakingItsOffset) {
    auto guard = controller->ShowLoadingScreen();
    auto download = StartDownload(0, 0);
    controller->Report(AsyncOperationHandle<void>(download), {});
    // Known one frame later, with 200 bytes already there: those count as the offset.
    download->status.totalBytes = 1200;
    download->status.downloadedBytes = 200;
    harness.RunFrames(2);
    EXPECT_FLOAT_EQ(DownloadFill(), 0);
    download->status.downloadedBytes = 700;
    harness.RunFrame();
    EXPECT_FLOAT_EQ(DownloadFill(), 0.5F);
}

// The total is about 12.9 * 1048576 bytes and 5242880 is exactly 5 * 1048576, so the hint gets 5
// and 12: megabytes are binary and the fraction is cut off, not rounded.
TEST_F(LoadingScreenTest, TheDownloadAmountIsShownInWholeMegabytes) {
    controller->EnableDownloadAmount();
    auto guard = controller->ShowLoadingScreen();
    auto download = StartDownload(13526630, 0);
    controller->Report(AsyncOperationHandle<void>(download), {});
    download->status.downloadedBytes = 5242880;
    harness.RunFrames(2);
    auto* text = downloadHint->localizedText.Get();
    ASSERT_NE(text, nullptr);
    const auto& arguments = text->StringReference().Arguments();
    ASSERT_EQ(arguments.size(), 2u);
    EXPECT_EQ(std::get<std::string>(arguments[0].Get()), "5");
    EXPECT_EQ(std::get<std::string>(arguments[1].Get()), "12");
    EXPECT_TRUE(downloadHint->GetGameObject().ActiveSelf());
}

TEST_F(LoadingScreenTest, HidingTheScreenForgetsQueuedDownloads) {
    auto guard = controller->ShowLoadingScreen();
    auto download = StartDownload(100, 0);
    controller->Report(AsyncOperationHandle<void>(download), {});
    // A known total lets the offset be taken at the report, here 0, so 40 of 100 bytes fill 0.4.
    download->status.downloadedBytes = 40;
    harness.RunFrames(2);
    guard->Dispose();
    EXPECT_FALSE(controller->HasDownload());
    // If the controller still followed the operation, 90 bytes would raise the bar to 0.9.
    download->status.downloadedBytes = 90;
    harness.RunFrames(2);
    // The download bar keeps its highest fill for the next time the screen shows.
    EXPECT_FLOAT_EQ(DownloadFill(), 0.4F);
}

TEST_F(LoadingScreenTest, TenHintsShowEachOnceBeforeAnyRepeats) {
    for (int i = 0; i < 10; ++i) {
        settings->texts.push_back({"Hints", "hint" + std::to_string(i)});
    }
    settings->timeToNextText = 0.05F;
    auto& hintObject = GameObject::Create("Hints");
    auto& text = hintObject.AddComponent<Kestrel::Engine::LocalizeStringEvent>();
    auto& hints = hintObject.AddComponent<LoadingScreenHints>();
    hints.localizedText = &text;
    hints.Construct(repository);

    std::vector<std::string> shown;
    hints.ShowHints();
    // The text is sampled once a frame and a key is noted only when it differs from the one
    // before, so a hint shown for several frames counts once. A hint that came back too early
    // would be noted twice and leave fewer than ten keys in the set below. The frame limit turns a
    // stuck display into a failure in place of an endless loop.
    for (int frame = 0; frame < 200 && shown.size() < 10; ++frame) {
        const auto& key = text.StringReference().Entry().Key();
        if (!key.empty() && (shown.empty() || shown.back() != key)) {
            shown.push_back(key);
        }
        harness.RunFrame();
    }
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 10u);
    hints.Hide();
    EXPECT_FALSE(hintObject.ActiveSelf());
}

TEST_F(LoadingScreenTest, AReporterFeedsEachFrameUntilDoneOrDisposed) {
    struct Operation final : AsyncOperationBase {
        Operation() : AsyncOperationBase("load") {}
        float Progress() const override { return progress; }
        float progress = 0.25F;
    };
    auto recorder = std::make_shared<Recorder>();
    auto operation = std::make_shared<Operation>();
    auto reporter = std::make_shared<AsyncOperationHandleProgressReporter>(recorder, AsyncOperationHandle<void>(operation));
    // The first value goes out inside Report() itself, before any frame runs.
    auto running = reporter->Report();
    EXPECT_EQ(recorder->values, std::vector<float>{0.25F});
    operation->progress = 0.5F;
    harness.RunFrame();
    operation->Succeed({});
    harness.RunFrames(2);
    EXPECT_EQ(recorder->values, (std::vector<float>{0.25F, 0.5F}));  // no final value

    auto other = std::make_shared<Operation>();
    auto stopped = std::make_shared<AsyncOperationHandleProgressReporter>(recorder, AsyncOperationHandle<void>(other));
    auto handle = stopped->Report();
    handle->Dispose();
    harness.RunFrames(2);
    // The third value is the one the second reporter sent on starting; after Dispose() its frames
    // add nothing.
    EXPECT_EQ(recorder->values.size(), 3u);
}

}  // namespace
}  // namespace Cobbleton::Ui
