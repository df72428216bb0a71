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

namespace {

// One file per process (fork mode runs several), removed when the process ends.
struct SettingsFile {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("cobbleton-fuzz-settings-" + std::to_string(::getpid()) + ".json");
    ~SettingsFile() {
        std::error_code error;
        std::filesystem::remove(path, error);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const SettingsFile settings;
    const std::filesystem::path& file = settings.path;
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
