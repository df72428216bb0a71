/*
 * Drives an exploration stage model through activation, a second visit, navigation scans and
 * disposal, with a real path finder component and fakes for the loading screen and the analytics.
 * The fixture hands the model its world, repository and system groups and names the stage LOC_1 in
 * both the provider and the data model. The tests start a task and step engine frames by hand,
 * then read the outcome from the repository, the journal, the captured console lines and the
 * scan's marker in the world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/LogCapture.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "stages/CurrentStageProvider.h"
#include "stages/StageDataModel.h"
#include "stages/StageFakes.h"
#include "stages/StageStateRepository.h"
#include "stages/StageTestSupport.h"
#include "stages/exploration/ExplorationStageModel.h"
#include "stages/records/ExplorationStageState.h"
#include "support/EngineHarness.h"
#include "support/QuietGameLogger.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/common/CommonTags.h"
#include "world/common/LoadingCompleteTrackSystem.h"
#include "world/common/NavigationScanInProgress.h"

namespace Cobbleton::Testing {
namespace {

// An exploration stage without tiles over a ground the path finder scans.
class ExplorationStageModelTest : public ::testing::Test {
protected:
    ExplorationStageModelTest() {
        ecs->SetDrivenByEngine(true);
        auto& ground = Kestrel::Engine::GameObject::Create("Ground");
        ground.AddComponent<Kestrel::Engine::BoxCollider>().SetSize({10, 1, 10});
        auto& finder = Kestrel::Engine::GameObject::Create("PathFinder")
                           .AddComponent<Kestrel::Nav::PathFinderComponent>();
        // shared_from_this gives a pointer to a base type, so it is cast back; the fixture then
        // shares ownership of the component with the model.
        pathFinder = std::dynamic_pointer_cast<Kestrel::Nav::PathFinderComponent>(finder.shared_from_this());
        model = std::make_shared<Stages::ExplorationStageModel>(
            std::make_shared<QuietGameLogger>(), pathFinder,
            std::make_shared<Stages::ExplorationStageModel::TileNodeMap>(), Stages::TileNode{});
        model->Construct(world, current,
                         GroupBuilder(Ecs::SystemGroupIds::Stage)
                             .Late(std::make_shared<Ecs::Initialization::LoadingCompleteTrackSystem>())
                             .Build(),
                         GroupBuilder(Ecs::SystemGroupIds::Ui).Build(), loading, repository, analytics,
                         session.Token());
        current->SetStage("LOC_1");
        stage->SetName("LOC_1");
    }
    // The model goes first, while its world and token are still usable. After the disposal test
    // this is a second Dispose, so the model has to accept being disposed twice.
    ~ExplorationStageModelTest() override {
        model->Dispose();
        session.Cancel();
        ecs->Dispose();
    }

    bool Scanning() { return !ecs->Filter().With<Ecs::Common::NavigationScanInProgress>().Build().IsEmpty(); }
    // Counts lines, not occurrences: a line holding the text twice adds one.
    int Lines(const std::string& part) {
        int count = 0;
        for (const auto& line : console.Lines()) {
            count += line.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    // Declared before the engine, so it is constructed earlier and destroyed later than the engine
    // whose output it captures.
    Kestrel::Engine::Testing::LogCapture console;
    Kestrel::Testing::EngineHarness engine;
    SaveFolder save;
    Journal journal;
    Kestrel::CancellationTokenSource session;
    std::shared_ptr<World> ecs = MakeWorld();
    std::shared_ptr<Ecs::CobbleWorld> world = std::make_shared<Ecs::CobbleWorld>(ecs);
    std::shared_ptr<Stages::CurrentStageProvider> current = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<Stages::StageStateRepository> repository =
        std::make_shared<Stages::StageStateRepository>(save.OpenStorage());
    std::shared_ptr<FakeLoadingUI> loading = std::make_shared<FakeLoadingUI>(journal);
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>(journal);
    std::shared_ptr<Stages::ExplorationStageDataModel> stage =
        std::make_shared<Stages::ExplorationStageDataModel>();
    std::shared_ptr<Kestrel::Nav::PathFinderComponent> pathFinder;
    std::shared_ptr<Stages::ExplorationStageModel> model;
};

TEST_F(ExplorationStageModelTest, AFirstVisitMakesTheStateAndTheActivationRestoresItThroughAScan) {
    auto activation = model->Activate(stage, session.Token());
    // At most 60 frames are run, so a task that hangs fails the assertion below instead of
    // blocking the run.
    for (int i = 0; i < 60 && !activation.IsCompleted(); ++i) {
        engine.RunFrame();
    }
    ASSERT_TRUE(activation.IsCompletedSuccessfully())
        << Kestrel::Engine::DescribeException(activation.Exception());
    const auto state = repository->GetExplorationStageState("LOC_1");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->type, "exploration");
    EXPECT_TRUE(state->tiles.empty());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "text Восстанавливаем состояние"), journal.end());
    EXPECT_EQ(loading->lastSegment, 2);
    EXPECT_EQ(Lines("Время анимации открытии тайла: 0."), 1);
    EXPECT_GE(Lines("Прогресс сканирования навигации"), 1);
    EXPECT_FALSE(Scanning()) << "the marker goes with the scan";

    // A second visit keeps the saved state.
    state->playtime = 7;
    // The deactivation is not awaited: the next activation starts before any further frame. A
    // state made anew there would lose the 7 written above.
    model->Deactivate().Forget();
    auto again = model->Activate(stage, session.Token());
    for (int i = 0; i < 60 && !again.IsCompleted(); ++i) {
        engine.RunFrame();
    }
    EXPECT_EQ(repository->GetExplorationStageState("LOC_1")->playtime, 7);
}

TEST_F(ExplorationStageModelTest, ALaterScanCancelsOneStillWaitingSoOnlyOneCompletes) {
    auto first = model->ScanNavigation(session.Token(), 0.5f);
    EXPECT_TRUE(Scanning());
    engine.RunFrames(5);
    auto second = model->ScanNavigation(session.Token(), 0.5f);
    for (int i = 0; i < 120 && !second.IsCompleted(); ++i) {
        engine.RunFrame();
        // The marker may not drop out between the first scan's cancellation and the second's end.
        EXPECT_TRUE(Scanning() || second.IsCompleted());
    }
    EXPECT_TRUE(first.IsCompletedSuccessfully()) << "a cancelled wait ends quietly";
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    // One line for two scans shows that the cancelled one never reached the log.
    EXPECT_EQ(Lines("Время анимации открытии тайла: 0.5."), 1);
    EXPECT_FALSE(Scanning());
}

TEST_F(ExplorationStageModelTest, DisposingTheModelEndsAWaitingScanAndItsMarker) {
    auto scan = model->ScanNavigation(session.Token(), 1.0f);
    engine.RunFrame();
    // No frame runs after this, so the scan has to end inside Dispose itself.
    model->Dispose();
    EXPECT_TRUE(scan.IsCompleted());
    EXPECT_FALSE(Scanning());
    // The text leaves out the duration, so a line with any number would count.
    EXPECT_EQ(Lines("Время анимации открытии тайла"), 0);
}

}  // namespace
}  // namespace Cobbleton::Testing
