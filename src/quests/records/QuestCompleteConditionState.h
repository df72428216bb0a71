/*
 * Adds one completed flag to the base condition state, whose constructor receives this class's
 * type name.
 */
#pragma once

#include "world/records/ConditionState.h"

namespace Cobbleton::Quest {

// Saved state of a quest-complete condition.
class QuestCompleteConditionState : public World::ConditionState {
public:
    static constexpr std::string_view TypeName = "questComplete";

    QuestCompleteConditionState();

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    // Stored under the key isComplete, without the final d.
    bool isCompleted = false;
};

}  // namespace Cobbleton::Quest
