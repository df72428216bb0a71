#pragma once

#include <string_view>

#include <fmt/format.h>

namespace Cobbleton::Audio {

// What the module tells the run about its sounds: a line per sound started or ended, music
// transition and ambience source taken or returned. Unbound, the module says nothing.
class IAudioReport {
public:
    virtual ~IAudioReport() = default;
    virtual void SoundStarted(std::string_view cue, std::string_view clip, float volume) = 0;
    virtual void SoundEnded(std::string_view cue, std::string_view clip) = 0;
    virtual void MusicTransition(std::string_view from, std::string_view to, float duration) = 0;
    virtual void AmbienceSourceTaken(std::string_view cue, std::string_view clip) = 0;
    virtual void AmbienceSourceReturned(std::string_view cue) = 0;
};

// Writes the lines to the console as "cobbleton: ..." lines.
class ConsoleAudioReport final : public IAudioReport {
public:
    void SoundStarted(std::string_view cue, std::string_view clip, float volume) override;
    void SoundEnded(std::string_view cue, std::string_view clip) override;
    void MusicTransition(std::string_view from, std::string_view to, float duration) override;
    void AmbienceSourceTaken(std::string_view cue, std::string_view clip) override;
    void AmbienceSourceReturned(std::string_view cue) override;

private:
    template <class... Args>
    void Say(fmt::format_string<Args...> format, Args&&... args);

    // Reused for every line: a sound reported in a fight allocates nothing.
    fmt::memory_buffer line_;
};

}  // namespace Cobbleton::Audio
