/*
 * Runs the start-up sequence on a hand-driven frame loop and compares what it asked of its
 * collaborators. One object implements many of the services and notes the calls in a single
 * journal, so order across services can be checked as one list. Steps that take time either wait a
 * frame or stay pending until the test completes them, which decides how far the sequence gets
 * before the next check. Switches on that object make single steps fail, and they are set before
 * the start. The last test builds the sequence through its installer and real containers instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "analytics/integrations/Integrations.h"
#include "app/ISettingsService.h"
#include "app/backend/IBackendSessionApi.h"
#include "app/errors/IErrorHandler.h"
#include "app/errors/IReloadingLocker.h"
#include "app/models/IModelsRepositoryInitializer.h"
#include "app/models/ModelsRepository.h"
#include "app/ping/IPingService.h"
#include "app/backend/BackendApiSettings.h"
#include "app/errors/ConnectionErrorWindow.h"
#include "app/errors/GameSubSystems.h"
#include "app/network/NetworkClientSettings.h"
#include "app/startup/BootInstallers.h"
#include "app/startup/Bootstrap.h"
#include "content/comics/ComicsInstaller.h"
#include "core/DoorKeeper.h"
#include "core/assets/IAssetLoader.h"
#include "core/lifecycle/IAppReloader.h"
#include "core/lifecycle/IFocusService.h"
#include "core/localization/LocalizationPreloadingSettings.h"
#include "platform/di/Container.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/web/FakeWebTransport.h"
#include "platform/web/WebRequestService.h"
#include "support/EngineHarness.h"
#include "support/QuietGameLogger.h"
#include "support/RecordingServices.h"
#include "ui/WindowManager.h"
#include "ui/fade/IScreenFade.h"
#include "world/ICobbleWorld.h"
#include "app/startup/ContentDelivery.h"
#include "app/startup/ShaderPreloader.h"
#include "app/startup/StartupDoubles.h"
#include "app/startup/settings/SettingsService.h"
#include "audio/IAudioSettings.h"
#include "camera/IGraphicsFidelity.h"
#include "core/storage/DataStorage.h"
#include "core/storage/FileStoragePersistence.h"
#include "platform/json/JsonSettings.h"
#include "core/addressables/IAddressableInitializer.h"
#include "core/localization/ILocalizationPreloader.h"
#include "core/logging/IClientLogger.h"
#include "core/storage/IDataVersionController.h"
#include "core/storage/PersistentStorageManager.h"
#include "fx/haptic/HapticInstaller.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/FrameWaits.h"
#include "platform/base/Exceptions.h"
#include "stages/IStageLoader.h"
#include "stages/StageDataModel.h"
#include "stages/game/IGameStateService.h"
#include "support/FrameHarness.h"
#include "support/LogCapture.h"
#include "support/QuietAnalyticEventsSender.h"
#include "support/TempFolder.h"
#include "units/player/PlayerStateService.h"
#include "world/systems/global/IGlobalSystemsInitializer.h"

namespace Cobbleton::App {
namespace {

using namespace Kestrel;
using Journal = std::vector<std::string>;
using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::Not;

// A hold that writes its release.
class Hold final : public IDisposable {
public:
    // Counts itself in on construction and out on the first Dispose. There is no release in a
    // destructor, so a hold that is dropped without Dispose leaves the count up and its line
    // missing from the journal. Journal and count are borrowed and have to outlive the hold.
    Hold(Journal& journal, std::string line, int& count) : journal(&journal), line(std::move(line)), count(&count) {
        ++*this->count;
    }
    void Dispose() override {
        // A second Dispose changes nothing, so two owners of the same hold cannot take the count
        // below zero.
        if (!disposed) {
            disposed = true;
            --*count;
            journal->push_back(line);
        }
    }

private:
    Journal* journal;
    std::string line;
    int* count;
    bool disposed = false;
};

// Every collaborator of the sequence, writing what it is asked into one journal.
struct World : Ui::ILoadingUIController,
               IModelsRepositoryInitializer,
               Units::IPlayerStateService,
               ILocalizationPreloader,
               IShaderPreloader,
               IEulaWindowOpener,
               Stages::IGameStateService,
               Backend::IBackendSessionApi,
               IDataVersionController,
               IClientLogger,
               IPingService,
               IReloadingLocker,
               ISettingsService,
               IErrorHandler,
               Stages::IStageLoader {
    // What is still pending ends, as the engine's teardown would end it.
    ~World() override {
        // A completion that already has a result ignores this, so only the ones a test left open
        // are cancelled, which ends whatever still waits on them.
        fakeProgress.TrySetCanceled();
        shaders.TrySetCanceled();
        eula.TrySetCanceled();
    }

    // Loading screen.
    std::shared_ptr<IDisposable> ShowLoadingScreen() override {
        // Only the first call writes "screen shown", as the screen is already up for the later
        // ones, yet each hold writes its own release. A full start thus has one such line and
        // three releases. screenHolds counts calls and never goes down; the holds keep their live
        // count in dummy.
        if (screenHolds++ == 0) {
            journal.push_back("screen shown");
        }
        return std::make_shared<Hold>(journal, "screen hold released", dummy);
    }
    void ShowLoadingBar() override { journal.push_back("loading bar"); }
    void HideLoadingBar() override { journal.push_back("hide loading bar"); }
    Task<> AnimateFakeProgress() override {
        journal.push_back("fake progress");
        // Stays pending until a test completes it, so the sequence has to carry on beside it.
        return fakeProgress.Task();
    }
    std::shared_ptr<Ui::ILoadingSegments> GetLoadingSegments() override { return nullptr; }
    void UpdateText(const std::string& message) override { journal.push_back("status " + message); }
    void SetProgress(float) override {}
    Task<> AnimateProgress(float) override { co_return; }
    void Report(Kestrel::Content::AsyncOperationHandle<void>, CancellationToken) override {}

    Task<> InitializeAsync(CancellationToken) override {
        journal.push_back("models");
        // The line is written before the failure, here and in the other failing steps, so the
        // journal still shows which step was reached.
        if (modelsFail) {
            throw InvalidOperationException("duplicate model LOC_1");
        }
        co_return;
    }
    Task<Stages::StageEntry> RestoreProgressAsync(CancellationToken) override {
        journal.push_back("restore");
        co_return storedEntry;
    }
    Task<> PreloadLocalLocalizationAsync(CancellationToken) override { co_return; }
    Task<> PreloadMainLocalizationAsync(CancellationToken) override {
        journal.push_back("main localization");
        co_return;
    }
    void Initialize() override { journal.push_back("game state"); }
    Task<> PreloadShaderVariantCollectionAsync(CancellationToken) override {
        journal.push_back("shaders started");
        // Left open like the fake progress: the warm-up is started early, and the steps after it
        // run while it is still going.
        return shaders.Task();
    }
    Task<bool> OpenEulaWindow() override {
        journal.push_back("eula window");
        // The sequence stands still here until the test gives the answer, which is what lets a
        // test look at the journal with the window open.
        return eula.Task();
    }
    bool IsEulaAccepted() const override { return eulaAccepted; }
    void AcceptEula() override {
        journal.push_back("accept eula");
        eulaAccepted = true;
    }
    void Save() override { journal.push_back("save game state"); }
    Task<bool> TryInitializeSessionAsync(CancellationToken token) override {
        journal.push_back("session");
        // Waiting one frame makes the step really suspend, so that the sequence needs frames to
        // get on and can be cancelled in the middle through the token.
        auto wait = NextFrame(token);
        co_await wait;
        co_return sessionOpens;
    }
    bool HasVersionUpdate() override { return versionChanged; }
    void CommitDataVersion() override { journal.push_back("commit version"); }
    void Log(std::string_view message) override { journal.push_back("log " + std::string(message)); }
    Task<bool> Ping(CancellationToken token) override {
        journal.push_back("ping");
        auto wait = NextFrame(token);
        co_await wait;
        co_return reachable;
    }
    void RunAutoPing() override { journal.push_back("auto ping"); }
    void StopAutoPing() override { journal.push_back("stop ping"); }
    std::shared_ptr<IDisposable> Lock() override {
        journal.push_back("reloading lock");
        // Counted apart from the screen holds, so a test can demand that lockHolds is back at 0
        // however the start ended.
        return std::make_shared<Hold>(journal, "reloading lock released", lockHolds);
    }
    bool IsSoundActive() const override { return true; }
    void SetIsSoundActive(bool) override {}
    bool IsMusicActive() const override { return true; }
    void SetIsMusicActive(bool) override {}
    bool IsVibrationActive() const override { return true; }
    void SetIsVibrationActive(bool) override {}
    bool IsHighGraphicsFidelity() const override { return true; }
    void SetIsHighGraphicsFidelity(bool) override {}
    bool ShouldShowExchangeConfirmation() const override { return true; }
    Task<> Initialize(CancellationToken) override {
        // The line depends on whether the old data file is there at this very moment. After a
        // purge it reads "settings", otherwise "settings (old files)", which fixes the purge as
        // coming before the settings.
        journal.push_back(std::filesystem::exists(datFile) ? "settings (old files)" : "settings");
        co_return;
    }
    void DontShowExchangeConfirmation() override {}
    using IErrorHandler::HandleError;
    // The using line above keeps the interface's other overloads visible, which this override
    // alone would hide. A null failure is kept as it is, since the tests tell an end without a
    // cause from an exception by it.
    void HandleError(std::exception_ptr failure) override {
        journal.push_back("error handler");
        errors.push_back(failure);
    }
    // Not an override: ContentInitializer forwards to it, so that the journal and the switch for
    // this step stay in one place.
    Task<> UpdateContentAsync(CancellationToken) {
        journal.push_back("content update");
        if (contentFails) {
            throw InvalidOperationException("content server unreachable");
        }
        co_return;
    }
    Task<> LoadAsync(std::shared_ptr<Stages::StageDataModel> model, std::shared_ptr<Ui::ILoadingUIController>,
                     CancellationToken token) override {
        journal.push_back("load stage " + model->Name());
        if (stageFails) {
            throw InvalidOperationException("no scene");
        }
        auto wait = NextFrame(token);
        co_await wait;
    }
    Task<> ReadyAsync(std::shared_ptr<Stages::StageDataModel> model, CompletionSource<> playingComicsTask,
                      CancellationToken) override {
        journal.push_back("ready stage " + model->Name());
        playingComicsTask.TrySetResult();
        co_return;
    }
    Task<> UnloadAsync(std::shared_ptr<Ui::ILoadingUIController>, CancellationToken) override { co_return; }

    Journal journal;
    int screenHolds = 0;
    int dummy = 0;
    int lockHolds = 0;
    CompletionSource<> fakeProgress;
    CompletionSource<> shaders;
    CompletionSource<bool> eula;
    Stages::StageEntry storedEntry{"LOC_1", Stages::EntryPoint::Default};
    std::filesystem::path datFile;
    std::vector<std::exception_ptr> errors;
    bool modelsFail = false;
    bool eulaAccepted = true;
    bool sessionOpens = true;
    bool versionChanged = false;
    bool reachable = true;
    bool contentFails = false;
    bool stageFails = false;
    bool contentWaits = false;
};

struct ContentInitializer final : AddressableAssets::IAddressableInitializer {
    explicit ContentInitializer(World& world) : world(&world) {}
    // The co_await alone makes this a coroutine, so it needs no co_return even when contentWaits
    // is off and the body runs straight through.
    Task<> InitializeAsync(CancellationToken token) override {
        world->journal.push_back("content initialize");
        if (world->contentWaits) {
            auto wait = NextFrame(token);
            co_await wait;
        }
    }
    Task<> UpdateContentAsync(CancellationToken token) override { return world->UpdateContentAsync(token); }
    World* world;
};

// The haptics and the global systems: one Initialize each, told apart by their line.
struct Step final : Fx::IHapticInitializer, Ecs::Systems::Global::IGlobalSystemsInitializer {
    Step(Journal& journal, std::string line) : journal(&journal), line(std::move(line)) {}
    void Initialize() override { journal->push_back(line); }
    Journal* journal;
    std::string line;
};

struct Analytics final : Testing::QuietAnalyticEventsSender {
    explicit Analytics(Journal& journal) : journal(&journal) {}
    Task<> InitializeAsync(const Cobbleton::Analytics::AnalyticsConfig& config) override {
        // The flag is folded into the line, so a list with "analytics (performance)" also proves
        // that sending of performance data was asked for.
        journal->push_back(config.sendPerformance ? "analytics (performance)" : "analytics");
        co_return;
    }
    void SendPrivacyClose() override { journal->push_back("privacy close"); }
    void SendInitialGameSettings() override { journal->push_back("initial game settings"); }
    Journal* journal;
};
struct Integrations final : Kestrel::Integrations::IIntegrationsInitializer {
    explicit Integrations(Journal& journal) : journal(&journal) {}
    bool IsInitialize() const override { return false; }
    Task<> InitializeAsync(CancellationToken) override {
        journal->push_back("integrations");
        co_return;
    }
    Journal* journal;
};

// Holds what a start needs, while the sequence itself is only built in Start. A test may therefore
// first change the world, replace it or replace the session source; whatever is in these members
// when Start is called is what the sequence gets.
class BootstrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        world->datFile = temp.Path() / "data_SessionData.dat";
        std::ofstream(world->datFile) << "x";
        for (const char* id : {"LOC_1", "LOC_2"}) {
            auto model = std::make_shared<Stages::ExplorationStageDataModel>();
            model->SetName(id);
            models->AddModel(model);
        }
        // The creators capture the fixture and ask for loading() and stageLoader() when a command
        // is made. Tests that put a new world in place thereby get commands that use it, though
        // SetUp ran only once.
        loadFactory->SetCreator([this](Stages::StageEntry entry) {
            return std::make_shared<Stages::LoadStageCommand>(entry, loading(), stageLoader(), models);
        });
        readyFactory->SetCreator([this](Stages::StageEntry entry) {
            return std::make_shared<Stages::ReadyStageCommand>(entry, stageLoader(), models, loading());
        });
    }
    std::shared_ptr<Ui::ILoadingUIController> loading() { return world; }
    std::shared_ptr<Stages::IStageLoader> stageLoader() { return world; }

    // As the container does at teardown.
    void TearDown() override {
        if (bootstrap) {
            bootstrap->Dispose();
        }
    }

    // Null stands for the usual doubles: the world as the settings and the memory storage. The
    // unreadable-file test passes a real pair instead.
    std::shared_ptr<Bootstrap> Start(std::shared_ptr<ISettingsService> settings = nullptr,
                                     std::shared_ptr<IDataStorage> dataStorage = nullptr) {
        // A test may start several times: the earlier sequence is disposed before its successor is
        // built, so no two are active together.
        TearDown();
        auto haptics = std::make_shared<Step>(world->journal, "haptics");
        auto globals = std::make_shared<Step>(world->journal, "global systems");
        auto delivery = std::make_shared<ContentDelivery>(std::make_shared<ContentInitializer>(*world), session.Token());
        // The arguments go by position, and the one world object fills many of them, each time as
        // a different interface. The haptics and the global systems have the same double type but
        // carry their own lines, so a swap of the two would show in the journal.
        bootstrap = std::make_shared<Bootstrap>(
            loadFactory, readyFactory, world, world, world, std::make_shared<Integrations>(world->journal), world,
            haptics, world, world, world, std::make_shared<Analytics>(world->journal), world,
            std::make_shared<PersistentStorageManager>(temp.Path()), world,
            dataStorage ? dataStorage : std::shared_ptr<IDataStorage>(storage), world, world, world,
            settings ? settings : std::shared_ptr<ISettingsService>(world), world, globals, delivery, session.Token());
        bootstrap->Initialize();
        return bootstrap;
    }
    // Six frames leave room for the one-frame waits of the ping, the session and the stage load,
    // so the sequence gets to the next point where the test has to act.
    void Run(int frames = 6) { harness.RunFrames(frames); }
    // The ordinary ends of the stage load's side tasks.
    void FinishSideTasks() {
        // Neither of these ends by itself, so a test that wants a complete start calls this
        // between two runs of frames.
        world->shaders.TrySetResult();
        world->fakeProgress.TrySetResult();
    }
    // Starts at the first match, which matters for lines that occur twice, such as "main
    // localization". A missing line gives an empty journal, so slices taken from the result rely
    // on the line and its followers being there.
    Journal From(const std::string& first) const {
        const auto& j = world->journal;
        auto at = std::find(j.begin(), j.end(), first);
        return Journal(at, j.end());
    }

    // Declared first and so destroyed last; the sequence is declared last and goes first, while
    // the loop and the doubles it refers to are still there.
    Kestrel::Testing::FrameHarness harness;
    Kestrel::Testing::TempFolder temp;
    Kestrel::Testing::LogCapture log;
    std::shared_ptr<World> world = std::make_shared<World>();
    std::shared_ptr<Testing::MemoryStorage> storage = std::make_shared<Testing::MemoryStorage>();
    std::shared_ptr<ModelsRepository> models = std::make_shared<ModelsRepository>();
    std::shared_ptr<Stages::LoadStageCommand::Factory> loadFactory = std::make_shared<Stages::LoadStageCommand::Factory>();
    std::shared_ptr<Stages::ReadyStageCommand::Factory> readyFactory =
        std::make_shared<Stages::ReadyStageCommand::Factory>();
    CancellationTokenSource session;
    std::shared_ptr<Bootstrap> bootstrap;
};

TEST_F(BootstrapTest, ASecondStartRunsEveryStepInOrderWithoutTheAgreement) {
    Start();
    Run();
    FinishSideTasks();
    Run();

    ASSERT_TRUE(bootstrap->Running().IsCompletedSuccessfully());
    // "main localization" stands here twice because it is asked for once before the settings and
    // again after the models. "settings (old files)" shows that an unchanged version leaves the
    // old data in place while "commit version" is still written. The stage load begins with the
    // warm-up still open.
    const Journal expected = {
        "log Старт инициализации",
        "reloading lock",
        "screen shown",
        "content initialize",
        "content update",
        "shaders started",
        "main localization",
        "log Дефолтная локализация загружена",
        "commit version",
        "settings (old files)",
        "log Проверка мирового интернета",
        "ping",
        "game state",
        "loading bar",
        "status Инициализация сессии",
        "log Инициализация серверной сессии",
        "session",
        "status Инициализация аналитики",
        "log Инициализация аналитики",
        "integrations",
        "analytics (performance)",
        "auto ping",
        "haptics",
        "status Загружаем модели",
        "log Загрузка моделей",
        "models",
        "status Загружаем локализацию",
        "log Загрузка динамической локализации",
        "main localization",
        "status Восстанавливаем игровой стейт",
        "log Восстановление игрового прогресса",
        "restore",
        "global systems",
        "fake progress",
        "status Загружаем ресурсы",
        "load stage LOC_1",
        "screen hold released",
        "hide loading bar",
        "ready stage LOC_1",
        "screen hold released",
        "screen hold released",
        "reloading lock released",
    };
    // Compares the whole list, so an extra, missing or moved call fails the test. A new step in
    // the sequence needs its line here.
    EXPECT_THAT(world->journal, ElementsAreArray(expected));
    EXPECT_EQ(world->lockHolds, 0);
    EXPECT_TRUE(world->errors.empty());
}

TEST_F(BootstrapTest, AFirstStartWaitsForTheAgreementAfterThePingAndReportsItAfterAnalytics) {
    world->eulaAccepted = false;
    Start();
    Run();
    // All frames of the first run are spent and the window is still the last line, so the sequence
    // waits for the answer and does not time out within them.
    EXPECT_EQ(world->journal.back(), "eula window");
    EXPECT_THAT(world->journal, Not(Contains("session")));
    world->eula.TrySetResult(true);
    Run();
    FinishSideTasks();
    Run();

    ASSERT_TRUE(bootstrap->Running().IsCompletedSuccessfully());
    const Journal fromPing = From("ping");
    EXPECT_THAT(fromPing, Contains("eula window"));
    const Journal fromWindow = From("eula window");
    const Journal agreement(fromWindow.begin(), fromWindow.begin() + 6);
    EXPECT_THAT(agreement, ElementsAreArray({"eula window", "log UI: Окно принятия политики принять", "accept eula",
                                             "save game state", "loading bar", "status Инициализация сессии"}));
    // The two reports come between the analytics and the auto ping, thus only once there is
    // something to send them through.
    const Journal fromAnalytics = From("analytics (performance)");
    const Journal afterAnalytics(fromAnalytics.begin(), fromAnalytics.begin() + 4);
    EXPECT_THAT(afterAnalytics,
                ElementsAreArray({"analytics (performance)", "privacy close", "initial game settings", "auto ping"}));
    EXPECT_THAT(world->journal, Contains("log UI: Окно принятия политики открыть"));
}

TEST_F(BootstrapTest, AChangedDataVersionPurgesBeforeTheSettingsAnUnchangedOneOnlyCommits) {
    world->versionChanged = true;
    Start();
    Run();
    const Journal fromLocalization = From("log Дефолтная локализация загружена");
    // The offset of 1 skips the localization line itself; the next three are the purge notice, the
    // commit and the settings. "settings" without its suffix means that the old file was gone
    // before the settings came up.
    const Journal purge(fromLocalization.begin() + 1, fromLocalization.begin() + 4);
    EXPECT_THAT(purge, ElementsAreArray({"log Очистка сохранений по причине разности версий", "commit version",
                                         "settings"}));
    EXPECT_EQ(storage->clears, 1);
    EXPECT_FALSE(std::filesystem::exists(world->datFile));
}

TEST_F(BootstrapTest, EarlyEndsCallTheHandlerReleaseBothHoldsAndRunNothingFurther) {
    struct Case {
        const char* name;
        void (*arrange)(World&);
        const char* lastStep;
    };
    // lastStep is the final line before the end is handled. For "backend unreachable" the journal
    // has to close with ping, error handler, screen hold released, reloading lock released and
    // nothing more.
    const std::vector<Case> cases = {
        {"content fails", [](World& w) { w.contentFails = true; }, "content update"},
        {"backend unreachable", [](World& w) { w.reachable = false; }, "ping"},
        {"no session", [](World& w) { w.sessionOpens = false; }, "log Не удалось инициализировать сессию"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world per case gives an empty journal and default switches. The models, the
        // stage factories and the storage are shared by all cases.
        world = std::make_shared<World>();
        world->datFile = temp.Path() / "none.dat";
        c.arrange(*world);
        Start();
        Run();

        // An expected end is no failure of the sequence: its task completes normally, and the
        // trouble is told through the handler.
        ASSERT_TRUE(bootstrap->Running().IsCompletedSuccessfully());
        const Journal tail = From(c.lastStep);
        EXPECT_THAT(tail, ElementsAreArray({std::string(c.lastStep), std::string("error handler"),
                                            std::string("screen hold released"),
                                            std::string("reloading lock released")}));
        ASSERT_EQ(world->errors.size(), 1u);
        // Null even for the content case, whose step does throw: that exception does not get as
        // far as the handler.
        EXPECT_EQ(world->errors[0], nullptr);
        EXPECT_THAT(world->journal, Not(Contains("auto ping")));
    }
    // A failed fetch leaves the version and the data alone.
    world = std::make_shared<World>();
    world->contentFails = true;
    // A purge is due in this start, so a missing commit line can only come from the failed fetch.
    world->versionChanged = true;
    Start();
    Run();
    EXPECT_THAT(world->journal, Not(Contains("commit version")));
    // The storage is not replaced between the cases, so this zero covers every start in the test.
    EXPECT_EQ(storage->clears, 0);
}

TEST_F(BootstrapTest, AFailingStepIsLoggedAndHandedToTheHandlerWithItsCause) {
    struct Case {
        const char* name;
        void (*arrange)(World&);
        // The shader task is failed by the test after the first run rather than in arrange, so the
        // failure arrives while the start is under way.
        bool failShaders;
        const char* cause;
    };
    const std::vector<Case> cases = {
        {"models", [](World& w) { w.modelsFail = true; }, false, "duplicate model LOC_1"},
        {"stage load", [](World& w) { w.stageFails = true; }, false, "no scene"},
        {"shader warm-up", [](World&) {}, true, "no shaders"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world = std::make_shared<World>();
        world->datFile = temp.Path() / "none.dat";
        c.arrange(*world);
        log.Clear();
        Start();
        Run();
        if (c.failShaders) {
            world->shaders.TrySetException(std::make_exception_ptr(InvalidOperationException("no shaders")));
        }
        Run();

        ASSERT_EQ(world->errors.size(), 1u);
        try {
            std::rethrow_exception(world->errors[0]);
        } catch (const InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), c.cause);
        }
        EXPECT_TRUE(log.Contains(Engine::LogType::Exception, c.cause));
        EXPECT_THAT(world->journal, Not(Contains("ready stage LOC_1")));
        EXPECT_EQ(world->lockHolds, 0);
        // Here the handler comes last, after the lock is released; on the early ends it comes
        // first and the releases follow.
        EXPECT_EQ(world->journal.back(), "error handler");
    }
}

TEST_F(BootstrapTest, ACancelledSessionEndsSilently) {
    // During the content fetch (which logs it and yields false) and during a later step.
    for (const bool duringFetch : {true, false}) {
        SCOPED_TRACE(duringFetch ? "during the fetch" : "later");
        world = std::make_shared<World>();
        world->contentWaits = duringFetch;
        // A cancelled source stays cancelled, so each round takes a new one, and does so before
        // Start, which hands out its token.
        session = CancellationTokenSource();
        log.Clear();
        Start();
        if (!duringFetch) {
            harness.RunFrame();
        }
        session.Cancel();
        Run();

        EXPECT_TRUE(world->errors.empty());
        // Only the cancelled fetch leaves an exception in the log; a later cancellation leaves
        // none. In both rounds the handler is not called and the lock is given back.
        EXPECT_EQ(log.Contains(Engine::LogType::Exception, ""), duringFetch);
        EXPECT_EQ(world->lockHolds, 0);
        EXPECT_EQ(world->journal.back(), "reloading lock released");
    }
}

TEST_F(BootstrapTest, AStoredEntryLoadsThatStageAndDisposeStopsThePing) {
    // Differs from the default entry LOC_1, so the lines below show that the restored entry picks
    // the stage.
    world->storedEntry = Stages::StageEntry{"LOC_2", Stages::EntryPoint::Point1};
    Start();
    Run();
    FinishSideTasks();
    Run();

    EXPECT_THAT(world->journal, Contains("load stage LOC_2"));
    EXPECT_THAT(world->journal, Contains("ready stage LOC_2"));
    // TearDown disposes the same sequence once more, so Dispose has to bear a second call.
    bootstrap->Dispose();
    EXPECT_EQ(world->journal.back(), "stop ping");
}

// This and the next double let the real settings service be built without sound or graphics; only
// the reading of its file matters to the test.
struct SilentAudio final : Audio::IAudioSettings {
    Task<> Initialize(CancellationToken) override { co_return; }
    void Toggle(Track, bool) override {}
};
struct HighFidelity final : IGraphicsFidelity {
    Event<bool>& OnFidelityChanged() override { return changed; }
    bool IsLowFidelityMode() const override { return false; }
    void SetIsLowFidelityMode(bool) override {}
    void SetTargetFramerate(std::int32_t) override {}
    Event<bool> changed;
};

TEST_F(BootstrapTest, AnUnreadableGameStateIsALocalFaultNamingTheChunkAndTheFileStays) {
    const auto folder = temp.Path() / "Storage";
    std::filesystem::create_directories(folder);
    // Both braces are left open, so the text cannot be parsed. The folder is made first, as
    // opening a file stream does not create directories.
    std::ofstream(folder / "game-state.json") << "{\"privacyPolicy\": {";
    const auto disk = std::make_shared<DataStorage>(std::make_shared<FileStoragePersistence>(folder, "json"),
                                                    std::make_shared<Json::JsonSettings>(Json::StorageSettings));
    auto settings = std::make_shared<SettingsService>(disk, std::make_shared<SilentAudio>(),
                                                      std::make_shared<HighFidelity>(), [] { return std::string("Mali"); });
    Start(settings, disk);
    Run();

    ASSERT_EQ(world->errors.size(), 1u);
    // The exception itself is passed on, unlike the null of the early ends, and its description
    // names the chunk. No ping is written, so the start stops before the network is tried.
    ASSERT_NE(world->errors[0], nullptr);
    EXPECT_THAT(Engine::DescribeException(world->errors[0]), ::testing::HasSubstr("game-state"));
    EXPECT_THAT(world->journal, Not(Contains("ping")));
    EXPECT_EQ(world->lockHolds, 0);
    std::ifstream kept(folder / "game-state.json");
    // The broken text is still there unchanged: the failed start neither deletes nor overwrites
    // it, so what the file holds is not lost.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{\"privacyPolicy\": {");
}

struct Focus final : IFocusService {
    Event<float>& OnFocusRegained() override { return regained; }
    Event<>& OnFocusLost() override { return lost; }
    void AllowApplicationReload() override {}
    Event<float> regained;
    Event<> lost;
};
struct Fade final : Ui::IScreenFade {
    Task<> FadeOut(float, CancellationToken) override { co_return; }
    Task<> FadeIn(float, CancellationToken) override { co_return; }
    void Disable() override {}
    void BlackenScreen() override {}
};
struct ErrorWindows final : IErrorWindowOpener {
    void OpenConnectionErrorWindow(std::shared_ptr<ConnectionErrorWindow::Data>) override {}
};
struct Reloader final : IAppReloader {
    void Reload() override {}
};
struct NoWorld final : Ecs::ICobbleWorld {
    void PushSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>&) override {}
    void PopSystems() override {}
    void RemoveSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>&) override {}
    Kestrel::Ecs::World& Get() override { throw InvalidOperationException("no world"); }
    Engine::Ref<Engine::Transform> GetPlayerTransform() override { return {}; }
    bool IsWorldReady() override { return false; }
    void Dispose() override {}
};
struct NoAssets final : IAssetLoader {
protected:
    Task<std::any> LoadContentAsync(std::string, AssetType, CancellationToken) override { co_return std::any(); }
};
// The content never comes up: the sequence waits at its first step while the wiring is looked at.
struct HangingContent final : AddressableAssets::IAddressableInitializer {
    // The condition is never true, so only the token ends this wait. That makes the cancel at the
    // end of the test the way out of it.
    Task<> InitializeAsync(CancellationToken token) override {
        journal->push_back("content initialize");
        auto never = WaitUntil([] { return false; }, token);
        co_await never;
    }
    Task<> UpdateContentAsync(CancellationToken) override { co_return; }
    Journal* journal;
};

// The boot scene's start-up installer over the services the other boot installers give.
TEST(BootstrapWiringTest, TheStartUpInstallerGivesBootstrapEveryCollaboratorAndStartsIt) {
    Kestrel::Testing::TempFolder data;
    Kestrel::Testing::EngineHarness engine{Engine::RuntimeOptions{COBBLETON_ASSETS_DIR, data.Path(), "1.0.0"}};
    auto scene = engine.runtime.GetSceneManager().CreateScene("Boot");
    // One object carries all three components: the game sub-systems are later found in the
    // hierarchy, the window manager is bound by address and the installer is handed to the
    // sub-container.
    auto& root = Engine::GameObject::Create("Boot", scene);
    root.AddComponent<GameSubSystems>();
    auto& windows = root.AddComponent<Kestrel::Ui::WindowManager>();
    auto& startup = root.AddComponent<BootstrapInstaller>();
    startup.localizationPreloadingSettings = std::make_shared<LocalizationPreloadingSettings>();
    startup.networkSettings = std::make_shared<NetworkClient::NetworkClientSettings>();

    const auto world = std::make_shared<World>();
    const auto project = Di::Container::Create();
    const auto boot = project->CreateSubContainer();
    for (const auto& c : {project, boot}) {
        c->SetObjectModel(std::make_shared<Engine::EngineObjectModel>(engine.runtime));
        c->SetHierarchyRoot(Engine::EngineObjectModel::ObjectPtrOf(scene));
    }
    CancellationTokenSource session;
    auto& p = *project;
    // What the main installer, the models installer, the gameplay and loading installers and the
    // platform give.
    p.Bind<CancellationToken>().WithId(CancellationTokenIds::Session).FromInstance(session.Token());
    // The factories get no creator here. The sequence hangs at the content step, so no stage
    // command is made.
    p.Bind<Stages::LoadStageCommand::Factory>().FromInstance(std::make_shared<Stages::LoadStageCommand::Factory>());
    p.Bind<Stages::ReadyStageCommand::Factory>().FromInstance(std::make_shared<Stages::ReadyStageCommand::Factory>());
    // The same object is bound once per interface. Each binding spells out the interface pointer,
    // as the containers know the service by that type.
    p.Bind<Ui::ILoadingUIController>().FromInstance(std::shared_ptr<Ui::ILoadingUIController>(world));
    p.Bind<IModelsRepositoryInitializer>().FromInstance(std::shared_ptr<IModelsRepositoryInitializer>(world));
    p.Bind<Units::IPlayerStateService>().FromInstance(std::shared_ptr<Units::IPlayerStateService>(world));
    p.Bind<Kestrel::Integrations::IIntegrationsInitializer>().FromInstance(
        std::shared_ptr<Kestrel::Integrations::IIntegrationsInitializer>(std::make_shared<Integrations>(world->journal)));
    p.Bind<Stages::IGameStateService>().FromInstance(std::shared_ptr<Stages::IGameStateService>(world));
    p.Bind<Cobbleton::Analytics::IAnalyticEventsSender>().FromInstance(
        std::shared_ptr<Cobbleton::Analytics::IAnalyticEventsSender>(std::make_shared<Analytics>(world->journal)));
    p.Bind<Backend::IBackendSessionApi>().FromInstance(std::shared_ptr<Backend::IBackendSessionApi>(world));
    p.Bind<IDataVersionController>().FromInstance(std::shared_ptr<IDataVersionController>(world));
    p.Bind<IDataStorage>().FromInstance(std::shared_ptr<IDataStorage>(std::make_shared<Testing::MemoryStorage>()));
    p.Bind<IClientLogger>().FromInstance(std::shared_ptr<IClientLogger>(world));
    p.Bind<ISettingsService>().FromInstance(std::shared_ptr<ISettingsService>(world));
    p.Bind<Ecs::Systems::Global::IGlobalSystemsInitializer>().FromInstance(
        std::shared_ptr<Ecs::Systems::Global::IGlobalSystemsInitializer>(std::make_shared<Step>(world->journal, "global")));
    auto content = std::make_shared<HangingContent>();
    content->journal = &world->journal;
    p.Bind<ContentDelivery>().FromInstance(std::make_shared<ContentDelivery>(content, session.Token()));
    p.Bind<IAssetLoader>().FromInstance(std::shared_ptr<IAssetLoader>(std::make_shared<NoAssets>()));
    // The scene's object owns the window manager. Aliasing an empty shared_ptr gives a pointer
    // without ownership, so the container cannot delete the component.
    p.Bind<Kestrel::Ui::WindowManager>().FromInstance(
        std::shared_ptr<Kestrel::Ui::WindowManager>(std::shared_ptr<void>(), &windows));
    // What the ping and the error handler reach.
    p.Bind<Backend::IBackendApiSettings>().FromInstance(
        std::shared_ptr<Backend::IBackendApiSettings>(std::make_shared<Backend::BackendApiSettings>()));
    p.Bind<IFocusService>().FromInstance(std::shared_ptr<IFocusService>(std::make_shared<Focus>()));
    p.Bind<Engine::WebRequestService>().FromInstance(std::make_shared<Engine::WebRequestService>(
        engine.frames.loop, std::make_shared<Engine::FakeWebTransport>()));
    p.Bind<IAppReloader>().FromInstance(std::shared_ptr<IAppReloader>(std::make_shared<Reloader>()));
    p.Bind<IErrorWindowOpener>().FromInstance(std::shared_ptr<IErrorWindowOpener>(std::make_shared<ErrorWindows>()));
    p.Bind<Ecs::ICobbleWorld>().FromInstance(std::shared_ptr<Ecs::ICobbleWorld>(std::make_shared<NoWorld>()));
    p.Install<Content::ComicsInstaller>();
    p.Bind<GameSubSystems>().FromComponentInHierarchy().AsSingle();
    p.Bind<Ui::IScreenFade>().FromInstance(std::shared_ptr<Ui::IScreenFade>(std::make_shared<Fade>()));
    p.Bind<Kestrel::Analytics::IAnalyticsService>().FromInstance(
        std::shared_ptr<Kestrel::Analytics::IAnalyticsService>(std::make_shared<Testing::RecordingAnalyticsService>(world->journal)));
    p.Bind<ILogger>().FromInstance(std::shared_ptr<ILogger>(std::make_shared<Testing::QuietGameLogger>()));
    p.Bind<DoorKeeper>().AsSingle();

    // Installed once all bindings of the parent are in place. Then the parent is started before
    // the sub-container, as the latter leans on the parent's services.
    boot->Install(startup);
    project->Start(&engine.frames.loop);
    boot->Start(&engine.frames.loop);
    engine.RunFrames(2);

    // The lock is the start-up sub-container's own (not the double's), taken before the screen.
    EXPECT_THAT(world->journal, ElementsAreArray({"log Старт инициализации", "screen shown", "content initialize"}));
    // Resolved from the parent although the installer ran on the sub-container: both bindings are
    // passed upwards.
    EXPECT_NE(project->Resolve<IReloadingLocker>(), nullptr);
    EXPECT_NE(project->Resolve<IErrorHandler>(), nullptr);
    // A reload mid-sequence: the boot object's token goes first, then the containers.
    session.Cancel();
    boot->Teardown();
    // The cancel lets the hanging content wait end, and the start gives back its screen hold on
    // the way out. The lock writes no line here, as the installer's own takes the place of the
    // double.
    EXPECT_EQ(world->journal.back(), "screen hold released");
    project->Teardown();
}

}  // namespace
}  // namespace Cobbleton::App
