/*
 * Runs the connection error handler against fakes and checks the exact sequence of its teardown.
 * HandleError logs a request line at once, waits while the locker is held, then shuts the services
 * down and opens the error window, whose button reloads the app. The tests vary what happens in
 * between: held locks, a cancelled session, repeated calls, a parse error and a failing storage.
 * The unload request goes into the ECS world and not into the list of steps, so it is counted
 * separately.
 */
#include "app/errors/ConnectionErrorHandler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "app/errors/AppReloader.h"
#include "core/storage/StorageTestSupport.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/json/JsonException.h"
#include "platform/web/WebRequestException.h"
#include "stages/entries/StageRequests.h"
#include "support/EngineHarness.h"
#include "support/QuietGameLogger.h"
#include "support/RecordingServices.h"
#include "world/CobbleWorld.h"

namespace Cobbleton::App {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Steps = std::vector<std::string>;

// Every service writes what was asked of it into one list, so the order shows.
class StepLogger final : public Testing::QuietGameLogger {
public:
    explicit StepLogger(Steps& steps) : steps(&steps) {}
    // The prefix tells a save apart from a plain message, which goes into the list unchanged.
    void LogSave(std::string_view reason) override { steps->push_back("save: " + std::string(reason)); }
    void LogMessage(std::string_view message) override { steps->push_back(std::string(message)); }
    Steps* steps;
};

class StepComics final : public Content::ComicsSceneController {
public:
    explicit StepComics(Steps& steps) : steps(&steps) {}
    void UnloadScene() override { steps->push_back("comics"); }
    Steps* steps;
};

class StepFade final : public Ui::IScreenFade {
public:
    explicit StepFade(Steps& steps) : steps(&steps) {}
    // Both fades finish at once and leave no entry, and neither does BlackenScreen. Of the fade's
    // methods only Disable shows in the list.
    Kestrel::Task<> FadeOut(float, Kestrel::CancellationToken) override { co_return; }
    Kestrel::Task<> FadeIn(float, Kestrel::CancellationToken) override { co_return; }
    void Disable() override { steps->push_back("fade"); }
    void BlackenScreen() override {}
    Steps* steps;
};

class StepWindows final : public IErrorWindowOpener {
public:
    explicit StepWindows(Steps& steps) : steps(&steps) {}
    void OpenConnectionErrorWindow(std::shared_ptr<ConnectionErrorWindow::Data> data) override {
        steps->push_back("window");
        // A real window component is built and given the handler's data, so a test can read its
        // kind and press its button. The game object owns the window, and the list below only
        // points at it.
        auto& object = Kestrel::Engine::GameObject::Create("ConnectionErrorWindow");
        auto& window = object.AddComponent<ConnectionErrorWindow>();
        window.Initialize(std::move(data));
        windows.push_back(&window);
    }
    Steps* steps;
    std::vector<ConnectionErrorWindow*> windows;
};

// The framework's reloader: notes whether the ECS world was gone when it was asked.
class StepReloader final : public Kestrel::IAppReloader {
public:
    StepReloader(Steps& steps, Kestrel::Ecs::World& world) : steps(&steps), world(&world) {}
    // The world is asked at the moment of the call, so the text of the step itself proves the
    // order of disposal and reload.
    void Reload() override { steps->push_back(world->IsDisposed() ? "reload, world disposed" : "reload"); }
    Steps* steps;
    Kestrel::Ecs::World* world;
};

class ConnectionErrorHandlerTest : public ::testing::Test {
protected:
    // Starts inactive, so that a test can see the handling switch the object on.
    ConnectionErrorHandlerTest() { subSystemsObject.SetActive(false); }
    ~ConnectionErrorHandlerTest() override {
        // Ends a handling that still waits for a lock while the engine and the fakes it would call
        // are alive.
        session.Cancel();
        log->Uninstall();
    }

    // Counts the components directly, so 1 means that exactly one unload was asked for and 0 that
    // the teardown has not begun.
    std::size_t UnloadRequests() { return world->GetStash<Stages::UnloadStageRequest>().Count(); }
    bool EngineLogged(const std::string& part) const {
        return std::any_of(log->lines.begin(), log->lines.end(),
                           [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    // The whole list for an error that counts as a lost connection, which is a call with no
    // exception or one with a connection failure. Only the first line comes before the wait for
    // the locks.
    Steps Network() const {
        return {ConnectionErrorHandler::RequestLine,
                ConnectionErrorHandler::DisableLine,
                "storage",
                "analytics",
                std::string("save: ") + ConnectionErrorHandler::SaveReason,
                "comics",
                "fade",
                "window"};
    }

    // Declared first, so the capture is in place before the engine and the other members are
    // built, and is destroyed after them.
    std::shared_ptr<Kestrel::Testing::InstalledLogCapture> log = Kestrel::Testing::InstalledLogCapture::Install();
    Kestrel::Testing::EngineHarness engine;
    // The fakes keep the address of this list, so it must be declared before them.
    Steps steps;
    std::shared_ptr<Kestrel::Ecs::World> world = std::make_shared<Kestrel::Ecs::World>("Test World");
    std::shared_ptr<Ecs::CobbleWorld> cobble = std::make_shared<Ecs::CobbleWorld>(world);
    std::shared_ptr<Testing::RecordingStorage> storage = std::make_shared<Testing::RecordingStorage>(steps);
    std::shared_ptr<StepWindows> windows = std::make_shared<StepWindows>(steps);
    Kestrel::Engine::GameObject& subSystemsObject = Kestrel::Engine::GameObject::Create("GameSubSystems");
    GameSubSystems& subSystems = subSystemsObject.AddComponent<GameSubSystems>();
    Kestrel::CancellationTokenSource session;
    // The GameSubSystems pointer is an aliasing shared_ptr with an empty owner: it points at the
    // component but never deletes it, since the component belongs to its game object.
    std::shared_ptr<ConnectionErrorHandler> handler = std::make_shared<ConnectionErrorHandler>(
        std::make_shared<AppReloader>(cobble, std::make_shared<StepReloader>(steps, *world)), windows, cobble,
        std::make_shared<StepComics>(steps),
        std::shared_ptr<GameSubSystems>(std::shared_ptr<void>(), &subSystems),
        std::make_shared<StepFade>(steps), storage, std::make_shared<Testing::RecordingAnalyticsService>(steps),
        std::make_shared<StepLogger>(steps), session.Token());
    std::shared_ptr<Kestrel::DoorKeeper> doorKeeper = std::make_shared<Kestrel::DoorKeeper>();
    // Joins the door keeper and the handler: a lock taken here is what the handler's teardown
    // waits for.
    ReloadingLocker locker{doorKeeper, handler};
};

TEST_F(ConnectionErrorHandlerTest, WithNoLockEveryStepRunsAtOnceInOrder) {
    handler->HandleError();
    // No frame has run since the call, so with nothing locked the whole teardown happens inside
    // HandleError.
    EXPECT_EQ(steps, Network());
    EXPECT_TRUE(subSystemsObject.ActiveSelf());
    EXPECT_EQ(UnloadRequests(), 1u);
    EXPECT_TRUE(EngineLogged("Ошибка соединения с интернетом"));
    ASSERT_EQ(windows->windows.size(), 1u);
    EXPECT_EQ(windows->windows[0]->Kind(), ConnectionErrorKind::Connection);
}

TEST_F(ConnectionErrorHandlerTest, AHeldLockDelaysTheTeardownUntilItsLastHoldGoes) {
    // Two holds on the same locker. Disposing the first leaves one, and the teardown must still
    // wait.
    auto transition = locker.Lock();
    auto fade = locker.Lock();
    // A request that could not connect leads to the same steps as a call without an exception.
    handler->HandleError(std::make_exception_ptr(Kestrel::Engine::WebRequestException(
        Kestrel::Engine::WebRequestResult::ConnectionError, 0, "Cannot connect", "", {})));
    // Several frames pass, so this shows a real wait and not a delay of one frame.
    engine.RunFrames(3);
    EXPECT_THAT(steps, ElementsAre(ConnectionErrorHandler::RequestLine));
    transition->Dispose();
    engine.RunFrames(2);
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_EQ(UnloadRequests(), 0u);

    fade->Dispose();
    engine.RunFrame();
    EXPECT_EQ(steps, Network());
    EXPECT_EQ(UnloadRequests(), 1u);
}

TEST_F(ConnectionErrorHandlerTest, AnEndedSessionEndsAWaitingHandlingAndStopsANewOne) {
    auto transition = locker.Lock();
    handler->HandleError();
    // The session ends before the lock is released. When the lock opens nothing is left to
    // continue, so the request line stays the only step.
    session.Cancel();
    transition->Dispose();
    engine.RunFrames(2);
    EXPECT_THAT(steps, ElementsAre(ConnectionErrorHandler::RequestLine));
    EXPECT_EQ(UnloadRequests(), 0u);
}

TEST_F(ConnectionErrorHandlerTest, ALaterCallJoinsTheFirstAndTheButtonReloadsOnceAfterTheWorldIsDisposed) {
    auto transition = locker.Lock();
    handler->HandleError();
    // The second call comes during the wait and the third after the teardown. Neither may add a
    // line or a window, so the list still equals that of a single call.
    handler->HandleError();
    transition->Dispose();
    engine.RunFrame();
    handler->HandleError();
    EXPECT_EQ(steps, Network());
    ASSERT_EQ(windows->windows.size(), 1u);

    steps.clear();
    windows->windows[0]->Reload();
    // The second press must do nothing: the list below has room for one reload only.
    windows->windows[0]->Reload();
    EXPECT_THAT(steps, ElementsAre("reload, world disposed"));
}

TEST_F(ConnectionErrorHandlerTest, ALocalFaultIsNamedSoWithItsMessageAndOpensTheDataFaultWindow) {
    // An exception of the JSON reader means broken local data and not a lost connection, so it
    // gets other wording, another save reason and another kind of window.
    const auto unreadable =
        std::make_exception_ptr(Kestrel::Json::JsonException("stages/LOC_1: unexpected end of input"));
    handler->HandleError(unreadable);
    const std::string local = "из-за локальной ошибки: stages/LOC_1: unexpected end of input";
    // An assertion and not an expectation, because the next lines index into the list.
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[0], "Запрос отключения геймплея " + local);
    EXPECT_EQ(steps[1], "Отключение геймплея " + local);
    EXPECT_THAT(steps, ::testing::Contains(std::string("save: ") + ConnectionErrorHandler::LocalSaveReason));
    for (const std::string& line : steps) {
        EXPECT_EQ(line.find("отсутствия интернета"), std::string::npos) << line;
    }
    EXPECT_FALSE(EngineLogged("Ошибка соединения с интернетом"));
    EXPECT_TRUE(EngineLogged("unexpected end of input"));
    ASSERT_EQ(windows->windows.size(), 1u);
    EXPECT_EQ(windows->windows[0]->Kind(), ConnectionErrorKind::DataFault);
}

TEST_F(ConnectionErrorHandlerTest, AFailingSaveIsLoggedAndTheOtherStepsAndTheWindowStillCome) {
    storage->fail = true;
    handler->HandleError();
    // The storage, analytics and save entries are all absent: the failure ends that group of
    // steps, and the handling goes on with the comics.
    EXPECT_THAT(steps, ElementsAre(ConnectionErrorHandler::RequestLine, ConnectionErrorHandler::DisableLine,
                                   "comics", "fade", "window"));
    EXPECT_TRUE(EngineLogged("disk full"));
    EXPECT_EQ(UnloadRequests(), 1u);
}

}  // namespace
}  // namespace Cobbleton::App
