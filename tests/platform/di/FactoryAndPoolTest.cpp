/*
 * Checks how a dependency injection container builds objects on demand through factories and
 * reuses them through pools. Each test declares its bindings on a container, resolves a factory or
 * pool, then calls Create, or Spawn and Despawn, and inspects the result. Arguments given to those
 * calls are combined with dependencies the container supplies. The pool tests share one event log,
 * emptied before each of them, so the exact order of construction, spawning and despawning can be
 * compared. Tests of scene components first give the container a fake object model, in which
 * templates are copied and parented.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FakeObjectModel.h"
#include "platform/di/Construct.h"
#include "platform/di/Container.h"
#include "platform/di/Factory.h"
#include "platform/di/MemoryPool.h"

namespace Kestrel::Di {
namespace {

using ::testing::ElementsAre;
using Testing::FakeComponentOf;
using Testing::FakeGameObject;
using Testing::FakeObjectModel;

struct StageEntry {
    std::string id;
};
struct Loader {};

// Mixes both sources of constructor arguments: the Loader comes from a container binding, while
// StageEntry is never bound and has to come from the argument to Create.
struct LoadStageCommand {
    using Dependencies = Inject<std::shared_ptr<Loader>, StageEntry>;
    LoadStageCommand(std::shared_ptr<Loader> loader, StageEntry entry)
        : loader(std::move(loader)), entry(std::move(entry)) {}
    std::shared_ptr<Loader> loader;
    StageEntry entry;
    // The first template argument is the type produced; those after it are the parameters of
    // Create.
    class Factory : public PlaceholderFactory<LoadStageCommand, StageEntry> {};
};

// Exposes the factory it was injected with, so a test can compare what two requesters received.
struct WindowFactoryUser {
    using Dependencies = Inject<std::shared_ptr<LoadStageCommand::Factory>>;
    explicit WindowFactoryUser(std::shared_ptr<LoadStageCommand::Factory> factory)
        : factory(std::move(factory)) {}
    std::shared_ptr<LoadStageCommand::Factory> factory;
};

TEST(FactoryTest, APlaceholderFactoryBuildsANewObjectPerCallFromItsParametersAndTheContainer) {
    auto c = Container::Create();
    c->Bind<Loader>().AsSingle();
    c->BindFactory<LoadStageCommand::Factory>();
    auto factory = c->Resolve<LoadStageCommand::Factory>();

    auto first = factory->Create(StageEntry{"LOC_HOME"});
    auto second = factory->Create(StageEntry{"LOC_01"});

    EXPECT_NE(first, second);
    EXPECT_EQ(first->entry.id, "LOC_HOME");
    EXPECT_EQ(second->entry.id, "LOC_01");
    // Loader is bound as single, so the command must hold the very instance the container returns
    // here.
    EXPECT_EQ(first->loader, c->Resolve<Loader>());
    // With no lifetime stated, the factory binding behaves as a single: resolving again returns
    // the same factory.
    EXPECT_EQ(c->Resolve<LoadStageCommand::Factory>(), factory);

    // A transient factory: each requester gets a factory of its own.
    c->Bind<WindowFactoryUser>().AsTransient();
    auto sub = c->CreateSubContainer();
    // The sub-container has its own bindings for both the user and the factory, so the single
    // factory bound in the parent is not the one injected here.
    sub->BindFactory<LoadStageCommand::Factory>().AsTransient();
    sub->Bind<WindowFactoryUser>().AsTransient();
    // Both users are temporaries that live until the comparison ends, so the second factory cannot
    // reuse the address of a freed first one.
    EXPECT_NE(sub->Resolve<WindowFactoryUser>()->factory, sub->Resolve<WindowFactoryUser>()->factory);
}

struct IAwaiter {
    virtual ~IAwaiter() = default;
    virtual std::string Kind() = 0;
};
struct ComicsAwaiter : IAwaiter {
    explicit ComicsAwaiter(std::string kind) : kind(std::move(kind)) {}
    std::string Kind() override { return kind; }
    std::string kind;
    // Produces the interface, not ComicsAwaiter. Since IAwaiter is abstract, the binding must say
    // how to build one, by a custom factory or a method.
    class Factory : public PlaceholderFactory<IAwaiter, int> {};
};
// Stands in for the default construction step. Its own constructor is injected, so the Loader must
// be bound before this factory can be built.
struct CustomAwaiterFactory : IFactory<IAwaiter, int> {
    using Dependencies = Inject<std::shared_ptr<Loader>>;
    explicit CustomAwaiterFactory(std::shared_ptr<Loader> loader) : loader(std::move(loader)) {}
    std::shared_ptr<IAwaiter> Create(int number) override {
        return std::make_shared<ComicsAwaiter>("custom " + std::to_string(number));
    }
    std::shared_ptr<Loader> loader;
};

TEST(FactoryTest, AFactoryCanCreateThroughACustomFactoryOrAMethod) {
    auto c = Container::Create();
    c->Bind<Loader>().AsSingle();
    c->BindFactory<ComicsAwaiter::Factory>().FromFactory<CustomAwaiterFactory>();
    EXPECT_EQ(c->Resolve<ComicsAwaiter::Factory>()->Create(3)->Kind(), "custom 3");

    auto byMethod = Container::Create();
    byMethod->BindInstance(std::string("method"));
    // The method receives the container as well as the Create argument, so it can resolve what it
    // needs: the bound string "method" and the number 4 give "method 4".
    byMethod->BindFactory<ComicsAwaiter::Factory>().FromMethod([](Container& container, int number) {
        return std::make_shared<ComicsAwaiter>(*container.Resolve<std::string>() + " " +
                                               std::to_string(number));
    });
    EXPECT_EQ(byMethod->Resolve<ComicsAwaiter::Factory>()->Create(4)->Kind(), "method 4");

    // An abstract product with no way to build it is reported when the factory is asked for.
    auto none = Container::Create();
    none->BindFactory<ComicsAwaiter::Factory>();
    EXPECT_THROW(none->Resolve<ComicsAwaiter::Factory>(), InvalidOperationException);
}

TEST(FactoryTest, AFactoryThatOutlivesItsContainerFailsInsteadOfDangling) {
    // Declared outside the block so that it survives the container, whose last visible owner goes
    // away at the closing brace. Holding a factory must not be relied on to keep its container
    // usable.
    std::shared_ptr<LoadStageCommand::Factory> factory;
    {
        auto c = Container::Create();
        c->Bind<Loader>().AsSingle();
        c->BindFactory<LoadStageCommand::Factory>();
        factory = c->Resolve<LoadStageCommand::Factory>();
    }
    EXPECT_THROW(factory->Create(StageEntry{"LOC_01"}), InvalidOperationException);
}

struct Theme {};
struct Slot : FakeComponentOf<Slot> {
    // Takes the place of constructor injection for a component: the theme is resolved from the
    // container and the index is the value passed to Create.
    void Construct(std::shared_ptr<Theme> theme, int index) {
        this->theme = std::move(theme);
        this->index = index;
    }
    std::shared_ptr<Theme> theme;
    // Starts at -1 so that an index of 5 can only mean Construct ran with the factory's argument.
    int index = -1;
    class Factory : public PlaceholderFactory<Slot, int> {};
};

TEST(FactoryTest, ATemplateFactoryPassesItsParametersToTheNewComponentsConstruct) {
    // Components with a Construct method are registered before they are created; HintView below
    // has none and is not registered.
    RegisterConstruct<Slot>();
    auto model = std::make_shared<FakeObjectModel>();
    auto c = Container::Create();
    c->SetObjectModel(model);
    c->Bind<Theme>().AsSingle();
    auto prefab = FakeObjectModel::MakeTemplate("Slot");
    prefab->Add<Slot>();
    auto content = model->scene->root->AddChild("Content");
    c->BindFactory<Slot::Factory>().FromComponentInNewPrefab(prefab).UnderTransform(content);

    auto slot = c->Resolve<Slot::Factory>()->Create(5);

    EXPECT_EQ(slot->index, 5);
    EXPECT_EQ(slot->theme, c->Resolve<Theme>());
    // Both links are weak, so each has to be locked before it is followed or compared.
    EXPECT_EQ(slot->gameObject.lock()->parent.lock(), content);
}

// Shared by every Balloon in the process, so its contents would leak from one test to the next
// without the clearing in SetUp.
std::vector<std::string> events;

struct Balloon : IPoolable<std::string, int> {
    // Logging from the constructor makes growth visible: a "new" entry means an object was built,
    // and its absence before a "spawned" entry means one was reused.
    Balloon() { events.push_back("new"); }
    void OnSpawned(std::string text, int count) override {
        events.push_back("spawned " + text + std::to_string(count));
    }
    void OnDespawned() override { events.push_back("despawned"); }
};
using BalloonPool = MemoryPool<Balloon, std::string, int>;

class MemoryPoolTest : public ::testing::Test {
protected:
    void SetUp() override { events.clear(); }
    std::shared_ptr<Container> c = Container::Create();
};

TEST_F(MemoryPoolTest, APoolFillsToItsInitialSizeAndReusesItsItems) {
    c->BindMemoryPool<BalloonPool>().WithInitialSize(2);
    auto pool = c->Resolve<BalloonPool>();
    // Resolving the pool is enough to fill it; both items exist before the first Spawn, and
    // neither has been told it was spawned.
    EXPECT_THAT(events, ElementsAre("new", "new"));

    auto first = pool->Spawn("a", 1);
    auto second = pool->Spawn("b", 2);
    auto third = pool->Spawn("c", 3);  // grows by one
    pool->Despawn(second);
    // The item just returned is the only idle one, so this call must take it and log no further
    // "new".
    auto again = pool->Spawn("d", 4);

    EXPECT_EQ(again, second);
    EXPECT_EQ(pool->NumActive(), 3);
    EXPECT_EQ(pool->NumInactive(), 0);
    EXPECT_THAT(events, ElementsAre("new", "new", "spawned a1", "spawned b2", "new", "spawned c3",
                                    "despawned", "spawned d4"));
}

TEST_F(MemoryPoolTest, DespawningWhatThePoolDidNotHandOutFails) {
    c->BindMemoryPool<BalloonPool>();
    auto pool = c->Resolve<BalloonPool>();
    auto item = pool->Spawn("a", 1);
    pool->Despawn(item);
    // The item is still alive but already idle. Accepting it twice could let two later spawns
    // share one object.
    EXPECT_THROW(pool->Despawn(item), InvalidOperationException);
    EXPECT_THROW(pool->Despawn(std::make_shared<Balloon>()), InvalidOperationException);
}

// A pool made by hand, with hooks of its own (the shape of a component pool manager's pools).
struct CountingPool : MemoryPool<Balloon, std::string, int> {
    using MemoryPool::MemoryPool;
    // Counts prewarmed items as well as those added by growth.
    void OnCreated(const Item&) override { ++created; }
    void OnDestroyed(const Item&) override { ++destroyed; }
    int created = 0;
    int destroyed = 0;
};

TEST_F(MemoryPoolTest, SizeSettingsBoundGrowthAndIdleItems) {
    struct Case {
        const char* name;
        MemoryPoolSettings settings;
        int spawns;
        int expectedCreated;  // after the spawns
        int expectedIdle;     // after every item is despawned again
        bool spawnFails;
    };
    // Doubling starts with 1 item; the second spawn raises the total to 2 and the third to 4,
    // leaving one never spawned. With an idle limit of 2, four items come back and two are
    // destroyed. The fixed pool serves its 2 items and refuses the third request.
    const Case cases[] = {
        {"one at a time", {1, 100, PoolExpandMethod::OneAtATime}, 3, 3, 3, false},
        {"doubling", {1, 100, PoolExpandMethod::Doubling}, 3, 4, 4, false},
        {"max idle size", {0, 2, PoolExpandMethod::OneAtATime}, 4, 4, 2, false},
        {"fixed", {2, 100, PoolExpandMethod::Disabled}, 3, 2, 2, true},
    };
    for (const Case& test : cases) {
        CountingPool pool(test.settings, [] { return std::make_shared<Balloon>(); });
        // A pool made by hand is filled by an explicit call. Doing this after construction matters
        // for the counts, because virtual calls made in a base constructor would not reach
        // CountingPool's hooks.
        pool.Prewarm();
        std::vector<std::shared_ptr<Balloon>> spawned;
        bool failed = false;
        for (int i = 0; i < test.spawns; ++i) {
            try {
                // If Spawn throws, nothing is appended, so the list holds only items that may be
                // despawned later.
                spawned.push_back(pool.Spawn("x", i));
            } catch (const InvalidOperationException&) {
                failed = true;
            }
        }
        EXPECT_EQ(pool.created, test.expectedCreated) << test.name;
        EXPECT_EQ(failed, test.spawnFails) << test.name;
        for (const auto& item : spawned) {
            pool.Despawn(item);
        }
        EXPECT_EQ(pool.NumInactive(), test.expectedIdle) << test.name;
        // Whatever was created and is not idle must have been destroyed: 4 - 2 = 2 for the idle
        // limit, 0 in the other cases. The list still owns the objects, so this counts hook calls,
        // not destructor runs.
        EXPECT_EQ(pool.destroyed, test.expectedCreated - test.expectedIdle) << test.name;
    }
}

enum class ValueKind { Value, NextValue };

TEST_F(MemoryPoolTest, PoolsAreToldApartByIdAndATransientPoolIsOnePerRequester) {
    c->BindMemoryPool<BalloonPool>().WithId(ValueKind::Value).WithInitialSize(1);
    c->BindMemoryPool<BalloonPool>().WithId(ValueKind::NextValue).WithInitialSize(2);
    // Ids may be of different types within one container: enum values above, a string here.
    c->BindMemoryPool<BalloonPool>().WithId("rows").AsTransient();

    EXPECT_EQ(c->Resolve<BalloonPool>(ValueKind::Value)->NumTotal(), 1);
    EXPECT_EQ(c->Resolve<BalloonPool>(ValueKind::NextValue)->NumTotal(), 2);
    EXPECT_EQ(c->Resolve<BalloonPool>(ValueKind::Value), c->Resolve<BalloonPool>(ValueKind::Value));
    EXPECT_NE(c->Resolve<BalloonPool>("rows"), c->Resolve<BalloonPool>("rows"));
}

// A pooled scene view: notes whether its object was active when it was told it was spawned.
struct PriceView : FakeComponentOf<PriceView>, IPoolable<int> {
    void Construct(std::shared_ptr<Theme> theme) { this->theme = std::move(theme); }
    void OnSpawned(int count) override {
        this->count = count;
        activeWhenSpawned = gameObject.lock()->active;
    }
    // Records the state during the callback, which must come before the pool deactivates the
    // object.
    void OnDespawned() override { activeWhenDespawned = gameObject.lock()->active; }
    std::shared_ptr<Theme> theme;
    int count = 0;
    // Both flags start false, so a callback that never ran fails the test just as a wrong order
    // would.
    bool activeWhenSpawned = false;
    bool activeWhenDespawned = false;
    class Pool : public ObjectMemoryPool<PriceView, int> {};
};
struct HintView : FakeComponentOf<HintView> {
    class Pool : public ObjectMemoryPool<HintView> {};
};

TEST_F(MemoryPoolTest, AnObjectPoolParksItsItemsInactiveUnderItsGroup) {
    RegisterConstruct<PriceView>();
    auto model = std::make_shared<FakeObjectModel>();
    c->SetObjectModel(model);
    c->Bind<Theme>().AsSingle();
    auto pricePrefab = FakeObjectModel::MakeTemplate("PriceView");
    pricePrefab->Add<PriceView>();
    auto hintPrefab = FakeObjectModel::MakeTemplate("HintView");
    hintPrefab->Add<HintView>();
    c->BindMemoryPool<PriceView::Pool>()
        .WithInitialSize(2)
        .FromComponentInNewPrefab(pricePrefab)
        .UnderTransformGroup("Pools/BalloonElementPool");
    c->BindMemoryPool<HintView::Pool>()
        .WithInitialSize(1)
        .FromComponentInNewPrefab(hintPrefab)
        .UnderTransformGroup("Pools/BalloonElementPool");

    auto prices = c->Resolve<PriceView::Pool>();
    // Resolved only for its effect: it creates the hint pool's one item, which joins the two price
    // items to make three children.
    c->Resolve<HintView::Pool>();
    auto group = std::static_pointer_cast<FakeGameObject>(prices->Group());
    ASSERT_EQ(model->scene->root->children.size(), 1u);  // one group object serves both pools
    ASSERT_EQ(group->children.size(), 3u);
    for (const auto& item : group->children) {
        EXPECT_FALSE(item->active);
    }

    // Added after the root's children were counted, since it would raise that count to 2.
    auto anchor = model->scene->root->AddChild("Anchor");
    auto view = prices->Spawn(7);
    // Moves the view away from the group, so finding it there after Despawn proves the pool put it
    // back.
    model->SetParent(view, anchor);
    EXPECT_EQ(view->theme, c->Resolve<Theme>());
    EXPECT_EQ(view->count, 7);
    EXPECT_TRUE(view->activeWhenSpawned);

    prices->Despawn(view);
    EXPECT_TRUE(view->activeWhenDespawned);
    EXPECT_FALSE(view->gameObject.lock()->active);
    EXPECT_EQ(view->gameObject.lock()->parent.lock(), group);
}

}  // namespace
}  // namespace Kestrel::Di
