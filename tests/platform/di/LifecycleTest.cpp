/*
 * Takes containers through start, frames and teardown and checks the order in which their services
 * are built, initialized, ticked and disposed. The services append entries such as "tick A" to the
 * shared `events` list, which is emptied before each test and often again midway to look at one
 * phase alone. Exceptions thrown by services end up in a recording log handler that the fixture
 * installs. Tests about lifetime hold weak pointers and check that they expire once the container
 * is torn down or dropped.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/di/Container.h"
#include "platform/di/Installer.h"
#include "platform/di/Instantiator.h"
#include "platform/di/Kernel.h"
#include "platform/engine/Debug.h"
#include "support/FrameHarness.h"

namespace Kestrel::Di {
namespace {

using ::testing::ElementsAre;

// At namespace scope because the container builds the services, and they have no way to reach the
// fixture.
std::vector<std::string> events;

// A service that takes part in every lifecycle and writes what happens to it.
template <const char* Name>
struct Service : IInitializable, ITickable, ILateTickable, IDisposable {
    using Interfaces = Types<IInitializable, ITickable, ILateTickable, IDisposable>;
    // Recorded apart from Initialize, so a test can tell when a service was built from when it was
    // started.
    Service() { events.push_back(std::string("new ") + Name); }
    ~Service() override { ++destroyed; }
    void Initialize() override { events.push_back(std::string("init ") + Name); }
    void Tick() override { events.push_back(std::string("tick ") + Name); }
    void LateTick() override { events.push_back(std::string("late ") + Name); }
    void Dispose() override { events.push_back(std::string("dispose ") + Name); }
    static inline int destroyed = 0;
};
// Named arrays, because a string literal cannot be a template argument. Each name makes Service a
// distinct type, which the container can bind separately.
constexpr char kA[] = "A";
constexpr char kB[] = "B";
constexpr char kInner[] = "inner";
constexpr char kLast[] = "last";
using A = Service<kA>;
using B = Service<kB>;
using Inner = Service<kInner>;
using Last = Service<kLast>;

// Keeps messages and exceptions as text in one list, in order of arrival, so tests can search them
// by substring.
class RecordingLog final : public Engine::ILogHandler {
public:
    void LogFormat(Engine::LogType, std::string_view message) override { lines.emplace_back(message); }
    void LogException(std::exception_ptr exception) override {
        lines.push_back(Engine::DescribeException(exception));
    }
    std::vector<std::string> lines;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        // The handler is global to the process. The one it replaces is kept for TearDown, or later
        // tests would go on logging into this fixture's list.
        previousLog = Engine::Debug::SetHandler(log);
    }
    void TearDown() override { Engine::Debug::SetHandler(previousLog); }

    Testing::FrameHarness harness;
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    std::shared_ptr<Engine::ILogHandler> previousLog;
};

// The installer of one application: A, a sub-container with its own kernel holding Inner, then B.
class AppInstaller final : public Installer {
public:
    // The order of the statements is what the tests check: A, then the sub-container's kernel,
    // then B.
    void InstallBindings(Container& c) override {
        c.BindInterfacesAndSelfTo<A>().AsSingle();
        auto sub = c.CreateSubContainer();
        sub->Bind<Kernel>().AsCached();
        sub->BindInterfacesTo<Inner>().AsSingle();
        // The parent takes in the sub-container's kernel as if it were one more service of its
        // own. Inner therefore runs at this place in the order, between A and B, though the parent
        // never binds Inner itself.
        c.BindInterfacesTo<Kernel>().FromSubContainerResolve(sub).AsCached();
        c.BindInterfacesTo<B>().AsSingle();
        // Resolved during installation: built now, initialized only at start.
        c.Resolve<A>();
    }
};

TEST_F(LifecycleTest, ServicesRunInBindingOrderWithTheSubContainersKernelInItsPlace) {
    auto app = Container::Create();
    app->Install<AppInstaller>();
    // Only A exists so far, because the installer resolved it; the others wait for Start.
    EXPECT_THAT(events, ElementsAre("new A"));

    app->Start(&harness.loop);
    // Everything is built before anything is initialized: "new B" comes ahead of "init A". A is
    // not built a second time.
    EXPECT_THAT(events, ElementsAre("new A", "new inner", "new B", "init A", "init inner", "init B"));

    events.clear();
    harness.RunFrame();
    EXPECT_THAT(events, ElementsAre("tick A", "tick inner", "tick B", "late A", "late inner", "late B"));

    events.clear();
    app->Teardown();
    // Disposal runs in reverse, so a service goes before those bound ahead of it.
    EXPECT_THAT(events, ElementsAre("dispose B", "dispose inner", "dispose A"));
    // A frame after teardown must add nothing, which shows that the ticks were detached from the
    // loop.
    harness.RunFrame();
    EXPECT_THAT(events, ElementsAre("dispose B", "dispose inner", "dispose A"));
}

TEST_F(LifecycleTest, TicksRunAtTheFrameLoopsTickableSlots) {
    std::vector<Engine::SlotRegistration> slots;
    for (auto [slot, name] : {std::pair{Engine::FrameSlot::EcsUpdate, "ecs update"},
                              std::pair{Engine::FrameSlot::Tweens, "tweens"},
                              std::pair{Engine::FrameSlot::VirtualCamera, "camera"},
                              std::pair{Engine::FrameSlot::LateTweens, "late tweens"}}) {
        // Each marker writes its slot's name, so the list shows between which slots the
        // container's ticks fall.
        slots.push_back(harness.loop.Register(slot, [name = std::string(name)] { events.push_back(name); }));
    }
    auto app = Container::Create();
    app->BindInterfacesTo<A>().AsSingle();
    app->Start(&harness.loop);
    // Drops "new A" and "init A", leaving only what the frame writes.
    events.clear();

    harness.RunFrame();

    // Tick comes after the ECS update and before the tweens; LateTick comes after the camera and
    // before the late tweens.
    EXPECT_THAT(events, ElementsAre("ecs update", "tick A", "tweens", "camera", "late A", "late tweens"));
}

// A container torn down after the loop it was started on: the loop's end detached its ticks, so
// the teardown touches nothing of it and still disposes.
TEST_F(LifecycleTest, AContainerOutlivingItsLoopTearsDownSafely) {
    auto app = Container::Create();
    app->BindInterfacesTo<A>().AsSingle();
    {
        // Lives only in this block, so it is destroyed while the container started on it is still
        // up.
        Engine::FrameLoop loop;
        app->Start(&loop);
        loop.RunFrame(0.02f);
    }
    events.clear();
    app->Teardown();
    EXPECT_THAT(events, ElementsAre("dispose A"));
}

// Throws from both calls, and writes no events of its own.
struct Failing : ITickable, IDisposable {
    void Tick() override { throw std::runtime_error("tick failed"); }
    void Dispose() override { throw std::runtime_error("dispose failed"); }
};

TEST_F(LifecycleTest, AFailingTickOrDisposeIsLoggedAndTheOthersStillRun) {
    auto app = Container::Create();
    app->BindInterfacesTo<A>().AsSingle();
    // Bound between A and B so that the failure sits in the middle both ways: ticks go A, Failing,
    // B and disposal goes B, Failing, A. If an exception ended the pass, "tick B" or "dispose A"
    // would be missing.
    app->Bind<ITickable, IDisposable>().To<Failing>().AsSingle();
    app->BindInterfacesTo<B>().AsSingle();
    app->Start(&harness.loop);
    events.clear();

    harness.RunFrame();
    app->Teardown();

    EXPECT_THAT(events, ElementsAre("tick A", "tick B", "late A", "late B", "dispose B", "dispose A"));
    // One frame and one teardown give two entries, the tick's failure first.
    ASSERT_EQ(log->lines.size(), 2u);
    EXPECT_THAT(log->lines[0], ::testing::HasSubstr("tick failed"));
    EXPECT_THAT(log->lines[1], ::testing::HasSubstr("dispose failed"));
}

TEST_F(LifecycleTest, ASubContainerWithoutKernelRunsOnlyWhatItsParentTakesIn) {
    auto app = Container::Create();
    auto sub = app->CreateSubContainer();
    sub->BindInterfacesAndSelfTo<A>().AsSingle();
    sub->BindInterfacesTo<B>().AsSingle();
    // The parent takes A as IInitializable and IDisposable but not as ITickable, so the frame
    // below leaves no "tick A". B is not taken at all and is never even built: there is no "new
    // B".
    app->BindInterfacesTo<A, IInitializable, IDisposable>().FromSubContainerResolve(sub).AsSingle();
    app->Start(&harness.loop);
    harness.RunFrame();
    app->Teardown();

    EXPECT_THAT(events, ElementsAre("new A", "init A", "dispose A"));
}

TEST_F(LifecycleTest, AKernelTakenInByItsParentCannotAlsoBeStarted) {
    auto app = Container::Create();
    auto sub = app->CreateSubContainerWithKernel();
    // Has to come first: starting the parent puts the sub-container's kernel under the parent's
    // control, and from then on a Start of its own must throw.
    app->Start(&harness.loop);
    EXPECT_THROW(sub->Start(&harness.loop), InvalidOperationException);
}

// The application reload: the same installers build a fresh container after the old one is torn
// down. Nothing of the first build may survive or keep running.
TEST_F(LifecycleTest, AContainerTornDownAndBuiltAgainLeavesNothingBehind) {
    std::weak_ptr<A> firstA;
    std::weak_ptr<Kernel> firstKernel;
    {
        auto app = Container::Create();
        app->Install<AppInstaller>();
        app->Start(&harness.loop);
        firstA = app->Resolve<A>();
        // The list follows binding order, A, the sub-container's kernel, B, so index 1 is the
        // kernel.
        firstKernel = std::dynamic_pointer_cast<Kernel>(app->ResolveAll<IInitializable>()[1]);
        app->Teardown();
        // Checked while `app` is still held: Teardown itself has to let go of the services, not
        // the container's destructor.
        EXPECT_TRUE(firstA.expired());
        EXPECT_TRUE(firstKernel.expired());
    }
    auto again = Container::Create();
    again->Install<AppInstaller>();
    again->Start(&harness.loop);
    events.clear();
    harness.RunFrame();

    // Each entry appears once. A tick left over from the first build would show up as a second
    // "tick A" or "tick inner".
    EXPECT_THAT(events, ElementsAre("tick A", "tick inner", "tick B", "late A", "late inner", "late B"));
}

// Services that point back at each other break the cycle with a weak reference or an id; a
// service that keeps the container (instantiator, factory, lazy) holds it weakly. The sanitizer
// build fails on any leak left here.
struct Parent;
// Parent's constructor needs a finished Child, so Child cannot ask for Parent in its own. It looks
// Parent up in Initialize instead, when both can exist.
struct Child : IInitializable {
    using Dependencies = Inject<std::shared_ptr<Instantiator>>;
    explicit Child(std::shared_ptr<Instantiator> instantiator) : instantiator(std::move(instantiator)) {}
    void Initialize() override { parent = instantiator->Resolve<Parent>(); }
    std::shared_ptr<Instantiator> instantiator;
    // Parent owns Child, so this way back must not own, or the two would keep each other alive.
    std::weak_ptr<Parent> parent;
};
struct Parent {
    using Dependencies = Inject<std::shared_ptr<Child>, Lazy<Child>>;
    Parent(std::shared_ptr<Child> child, Lazy<Child> lazyChild)
        : child(std::move(child)), lazyChild(std::move(lazyChild)) {}
    std::shared_ptr<Child> child;
    // A second route to the same Child, looked up through the container when Get is called.
    Lazy<Child> lazyChild;
};
struct Registry {
    std::vector<std::shared_ptr<Parent>> byId;
};
struct Holder {
    using Dependencies = Inject<std::shared_ptr<Registry>>;
    explicit Holder(std::shared_ptr<Registry> registry) : registry(std::move(registry)) {}
    std::shared_ptr<Registry> registry;
    // A number owns nothing, so Holder can refer to a Parent without adding to its lifetime.
    std::size_t parentId = 0;  // refers to a Parent by its place in the registry
};

TEST_F(LifecycleTest, ServicesPointingBackAtEachOtherAreFreedAtTeardown) {
    std::weak_ptr<Parent> parent;
    std::weak_ptr<Child> child;
    std::weak_ptr<Container> weakApp;
    {
        // Nothing here calls Teardown: letting go of the last pointer to the container at the end
        // of the block must be enough to free it all.
        auto app = Container::Create();
        weakApp = app;
        app->Bind<Parent>().AsSingle();
        // Child declares no Interfaces list as Service does, so its interface is named here.
        app->BindInterfacesAndSelfTo<Child, IInitializable>().AsSingle();
        app->Bind<Registry>().AsSingle();
        app->Bind<Holder>().AsSingle();
        app->Start(&harness.loop);
        parent = app->Resolve<Parent>();
        child = app->Resolve<Child>();
        // Start ran Child's Initialize, which set this link; AsSingle makes it the same Parent
        // that Resolve returns.
        EXPECT_EQ(child.lock()->parent.lock(), parent.lock());
        EXPECT_EQ(parent.lock()->lazyChild.Get(), child.lock());
        // The first entry lands at index 0, which is the parentId Holder starts with.
        app->Resolve<Registry>()->byId.push_back(parent.lock());
        EXPECT_EQ(app->Resolve<Registry>()->byId[app->Resolve<Holder>()->parentId], parent.lock());
    }
    EXPECT_TRUE(weakApp.expired());
    EXPECT_TRUE(parent.expired());
    EXPECT_TRUE(child.expired());
}

}  // namespace
}  // namespace Kestrel::Di
