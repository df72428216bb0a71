#pragma once

#include "platform/engine/scenes/Fields.h"
#include "world/common/ProcessorComponent.h"

namespace Cobbleton::Buildings {

// Reads a zone's pacing and refuses one the zones could not run on: `ticks` of 0 or less would
// divide by zero, a non-finite `modifier` would never complete an interval.
void ReadZoneTimeData(const Kestrel::Engine::FieldValue& value, Ecs::Common::ProcessorComponent::TimeData& out);

// The "timeData" field of a building's scene data, read through ReadZoneTimeData.
template <class T>
void AddZoneTimeDataField(Kestrel::Engine::FieldList<T>& fields) {
    fields.Add(
        "timeData", [](T& owner, const Kestrel::Engine::FieldValue& value) { ReadZoneTimeData(value, owner.timeData); },
        [](const T& from, T& to, const Kestrel::Engine::CopyMap&) { to.timeData = from.timeData; });
}

}  // namespace Cobbleton::Buildings
