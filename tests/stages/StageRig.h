/*
 * Assembles a real StageLoader, world and state storage with doubles around them, so a test can
 * load, enter and leave stages by running frames. The loader asks the fake scene loader for a
 * scene, which calls back into Populate to build the model, system groups and lifecycle for that
 * scene's key. The parts share one journal, one session token source and one stage token source.
 * The order in which the rig's members are declared matters, because later ones are built from
 * earlier ones.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/async/CancellationToken.h"
#include "platform/ecs/World.h"
#include "stages/CurrentStageProvider.h"
#include "stages/HomeStageModel.h"
#include "stages/StageDataModel.h"
#include "stages/StageFakes.h"
#include "stages/StageLifecycle.h"
#include "stages/StageLoader.h"
#include "stages/StageStateRepository.h"
#include "stages/StageTestSupport.h"
#include "stages/StageTokenSource.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/records/ExplorationStageState.h"
#include "support/EngineHarness.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/common/LoadingCompleteTrackSystem.h"
#include "world/common/destroy/DestroyOnDisposeSystem.h"

namespace Cobbleton::Testing {

// An exploration stage's model as far as the stage loader sees it: it makes its state on the
// first visit.
class TestStageModel final : public Stages::StageModel {
protected:
    void EnsureStageState() override {
        // Without this check a second visit would replace the stored state with an empty one and
        // lose its progress.
        if (!StageStateRepository()->HasStageState(CurrentStageId())) {
            StageStateRepository()->SetStageState(
                std::make_shared<Stages::ExplorationStageState>(CurrentStageId()));
        }
    }
};

// The view of a scene that carries no stage model provider.
class PlainView final : public Kestrel::Engine::Component {};

// The stage loader over a real world, real storage and a fake scene loader, with each stage "scene"
// built as its stage container would build it: the model, its two groups and its lifecycle.
struct StageRig {
    StageRig() {
        // Tests run frames on the engine only, so the world has to be updated from there.
        ecs->SetDrivenByEngine(true);
        scenes = std::make_shared<FakeSceneLoader>(
            engine.runtime.GetSceneManager(), journal,
            [this](Kestrel::Engine::GameObject& root, const std::string& key) { Populate(root, key); });
        loader = std::make_shared<Stages::StageLoader>(scenes, current, world, repository, comics, tokens);
    }
    ~StageRig() {
        // Cancels before the world is disposed, so work still waiting on the session is told to
        // stop while the world exists. The members are destroyed only after this body.
        session.Cancel();
        ecs->Dispose();
    }

    template <class T = Stages::ExplorationStageDataModel>
    std::shared_ptr<T> Model(const std::string& id) {
        auto model = std::make_shared<T>();
        model->SetName(id);
        // The id doubles as the scene key, and Populate chooses what to build by that key.
        // LOC_HOME therefore needs HomeStageDataModel as T, and NO_PROVIDER asks for a scene
        // without a model.
        model->sceneReference.key = id;
        return model;
    }

    // Runs frames until the task ends (at most `limit`).
    template <class TTask>
    void RunUntil(const TTask& task, int limit = 20) {
        // A task that is already complete runs no frame. Reaching the limit is not an error here,
        // so the caller must check the task.
        for (int i = 0; i < limit && !task.IsCompleted(); ++i) {
            engine.RunFrame();
        }
    }

    int Count(const std::string& line) const {
        // Compares whole lines, so "open LOC_1" does not count "loading LOC_1 1 get state".
        return static_cast<int>(std::count(journal.begin(), journal.end(), line));
    }

    void Populate(Kestrel::Engine::GameObject& root, const std::string& key) {
        if (key == "NO_PROVIDER") {
            root.AddComponent<PlainView>();
            // Leaves before a model, groups or a lifecycle exist, so the loader finds a root with
            // nothing to offer it.
            return;
        }
        std::shared_ptr<Stages::StageModel> model;
        auto stageGroup = GroupBuilder(Ecs::SystemGroupIds::Stage)
                              .Initializer(std::make_shared<Ecs::Common::Destroy::DestroyOnDisposeSystem>())
                              .Late(std::make_shared<Ecs::Initialization::LoadingCompleteTrackSystem>())
                              .Build();
        auto uiGroup = GroupBuilder(Ecs::SystemGroupIds::Ui).Build();
        if (key == "LOC_HOME") {
            auto home = std::make_shared<Stages::HomeStageModel>();
            root.AddComponent<Stages::HomeStageView>().Construct(home);
            model = home;
        } else {
            model = std::make_shared<TestStageModel>();
            root.AddComponent<ProviderView>().model = model;
        }
        // Both kinds of model are wired here, after the view already holds them. The work has to
        // finish inside Populate, because the loader receives the scene right after it returns.
        model->Construct(world, current, stageGroup, uiGroup, loading, repository, analytics,
                         session.Token());
        lifecycles.push_back(
            std::make_shared<Stages::StageLifecycle>(quests, music, music, world, tokens->Token()));
        lifecycles.back()->Initialize();
        // Loading the same key again replaces its pair, while the earlier lifecycle stays in
        // `lifecycles`.
        groups[key] = {stageGroup, uiGroup};
    }

    // Carries the model for stages other than home; Populate sets the public field right after
    // adding the component.
    class ProviderView final : public Kestrel::Engine::Component, public Stages::IStageModelProvider {
    public:
        std::shared_ptr<Stages::StageModel> Model() const override { return model; }
        std::shared_ptr<Stages::StageModel> model;
    };

    // Declared first and so destroyed last: the doubles below hold raw pointers to it and may
    // write until they are gone.
    Journal journal;
    Kestrel::Testing::EngineHarness engine;
    SaveFolder save;
    // Must come before `tokens`, which is built from this source's token.
    Kestrel::CancellationTokenSource session;
    std::shared_ptr<Kestrel::Ecs::World> ecs = MakeWorld();
    std::shared_ptr<Ecs::CobbleWorld> world = std::make_shared<Ecs::CobbleWorld>(ecs);
    std::shared_ptr<Stages::StageStateRepository> repository =
        std::make_shared<Stages::StageStateRepository>(save.OpenStorage());
    std::shared_ptr<Stages::CurrentStageProvider> current = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<Stages::StageTokenSource> tokens =
        std::make_shared<Stages::StageTokenSource>(session.Token());
    std::shared_ptr<FakeLoadingUI> loading = std::make_shared<FakeLoadingUI>(journal);
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>(journal);
    std::shared_ptr<FakeComics> comics = std::make_shared<FakeComics>(journal);
    std::shared_ptr<RecordingQuests> quests = std::make_shared<RecordingQuests>(journal);
    std::shared_ptr<RecordingMusic> music = std::make_shared<RecordingMusic>(journal);
    // Empty until the constructor body runs, since it needs the engine's scene manager and the
    // Populate callback. The loader follows because it takes this pointer.
    std::shared_ptr<FakeSceneLoader> scenes;
    std::shared_ptr<Stages::StageLoader> loader;
    std::vector<std::shared_ptr<Stages::StageLifecycle>> lifecycles;
    // For each scene key, the stage group comes first and the UI group second.
    std::map<std::string, std::pair<std::shared_ptr<Ecs::Systems::WorldSystemGroup>,
                                    std::shared_ptr<Ecs::Systems::WorldSystemGroup>>>
        groups;
};

}  // namespace Cobbleton::Testing
