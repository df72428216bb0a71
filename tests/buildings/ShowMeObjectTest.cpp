#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "buildings/records/ShowMeObjectState.h"
#include "buildings/showme/ShowMeObject.h"
#include "core/assets/IAssetLoader.h"
#include "platform/engine/objects/GameObject.h"
#include "stages/CurrentStageProvider.h"
#include "stages/StageStateRepository.h"
#include "stages/StageTestSupport.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "support/EngineHarness.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/actions/ActionComponent.h"
#include "world/actions/ActionsFactory.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/destroy/DestroyOnDisposeSystem.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/database/MemoryRuntimeDatabase.h"
#include "world/extensions/EntityExtensions.h"
#include "world/handlers/HandlerComponents.h"

namespace Cobbleton::Testing {
namespace {

using Ecs::Handlers::HandlerComponent;
using Ecs::Handlers::HandlerPerformedFlag;

class NoAssets final : public Kestrel::IAssetLoader {
protected:
    Kestrel::Task<std::any> LoadContentAsync(std::string, Kestrel::AssetType, Kestrel::CancellationToken) override {
        // Each load ends with an empty value; the loader is there because the actions factory
        // takes one.
        co_return std::any();
    }
};

// The handler framework as far as show-me objects rely on it: an active handler runs its actions
// once, is marked performed, and its owner is to be saved again.
class HandlerFrameworkDouble final : public Ecs::Systems::SimpleUpdateSystem<HandlerComponent> {
protected:
    Kestrel::Ecs::FilterBuilder& OnPrepareMainFilter(Kestrel::Ecs::FilterBuilder& builder) override {
        // This filter is what makes a handler run once. A handler restored as performed never gets
        // past it, so its actions add no request.
        return builder.Without<HandlerPerformedFlag>();
    }
    void Process(Kestrel::Ecs::Entity entity, HandlerComponent& handler, float) override {
        Kestrel::Ecs::World& world = *World();
        // Relies on the handler entity carrying its actions beside the HandlerComponent. They act
        // on the target stored with them, which is not the handler entity itself.
        const auto& actions = world.GetStash<Ecs::Actions::ActionComponent>().Get(entity);
        for (const auto& action : actions.actions) {
            action->DoAction(world, actions.target);
        }
        world.GetStash<HandlerPerformedFlag>().Set(entity, {});
        Ecs::Extensions::SetDirty(handler.target);
    }
};

// A placed show-me object loaded with the stage: its spawn and serialization systems in their phases.
class ShowMeObjectTest : public ::testing::Test {
protected:
    // The stage set on the provider and the stage state put in the repository must bear the same
    // id, as the object is looked up under the current stage. Frames come from RunFrame alone,
    // since the engine is told not to drive the world.
    ShowMeObjectTest() {
        ecs->SetDrivenByEngine(false);
        stageProvider->SetStage("LOC_1");
        model->SetName("SH_FIRST");
        model->showMe->showMeObjects.resize(1);
        model->showMe->lockInputDuringShowMe = true;
        repository->SetStageState(std::make_shared<Stages::ExplorationStageState>("LOC_1"));
    }
    ~ShowMeObjectTest() override {
        // The spawn system holds this session's token, so the session is cancelled before the
        // world it works on is disposed.
        session.Cancel();
        ecs->Dispose();
    }

    // Can be called again within a test once the former group and object are gone; group and
    // object then refer to the newest load. A record to be restored must be in the repository
    // before the call, because the frame at the end already spawns the handler.
    void Load() {
        auto spawn = std::make_shared<Buildings::ShowMeObjectSpawnSystem>(conditions, actions);
        spawn->Construct(database, registry, repository, stageProvider, session.Token());
        auto serialization = std::make_shared<Buildings::ShowMeObjectSerializationSystem>();
        serialization->Construct(repository, stageProvider);
        // The spawn system stands before the double, so a single frame is enough to create the
        // handler and perform it. Serialization runs late, after both.
        group = GroupBuilder(Ecs::SystemGroupIds::Stage)
                    .Initializer(std::make_shared<Ecs::Common::Destroy::DestroyOnDisposeSystem>())
                    .Update(spawn)
                    .Update(std::make_shared<HandlerFrameworkDouble>())
                    .Late(serialization)
                    .Build();
        cobble.PushSystems(group);

        auto& root = Kestrel::Engine::GameObject::Create("ShowMe");
        object = ecs->CreateEntity();
        Buildings::ShowMeObject data;
        data.dataModel = model;
        data.transform = &root.GetTransform();
        ecs->GetStash<Buildings::ShowMeObject>().Set(object, data);
        // The record is keyed by this id together with the stage and the model's name; Saved and
        // SaveHandler use the same "show-1".
        ecs->GetStash<Ecs::UniqueId::UniqueIdComponent>().Set(object, {"show-1"});
        RunFrame(*ecs);
    }

    // Gives a null entity when there is no handler. With several it would give the last one
    // visited, so the tests keep one object at a time.
    Entity Handler() {
        Entity found;
        for (Entity entity : ecs->Filter().With<HandlerComponent>().Build()) {
            found = entity;
        }
        return found;
    }
    int Requests() {
        int count = 0;
        for (Entity entity : ecs->Filter().With<Ecs::Actions::ShowMeRequest>().Build()) {
            (void)entity;
            ++count;
        }
        return count;
    }
    // Null means either that no record exists or that the record is of another type.
    std::shared_ptr<Buildings::ShowMeObjectState> Saved() {
        std::shared_ptr<Cobbleton::World::WorldObjectState> saved;
        if (!repository->TryGetObjectState("LOC_1", "SH_FIRST", "show-1", saved)) {
            return nullptr;
        }
        return std::dynamic_pointer_cast<Buildings::ShowMeObjectState>(saved);
    }
    void SaveHandler(const std::string& id, bool performed) {
        auto state = std::make_shared<Buildings::ShowMeObjectState>("SH_FIRST", "show-1");
        auto handler = std::make_shared<Cobbleton::World::HandlerState>();
        handler->id = id;
        handler->isPerformed = performed;
        state->handlers.push_back(handler);
        repository->AddObjectState("LOC_1", state);
    }

    // Members are built in this order and destroyed in reverse, so the engine harness outlives
    // everything else. The save folder must come before the repository that opens its storage, and
    // the world before the CobbleWorld built on it.
    Kestrel::Testing::EngineHarness engine;
    SaveFolder save;
    Kestrel::CancellationTokenSource session;
    std::shared_ptr<World> ecs = MakeWorld();
    Ecs::CobbleWorld cobble{ecs};
    std::shared_ptr<Ecs::Database::MemoryRuntimeDatabase> database =
        std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    std::shared_ptr<Stages::WorldObjectRegistry> registry = std::make_shared<Stages::WorldObjectRegistry>();
    std::shared_ptr<Stages::StageStateRepository> repository =
        std::make_shared<Stages::StageStateRepository>(save.OpenStorage());
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditions =
        std::make_shared<Ecs::Conditions::ConditionsFactory>(nullptr);
    std::shared_ptr<Ecs::Actions::ActionsFactory> actions =
        std::make_shared<Ecs::Actions::ActionsFactory>(nullptr, std::make_shared<NoAssets>());
    std::shared_ptr<Buildings::ShowMeObjectDataModel> model = std::make_shared<Buildings::ShowMeObjectDataModel>();
    std::shared_ptr<Ecs::Systems::WorldSystemGroup> group;
    Entity object;
};

TEST_F(ShowMeObjectTest, ANewObjectShowsItsTargetsOnceAndIsSavedPerformed) {
    Load();
    ASSERT_TRUE(ecs->GetStash<Buildings::ShowMeObjectComponent>().Has(object));
    const Entity handler = Handler();
    ASSERT_FALSE(handler.IsNull());
    EXPECT_EQ(ecs->GetStash<HandlerComponent>().Get(handler).id, "SH_FIRST") << "the handler bears the model's id";
    EXPECT_TRUE(ecs->GetStash<HandlerPerformedFlag>().Has(handler));
    ASSERT_EQ(Requests(), 1);
    for (Entity request : ecs->Filter().With<Ecs::Actions::ShowMeRequest>().Build()) {
        EXPECT_TRUE(ecs->GetStash<Ecs::Actions::ShowMeRequest>().Get(request).lockInputDuringShowMe);
    }
    // In the second frame the handler is already flagged as performed, so the count of 1 shows
    // both that no new request was made and that the first is still there.
    RunFrame(*ecs);
    EXPECT_EQ(Requests(), 1) << "shown once";
    const auto saved = Saved();
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->handlers.size(), 1u);
    EXPECT_EQ(saved->handlers[0]->id, "SH_FIRST");
    EXPECT_TRUE(saved->handlers[0]->isPerformed);
}

// A saved handler restores as saved when it bears the model's id; under any other id (or with none
// saved) the handler starts as new rather than failing the load.
TEST_F(ShowMeObjectTest, ASavedHandlerRestoresByTheModelsIdAndAnyOtherStartsNew) {
    struct Case {
        const char* name;
        const char* savedId;
        bool savedPerformed;
        // The number of show-me requests expected after loading: 0 when the saved handler counts
        // as performed, 1 when it has to run.
        int requests;
    };
    for (const Case& row : {Case{"performed", "SH_FIRST", true, 0}, Case{"other id", "SH_OTHER", true, 1},
                            Case{"not performed", "SH_FIRST", false, 1}}) {
        SCOPED_TRACE(row.name);
        // Each row gets a new stage state, so that the record written next is the one its load
        // restores.
        repository->SetStageState(std::make_shared<Stages::ExplorationStageState>("LOC_1"));
        SaveHandler(row.savedId, row.savedPerformed);
        Load();
        const Entity handler = Handler();
        ASSERT_FALSE(handler.IsNull());
        // True in each row, though for different reasons: the flag is either restored from the
        // record or set by the double during Load. The request count is what tells the two apart.
        EXPECT_TRUE(ecs->GetStash<HandlerPerformedFlag>().Has(handler));
        EXPECT_EQ(Requests(), row.requests);
        // The old group is taken out before the next row pushes its own. The teardown must also
        // clear the request, as the third row expects 1 again and not 2.
        cobble.RemoveSystems(group);
        ecs->DisposeEntity(object);
        RunFrame(*ecs);
        EXPECT_FALSE(ecs->IsAlive(handler)) << "the handler goes with its object";
    }
}

}  // namespace
}  // namespace Cobbleton::Testing
