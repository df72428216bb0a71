#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/PlatformEvents.h"

namespace Kestrel::Engine {

// A timed list of platform events, played against real time since start-up. Text format, one
// event per line ('#' starts a comment):
//   <seconds> touch <id> <began|moved|stationary|ended|canceled> <x> <y>
//   <seconds> stick <left|right> <x> <y>
//   <seconds> key <name> <down|up>
//   <seconds> focus <lost|gained>
//   <seconds> pause <on|off>
//   <seconds> reload
//   <seconds> end
// Times must not decrease. "end" quits the application when it is reached.
struct ScriptEntry {
    double time = 0;
    PlatformEvent event;
};

class InputScript {
public:
    // Throws Kestrel::FormatException naming the source and line of the first bad line.
    static InputScript Parse(std::string_view text, std::string_view sourceName);
    static InputScript Load(const std::filesystem::path& path);

    const std::vector<ScriptEntry>& Entries() const { return entries_; }
    bool Finished() const { return next_ >= entries_.size(); }

    // Queues every entry due at `now` seconds.
    void QueueDue(double now, PlatformEvents& events);

private:
    std::vector<ScriptEntry> entries_;
    std::size_t next_ = 0;
};

}  // namespace Kestrel::Engine
