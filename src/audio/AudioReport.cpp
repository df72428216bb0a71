#include "audio/AudioReport.h"

#include <fmt/format.h>

#include "platform/engine/Debug.h"

namespace Cobbleton::Audio {

namespace {

// A line of the run's own (the client logger drops plain engine messages).
void Say(const std::string& line) {
    Kestrel::Engine::Debug::DefaultHandler()->LogFormat(Kestrel::Engine::LogType::Log, line);
}

std::string_view OrNone(std::string_view name) { return name.empty() ? std::string_view("none") : name; }

}  // namespace

void ConsoleAudioReport::SoundStarted(std::string_view cue, std::string_view clip, float volume) {
    Say(fmt::format("cobbleton: sound started {} clip {} volume {:.2f}", cue, OrNone(clip), volume));
}

void ConsoleAudioReport::SoundEnded(std::string_view cue, std::string_view clip) {
    Say(fmt::format("cobbleton: sound ended {} clip {}", cue, OrNone(clip)));
}

void ConsoleAudioReport::MusicTransition(std::string_view from, std::string_view to, float duration) {
    Say(fmt::format("cobbleton: music {} -> {} over {:.2f} s", OrNone(from), OrNone(to), duration));
}

void ConsoleAudioReport::AmbienceSourceTaken(std::string_view cue, std::string_view clip) {
    Say(fmt::format("cobbleton: ambience source taken {} clip {}", cue, OrNone(clip)));
}

void ConsoleAudioReport::AmbienceSourceReturned(std::string_view cue) {
    Say(fmt::format("cobbleton: ambience source returned {}", cue));
}

}  // namespace Cobbleton::Audio
