#include "core/LinqExtensions.h"

namespace Kestrel {

namespace {
// Shared by every draw of the process; never reseeded, so every start draws the same sequence.
std::uint32_t randomState = LinqExtensions::InitialRandomState;
}  // namespace

std::size_t LinqExtensions::Draw(std::size_t count) noexcept {
    const std::uint32_t old = randomState;
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    return static_cast<std::size_t>((static_cast<std::uint64_t>(old) * static_cast<std::uint64_t>(count)) >>
                                    32);
}

std::uint32_t LinqExtensions::RandomState() noexcept {
    return randomState;
}

void LinqExtensions::ResetRandom(std::uint32_t state) noexcept {
    randomState = state;
}

}  // namespace Kestrel
