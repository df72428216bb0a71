#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/storage/DataChunk.h"
#include "quests/records/QuestObjectState.h"

namespace Cobbleton::Quest {

// The saved quests of one location.
class LocationQuestState {
public:
    void WriteJson(Kestrel::Json::Writer& writer) const;
    void ReadJson(const Kestrel::Json::Reader& reader);

    // Whether a record with the id is saved (false while "quests" is none or empty).
    bool HasQuest(const std::string& id) const;
    // A copy of the first record with the id; throws "Не найден стейт для <id>" without one.
    QuestObjectState GetQuest(const std::string& id) const;
    // The first record with the id, in place, or null.
    QuestObjectState* FindQuest(const std::string& id);
    // Now, in Unix seconds, as the start; the game time counted from 0.
    void SetupTime();

    // The current quest's id, kept until one of its rewards is collected; empty for none.
    std::optional<std::string> activateQuestId;
    // One record per quest of the chain, in the order of creation; none until the chain first starts.
    std::optional<std::vector<QuestObjectState>> saveData;
    std::int64_t startQuestRealTime = 0;
    float gameTimeDuration = 0;

    bool HasActiveQuest() const { return activateQuestId.has_value() && !activateQuestId->empty(); }
};

// The chunk "quest-state": every location whose chain ever started, by location id.
class QuestStateChunk final : public Kestrel::DataChunk {
public:
    static constexpr std::string_view QuestState = "quest-state";

    std::string ContractKey() const override { return std::string(QuestState); }
    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::map<std::string, std::shared_ptr<LocationQuestState>> questStates;
};

}  // namespace Cobbleton::Quest
