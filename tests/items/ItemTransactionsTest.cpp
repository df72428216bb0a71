/*
 * Follows item transfers between storages from departure to landing, and across a quit and a
 * reload of the stage. GameRun builds a world with the transfer systems over a save folder, and a
 * second GameRun on the same folder plays the reloaded game. A transfer takes items from the
 * giver, announces them to the receiver and adds an ItemTransaction entity. The systems then let
 * it fly, keep its record in the stage state while it is in the air and credit the receiver's
 * storage. After a reload, saved transfers wait for MarkReady.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/models/ModelsRepository.h"
#include "items/ItemsTestSupport.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "items/loaders/ResourceLoaderDelegate.h"
#include "items/storage/ItemStorageAspect.h"
#include "items/storage/ItemStorageDisposeSystem.h"
#include "items/transactions/ItemTransactionSettings.h"
#include "items/transactions/ItemTransactionSystems.h"
#include "platform/engine/Debug.h"
#include "stages/CurrentStageProvider.h"
#include "stages/StageStateRepository.h"
#include "stages/StageTestSupport.h"
#include "stages/StageTokenSource.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/records/ExplorationStageState.h"
#include "support/LogCapture.h"
#include "units/components/PlayerComponents.h"
#include "world/WorldReadyFlag.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/database/MemoryRuntimeDatabase.h"
#include "world/timers/TimerSystem.h"

namespace Cobbleton::Items {
namespace {

using Kestrel::Ecs::Entity;

// One run of the game over a save folder: its world with the transfer systems and its receivers.
struct GameRun {
    // The members are built before this body runs, in the order they are declared, so storage is
    // ready when stages takes it and items.cobble is ready when loader takes it.
    explicit GameRun(Testing::SaveFolder& save) : storage(save.OpenStorage()) {
        auto resource = std::make_shared<ResourceDataModel>();
        resource->SetName("RES_WOOD");
        models->AddModel(resource);
        // A run over a used folder finds the state that was saved there. Putting a new one in its
        // place would drop the transactions a reload test expects.
        if (!stages->HasStageState("LOC_1")) {
            stages->SetStageState(std::make_shared<Stages::ExplorationStageState>("LOC_1"));
        }
        currentStage->SetStage("LOC_1");
        // The loading and restore systems stand ahead of registration, timers and landing in the
        // update phase. Serialization runs late, so a transfer made before a frame has its record
        // by the end of that frame's late update.
        items.cobble->PushSystems(
            Testing::GroupBuilder(Ecs::SystemGroupIds::Stage)
                .Initializer(std::make_shared<ItemStorageDisposeSystem>())
                .Update(std::make_shared<ItemTransactionLoadingSystem>(stages, currentStage, models, loader, token))
                .Update(std::make_shared<ItemTransactionRestoreSystem>(stages, currentStage))
                .Update(std::make_shared<ItemTransactionRegisterSystem>(settings))
                .Update(std::make_shared<Ecs::Timers::TimerSystem>())
                .Update(std::make_shared<ItemTransactionSystem>())
                .Late(std::make_shared<ItemTransactionSerializationSystem>(stages, currentStage))
                .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
                .Build());
        giver = Holder("chest-1");
        market = Holder("market-1");
        // An empty id gives no WorldObjectComponent, so the player is known by the id in its unit
        // state instead.
        player = Holder({});
        items.world->GetStash<Units::PlayerUnitStateComponent>().Set(player, Units::PlayerUnitStateComponent{"player-state"});
        tower = items.world->CreateEntity();
        items.world->GetStash<Stages::WorldObjectComponent>().Set(tower, Stages::WorldObjectComponent{"TOWER", "tower-1"});
        // The zone has no id of its own. It and the tower point at each other, and a transfer to
        // the zone is recorded under the tower's id, tower-1.
        zone = Holder({});
        items.world->GetStash<ItemStorageZone>().Set(zone, ItemStorageZone{tower});
        items.world->GetStash<ItemStorageZoneOwner>().Set(tower, ItemStorageZoneOwner{zone});
        // It has no world object id, no unit state and no owner, so nothing can name it in a
        // record.
        nameless = Holder({});
        items.Frame();
        // The asset loader is not gated here, so the load is over by the time its result is read.
        wood = loader->LoadAsync(resource, {}).Result();
        Aspect(giver).AddItem({wood, 10}, ItemSourceType::Chest, std::nullopt);
    }
    // This runs before the members are destroyed, so the systems leave while the world and the
    // repositories they use still exist.
    ~GameRun() { items.cobble->PopSystems(); }

    Entity Holder(const std::string& uniqueId) {
        const Entity entity = items.world->CreateEntity();
        items.world->GetStash<ItemStorage>().Set(entity, ItemStorage::Create(nullptr));
        if (!uniqueId.empty()) {
            items.world->GetStash<Stages::WorldObjectComponent>().Set(entity, Stages::WorldObjectComponent{"M", uniqueId});
        }
        return entity;
    }
    ItemStorageAspect Aspect(Entity entity) { return items.world->GetAspectFactory<ItemStorageAspect>().Get(entity); }
    // The three steps of a transfer of `count` wood from the giver, made in the update phase.
    TransactionId Transfer(Entity receiver, int count) {
        // The same item and count leave the giver, are announced to the receiver and ride on the
        // new entity. The id from the registration ties that entity to the announced amount. With
        // 3 wood the giver drops from 10 to 7 at once, and the market counts 3 with transactions
        // while its plain count is still 0.
        const CountedEntityItem item(wood, count);
        EXPECT_TRUE(Aspect(giver).RemoveItem(item, SpendResourceType::Build, "market-1"));
        const TransactionId id = Aspect(receiver).RegisterIncomingTransaction(item, ItemSourceType::Chest, "market-1");
        const Entity transfer = items.world->CreateEntity();
        items.world->GetStash<ItemTransaction>().Set(transfer, ItemTransaction{id, giver, receiver, item});
        return id;
    }
    // This is the live list of the stage state, so a call after a frame shows what that frame's
    // systems did to it.
    const std::vector<std::shared_ptr<ItemTransactionState>>& Saved() { return stages->GetStageState("LOC_1")->transactions; }
    void MarkReady() { items.world->GetStash<Ecs::WorldReadyFlag>().Set(items.world->CreateEntity(), {}); }

    Testing::ItemWorld items;
    std::shared_ptr<Kestrel::DataStorage> storage;
    std::shared_ptr<Stages::StageStateRepository> stages = std::make_shared<Stages::StageStateRepository>(storage);
    std::shared_ptr<Stages::CurrentStageProvider> currentStage = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<App::ModelsRepository> models = std::make_shared<App::ModelsRepository>();
    std::shared_ptr<ItemTemplateLoader> loader = std::make_shared<ItemTemplateLoader>(
        items.cobble, std::make_shared<Ecs::Database::MemoryRuntimeDatabase>(), std::make_shared<Testing::NullAssetLoader>(),
        ItemTemplateLoader::Delegates{std::make_shared<ResourceLoaderDelegate>()});
    std::shared_ptr<Stages::StageTokenSource> token = std::make_shared<Stages::StageTokenSource>(Kestrel::CancellationToken{});
    std::shared_ptr<ItemTransactionSettings> settings = std::make_shared<ItemTransactionSettings>();
    Entity wood, giver, market, player, tower, zone, nameless;
};

TEST(ItemTransactionsTest, ATransferLandsAfterItsFlightAndIsSavedWhileInTheAir) {
    Testing::SaveFolder save;
    GameRun run(save);
    const TransactionId id = run.Transfer(run.market, 3);
    EXPECT_EQ(run.Aspect(run.market).GetItemCountWithTransactions("RES_WOOD"), 3);
    EXPECT_EQ(run.Aspect(run.giver).GetItemCount("RES_WOOD"), 7);

    float flown = 0;
    int frames = 0;
    // The bound ends the loop after 100 frames if the items never land, and the checks below then
    // fail instead of the test hanging.
    while (run.Aspect(run.market).GetItemCount("RES_WOOD") == 0 && frames < 100) {
        run.items.world->Update(0.1f);
        run.items.world->LateUpdate(0.1f);
        // The record is looked at after the late update, the phase that writes it.
        if (frames == 0) {
            ASSERT_EQ(run.Saved().size(), 1u);
            EXPECT_EQ(run.Saved()[0]->receiverId, "market-1");
            EXPECT_EQ(run.Saved()[0]->originId, "market-1");
            EXPECT_EQ(run.Saved()[0]->count, 3);
            EXPECT_EQ(run.Saved()[0]->transactionId, id.ToString()) << "saved as the id's text";
        }
        run.items.world->CleanupUpdate(0.1f);
        // The first frame adds no time, so n frames count as (n - 1) * 0.1 s. With the tolerance
        // of 0.11 s, a landing in the fifth, sixth or seventh frame passes, at 0.4, 0.5 or 0.6 s.
        flown += frames++ == 0 ? 0 : 0.1f;
    }
    EXPECT_NEAR(flown, 0.5f, 0.11f);
    // Still 3 and not 6: the announced amount must be given up when the items themselves arrive.
    EXPECT_EQ(run.Aspect(run.market).GetItemCountWithTransactions("RES_WOOD"), 3);
    EXPECT_TRUE(run.Saved().empty());
    EXPECT_EQ(run.items.world->GetStash<ItemTransaction>().Count(), 0u);
}

TEST(ItemTransactionsTest, TransfersInTheAirAtQuitArriveOnceTheWorldIsReady) {
    struct Case {
        const char* name;
        // Pointers to members let one case pick its entity in both runs, since a handle from the
        // first world means nothing in the second.
        Entity GameRun::*receiver;
        const char* receiverId;
        Entity GameRun::*holder;  // whose storage gets the items after the reload
    };
    const std::vector<Case> cases = {
        {"a world object", &GameRun::market, "market-1", &GameRun::market},
        {"the player", &GameRun::player, "player-state", &GameRun::player},
        {"a storage zone, under its owner", &GameRun::zone, "tower-1", &GameRun::zone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::SaveFolder save;
        {
            GameRun first(save);
            // Two transfers to one receiver give two records, and after the reload their sum of 2
            // + 1 = 3 is expected.
            first.Transfer(first.*c.receiver, 2);
            first.Transfer(first.*c.receiver, 1);
            first.items.Frame();
            ASSERT_EQ(first.Saved().size(), 2u);
            EXPECT_EQ(first.Saved()[0]->receiverId, c.receiverId);
            // The records go to storage here, and the end of the scope closes the first run before
            // the second opens the same folder.
            first.stages->Save("LOC_1");
        }
        GameRun second(save);
        second.items.Frame();
        EXPECT_EQ(second.Aspect(second.*c.holder).GetItemCount("RES_WOOD"), 0) << "not before the world is ready";
        second.MarkReady();
        // One ready frame has to be enough: the restored items are credited without flying again.
        second.items.Frame();
        EXPECT_EQ(second.Aspect(second.*c.holder).GetItemCount("RES_WOOD"), 3);
        EXPECT_TRUE(second.Saved().empty());
    }
}

TEST(ItemTransactionsTest, ANamelessReceiverStillGetsItsItemsAndAGoneOneKeepsItsRecord) {
    Testing::SaveFolder save;
    Kestrel::Testing::LogCapture log;
    {
        GameRun first(save);
        first.Transfer(first.nameless, 2);
        // The giver's 10 wood covers this test exactly: 2 + 4 here and another 4 further down.
        first.Transfer(first.market, 4);
        first.items.Frame();
        EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "Невозможно определить id для"));
        ASSERT_EQ(first.Saved().size(), 1u) << "only the named receiver's transfer is kept";
        // This gives both transfers time to land. The market's first record must be gone by then,
        // or the second transfer would leave two records in the save instead of one.
        for (int i = 0; i < 40; ++i) {
            first.items.Frame();
        }
        EXPECT_EQ(first.Aspect(first.nameless).GetItemCount("RES_WOOD"), 2);
        first.Transfer(first.market, 4);
        first.items.Frame();
        first.stages->Save("LOC_1");
    }
    GameRun second(save);
    // With the market disposed, no entity carries the id market-1 when its record is restored.
    second.items.world->DisposeEntity(second.market);
    second.MarkReady();
    second.items.Frame();
    second.items.Frame();
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "Объект с id market-1 не найден"));
    // The record outlasts the failed restore, so the items are not lost from the save, while the
    // request made for it is gone and does not linger in the world.
    EXPECT_EQ(second.Saved().size(), 1u);
    EXPECT_EQ(second.items.world->GetStash<ItemTransactionRestoreRequest>().Count(), 0u);
}

}  // namespace
}  // namespace Cobbleton::Items
