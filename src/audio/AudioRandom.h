#pragma once

#include <cstdint>

namespace Cobbleton::Audio {

// The one source of every random draw of the audio module (clips, rolls, pitch, cycle offsets),
// injected so that a seeded run repeats its sounds.
class IAudioRandom {
public:
    virtual ~IAudioRandom() = default;
    // Uniform in [0, 1], both ends included.
    virtual float Value() = 0;
    // Uniform in [0, count); 0 for a count of 1 or less.
    virtual int Range(int count) = 0;
};

// A small generator (splitmix64) with a fixed default seed.
class SeededAudioRandom final : public IAudioRandom {
public:
    explicit SeededAudioRandom(std::uint64_t seed = 0x5EEDC0BB1E7011ULL) : state_(seed) {}

    float Value() override {
        // 24 bits, divided by 2^24 - 1 so that both 0 and 1 can be drawn.
        return static_cast<float>(Next() >> 40) / static_cast<float>((1U << 24) - 1);
    }
    int Range(int count) override {
        return count <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(count));
    }

private:
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

}  // namespace Cobbleton::Audio
