#pragma once

#include <string>
#include <vector>

#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Feedback {

// A haptic preset: one vibration of the device.
struct HapticPattern {
    std::string name;
    float duration = 0.1f;   // seconds
    float amplitude = 1.0f;  // 0..1
    float frequency = 1.0f;  // 0..1

    static void DeclareFields(Engine::FieldList<HapticPattern>& fields) {
        fields.Add("name", &HapticPattern::name)
            .Add("duration", &HapticPattern::duration)
            .Add("amplitude", &HapticPattern::amplitude)
            .Add("frequency", &HapticPattern::frequency);
    }
};

// One vibration the device was asked for.
struct HapticEvent {
    std::string pattern;
    float duration = 0;
    float amplitude = 0;
    float frequency = 0;
    double unscaledTime = 0;  // unscaled seconds since start-up when it started
};

// The haptics library. Nothing vibrates here: the library keeps what it was asked for.
class Haptics {
public:
    static void Initialize();
    static bool IsInitialized();
    static int InitializeCount();
    static void Play(const HapticPattern& pattern);
    static const std::vector<HapticEvent>& History();
    // Forgets the history and the initialization (tests).
    static void Reset();
};

}  // namespace Kestrel::Feedback
