#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "debug/installers/DebugConsoleInstallers.h"
#include "platform/console/DebugConsole.h"
#include "platform/di/Container.h"
#include "platform/ecs/World.h"
#include "support/FrameHarness.h"
#include "support/LogCapture.h"
#include "world/CobbleWorld.h"

namespace Cobbleton::Cheats {
namespace {

using Kestrel::Engine::LogType;

// The boot context binds the console and its commands; a stage context below it binds a service of
// its own (with none of the boot's commands), and each takes its commands out when it goes.
TEST(DebugInstallersTest, TheBootAndTheStageServicesRegisterTheirOwnCommandsAndUnregisterThemAtDisposal) {
    Kestrel::Testing::FrameHarness frames;
    Kestrel::Testing::LogCapture log;
    auto ecs = std::make_shared<Kestrel::Ecs::World>("Test World");
    auto boot = Kestrel::Di::Container::Create();
    boot->Bind<Ecs::ICobbleWorld>().FromInstance(std::make_shared<Ecs::CobbleWorld>(ecs)).AsSingle();
    boot->Install<DebugConsoleMainInstaller>();
    boot->Start();
    EXPECT_TRUE(log.Contains(LogType::Log, "Debug commands count : 23"));
    auto console = boot->Resolve<Kestrel::Console::DebugConsole>();
    const std::size_t booted = console->Methods().size();
    EXPECT_EQ(booted, 2u + 23u);
    EXPECT_TRUE(console->Find("Game.AddResource").has_value());
    EXPECT_TRUE(console->Find("Throw.Errors").has_value());

    log.Clear();
    auto stage = boot->CreateSubContainer();
    stage->Install<DebugConsoleExplorationStageInstaller>();
    stage->Start();
    EXPECT_TRUE(log.Contains(LogType::Log, "Debug commands count : 3"));
    stage->Teardown();
    EXPECT_EQ(console->Methods().size(), booted);

    boot->Teardown();
    EXPECT_EQ(console->Methods().size(), 2u);
    ecs->Dispose();
}

}  // namespace
}  // namespace Cobbleton::Cheats
