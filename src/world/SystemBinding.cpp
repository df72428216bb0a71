/*
 * Keeps the tally behind a group's phase lists: a running count for each phase and, for each
 * system class, the text of its place. Record fills both as the installer binds, and ExpectCounts
 * compares the counts with the group's numbers, so it has to run after the last binding.
 */
#include "world/SystemBinding.h"

#include "platform/base/Exceptions.h"

namespace Cobbleton::Ecs::SystemBinding {

void SystemList::Record(std::string_view phase, std::type_index system) {
    // A phase not seen before starts from 0, so places count from 1. The map stores the view
    // itself, so the text must outlive the list, as PhaseName's literals do.
    const int place = ++counts_[phase];
    std::string here = std::string(phase) + " " + std::to_string(place);
    // The class alone is the key, so binding it in two different phases fails as well. emplace
    // leaves the earlier entry as it was: a class recorded second in update and then first in
    // cleanup is reported with "update 2 and cleanup 1".
    const auto [at, added] = places_.emplace(system, here);
    if (!added) {
        throw Kestrel::InvalidOperationException("System " + Kestrel::TypeName(system) + " is bound twice: " +
                                                 at->second + " and " + here);
    }
}

void SystemList::ExpectCounts(int initializers, int updates, int fixedUpdates, int lateUpdates, int cleanups) const {
    const std::pair<std::string_view, int> expected[] = {{"initializer", initializers},
                                                         {"update", updates},
                                                         {"fixed update", fixedUpdates},
                                                         {"late update", lateUpdates},
                                                         {"cleanup", cleanups}};
    for (const auto& [phase, count] : expected) {
        const auto found = counts_.find(phase);
        // A phase with nothing recorded has no entry and counts as 0, which passes when 0 is
        // expected.
        const int held = found == counts_.end() ? 0 : found->second;
        if (held != count) {
            throw Kestrel::InvalidOperationException("The " + std::string(phase) + " list holds " +
                                                     std::to_string(held) + " systems where the group has " +
                                                     std::to_string(count));
        }
    }
}

}  // namespace Cobbleton::Ecs::SystemBinding
