/*
 * Holds the completion flags and progress of a single quest, looked up by its id.
 */
#pragma once

#include <memory>
#include <string>

#include "quests/records/QuestProgress.h"

namespace Cobbleton::Quest {

// One saved quest of a location's chain.
struct QuestObjectState {
    void WriteJson(Kestrel::Json::Writer& writer) const;
    void ReadJson(const Kestrel::Json::Reader& reader);

    std::string id;
    bool isCompleted = false;
    bool isInstantRewardCollected = false;
    // Shared: copying the record copies the pointer, so both copies see the same progress object.
    std::shared_ptr<Progress::QuestProgress> completionProgress;
    std::shared_ptr<Progress::QuestProgress> activationProgress;
};

}  // namespace Cobbleton::Quest
