#pragma once

#include <functional>
#include <string>

namespace Cobbleton::Ecs::UniqueId {

// Ids for objects created during play, and short random ids. Draws come from a generator of
// their own (seeded from the system), as random GUIDs would, so they take nothing from the
// engine's seeded sequence.
class UniqueIdGenerator {
public:
    static constexpr int GuidLength = 5;

    // "RUNTIME_" + modelId + "_" + the first 5 hex digits of a new GUID, drawn again until it
    // equals none of `storedIds` (any range of strings).
    template <class Range>
    static std::string CreateRuntimeId(const std::string& modelId, const Range& storedIds) {
        return CreateId(modelId, [&storedIds](const std::string& id) {
            for (const auto& stored : storedIds) {
                if (stored == id) {
                    return true;
                }
            }
            return false;
        });
    }

    // The first `length` of the 32 lower-case hex digits of a new GUID; a length above 32 or
    // below 0 throws ArgumentOutOfRangeException.
    static std::string CreateSimpleGuid(int length);

    // A new random GUID in its 8-4-4-4-12 text form (version 4).
    static std::string NewGuidText();

private:
    static std::string CreateId(const std::string& modelId,
                                const std::function<bool(const std::string&)>& taken);
};

}  // namespace Cobbleton::Ecs::UniqueId
