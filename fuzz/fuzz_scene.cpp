// Scene and template files, loaded as the engine loads them: read, checked, built with every
// component class the player registers, woken and run for a frame.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "FuzzSupport.h"
#include "analytics/logging/LoggingComponents.h"
#include "core/lifecycle/LifecycleComponents.h"
#include "platform/comics/Registration.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/injection/Context.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "platform/feedback/Registration.h"
#include "platform/nav/engine/NavigationComponents.h"
#include "platform/vcam/Registration.h"
#include "world/Registration.h"

using namespace Kestrel;
using namespace Kestrel::Engine;

namespace {

// Members are built in the order they stand: the clock feeds the loop and driver, the loop feeds
// the events, and the constructor body creates the runtime last.
struct World {
    // The process id in the name keeps parallel processes from overwriting each other's Fuzz.json.
    std::filesystem::path content =
        std::filesystem::temp_directory_path() / ("cobbleton-fuzz-scene-" + std::to_string(::getpid()));
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FrameLoop loop{clock};
    FrameDriver driver{loop, clock, 1.0f / 60.0f};
    PlatformEvents events{loop};
    std::unique_ptr<Runtime> runtime;

    World() {
        Fuzz::QuietLog::Install();
        RegisterContextComponents();
        RegisterLifecycleComponents();
        RegisterLoggingComponents();
        VCam::RegisterComponents();
        Comics::RegisterComponents();
        Feedback::RegisterComponents();
        Nav::RegisterNavigationComponents();
        Cobbleton::Ecs::RegisterComponents();
        std::filesystem::create_directories(content / "scenes");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the runtime is given the folder.
        std::ofstream(content / "ProjectSettings.json") << R"({"layers": {"8": "Ground"}})";
        runtime = std::make_unique<Runtime>(loop, RuntimeOptions{content, content / "data"}, &events);
    }
    ~World() {
        // The runtime goes first, while the loop and events it was given still exist and before
        // its data folder is deleted.
        runtime.reset();
        // With an error code a failed removal is ignored instead of throwing out of a destructor.
        std::error_code error;
        std::filesystem::remove_all(content, error);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const auto text = Fuzz::Text(data, size);
    {
        // The inner block closes the stream before LoadScene needs the file, and trunc drops the
        // tail of a longer earlier input.
        std::ofstream file(world.content / "scenes" / "Fuzz.json", std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // A failed load is logged and leaves the last scene; a loaded one replaces it.
    world.runtime->GetSceneManager().LoadScene("Fuzz");
    // After a failed load this frame runs the scene of an earlier input, so a result can depend on
    // more than the current one.
    world.driver.RunFrame();

    auto& templates = world.runtime->GetTemplates();
    Fuzz::Refusable([&] { templates.LoadFromText("Fuzz", text, "templates/Fuzz.json"); });
    // Clearing after every run lets the next input load under the same template name.
    templates.Clear();
    return 0;
}
