/*
 * Wires the world and its system groups through real containers and checks what comes out. Boot
 * plays the boot scene: it binds the services, installs the global groups and pushes them into the
 * world, and its destructor takes it all down in order, which lets a test reload the application
 * inside one scope. A recording stage installer shows in which order bound systems wake and run,
 * and the last test checks the errors a faulty system list raises. In tests that run frames, the
 * frame harness is declared first so that it outlives the world it drives.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "support/QuietAnalyticEventsSender.h"
#include "app/errors/IErrorHandler.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/di/Container.h"
#include "quests/InertQuests.h"
#include "stages/CurrentStageProvider.h"
#include "stages/StageStateRepository.h"
#include "stages/StageTransitionSystem.h"
#include "stages/UnloadStageSystem.h"
#include "support/FrameHarness.h"
#include "units/CollisionCleanupSystem.h"
#include "units/player/IPlayerStateRepository.h"
#include "world/BaseSystemInstaller.h"
#include "world/CobbleWorldInstaller.h"
#include "world/ICobbleWorld.h"
#include "world/SystemBinding.h"
#include "world/systems/SimpleUpdateSystem.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/extensions/WorldExtensions.h"
#include "world/installers/GlobalSystemsInstaller.h"
#include "world/systems/global/IGlobalSystemsInitializer.h"

namespace Cobbleton::Testing {
namespace {

namespace Di = Kestrel::Di;
using Ecs::ICobbleWorld;
using Ecs::SystemGroupIds;
using Ecs::Systems::WorldSystemGroup;
using Ecs::Systems::Global::IGlobalSystemsInitializer;

// An empty component is enough: the tests only ask whether it, or its entity, is still there after
// a frame.
struct Request {};

// Unused stand-ins for what the post-stage systems take from the main scene.
struct NoPlayerState final : Units::IPlayerStateRepository {
    std::shared_ptr<Units::PlayerUnitState> GetPlayerUnitState() override { return nullptr; }
    void Save() override {}
    float GetCurrentStageGameTimeDuration() override { return 0; }
    std::shared_ptr<Stages::StageEntry> GetCurrentStageEntry() override { return nullptr; }
    std::shared_ptr<Stages::StageEntry> GetPreviousStageEntry() override { return nullptr; }
    void SetCurrentStageEntry(std::shared_ptr<Stages::StageEntry>) override {}
};
struct NoAnalytics final : Testing::QuietAnalyticEventsSender {};
struct NoErrorHandler final : App::IErrorHandler {
    void HandleError(std::exception_ptr) override {}
};

// The boot scene's part of the wiring: the world in a sub-container exposing only ICobbleWorld,
// and the global groups.
struct Boot {
    // The order counts. The stage services are bound before the global groups are installed, since
    // the post-stage systems take them as dependencies. Resolving waits until the container has
    // started, and Initialize comes last because it hands the finished groups to the world.
    Boot() {
        auto gameplay = root->CreateSubContainer();
        gameplay->Install<Ecs::CobbleWorldInstaller>();
        root->Bind<ICobbleWorld>().FromSubContainerResolve(gameplay).AsSingle();
        BindStageServices();
        root->Install<Ecs::Systems::Global::GlobalSystemsInstaller>();
        root->Start();
        cobble = root->Resolve<ICobbleWorld>();
        root->Resolve<IGlobalSystemsInitializer>()->Initialize();
    }
    ~Boot() {
        // As the application reloader does: the world first, then the containers.
        cobble->Get().Dispose();
        // The world is already disposed here. Dropping this reference before the teardown leaves
        // no owner in Boot, which is what lets the reload test find its weak pointers expired.
        cobble.reset();
        root->Teardown();
    }

    // What the stage systems of the post-stage group take from the main scene (unused here).
    void BindStageServices() {
        // The token is bound under an id, so a system has to ask for the session token by that id
        // rather than for a bare CancellationToken.
        root->Bind<Kestrel::CancellationToken>()
            .WithId(Kestrel::CancellationTokenIds::Session)
            .FromInstance(session.Token());
        root->BindFactory<Stages::TransitionStageCommand::Factory>();
        root->BindFactory<Stages::UnloadStageCommand::Factory>();
        root->Bind<Stages::CurrentStageProvider>().AsSingle();
        root->Bind<Units::IPlayerStateRepository>().To<NoPlayerState>().AsSingle();
        root->Bind<Stages::IStageStateRepository>().FromInstance(
            std::make_shared<Stages::StageStateRepository>(nullptr));
        root->Bind<Quest::QuestEventHandler>().To<Quest::InertQuestEventHandler>().AsSingle();
        root->Bind<Analytics::IAnalyticEventsSender>().To<NoAnalytics>().AsSingle();
        root->Bind<App::IErrorHandler>().To<NoErrorHandler>().AsSingle();
    }

    // Declared before the container so that it is destroyed after it; the token bound in the
    // container comes from this source.
    Kestrel::CancellationTokenSource session;
    std::shared_ptr<Di::Container> root = Di::Container::Create();
    std::shared_ptr<ICobbleWorld> cobble;
};

TEST(InstallersTest, TheBootWiringMakesTheWorldAndPushesTheGlobalGroups) {
    Kestrel::Testing::FrameHarness frames;
    Boot boot;
    Kestrel::Ecs::World& world = boot.cobble->Get();
    EXPECT_EQ(world.Name(), "New Awesome World");
    EXPECT_TRUE(world.IsDrivenByEngine());

    auto pre = boot.root->Resolve<WorldSystemGroup>(SystemGroupIds::GlobalPreStage);
    auto post = boot.root->Resolve<WorldSystemGroup>(SystemGroupIds::GlobalPostStage);
    EXPECT_EQ(pre->id, SystemGroupIds::GlobalPreStage);
    EXPECT_TRUE(pre->initializers.empty() && pre->systems.empty() && pre->fixedSystems.empty() &&
                pre->lateSystems.empty() && pre->cleanupSystems.empty());
    EXPECT_EQ(post->id, SystemGroupIds::GlobalPostStage);
    // The assert stops the test here if the size is wrong, as the lines below index the list up to
    // 3.
    ASSERT_EQ(post->cleanupSystems.size(), 4u);
    // A cast to the wrong class gives null, so these four checks pin both the classes and their
    // order: transition, entity destruction, collision cleanup, stage unloading.
    EXPECT_TRUE(std::dynamic_pointer_cast<Stages::StageTransitionSystem>(post->cleanupSystems[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>(
        post->cleanupSystems[1]));
    EXPECT_TRUE(std::dynamic_pointer_cast<Units::CollisionCleanupSystem>(post->cleanupSystems[2]));
    EXPECT_TRUE(std::dynamic_pointer_cast<Stages::UnloadStageSystem>(post->cleanupSystems[3]));

    // Driven by the frame loop: a request entity lives through its frame only.
    frames.RunFrame();
    // The filter is registered after a first frame has run, so this also covers a registration
    // made on a world already in motion.
    Ecs::Extensions::RegisterOneFrameFilter<Request>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    const Entity request = Ecs::Extensions::CreateOneFrameEntity(world);
    world.GetStash<Request>().Add(request);
    frames.RunFrame();
    // The whole entity has to be gone, not just its Request component; the reload test below uses
    // a plain entity and looks at the component alone.
    EXPECT_FALSE(request.IsAlive());
}

TEST(InstallersTest, AReloadedApplicationStartsFromAFreshWorldAndLeavesNothingBehind) {
    Kestrel::Testing::FrameHarness frames;
    // Weak pointers watch the old objects without keeping them alive, and the id is copied out
    // because the world itself is gone once the block ends.
    std::weak_ptr<ICobbleWorld> oldCobble;
    std::weak_ptr<WorldSystemGroup> oldGroup;
    std::uint32_t oldWorldId = 0;
    {
        Boot boot;
        Kestrel::Ecs::World& world = boot.cobble->Get();
        oldCobble = boot.cobble;
        oldGroup = boot.root->Resolve<WorldSystemGroup>(SystemGroupIds::GlobalPostStage);
        oldWorldId = world.Id();
        frames.RunFrame();
        Ecs::Extensions::RegisterOneFrameFilter<Request>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
        // Leaves a Request stash behind in the first world, so that the second world would show it
        // if stripping still pointed at the old one.
        world.GetStash<Request>().Add(world.CreateEntity());
        frames.RunFrame();
    }
    // Had a container, a system or the frame loop kept a reference, one of these would still be
    // alive after Boot's destructor.
    EXPECT_TRUE(oldCobble.expired());
    EXPECT_TRUE(oldGroup.expired());
    EXPECT_EQ(Kestrel::Ecs::World::Default(), nullptr);

    Boot boot;
    Kestrel::Ecs::World& world = boot.cobble->Get();
    // A different id shows that the second boot made its own world instead of picking up the
    // disposed one.
    EXPECT_NE(world.Id(), oldWorldId);
    frames.RunFrame();
    Ecs::Extensions::RegisterOneFrameFilter<Request>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    const Entity entity = world.CreateEntity();
    world.GetStash<Request>().Add(entity);
    frames.RunFrame();
    EXPECT_FALSE(world.GetStash<Request>().Has(entity));
}

// With a world already present, the installer binds that one instead of making another. Both the
// ICobbleWorld wrapper and the plain World binding lead to the same object.
TEST(InstallersTest, TheWorldInstallerAdoptsTheDefaultWorld) {
    Kestrel::Testing::FrameHarness frames;
    auto existing = MakeWorld("Made Earlier");
    auto container = Di::Container::Create();
    container->Install<Ecs::CobbleWorldInstaller>();
    container->Start();
    EXPECT_EQ(&container->Resolve<ICobbleWorld>()->Get(), existing.get());
    EXPECT_EQ(container->Resolve<Kestrel::Ecs::World>().get(), existing.get());
    container->Teardown();
    // Tearing down the container does not dispose the world. That is a separate step, which Boot's
    // destructor takes explicitly.
    EXPECT_FALSE(existing->IsDisposed());
}

// A stage's system installer on the base: the settings bind what the list needs outside its
// group, and the group is filled from the sub-container's bindings in binding order.
struct Recorder {
    Events events;
};

// The tag is written into the events and also makes each use a class of its own: the 'L' and 'l'
// systems share a base and would otherwise be one type, bound twice.
template <class Base, char Tag>
class Bound final : public Base {
public:
    using Dependencies = Di::Inject<std::shared_ptr<Recorder>>;
    explicit Bound(std::shared_ptr<Recorder> recorder) : recorder_(std::move(recorder)) {}
    void OnAwake() override { recorder_->events.push_back(std::string(1, Tag) + " awake"); }
    // A waking is recorded as the tag plus " awake" and a run as the bare tag, so one list shows
    // both the waking order and the running order.
    void OnUpdate(float) override { recorder_->events.push_back(std::string(1, Tag)); }

private:
    std::shared_ptr<Recorder> recorder_;
};

class BoundInitializer final : public Ecs::Systems::SimpleInitializer {
public:
    using Dependencies = Di::Inject<std::shared_ptr<Recorder>>;
    explicit BoundInitializer(std::shared_ptr<Recorder> recorder) : recorder_(std::move(recorder)) {}
    void OnAwake() override { recorder_->events.push_back("i awake"); }

private:
    std::shared_ptr<Recorder> recorder_;
};

struct TestStageSettings final : Ecs::IWorldSystemSettings {
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    // Binds the very instance held by the settings, so the test can read the events from outside
    // the container.
    void BindGlobal(Di::Container& c) override { c.Bind<Recorder>().FromInstance(recorder).AsSingle(); }
};

class TestStageInstaller final : public Ecs::BaseSystemInstaller<TestStageSettings, TestStageInstaller> {
public:
    using BaseSystemInstaller::BaseSystemInstaller;

    void InstallBindings(Di::Container& c) override {
        // The base call brings in the bindings of the settings. Without it the container would
        // have no Recorder, and the systems below could not be built.
        BaseSystemInstaller::InstallBindings(c);
        c.Bind<WorldSystemGroup>()
            .WithId(SystemGroupIds::Stage)
            .FromSubContainerResolve()
            .ByMethod([](Di::Container& s) {
                using namespace Kestrel::Ecs;
                using namespace Ecs::Systems;
                // The group is built inside the sub-container, where it collects the systems bound
                // next to it; only the group is exposed, under the Stage id.
                s.Bind<WorldSystemGroup>().AsSingle().WithArguments(SystemGroupIds::Stage);
                s.Bind<ISystem>().To<Bound<SimpleUpdateSystem<>, 'u'>>().AsCached();
                s.Bind<ILateSystem>().To<Bound<SimpleLateUpdateSystem<>, 'L'>>().AsCached();
                // A late system listed among the update systems: late all the same, and first of
                // the late phase, since the update list is added first.
                s.Bind<ISystem>().To<Bound<SimpleLateUpdateSystem<>, 'l'>>().AsCached();
                // Bound fourth yet first to wake: binding order counts within a list, while the
                // order between the lists belongs to the group.
                s.Bind<IInitializer>().To<BoundInitializer>().AsCached();
                s.Bind<ICleanupSystem>().To<Bound<SimpleCleanupSystem<>, 'c'>>().AsCached();
                s.Bind<IFixedSystem>().To<Bound<SimpleFixedUpdateSystem<>, 'f'>>().AsCached();
            })
            .AsCached();
    }
};

TEST(InstallersTest, AStageGroupIsFilledFromItsBindingsInBindingOrder) {
    Kestrel::Testing::FrameHarness frames;
    auto settings = std::make_shared<TestStageSettings>();
    Boot boot;
    auto stageContainer = boot.root->CreateSubContainer();
    stageContainer->Install<TestStageInstaller>(settings);
    auto stage = stageContainer->Resolve<WorldSystemGroup>(SystemGroupIds::Stage);
    // Proves that the settings were bound in the stage container itself, outside the group's
    // sub-container.
    EXPECT_EQ(stageContainer->Resolve<Recorder>(), settings->recorder);

    boot.cobble->PushSystems(stage);
    frames.RunFrame();
    // Waking goes by list: initializer, update list, fixed, late, cleanup. So 'l' wakes with the
    // update list, before 'f', although it runs in the late phase. No fixed step runs in this
    // first frame, hence no "f" after the wakings.
    EXPECT_EQ(settings->recorder->events,
              (Events{"i awake", "u awake", "l awake", "f awake", "L awake", "c awake", "u", "l", "L", "c"}));
    // Cleared so that the second frame stands alone: no system wakes again, and the fixed step now
    // comes first.
    settings->recorder->events.clear();
    frames.RunFrame();
    EXPECT_EQ(settings->recorder->events, (Events{"f", "u", "l", "L", "c"}));
    boot.cobble->RemoveSystems(stage);
}

// Two classes that differ in type only; the list tells systems apart by class, so one class could
// not stand for two valid bindings.
struct FirstSystem final : Ecs::Systems::SimpleUpdateSystem<> {
    void OnAwake() override {}
    void OnUpdate(float) override {}
};
struct SecondSystem final : Ecs::Systems::SimpleUpdateSystem<> {
    void OnAwake() override {}
    void OnUpdate(float) override {}
};

// A list records its classes as they are bound: a second binding of a class, in any phase, and a
// phase longer or shorter than its group's fail the installer with the class or the phase named.
TEST(InstallersTest, AGroupListRefusesAClassBoundTwiceAndAPhaseOfAnotherLength) {
    using Ecs::SystemBinding::Bind;
    using Ecs::SystemBinding::SystemList;
    using Kestrel::Ecs::ILateSystem;
    using Kestrel::Ecs::ISystem;
    using ::testing::HasSubstr;
    // Runs the binding steps on a fresh container and list and returns the error text, or an empty
    // string when nothing was thrown. An exception of another type is not caught and fails the
    // test.
    const auto failure = [](const std::function<void(SystemList&)>& bind) {
        auto container = Di::Container::Create();
        SystemList list(*container);
        try {
            bind(list);
        } catch (const Kestrel::InvalidOperationException& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    // The valid case: the second count is that of the update list, and two bindings match it.
    EXPECT_EQ(failure([](SystemList& s) {
                  Bind<ISystem, FirstSystem>(s);
                  Bind<ISystem, SecondSystem>(s);
                  s.ExpectCounts(0, 2, 0, 0, 0);
              }),
              "");
    EXPECT_THAT(failure([](SystemList& s) {
                    Bind<ISystem, FirstSystem>(s);
                    Bind<ISystem, SecondSystem>(s);
                    // Positions in the message count from one, so the third binding is reported as
                    // "update 3".
                    Bind<ISystem, FirstSystem>(s);
                }),
                HasSubstr("FirstSystem is bound twice: update 1 and update 3"));
    EXPECT_THAT(failure([](SystemList& s) {
                    Bind<ISystem, FirstSystem>(s);
                    // Record enters the class under the late phase directly. The clash is found
                    // across phases, and each phase numbers its own entries, hence "late update
                    // 1".
                    s.Record<ILateSystem, FirstSystem>();
                }),
                HasSubstr("FirstSystem is bound twice: update 1 and late update 1"));
    // A list that is too short is found only when the counts are compared; the binding itself
    // succeeds.
    EXPECT_EQ(failure([](SystemList& s) {
                  Bind<ISystem, FirstSystem>(s);
                  s.ExpectCounts(0, 2, 0, 0, 0);
              }),
              "The update list holds 1 systems where the group has 2");
    EXPECT_EQ(failure([](SystemList& s) { s.ExpectCounts(1, 0, 0, 0, 0); }),
              "The initializer list holds 0 systems where the group has 1");
}

}  // namespace
}  // namespace Cobbleton::Testing
