/*
 * Runs items placed in a stage through their spawn, collect and finalize systems. LocationItemRun
 * sets up one wood model of count 3, and Place puts entities of that model into the world under
 * ids of their own. A frame turns a placed item into a pickup once its template is loaded, unless
 * the stage state already lists its id as disposed. The general pickup systems are not in the
 * group, so a test sets by hand the components they would hand over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/models/ModelsRepository.h"
#include "items/ItemsTestSupport.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "items/loaders/ResourceLoaderDelegate.h"
#include "items/locationitems/LocationItemSystems.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/tween/TweenManager.h"
#include "stages/CurrentStageProvider.h"
#include "stages/StageStateRepository.h"
#include "stages/StageTestSupport.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/spawn/CountedItemLoader.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "support/EngineHarness.h"
#include "units/collision/CollisionComponents.h"
#include "world/common/GameObjectDestroyFlag.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/database/IsDirtyFlag.h"
#include "world/database/MemoryRuntimeDatabase.h"
#include "world/uniqueid/UniqueIdComponent.h"

namespace Cobbleton::Items {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;

// Holds one run of a stage over a save folder; the model is shared by everything Place creates.
struct LocationItemRun {
    explicit LocationItemRun(Testing::SaveFolder& save) : storage(save.OpenStorage()) {
        auto wood = std::make_shared<ResourceDataModel>();
        wood->SetName("RES_WOOD");
        models->AddModel(wood);
        model->SetName("LIT_WOOD");
        // The link is typed to the item base class, so the resource pointer is cast up before it
        // is wrapped.
        model->itemData = App::ModelLink<ItemDataModel>(std::static_pointer_cast<ItemDataModel>(wood));
        model->count = 3;
        // A state already in the folder is kept, as replacing it would lose the disposed objects
        // recorded in it.
        if (!stages->HasStageState("LOC_1")) {
            stages->SetStageState(std::make_shared<Stages::ExplorationStageState>("LOC_1"));
        }
        currentStage->SetStage("LOC_1");
        spawn = std::make_shared<LocationItemSpawnSystem>(std::make_shared<Stages::CountedItemLoader>(loader));
        // Construct hands the spawn system its database, registry and stage services, and has to
        // come before the first frame. The database is the same one the loader uses.
        spawn->Construct(database, registry, stages, currentStage, Kestrel::CancellationToken{});
        items.cobble->PushSystems(Testing::GroupBuilder(Ecs::SystemGroupIds::Stage)
                                      .Update(spawn)
                                      .Update(std::make_shared<LocationItemCollectSystem>())
                                      .Late(std::make_shared<LocationItemCollectFinalizeSystem>())
                                      .Build());
        items.Frame();
    }
    // The systems are popped while the world, registry and stage repository are still alive, since
    // members are destroyed after this body.
    ~LocationItemRun() { items.cobble->PopSystems(); }

    // Builds what a placed item brings along: an object with a skin child and a sphere collider,
    // and an entity that points at them. The object is named after the unique id, so a test can
    // tell later which object a component refers to.
    Entity Place(const std::string& uniqueId) {
        GameObject& object = GameObject::Create(uniqueId);
        LocationItem data;
        data.model = model;
        data.gameObject = &object;
        data.skin = &GameObject::Create("Skin", &object.GetTransform());
        data.bounds = &object.AddComponent<Kestrel::Engine::SphereCollider>();
        const Entity entity = items.world->CreateEntity();
        items.world->GetStash<LocationItem>().Set(entity, data);
        items.world->GetStash<Ecs::UniqueId::UniqueIdComponent>().Set(entity, Ecs::UniqueId::UniqueIdComponent{uniqueId});
        return entity;
    }

    // The engine comes first because tweens takes its frame loop; likewise storage precedes
    // stages, and database and assets precede loader.
    Kestrel::Testing::EngineHarness engine;
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    Testing::ItemWorld items;
    std::shared_ptr<Kestrel::DataStorage> storage;
    std::shared_ptr<Stages::StageStateRepository> stages = std::make_shared<Stages::StageStateRepository>(storage);
    std::shared_ptr<Stages::CurrentStageProvider> currentStage = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<App::ModelsRepository> models = std::make_shared<App::ModelsRepository>();
    std::shared_ptr<Testing::NullAssetLoader> assets = std::make_shared<Testing::NullAssetLoader>();
    std::shared_ptr<Ecs::Database::MemoryRuntimeDatabase> database = std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    std::shared_ptr<ItemTemplateLoader> loader = std::make_shared<ItemTemplateLoader>(
        items.cobble, database, assets, ItemTemplateLoader::Delegates{std::make_shared<ResourceLoaderDelegate>()});
    std::shared_ptr<Stages::WorldObjectRegistry> registry = std::make_shared<Stages::WorldObjectRegistry>();
    std::shared_ptr<LocationItemModel> model = std::make_shared<LocationItemModel>();
    std::shared_ptr<LocationItemSpawnSystem> spawn;
};

TEST(LocationItemTest, ItemsOfOneModelShareATemplateAndLieAsPickupsOfTheirOwnIds) {
    Testing::SaveFolder save;
    LocationItemRun run(save);
    const Entity first = run.Place("lit-1");
    const Entity second = run.Place("lit-2");
    run.items.Frame();
    run.items.Frame();
    auto& world = *run.items.world;
    for (const auto& [entity, id] : std::vector<std::pair<Entity, std::string>>{{first, "lit-1"}, {second, "lit-2"}}) {
        ASSERT_TRUE(world.GetStash<Pickup>().Has(entity)) << id;
        const Pickup& pickup = world.GetStash<Pickup>().Get(entity);
        EXPECT_EQ(pickup.info.id, id);
        EXPECT_EQ(pickup.info.item.Id(), "RES_WOOD");
        EXPECT_EQ(pickup.info.item.count, 3);
        EXPECT_EQ(pickup.info.sourceType, ItemSourceType::LocationItem);
        EXPECT_EQ(pickup.info.originId, "LIT_WOOD");
        // These objects stand in the stage already and were not taken from a pickup pool, so there
        // is no provider to give back.
        EXPECT_EQ(pickup.provider, nullptr);
        EXPECT_TRUE(world.GetStash<Units::CollisionTarget>().Has(entity));
        EXPECT_TRUE(world.GetStash<LocationItemComponent>().Has(entity));
    }
    // The loader records each request, repeated ones too. A second template for lit-2 would bring
    // the count from 3 to 6.
    EXPECT_EQ(std::count(run.assets->asked.begin(), run.assets->asked.end(), std::string()), 3)
        << "one item template (its icon, model and effect) for both";
}

TEST(LocationItemTest, ACollectedItemIsDisposedAndAfterAReloadNeverShown) {
    Testing::SaveFolder save;
    LocationItemRun run(save);
    const Entity item = run.Place("lit-1");
    run.items.Frame();
    run.items.Frame();
    auto& world = *run.items.world;
    // Stands in for the start of a collection, which the pickup systems would signal. Only the
    // update phase runs next, so the dirty flag checked after it comes from that phase.
    world.GetStash<PickupCollectionStartFrame>().Set(item, {});
    world.Update(0.02f);
    EXPECT_TRUE(world.GetStash<Ecs::Database::IsDirtyFlag>().Has(item));
    // The finalize system must take this request over in the late update: the request goes away
    // and the entity and its object are flagged for destruction instead.
    world.GetStash<DespawnPickup>().Set(item, {});
    world.LateUpdate(0.02f);
    EXPECT_FALSE(world.GetStash<DespawnPickup>().Has(item)) << "not for the pickup pools";
    EXPECT_TRUE(world.GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>().Has(item));
    EXPECT_TRUE(world.GetStash<Ecs::Common::GameObjectDestroyFlag>().Has(item));

    // The disposed state is written before lit-2 is placed, so the spawn system finds it on first
    // sight of the item and never makes a pickup of it.
    run.stages->AddObjectState("LOC_1", std::make_shared<Stages::DisposedWorldObjectState>("LIT_WOOD", "lit-2"));
    const Entity restored = run.Place("lit-2");
    run.items.Frame();
    EXPECT_FALSE(world.GetStash<Pickup>().Has(restored));
    EXPECT_FALSE(world.GetStash<Units::CollisionTarget>().Has(restored));
    // The flags are still there after a whole frame because this group has no cleanup system that
    // would act on them.
    ASSERT_TRUE(world.GetStash<Ecs::Common::GameObjectDestroyFlag>().Has(restored));
    EXPECT_EQ(world.GetStash<Ecs::Common::GameObjectDestroyFlag>().Get(restored).gameObject.Get()->Name(), "lit-2");
    EXPECT_TRUE(world.GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>().Has(restored));
}

}  // namespace
}  // namespace Cobbleton::Items
