// ProjectSettings.json: tags, layers, physics, quality levels, locales and the scenes of the build.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "FuzzSupport.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/app/Runtime.h"

using namespace Kestrel;
using namespace Kestrel::Engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("cobbleton-fuzz-settings-" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // A fresh runtime each time: a settings file is read once, into a runtime that has its defaults.
    FrameLoop loop(std::make_shared<ManualClock>());
    Runtime runtime(loop);
    Fuzz::Refusable([&] { runtime.LoadProjectSettings(file); });
    return 0;
}
