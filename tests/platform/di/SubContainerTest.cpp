/*
 * Checks what passes between a container and its sub-containers: which bindings a parent takes
 * from a child, how a child is set up by a method or an installer, and how starting and teardown
 * spread between them. One group of types is a small graph, with a Facade over an Api that needs
 * Settings; the others are services that write to `events`, and a locker published upwards. Each
 * test gets a new `app`, but the counter and the event list are shared by the whole program and
 * must be reset before use.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/di/Container.h"
#include "platform/di/Installer.h"
#include "support/FrameHarness.h"

namespace Kestrel::Di {
namespace {

using ::testing::ElementsAre;

struct IApi {
    virtual ~IApi() = default;
    virtual std::string Name() = 0;
};
struct Settings {
    std::string url;
};
struct Api : IApi {
    using Dependencies = Inject<Settings>;
    // Counts each Api built from settings, so a test can tell one shared instance from two.
    explicit Api(Settings settings) : settings(std::move(settings)) { ++built; }
    std::string Name() override { return "api at " + settings.url; }
    Settings settings;
    static inline int built = 0;
};
struct Helper {};
struct Facade {
    using Dependencies = Inject<std::shared_ptr<IApi>, std::shared_ptr<Helper>>;
    Facade(std::shared_ptr<IApi> api, std::shared_ptr<Helper> helper)
        : api(std::move(api)), helper(std::move(helper)) {}
    std::shared_ptr<IApi> api;
    std::shared_ptr<Helper> helper;
};

class SubContainerTest : public ::testing::Test {
protected:
    void SetUp() override { Api::built = 0; }
    Testing::FrameHarness harness;
    std::shared_ptr<Container> app = Container::Create();
};

TEST_F(SubContainerTest, ASubContainerExposesOnlyWhatItsParentTakesFromIt) {
    // Bound only in the parent, so the Api inside the sub-container gets its url by looking
    // upwards.
    app->BindInstance(Settings{"https://backend"});
    auto sub = app->CreateSubContainer();
    sub->Bind<IApi>().To<Api>().AsSingle();
    sub->Bind<Helper>().AsSingle();
    sub->Bind<Facade>().AsSingle();
    // Only Facade is taken. It brings its IApi and Helper along as members, but neither becomes a
    // binding of the parent.
    app->Bind<Facade>().FromSubContainerResolve(sub).AsSingle();

    auto facade = app->Resolve<Facade>();
    EXPECT_EQ(facade->api->Name(), "api at https://backend");  // the sub-container sees its parent
    // The parent hands out the sub-container's own single instance and does not build another.
    EXPECT_EQ(facade, sub->Resolve<Facade>());
    EXPECT_FALSE(app->HasBinding<IApi>());
    EXPECT_FALSE(app->HasBinding<Helper>());
}

TEST_F(SubContainerTest, ASubContainerByMethodIsBuiltOnFirstUseOnceForTheWholeStatement) {
    int builds = 0;
    app->BindInstance(Settings{"u"});
    // One statement with two contracts. Both must lead to one sub-container and one Api, whichever
    // is resolved first.
    app->Bind<IApi, Api>()
        .To<Api>()
        .FromSubContainerResolve()
        .ByMethod([&builds](Container& sub) {
            ++builds;
            // The statement resolves to Api, so that is the type the sub-container has to bind.
            sub.Bind<Api>().AsSingle();
        })
        .AsSingle();
    // Declaring the binding runs nothing; the method waits for the first Resolve.
    EXPECT_EQ(builds, 0);

    auto api = app->Resolve<IApi>();
    EXPECT_EQ(app->Resolve<Api>().get(), api.get());
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(Api::built, 1);
}

class ApiInstaller final : public Installer {
public:
    explicit ApiInstaller(Settings settings) : settings_(std::move(settings)) {}
    void InstallBindings(Container& c) override {
        // Goes into the sub-container the installer fills, where Api finds it. The parent never
        // gets a Settings binding.
        c.BindInstance(settings_);
        c.Bind<IApi>().To<Api>().AsSingle();
    }

private:
    Settings settings_;
};

TEST_F(SubContainerTest, ASubContainerByInstallerTakesTheInstallersArguments) {
    app->Bind<IApi>()
        .FromSubContainerResolve()
        .ByInstaller<ApiInstaller>(Settings{"from installer"})
        .AsSingle();
    EXPECT_EQ(app->Resolve<IApi>()->Name(), "api at from installer");
    EXPECT_FALSE(app->HasBinding<Settings>());
}

std::vector<std::string> events;

struct Service : IInitializable, ITickable, IDisposable {
    using Interfaces = Types<IInitializable, ITickable, IDisposable>;
    void Initialize() override { events.push_back("init"); }
    void Tick() override { events.push_back("tick"); }
    void Dispose() override { events.push_back("dispose"); }
};
struct IService {
    virtual ~IService() = default;
};
// The Interfaces list inherited from Service does not include IService, so the binding below
// spells out all its contracts.
struct KernelService : Service, IService {};

TEST_F(SubContainerTest, WithKernelTheSubContainersServicesRunWithTheParent) {
    events.clear();
    // The parent takes only IService and so learns nothing of the init, tick and dispose
    // interfaces. It is WithKernel that lets the sub-container's kernel run them along with the
    // parent.
    app->Bind<IService>()
        .To<KernelService>()
        .FromSubContainerResolve()
        .ByMethod([](Container& sub) {
            sub.BindInterfacesAndSelfTo<KernelService, IService, IInitializable, ITickable, IDisposable>()
                .AsSingle();
        })
        .AsSingle()
        .WithKernel();
    app->Start(&harness.loop);
    harness.RunFrame();
    // Holds a share past the teardown, so the object can still be examined afterwards.
    auto service = app->Resolve<IService>();
    app->Teardown();

    EXPECT_THAT(events, ElementsAre("init", "tick", "dispose"));
    EXPECT_NE(dynamic_cast<KernelService*>(service.get()), nullptr);
}

struct ILocker {
    virtual ~ILocker() = default;
};
struct Locker : ILocker {};

// Binds into the first parent of its container what it made in a private sub-container.
class PublishingInstaller final : public Installer {
public:
    void InstallBindings(Container& c) override {
        auto sub = c.CreateSubContainer();
        sub->Bind<ILocker>().To<Locker>().AsSingle();
        // The binding is stored in the parent but draws on a sub-container of the child, so it
        // must vanish when the child is torn down. The installer needs a container that has a
        // parent.
        c.Parent()->Bind<ILocker>().FromSubContainerResolve(sub).AsCached();
    }
};

TEST_F(SubContainerTest, WhatAChildPublishedIntoItsParentGoesWithTheChild) {
    // Weak, so that the test itself does not keep the locker alive.
    std::weak_ptr<ILocker> first;
    {
        auto scene = app->CreateSubContainer();
        scene->Install<PublishingInstaller>();
        // Asked of the parent, where the child's installer put the binding.
        first = app->Resolve<ILocker>();
        EXPECT_FALSE(first.expired());
        scene->Teardown();
    }
    EXPECT_TRUE(first.expired());
    EXPECT_FALSE(app->HasBinding<ILocker>());

    // Built again, the scene publishes one locker, not a second one beside a stale one.
    auto scene = app->CreateSubContainer();
    scene->Install<PublishingInstaller>();
    // A sibling of the new scene, so it can reach the locker only through their common parent.
    auto stage = app->CreateSubContainer();
    EXPECT_NE(stage->Resolve<ILocker>(), nullptr);
}

TEST_F(SubContainerTest, TearingDownAChildLeavesTheParentAndItsSiblingsRunning) {
    events.clear();
    auto first = app->CreateSubContainer();
    auto second = app->CreateSubContainer();
    second->BindInterfacesTo<Service>().AsSingle();
    // Started directly on the loop; the parent is never started in this test.
    second->Start(&harness.loop);
    first->Teardown();
    harness.RunFrame();
    // The sibling's teardown neither stopped this service nor disposed it.
    EXPECT_THAT(events, ElementsAre("init", "tick"));

    app->Teardown();  // takes its remaining children down with it
    EXPECT_TRUE(second->IsTornDown());
    EXPECT_THAT(events, ElementsAre("init", "tick", "dispose"));
}

}  // namespace
}  // namespace Kestrel::Di
