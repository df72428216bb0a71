/*
 * Checks that the services a player provides are bound into a container by the installer only
 * while a scope object is alive. One installer is tried first on a container with no services
 * provided, which must throw, and then on a second container inside the scope. There the resolved
 * objects are compared by address with the ones the harness or the test owns, and teardown must
 * leave ownership untouched.
 */
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/addressables/FakeContentSystem.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/engine/app/DeviceInfo.h"
#include "platform/engine/localization/LocalizationSettings.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/services/PlatformServices.h"
#include "platform/web/FakeWebTransport.h"
#include "platform/web/WebRequestService.h"
#include "support/EngineHarness.h"

namespace Kestrel::Engine {
namespace {

using ::testing::HasSubstr;

TEST(PlatformServicesTest, TheInstallerBindsTheEnginesOwnObjectsOnlyWhileThePlayerProvidesThem) {
    Kestrel::Testing::EngineHarness engine;
    auto web = std::make_shared<WebRequestService>(engine.frames.loop, std::make_shared<FakeWebTransport>());
    auto content = std::make_shared<Content::FakeContentSystem>(engine.frames.loop);
    PlatformServicesInstaller installer;
    {
        auto container = Di::Container::Create();
        try {
            // Nothing is in scope yet, so Install has to throw; FAIL is reached only if it
            // returns.
            container->Install(installer);
            FAIL() << "installed without platform services";
        } catch (const InvalidOperationException& error) {
            EXPECT_THAT(error.what(), HasSubstr("PlatformServicesInstaller"));
        }
    }

    const PlatformServices services{&engine.runtime, web, content};
    {
        // Makes `services` the current ones until the block ends; the check after the block
        // expects null again.
        const PlatformServices::Scope scope(services);
        auto container = Di::Container::Create();
        container->Install(installer);
        container->Start(&engine.frames.loop);
        EXPECT_EQ(container->Resolve<Runtime>().get(), &engine.runtime);
        EXPECT_EQ(container->Resolve<Time>().get(), &engine.frames.loop.Time());
        EXPECT_EQ(container->Resolve<SceneManager>().get(), &engine.runtime.GetSceneManager());
        EXPECT_EQ(container->Resolve<DeviceInfo>().get(), &engine.runtime.GetDevice());
        EXPECT_EQ(container->Resolve<LocalizationSettings>().get(), &engine.runtime.GetLocalization());
        EXPECT_EQ(container->Resolve<WebRequestService>(), web);
        EXPECT_EQ(container->Resolve<Content::IContentSystem>(), content);
        // The container hands them out; tearing it down leaves them to their owner.
        container->Teardown();
        // The two owners left are `web` and the copy inside `services`; a reference still held by
        // the container would make it 3.
        EXPECT_EQ(web.use_count(), 2);
    }
    EXPECT_EQ(PlatformServices::Current(), nullptr);
}

}  // namespace
}  // namespace Kestrel::Engine
