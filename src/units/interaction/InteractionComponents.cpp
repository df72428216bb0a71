/*
 * Reads the interaction timings from JSON, nested as types that hold clips, and looks one up by
 * variant and clip number.
 */
#include "units/interaction/InteractionComponents.h"

#include "platform/json/Reader.h"

namespace Cobbleton::Units {

void InteractAnimationSettings::ClipSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("interactTiming", interactTiming);
}

void InteractAnimationSettings::StateSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("name", name);
    reader("clipSettings", clipSettings);
}

void InteractAnimationSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("interactTypes", interactTypes);
}

// Variant counts from 0 and clip from 1: with one type of two clips, {0, 2} reads clipSettings[1],
// while {0, 3} and {1, 1} fail. On failure `timing` keeps its old value.
bool InteractAnimationSettings::TryGetTiming(InteractClip clip, float& timing) const {
    if (clip.variant < 0 || static_cast<std::size_t>(clip.variant) >= interactTypes.size() || clip.clip < 1) {
        return false;
    }
    const auto& clips = interactTypes[static_cast<std::size_t>(clip.variant)].clipSettings;
    if (static_cast<std::size_t>(clip.clip) > clips.size()) {
        return false;
    }
    timing = clips[static_cast<std::size_t>(clip.clip) - 1].interactTiming;
    return true;
}

}  // namespace Cobbleton::Units
