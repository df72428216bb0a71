/*
 * Declares a condition record whose only addition to the base is a completion flag.
 */
#pragma once

#include "world/records/ConditionState.h"

namespace Cobbleton::Content {

// Saved state of a choice-done condition.
class ChoiceDoneConditionState : public World::ConditionState {
public:
    static constexpr std::string_view TypeName = "choiceDone";

    // Passes TypeName to the base; isCompleted stays false until set or read.
    ChoiceDoneConditionState();

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    bool isCompleted = false;
};

}  // namespace Cobbleton::Content
