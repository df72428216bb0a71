#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Kestrel::Engine {
template <class T>
class FieldList;
}

namespace Cobbleton::Ecs::Common::Animations {

// A clip's length and its action point: the attack and perform systems act when their normalized
// progress reaches `pointer` (0..1 of the clip).
struct ClipTiming {
    std::string key;
    float duration = 0;
    float pointer = 0;

    // "key", "duration", "pointer".
    static void DeclareFields(Kestrel::Engine::FieldList<ClipTiming>& fields);
};

// A unit's clip timings by key; overrides (a weapon's) win over the base ones while present.
struct AnimatorClipTimings {
    std::unordered_map<std::string, ClipTiming> baseTimings;
    std::unordered_map<std::string, ClipTiming> overrideTimings;

    void AddOverrides(const std::vector<ClipTiming>& timings);
    void RemoveOverrides(const std::vector<ClipTiming>& timings);
    // The override of `key`, else its base timing, else null with `exists` false.
    const ClipTiming* GetTiming(std::string_view key, bool& exists) const;
    // The same lookup; a missing key throws NotImplementedException "Нет тайминга с ключом <key>".
    const ClipTiming& GetTiming(std::string_view key) const;

    // "baseTimings" and "overrideTimings", each a list of ClipTiming records keyed by their keys.
    static void DeclareFields(Kestrel::Engine::FieldList<AnimatorClipTimings>& fields);
};

}  // namespace Cobbleton::Ecs::Common::Animations
