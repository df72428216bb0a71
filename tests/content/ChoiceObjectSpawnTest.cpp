/*
 * Runs one choice object through two loads of the same stage and checks what the answer given in
 * the first leaves for the second. The constructor puts the spawn, action, serialization and
 * destroy systems into one world, which the tests step a frame at a time. Place() offers a scene
 * object to the spawn system, Answer() raises a request for the action system, and Saved() reads
 * back the record that serialization wrote. Both loads share one repository, so the record carries
 * the answer across, and Reload() has to come between them.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "buildings/components/BuildingComponents.h"
#include "content/choice/ChoiceObject.h"
#include "content/records/ChoiceObjectState.h"
#include "core/assets/IAssetLoader.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "stages/CurrentStageProvider.h"
#include "stages/StageStateRepository.h"
#include "stages/StageTestSupport.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "support/EngineHarness.h"
#include "units/collision/CollisionComponents.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/actions/ActionsFactory.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/database/MemoryRuntimeDatabase.h"
#include "world/uniqueid/UniqueIdComponent.h"

namespace Cobbleton::Testing {
namespace {

using namespace Content;

// Answers a load with an empty std::any, on which a std::any_cast to an asset type would throw.
// The model in these tests holds just a remove action, so no real asset is supplied.
class NoAssets final : public Kestrel::IAssetLoader {
protected:
    Kestrel::Task<std::any> LoadContentAsync(std::string, Kestrel::AssetType, Kestrel::CancellationToken) override {
        co_return std::any();
    }
};

// A choice object whose second answer removes it, spawned through the stage's spawn base with its
// action and serialization systems; Place() puts a scene object with the unique id "choice-1".
class ChoiceObjectSpawnTest : public ::testing::Test {
protected:
    ChoiceObjectSpawnTest() {
        ecs->SetDrivenByEngine(false);
        stageProvider->SetStage("LOC_1");
        model->SetName("CHO_STRANGER");
        // Only the second answer gets an action. The list of the first stays empty, which is why
        // Answer1 leaves the object alive.
        model->actions2.push_back(std::make_shared<RemoveObjectActionData>());
        repository->SetStageState(std::make_shared<Stages::ExplorationStageState>("LOC_1"));
        auto spawn = std::make_shared<ChoiceObjectSpawnSystem>(actions);
        spawn->Construct(database, registry, repository, stageProvider, session.Token());
        // Serialization is in Late and destruction in Cleanup, so a removed object is recorded
        // while its entity still exists.
        cobble.PushSystems(GroupBuilder(Ecs::SystemGroupIds::Stage)
                               .Update(spawn)
                               .Update(std::make_shared<ChoiceObjectActionSystem>())
                               .Late(std::make_shared<ChoiceObjectSerializationSystem>(repository, stageProvider))
                               .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
                               .Build());
    }
    ~ChoiceObjectSpawnTest() override {
        // The spawn system was given this session's token, so the session is cancelled while the
        // world still exists.
        session.Cancel();
        ecs->Dispose();
    }

    // The pointers borrow from the scene and own nothing. The entity may already be dead when
    // Place() returns, so a test checks IsAlive() before it reads the components.
    struct Placed {
        Entity entity;
        Kestrel::Engine::Collider* collider = nullptr;
        Kestrel::Engine::GameObject* zone = nullptr;
    };
    // The next load of the stage: the earlier object's registration goes with its stage.
    void Reload() { registry->RemoveAll({"CHO_STRANGER"}); }
    Placed Place() {
        auto& root = Kestrel::Engine::GameObject::Create("Stranger");
        Placed placed;
        placed.collider = &root.AddComponent<Kestrel::Engine::BoxCollider>();
        placed.zone = &Kestrel::Engine::GameObject::Create("Zone", &root.GetTransform());
        ChoiceObject data;
        data.model = model;
        data.gameObject = &root;
        data.physics = placed.collider;
        data.interactZoneVisual = placed.zone;
        placed.entity = ecs->CreateEntity();
        ecs->GetStash<ChoiceObject>().Set(placed.entity, data);
        ecs->GetStash<Ecs::UniqueId::UniqueIdComponent>().Set(placed.entity, {"choice-1"});
        // The spawn system handles the new entity in this frame. If the saved record says removed,
        // the Cleanup of the same frame destroys the entity again.
        RunFrame(*ecs);
        return placed;
    }
    // Gives null when there is no record, and also when the record is of another type, because the
    // cast then fails.
    std::shared_ptr<ChoiceObjectState> Saved() {
        std::shared_ptr<Cobbleton::World::WorldObjectState> saved;
        if (!repository->TryGetObjectState("LOC_1", "CHO_STRANGER", "choice-1", saved)) {
            return nullptr;
        }
        return std::dynamic_pointer_cast<ChoiceObjectState>(saved);
    }
    void Answer(Entity entity, ChoiceOption option) {
        // The request is set before a whole frame runs, so on return the actions, the record and
        // any removal are done.
        ecs->GetStash<ChoiceObjectActionRequest>().Set(entity, {option});
        RunFrame(*ecs);
    }

    Kestrel::Testing::EngineHarness engine;
    SaveFolder save;
    Kestrel::CancellationTokenSource session;
    std::shared_ptr<World> ecs = MakeWorld();
    Ecs::CobbleWorld cobble{ecs};
    std::shared_ptr<Ecs::Database::MemoryRuntimeDatabase> database =
        std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    std::shared_ptr<Stages::WorldObjectRegistry> registry = std::make_shared<Stages::WorldObjectRegistry>();
    // Has to stay below `save`: members are initialised in declaration order and this one calls
    // OpenStorage() on it. In the same way `cobble` has to follow `ecs`.
    std::shared_ptr<Stages::StageStateRepository> repository =
        std::make_shared<Stages::StageStateRepository>(save.OpenStorage());
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<Ecs::Actions::ActionsFactory> actions =
        std::make_shared<Ecs::Actions::ActionsFactory>(nullptr, std::make_shared<NoAssets>());
    std::shared_ptr<ChoiceObjectDataModel> model = std::make_shared<ChoiceObjectDataModel>();
};

TEST_F(ChoiceObjectSpawnTest, ARemovingAnswerIsSavedAndTheObjectIsGoneAtTheNextLoad) {
    const Placed first = Place();
    ASSERT_TRUE(ecs->GetStash<Buildings::ChoiceObjectComponent>().Has(first.entity));
    EXPECT_TRUE(ecs->GetStash<Units::CollisionTarget>().Has(first.entity));
    EXPECT_EQ(Saved(), nullptr) << "no record before an answer";
    Answer(first.entity, ChoiceOption::Answer2);
    EXPECT_FALSE(ecs->IsAlive(first.entity));
    ASSERT_NE(Saved(), nullptr);
    EXPECT_TRUE(Saved()->isRemoved);

    // The second Place() uses the unique id "choice-1" again, so the first registration has to go
    // before it.
    Reload();
    const Placed again = Place();
    EXPECT_FALSE(ecs->IsAlive(again.entity));
}

TEST_F(ChoiceObjectSpawnTest, AKeptAnswerComesBackInertAtTheNextLoad) {
    const Placed first = Place();
    Answer(first.entity, ChoiceOption::Answer1);
    ASSERT_TRUE(ecs->IsAlive(first.entity));
    // An answer without actions still writes a record. Its presence alone makes the next load
    // inert, while isRemoved decides whether the object goes altogether.
    ASSERT_NE(Saved(), nullptr);
    EXPECT_FALSE(Saved()->isRemoved);

    Reload();
    const Placed again = Place();
    ASSERT_TRUE(ecs->IsAlive(again.entity));
    EXPECT_TRUE(ecs->GetStash<Buildings::ChoiceObjectComponent>().Has(again.entity));
    EXPECT_FALSE(ecs->GetStash<Units::CollisionTarget>().Has(again.entity));
    EXPECT_FALSE(again.collider->Enabled());
    EXPECT_FALSE(again.zone->ActiveSelf());
}

}  // namespace
}  // namespace Cobbleton::Testing
