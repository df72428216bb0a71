/*
 * Records haptic requests in one state shared by the whole process. Play appends to the history
 * whether or not Initialize was called.
 */
#include "platform/feedback/Haptics.h"

#include "platform/engine/FrameLoop.h"

namespace Kestrel::Feedback {

namespace {

struct State {
    int initializeCount = 0;
    std::vector<HapticEvent> history;
};

State& Current() {
    // Built on first use, so it also works for callers that run during static initialization.
    static State state;
    return state;
}

}  // namespace

void Haptics::Initialize() {
    ++Current().initializeCount;
}

bool Haptics::IsInitialized() {
    return Current().initializeCount > 0;
}

int Haptics::InitializeCount() {
    return Current().initializeCount;
}

void Haptics::Play(const HapticPattern& pattern) {
    const auto* loop = Engine::FrameLoop::TryCurrent();
    // Without a current frame loop the event is stamped 0.
    Current().history.push_back(HapticEvent{pattern.name, pattern.duration, pattern.amplitude,
                                            pattern.frequency,
                                            loop != nullptr ? loop->Time().UnscaledTime() : 0.0});
}

const std::vector<HapticEvent>& Haptics::History() {
    return Current().history;
}

void Haptics::Reset() {
    // Empties the vector in place, so references obtained from History stay valid.
    Current() = State{};
}

}  // namespace Kestrel::Feedback
