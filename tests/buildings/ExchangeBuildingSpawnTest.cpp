/*
 * Places a market in a small world and checks what the stage's spawn system leaves on it after one
 * frame. The fixture wires the system to an in-memory database, an object registry and a
 * repository of saved stage state, then pushes it as the only update system of the stage group.
 * Each placing creates a fresh entity and runs a frame, so the assertions read the state just
 * after spawning. World, registry and repository are shared by both passes of the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buildings/components/BuildingComponents.h"
#include "buildings/exchange/ExchangeBuilding.h"
#include "content/records/ChestState.h"
#include "platform/engine/objects/GameObject.h"
#include "stages/CurrentStageProvider.h"
#include "stages/StageStateRepository.h"
#include "stages/StageTestSupport.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/spawn/CountedItemLoader.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "support/EngineHarness.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/common/activation/ActivationTags.h"
#include "world/database/MemoryRuntimeDatabase.h"
#include "world/uniqueid/UniqueIdComponent.h"

namespace Cobbleton::Testing {
namespace {

using namespace Buildings;

// A market placed active with its popup on show, spawned through the stage's spawn base, with or
// without a saved record under its unique id.
class ExchangeBuildingSpawnTest : public ::testing::Test {
protected:
    // The provider and the repository must agree on LOC_1, because the saved record is later added
    // under that same stage id.
    ExchangeBuildingSpawnTest() {
        ecs->SetDrivenByEngine(false);
        stageProvider->SetStage("LOC_1");
        model->SetName("EXB_MARKET");
        repository->SetStageState(std::make_shared<Stages::ExplorationStageState>("LOC_1"));
        auto spawn = std::make_shared<ExchangeBuildingSpawnSystem>(std::make_shared<Stages::CountedItemLoader>(nullptr));
        spawn->Construct(database, registry, repository, stageProvider, session.Token());
        cobble.PushSystems(GroupBuilder(Ecs::SystemGroupIds::Stage).Update(spawn).Build());
    }
    // The session is cancelled first, so the token given to the spawn system is already cancelled
    // when the world is disposed.
    ~ExchangeBuildingSpawnTest() override {
        session.Cancel();
        ecs->Dispose();
    }

    // The unique id market-1 must match the one in the saved record, or the second pass would test
    // an unrelated record.
    Entity Place(Kestrel::Engine::GameObject& popup) {
        auto& root = Kestrel::Engine::GameObject::Create("Market");
        ExchangeBuilding data;
        data.dataModel = model;
        data.transform = &root.GetTransform();
        data.popup = &popup;
        const Entity entity = ecs->CreateEntity();
        ecs->GetStash<ExchangeBuilding>().Set(entity, data);
        ecs->GetStash<Ecs::UniqueId::UniqueIdComponent>().Set(entity, {"market-1"});
        ecs->GetStash<Ecs::Common::Activation::IsActive>().Set(entity, {});
        RunFrame(*ecs);
        return entity;
    }

    // Declaration order matters from here down: the repository's initializer opens storage from
    // the save folder, and cobble is built from ecs.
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
    std::shared_ptr<ExchangeBuildingDataModel> model = std::make_shared<ExchangeBuildingDataModel>();
};

TEST_F(ExchangeBuildingSpawnTest, ABuildingStartsInactiveWithItsPopupHiddenWhateverItsRecord) {
    for (const bool withRecord : {false, true}) {
        SCOPED_TRACE(withRecord);
        if (withRecord) {
            // Both passes place a market with the same model name and unique id, so registry
            // entries under that name are dropped before the second placing.
            registry->RemoveAll({"EXB_MARKET"});
            repository->AddObjectState("LOC_1", std::make_shared<Content::ChestState>("EXB_MARKET", "market-1"));
        }
        auto& popup = Kestrel::Engine::GameObject::Create("Popup");
        const Entity market = Place(popup);
        ASSERT_TRUE(ecs->GetStash<ExchangeBuildingComponent>().Has(market));
        EXPECT_EQ(ecs->GetStash<ExchangeBuildingComponent>().Get(market).id, "EXB_MARKET");
        // Place set IsActive on the entity, so its absence shows that spawning took it off.
        EXPECT_FALSE(ecs->GetStash<Ecs::Common::Activation::IsActive>().Has(market));
        EXPECT_FALSE(popup.ActiveSelf());
        // The popup is hidden but not forgotten: this component stays on the entity until the
        // popup is shown.
        EXPECT_TRUE(ecs->GetStash<ActivateExchangeBuildingPopup>().Has(market));
        EXPECT_FALSE(ecs->GetStash<ExchangeViewComponent>().Get(market).isWindowOpened);
    }
}

}  // namespace
}  // namespace Cobbleton::Testing
