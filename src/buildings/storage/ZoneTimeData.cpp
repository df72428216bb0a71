/*
 * Parses a zone's pacing into a local value, checks its tick count and modifier, and moves it into
 * the caller's object as the last step.
 */
#include "buildings/storage/ZoneTimeData.h"

#include <cmath>

#include <fmt/format.h>

namespace Cobbleton::Buildings {

void ReadZoneTimeData(const Kestrel::Engine::FieldValue& value, Ecs::Common::ProcessorComponent::TimeData& out) {
    Ecs::Common::ProcessorComponent::TimeData read;
    value.Read(read);
    if (read.ticks <= 0) {
        value.Fail(fmt::format("\"ticks\" must be above 0, got {}", read.ticks));
    }
    if (!std::isfinite(read.modifier)) {
        value.Fail("\"modifier\" must be a finite number");
    }
    out = std::move(read);
}

}  // namespace Cobbleton::Buildings
