/*
 * Keeps two maps of clip timings, base and override, and answers lookups from the override map
 * first. Scene data fills either map through ReadTimings; at run time AddOverrides and
 * RemoveOverrides change only the override map, so the base timings show through again once an
 * override goes.
 */
#include "world/common/animations/AnimatorClipTimings.h"

#include "platform/base/Exceptions.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Ecs::Common::Animations {

namespace {
// Replaces the map's whole content; when the list repeats a key, the last record wins.
void ReadTimings(const Kestrel::Engine::FieldValue& value, std::unordered_map<std::string, ClipTiming>& out) {
    std::vector<ClipTiming> list;
    value.Read(list);
    out.clear();
    for (ClipTiming& timing : list) {
        // Copied, so that the stored record still has its own key after the map has taken one.
        std::string key = timing.key;
        out.insert_or_assign(std::move(key), std::move(timing));
    }
}
}  // namespace

void ClipTiming::DeclareFields(Kestrel::Engine::FieldList<ClipTiming>& fields) {
    fields.Add("key", &ClipTiming::key)
        .Add("duration", &ClipTiming::duration)
        .Add("pointer", &ClipTiming::pointer);
}

// A second override of the same key replaces the first, which is not kept for later.
void AnimatorClipTimings::AddOverrides(const std::vector<ClipTiming>& timings) {
    for (const ClipTiming& timing : timings) {
        overrideTimings.insert_or_assign(timing.key, timing);
    }
}

// Matches by key alone and ignores keys that have no override. With a base duration of 1 and an
// override of 0.6, lookups give 0.6 before this call and 1 after it.
void AnimatorClipTimings::RemoveOverrides(const std::vector<ClipTiming>& timings) {
    for (const ClipTiming& timing : timings) {
        overrideTimings.erase(timing.key);
    }
}

// The pointer leads into the map: it must not be kept past the removal of that entry or a reload
// of the map.
const ClipTiming* AnimatorClipTimings::GetTiming(std::string_view key, bool& exists) const {
    const std::string name(key);
    if (const auto found = overrideTimings.find(name); found != overrideTimings.end()) {
        exists = true;
        return &found->second;
    }
    if (const auto found = baseTimings.find(name); found != baseTimings.end()) {
        exists = true;
        return &found->second;
    }
    exists = false;
    return nullptr;
}

// For keys that must be present; use the other overload where a missing key is a normal case.
const ClipTiming& AnimatorClipTimings::GetTiming(std::string_view key) const {
    bool exists = false;
    const ClipTiming* timing = GetTiming(key, exists);
    if (timing == nullptr) {
        throw Kestrel::NotImplementedException("Нет тайминга с ключом " + std::string(key));
    }
    return *timing;
}

void AnimatorClipTimings::DeclareFields(Kestrel::Engine::FieldList<AnimatorClipTimings>& fields) {
    fields
        .Add("baseTimings",
             [](AnimatorClipTimings& timings, const Kestrel::Engine::FieldValue& value) {
                 ReadTimings(value, timings.baseTimings);
             })
        .Add("overrideTimings", [](AnimatorClipTimings& timings, const Kestrel::Engine::FieldValue& value) {
            ReadTimings(value, timings.overrideTimings);
        });
}

}  // namespace Cobbleton::Ecs::Common::Animations
