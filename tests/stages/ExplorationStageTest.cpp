#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/ContentBoot.h"
#include "app/ISceneLoader.h"
#include "app/interfaces/ISnapshotService.h"
#include "app/models/ModelsRepository.h"
#include "camera/IUiCamera.h"
#include "core/DoorKeeper.h"
#include "core/assets/DataAssetFields.h"
#include "core/assets/IAssetLoader.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "core/lifecycle/IFocusService.h"
#include "platform/addressables/ContentExceptions.h"
#include "platform/addressables/ContentSystem.h"
#include "platform/async/FrameWaits.h"
#include "platform/di/Container.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/content/EngineSceneLoader.h"
#include "platform/engine/injection/Context.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/nav/engine/NavigationComponents.h"
#include "quests/hints/IHintService.h"
#include "stages/Registration.h"
#include "stages/StageDataModel.h"
#include "stages/StageFakes.h"
#include "stages/StageTestSupport.h"
#include "stages/commands/StageCommands.h"
#include "stages/installers/GameplayInstaller.h"
#include "stages/installers/Registration.h"
#include "stages/teleports/TeleportComponents.h"
#include "stages/worldobjects/IWorldObjectRegistry.h"
#include "support/EngineHarness.h"
#include "support/QuietAnalyticEventsSender.h"
#include "support/QuietGameLogger.h"
#include "support/RecordingServices.h"
#include "ui/UIInstallers.h"
#include "world/ICobbleWorld.h"
#include "world/Registration.h"
#include "world/common/CommonTags.h"
#include "world/database/IRuntimeDatabase.h"

namespace Cobbleton::Testing {
namespace {

using Kestrel::CancellationToken;
using Kestrel::CancellationTokenIds;

class StillFocus final : public Kestrel::IFocusService {
public:
    Kestrel::Event<float>& OnFocusRegained() override { return regained; }
    Kestrel::Event<>& OnFocusLost() override { return lost; }
    void AllowApplicationReload() override {}
    Kestrel::Event<float> regained;
    Kestrel::Event<> lost;
};

class NoUiCamera final : public Kestrel::IUiCamera {
public:
    void Bind(Kestrel::Engine::Canvas&) override {}
};

class NoSnapshots final : public App::ISnapshotService {
public:
    void Load() override {}
    void Save() override {}
};

class NoAssets final : public Kestrel::IAssetLoader {
protected:
    Kestrel::Task<std::any> LoadContentAsync(std::string, Kestrel::AssetType,
                                             Kestrel::CancellationToken) override {
        co_return std::any();
    }
};

// Loads stage scenes from the pack's content and builds each one's scene context below the given
// container before its objects wake, as the boot scene's context runner does for the stages.
class PackSceneLoader final : public App::ISceneLoader {
public:
    PackSceneLoader(Kestrel::Engine::Runtime& runtime,
                    std::shared_ptr<Kestrel::Content::IContentSystem> content)
        : runtime(runtime), content(std::move(content)) {}

    Kestrel::Task<Kestrel::Content::SceneInstance> LoadSceneAsync(
        const Kestrel::Engine::AssetReference& reference, std::shared_ptr<Ui::ILoadingProgress>,
        Kestrel::CancellationToken token) override {
        auto& scenes = runtime.GetSceneManager();
        auto subscription =
            scenes.BeforeSceneAwake().Add([this](Kestrel::Engine::Scene scene) { Build(scene); });
        auto handle = content->LoadSceneAsync(reference.RuntimeKey(),
                                              Kestrel::Content::LoadSceneMode::Additive, true, 100);
        const auto done = [handle] { return handle.IsDone(); };
        co_await Kestrel::WaitUntil(done, token);
        scenes.BeforeSceneAwake().Remove(subscription);
        if (handle.OperationException()) {
            std::rethrow_exception(handle.OperationException());
        }
        co_return std::any_cast<Kestrel::Content::SceneInstance>(handle.Result());
    }
    Kestrel::Task<> UnloadSceneAsync(Kestrel::Content::SceneInstance scene,
                                     std::shared_ptr<Ui::ILoadingProgress>,
                                     Kestrel::CancellationToken token) override {
        auto handle = content->UnloadSceneAsync(scene);
        const auto done = [handle] { return handle.IsDone(); };
        co_await Kestrel::WaitUntil(done, token);
    }

    std::shared_ptr<Kestrel::Di::Container> parent;
    std::vector<Kestrel::Engine::SceneContext*> contexts;

private:
    void Build(const Kestrel::Engine::Scene& scene) {
        for (auto* root : scene.GetRootGameObjects()) {
            for (auto* context : root->GetComponentsInChildren<Kestrel::Engine::SceneContext>(true)) {
                context->Install(runtime, parent.get(), scene);
                context->GetContainer()->Inject(Kestrel::Engine::EngineObjectModel::ObjectPtrOf(scene));
                context->Start(runtime.Loop());
                contexts.push_back(context);
            }
        }
    }

    Kestrel::Engine::Runtime& runtime;
    std::shared_ptr<Kestrel::Content::IContentSystem> content;
};

// The pack's first exploration stage, loaded and readied through the stage loader of the
// gameplay installer, with the services of later subsystems as doubles.
class ExplorationStageTest : public ::testing::Test {
protected:
    ExplorationStageTest() {
        Kestrel::Engine::RegisterContextComponents();
        Kestrel::Nav::RegisterNavigationComponents();
        Kestrel::Ui::RegisterUiComponents();
        Ecs::RegisterComponents();
        Stages::RegisterComponents();
        Stages::RegisterStageInstallers();
    }
    ~ExplorationStageTest() override {
        session.Cancel();
        for (auto* context : scenes->contexts) {
            context->Teardown();
        }
        if (main) {
            if (auto world = main->TryResolve<Ecs::ICobbleWorld>()) {
                world->Dispose();
            }
            main->Teardown();
        }
        scenes->parent.reset();
    }

    void Frames(const std::function<bool()>& until, int limit = 200) {
        for (int i = 0; i < limit && !until(); ++i) {
            engine.RunFrame();
        }
    }

    void Boot() {
        auto boot = App::BootContentAsync(content, engine.runtime, {});
        Frames([&boot] { return boot.IsCompleted(); });
        ASSERT_TRUE(boot.IsCompletedSuccessfully()) << Kestrel::Engine::DescribeException(boot.Exception());
        auto* source = dynamic_cast<Kestrel::IDataAssetSource*>(engine.runtime.GetAssets().EditorData());
        ASSERT_NE(source, nullptr);
        stage = std::dynamic_pointer_cast<Stages::StageDataModel>(source->FindModel("LOC_1"));
        ASSERT_NE(stage, nullptr);

        main = Kestrel::Di::Container::Create();
        main->SetObjectModel(std::make_shared<Kestrel::Engine::EngineObjectModel>(engine.runtime));
        main->Bind<CancellationToken>().WithId(CancellationTokenIds::Session).FromInstance(session.Token());
        main->Bind<Kestrel::IDataStorage>().FromInstance(save.OpenStorage());
        main->Bind<App::ISceneLoader>().FromInstance(scenes);
        main->Bind<Content::ComicsAwaiter::IFactory>().FromInstance(comics);
        main->Bind<Ui::ILoadingUIController>().FromInstance(loading);
        main->Bind<Analytics::IAnalyticEventsSender>().FromInstance(
            std::make_shared<QuietAnalyticEventsSender>());
        main->Bind<Quest::IQuestService>().FromInstance(std::make_shared<QuietQuestService>());
        main->Bind<Audio::IMusicPlayer>().FromInstance(music);
        main->Bind<Audio::IAmbienceController>().FromInstance(music);
        main->Bind<Kestrel::IFocusService>().FromInstance(std::make_shared<StillFocus>());
        main->Bind<Kestrel::Analytics::IAnalyticsService>().FromInstance(
            std::make_shared<RecordingAnalyticsService>(steps));
        main->Bind<App::ILogger>().FromInstance(std::make_shared<QuietGameLogger>());
        main->Bind<App::ISnapshotService>().FromInstance(std::make_shared<NoSnapshots>());
        main->Bind<Quest::IHintService>().To<Quest::InertHintService>().AsSingle();
        main->Bind<Kestrel::IAssetLoader>().To<NoAssets>().AsSingle();
        main->Bind<Kestrel::IUiCamera>().To<NoUiCamera>().AsSingle();
        main->Bind<Kestrel::DoorKeeper>().AsSingle();
        auto models = std::make_shared<App::ModelsRepository>();
        models->AddModel(stage);
        main->Bind<App::IModelsRepository>().FromInstance(models);
        Stages::GameplayInstaller gameplay;
        gameplay.startStageId = "LOC_1";
        main->Install(gameplay);
        main->Start(&engine.frames.loop);
        scenes->parent = main;
    }

    Kestrel::Engine::Testing::TempFolder data;
    Kestrel::Testing::EngineHarness engine{
        Kestrel::Engine::RuntimeOptions{COBBLETON_ASSETS_DIR, data.Path()}};
    std::shared_ptr<Kestrel::Content::ContentSystem> content =
        std::make_shared<Kestrel::Content::ContentSystem>(
            engine.frames.loop,
            Kestrel::Content::ContentSettings{COBBLETON_ASSETS_DIR, {}, data.Path() / "content", 0}, nullptr,
            std::make_shared<Kestrel::Engine::EngineSceneLoader>(engine.runtime));
    SaveFolder save;
    Journal journal;
    std::vector<std::string> steps;
    Kestrel::CancellationTokenSource session;
    std::shared_ptr<PackSceneLoader> scenes = std::make_shared<PackSceneLoader>(engine.runtime, content);
    std::shared_ptr<FakeComics> comics = std::make_shared<FakeComics>(journal);
    std::shared_ptr<FakeLoadingUI> loading = std::make_shared<FakeLoadingUI>(journal);
    std::shared_ptr<RecordingMusic> music = std::make_shared<RecordingMusic>(journal);
    std::shared_ptr<Stages::StageDataModel> stage;
    std::shared_ptr<Kestrel::Di::Container> main;
};

TEST_F(ExplorationStageTest, ThePacksFirstStageLoadsItsTeleportsFromOneTemplateAndSavesItsState) {
    Boot();
    ASSERT_NE(main, nullptr);
    const Stages::StageEntry entry("LOC_1", Stages::EntryPoint::Default);
    auto load =
        main->Resolve<Stages::LoadStageCommand::Factory>()->Create(entry)->ExecuteAsync(session.Token());
    Frames([&load] { return load.IsCompleted(); });
    ASSERT_TRUE(load.IsCompletedSuccessfully()) << Kestrel::Engine::DescribeException(load.Exception());
    auto readyCommand = main->Resolve<Stages::ReadyStageCommand::Factory>()->Create(entry);
    auto ready = readyCommand->ExecuteAsync(session.Token());
    Frames([&ready] { return ready.IsCompleted(); });
    ASSERT_TRUE(ready.IsCompletedSuccessfully()) << Kestrel::Engine::DescribeException(ready.Exception());
    EXPECT_TRUE(readyCommand->PlayingComicsTask().IsCompletedSuccessfully());

    auto world = main->Resolve<Ecs::ICobbleWorld>();
    EXPECT_TRUE(world->IsWorldReady());
    Kestrel::Ecs::World& ecs = world->Get();
    EXPECT_FALSE(ecs.Filter().With<Ecs::Initialization::LoadingCompleteFlag>().Build().IsEmpty());
    std::vector<std::string> teleports;
    auto& spawned = ecs.Filter().With<Stages::TeleportComponent>().Build();
    for (Kestrel::Ecs::Entity entity : spawned) {
        const auto& teleport = ecs.GetStash<Stages::TeleportComponent>().Get(entity);
        teleports.push_back(teleport.id + " to " + teleport.destination.id);
    }
    EXPECT_EQ(teleports, (std::vector<std::string>{"TELEPORT_LOC_1 to LOC_1", "TELEPORT_LOC_1 to LOC_1"}));
    const std::vector<Kestrel::Ecs::Entity>* listed = nullptr;
    ASSERT_TRUE(main->Resolve<Stages::IWorldObjectRegistry>()->TryGet("TELEPORT_LOC_1", listed));
    EXPECT_EQ(listed->size(), 2u);
    EXPECT_TRUE(main->Resolve<Ecs::Database::IRuntimeDatabase>()->Has("TELEPORT_LOC_1"));

    // The focus loss saves every cached chunk.
    engine.events.Enqueue(Kestrel::Engine::FocusEvent{false});
    engine.RunFrame();
    const auto file = save.Folder() / "stages" / "LOC_1.json";
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"exploration\""), std::string::npos) << text.str();
}

}  // namespace
}  // namespace Cobbleton::Testing
