/*
 * Checks how item ids and counted items compare, and how an item model becomes a template entity.
 * The loader runs the delegates that accept a model, in list order, on a single entity, so a later
 * one can overwrite what an earlier one set. Requests reach the loader through a frame event and
 * are answered through completion sources, by a result or by a fault. A world destroyed before it
 * answers cancels the wait.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "items/ItemsTestSupport.h"
#include "items/components/ItemDataModelId.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "items/loaders/ItemTemplateRequestSystem.h"
#include "items/loaders/ResourceLoaderDelegate.h"
#include "world/database/MemoryRuntimeDatabase.h"

namespace Cobbleton::Items {
namespace {

using Kestrel::Ecs::Entity;

TEST(ItemDataModelIdTest, EqualityAndHashIgnoreCaseAndOtherTypes) {
    struct Case {
        std::any other;
        bool equal;
    };
    const ItemDataModelId wood{"RES_Wood"};
    // The strings are wrapped explicitly because a bare literal would be stored in the any as a
    // char pointer, a different type. An empty any and a number are simply unequal and do not
    // throw.
    const std::vector<Case> cases = {
        {ItemDataModelId{"res_wood"}, true},
        {ItemDataModelId{"RES_WOOD"}, true},
        {ItemDataModelId{"RES_STONE"}, false},
        {ItemDataModelId{}, false},
        {std::string("res_WOOD"), true},
        {std::string("RES_WOOD2"), false},
        {std::any(), false},
        {42, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wood.Equals(c.other), c.equal) << c.other.type().name();
        // Ids that compare equal must also hash equal, or a lookup by an id in another case would
        // miss. Plain strings are left out here, as they have no such hash method.
        if (const auto* id = std::any_cast<ItemDataModelId>(&c.other); id != nullptr && c.equal) {
            EXPECT_EQ(wood.GetHashCode(), id->GetHashCode());
            EXPECT_TRUE(wood == *id);
        }
    }
    EXPECT_EQ(ItemDataModelId{}.GetHashCode(), 0u);
    // Case is ignored only when comparing; the text keeps its original spelling.
    EXPECT_EQ(static_cast<std::string>(wood), "RES_Wood");
}

TEST(CountedEntityItemTest, ViewsOfTheTemplateEntity) {
    Testing::ItemWorld items;
    const Entity wood = items.Template("RES_WOOD");
    const Entity gold = items.Template("RES_GOLD", true, true);
    const Entity bare = items.world->CreateEntity();

    // Equality looks at the template entity and not at the count, so 3 and 9 of the same wood are
    // equal.
    EXPECT_TRUE(CountedEntityItem(wood, 3).Equals(CountedEntityItem(wood, 9)));
    EXPECT_FALSE(CountedEntityItem(wood, 3).Equals(CountedEntityItem(gold, 3)));
    EXPECT_FALSE(CountedEntityItem(wood, 3).Equals(CountedEntityItem(bare, 3)));
    EXPECT_FALSE(CountedEntityItem(wood, 3).IsEmpty());
    // An item is empty if it has no count, if its entity carries no template, or if the entity is
    // null.
    EXPECT_TRUE(CountedEntityItem(wood).IsEmpty());
    EXPECT_TRUE(CountedEntityItem(bare, 3).IsEmpty());
    EXPECT_TRUE(CountedEntityItem(Entity{}, 3).IsEmpty());
    EXPECT_TRUE(CountedEntityItem(gold, 1).IsSpecial());
    EXPECT_FALSE(CountedEntityItem(wood, 1).IsSpecial());

    // Starts with isUnlimited at false, so that finding it true afterwards proves the failed
    // lookup reset the value instead of leaving it alone.
    ResourceTemplate resource{false, true};
    EXPECT_FALSE(CountedEntityItem(bare, 1).TryGet(resource));
    EXPECT_TRUE(resource.isUnlimited) << "cleared to its defaults";
}

// Records when it runs; optionally overrides the resource template like the carried goods do.
class RecordingDelegate final : public IItemLoaderDelegate {
public:
    // The log is borrowed and has to outlive the loader that holds this delegate.
    RecordingDelegate(std::vector<std::string>& log, std::string name, bool handles, bool hideResource = false)
        : log(&log), name(std::move(name)), handles(handles), hideResource(hideResource) {}

    // The answer is fixed at construction and ignores the model, so a test decides which delegates
    // take part.
    bool CanHandle(const ItemDataModel&) const override { return handles; }
    Kestrel::Task<> LoadTemplate(Entity entity, std::shared_ptr<const ItemDataModel>, Kestrel::CancellationToken) override {
        log->push_back(name);
        if (hideResource) {
            // Replaces the whole component, including whatever an earlier delegate took from the
            // model.
            entity.World()->GetStash<ResourceTemplate>().Set(entity, ResourceTemplate{true, true});
        }
        // Finishing synchronously lets a test read the load's result without running a frame.
        return Kestrel::Task<>::CompletedTask();
    }

private:
    std::vector<std::string>* log;
    std::string name;
    bool handles;
    bool hideResource;
};

class ItemTemplateLoaderTest : public ::testing::Test {
protected:
    // Stores the loader in the fixture and returns a reference to it, which stays valid until the
    // next call replaces it.
    ItemTemplateLoader& Loader(ItemTemplateLoader::Delegates delegates) {
        loader = std::make_shared<ItemTemplateLoader>(items.cobble, database, assets, std::move(delegates));
        return *loader;
    }
    // Asset keys are built from the id, so RES_CRATE asks for Icons/RES_CRATE and Items/RES_CRATE,
    // while the effect key is the same for every model.
    static std::shared_ptr<ResourceDataModel> Resource(const std::string& id) {
        auto model = std::make_shared<ResourceDataModel>();
        model->SetName(id);
        model->icon.key = "Icons/" + id;
        model->prefab.key = "Items/" + id;
        model->collectVFX.key = "Fx/Collect";
        return model;
    }

    Testing::ItemWorld items;
    std::shared_ptr<Ecs::Database::MemoryRuntimeDatabase> database =
        std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    std::shared_ptr<Testing::NullAssetLoader> assets = std::make_shared<Testing::NullAssetLoader>();
    std::shared_ptr<ItemTemplateLoader> loader;
};

TEST_F(ItemTemplateLoaderTest, EveryDelegateThatCanHandleTheModelRunsInOrder) {
    std::vector<std::string> log;
    auto& itemLoader = Loader({std::make_shared<ResourceLoaderDelegate>(),
                               std::make_shared<RecordingDelegate>(log, "carry", true, true),
                               std::make_shared<RecordingDelegate>(log, "equipment", false),
                               std::make_shared<RecordingDelegate>(log, "tool", true)});
    auto model = Resource("RES_CRATE");
    // The model says limited, so the true found at the end can only come from the later delegate.
    model->isUnlimited = false;
    auto load = itemLoader.LoadAsync(model, {});
    ASSERT_TRUE(load.IsCompleted());
    const Entity entity = load.Result();

    // The delegate that declines the model is skipped without stopping the ones after it.
    EXPECT_EQ(log, (std::vector<std::string>{"carry", "tool"}));
    EXPECT_EQ(assets->asked, (std::vector<std::string>{"Icons/RES_CRATE", "Items/RES_CRATE", "Fx/Collect"}));
    const auto& itemTemplate = items.world->GetStash<ItemTemplate>().Get(entity);
    EXPECT_EQ(itemTemplate.id, "RES_CRATE");
    EXPECT_TRUE(itemTemplate.hasLifetime);
    const auto& resource = items.world->GetStash<ResourceTemplate>().Get(entity);
    EXPECT_TRUE(resource.isUnlimited && resource.shouldHideOnUI) << "the later delegate's template stands";

    // A second load of the same model returns the entity already made instead of building another.
    auto again = itemLoader.LoadAsync(model, {});
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_EQ(again.Result(), entity);
}

TEST_F(ItemTemplateLoaderTest, ADefaultResourceIsUnlimitedAndShownAndOtherModelsGetOnlyTheItemTemplate) {
    auto& itemLoader = Loader({std::make_shared<ResourceLoaderDelegate>()});
    auto resourceLoad = itemLoader.LoadAsync(Resource("RES_WOOD"), {});
    // The base model is not a resource, so the resource delegate declines it and no resource
    // template is set.
    auto plain = std::make_shared<ItemDataModel>();
    plain->SetName("ITEM_PLAIN");
    auto plainLoad = itemLoader.LoadAsync(plain, {});

    const auto& resource = items.world->GetStash<ResourceTemplate>().Get(resourceLoad.Result());
    EXPECT_TRUE(resource.isUnlimited);
    EXPECT_FALSE(resource.shouldHideOnUI);
    EXPECT_TRUE(items.world->GetStash<ItemTemplate>().Has(plainLoad.Result()));
    EXPECT_FALSE(items.world->GetStash<ResourceTemplate>().Has(plainLoad.Result()));
}

TEST_F(ItemTemplateLoaderTest, RequestsOfAFrameShareOneEntityAndAFailedLoadFailsTheWait) {
    // Called before the system is built because it fills the loader field that the system
    // receives.
    auto& itemLoader = Loader({std::make_shared<ResourceLoaderDelegate>()});
    auto system = std::make_shared<ItemTemplateRequestSystem>(loader, Kestrel::CancellationToken{});
    items.cobble->PushSystems(Testing::GroupBuilder(Ecs::SystemGroupIds::Stage).Update(system).Build());
    (void)itemLoader;
    items.Frame();

    auto model = Resource("RES_WOOD");
    Kestrel::CompletionSource<Entity> first;
    Kestrel::CompletionSource<Entity> second;
    Kestrel::CompletionSource<Entity> broken;
    auto& requests = items.world->GetEvent<ItemTemplateRequestEvent>();
    // Events are queued for the next frame, so all three requests are handled together by the
    // Frame call below.
    requests.NextFrame({model, first});
    requests.NextFrame({model, second});
    // Only this icon key fails, so the two good requests also show that one fault does not spoil
    // the others.
    assets->failing = "Icons/RES_BAD";
    requests.NextFrame({Resource("RES_BAD"), broken});
    items.Frame();

    ASSERT_TRUE(first.Task().IsCompleted());
    ASSERT_TRUE(second.Task().IsCompleted());
    EXPECT_EQ(first.Task().Result(), second.Task().Result());
    EXPECT_TRUE(broken.Task().IsFaulted());
    items.cobble->PopSystems();
}

// A coroutine awaiting a template of a world that goes unserved ends cancelled, and nothing of it
// stays behind (the leak check sees its frame otherwise).
TEST(ItemTemplateRequestTest, AWorldTornDownUnservedEndsTheWaitCancelled) {
    // Held by pointer so that the world can be destroyed in mid-test while the task and the model
    // live on.
    auto world = std::make_unique<Kestrel::Ecs::World>("Unserved");
    auto model = std::make_shared<ResourceDataModel>();
    auto awaiting = [](Kestrel::Ecs::World& ecs, std::shared_ptr<const ItemDataModel> item) -> Kestrel::Task<Entity> {
        // The world is used only here, before the coroutine suspends; its frame keeps a reference
        // to the world that must not be touched after the wait.
        auto answer = RequestItemTemplate(ecs, std::move(item));
        co_return co_await answer;
    };
    Kestrel::Task<Entity> wait = awaiting(*world, model);
    EXPECT_FALSE(wait.IsCompleted());
    // Destroying the world resolves the wait on the spot, so the task can be checked straight
    // away.
    world.reset();
    ASSERT_TRUE(wait.IsCompleted());
    EXPECT_TRUE(wait.IsCanceled());
}

}  // namespace
}  // namespace Cobbleton::Items
