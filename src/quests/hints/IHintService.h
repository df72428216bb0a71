#pragma once

#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "quests/hints/ShowMeTarget.h"

namespace Cobbleton::Quest {

// Hints that lead the player to world targets (least form: what the show-me action calls).
class IHintService {
public:
    virtual ~IHintService() = default;
    // Resolves the targets into one world target and highlights it; completes when the highlight
    // ends. The token cancels both steps.
    virtual Kestrel::Task<void> Show(std::vector<ShowMeTarget> targets, Kestrel::CancellationToken token) = 0;
};

// Stand-in until the hints are built: every show completes at once.
class InertHintService final : public IHintService {
public:
    Kestrel::Task<void> Show(std::vector<ShowMeTarget> targets, Kestrel::CancellationToken token) override;
};

}  // namespace Cobbleton::Quest
