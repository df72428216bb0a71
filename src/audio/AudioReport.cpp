/*
 * Turns the module's sound events into single console lines. Each event method formats its
 * arguments through Say, which builds the text in one member buffer and hands it to the default
 * log handler. Because that buffer is shared, calls on one object must not overlap.
 */
#include "audio/AudioReport.h"

#include <iterator>
#include <utility>

#include "platform/engine/Debug.h"

namespace Cobbleton::Audio {

namespace {

std::string_view OrNone(std::string_view name) { return name.empty() ? std::string_view("none") : name; }

}  // namespace

// A line of the run's own (the client logger drops plain engine messages).
template <class... Args>
void ConsoleAudioReport::Say(fmt::format_string<Args...> format, Args&&... args) {
    line_.clear();
    fmt::format_to(std::back_inserter(line_), format, std::forward<Args>(args)...);
    // The buffer has no terminating zero, so its length goes along with the pointer. The view
    // holds only until the next line is built.
    Kestrel::Engine::Debug::DefaultHandler()->LogFormat(Kestrel::Engine::LogType::Log,
                                                        std::string_view(line_.data(), line_.size()));
}

void ConsoleAudioReport::SoundStarted(std::string_view cue, std::string_view clip, float volume) {
    // A cue "Hit" without a clip at volume 0.5 gives "cobbleton: sound started Hit clip none
    // volume 0.50".
    Say("cobbleton: sound started {} clip {} volume {:.2f}", cue, OrNone(clip), volume);
}

void ConsoleAudioReport::SoundEnded(std::string_view cue, std::string_view clip) {
    Say("cobbleton: sound ended {} clip {}", cue, OrNone(clip));
}

void ConsoleAudioReport::MusicTransition(std::string_view from, std::string_view to, float duration) {
    Say("cobbleton: music {} -> {} over {:.2f} s", OrNone(from), OrNone(to), duration);
}

void ConsoleAudioReport::AmbienceSourceTaken(std::string_view cue, std::string_view clip) {
    Say("cobbleton: ambience source taken {} clip {}", cue, OrNone(clip));
}

void ConsoleAudioReport::AmbienceSourceReturned(std::string_view cue) {
    Say("cobbleton: ambience source returned {}", cue);
}

}  // namespace Cobbleton::Audio
