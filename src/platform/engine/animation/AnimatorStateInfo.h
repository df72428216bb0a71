#pragma once

#include <string_view>

namespace Kestrel::Engine {

class AnimationClip;

int AnimatorStringToHash(std::string_view name);

// What a layer of an animator is playing, as the engine reports it. All zero when nothing plays
// (no controller, or no transition for the next state).
struct AnimatorStateInfo {
    int fullPathHash = 0;   // "<layer>.<state>"
    int shortNameHash = 0;  // "<state>"
    int tagHash = 0;
    // Played lengths: 1 at the end of the clip's first pass, 2 at the end of the second...; it keeps
    // growing for a state that does not loop.
    float normalizedTime = 0;
    // Seconds one pass takes at the current speed.
    float length = 0;
    float speed = 0;
    float speedMultiplier = 0;
    bool loop = false;

    bool IsName(std::string_view name) const {
        const int hash = AnimatorStringToHash(name);
        return hash == fullPathHash || hash == shortNameHash;
    }
    bool IsTag(std::string_view tag) const { return AnimatorStringToHash(tag) == tagHash; }
};

struct AnimatorClipInfo {
    const AnimationClip* clip = nullptr;
    float weight = 0;
};

}  // namespace Kestrel::Engine
