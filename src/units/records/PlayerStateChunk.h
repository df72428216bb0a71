#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/storage/DataChunk.h"
#include "stages/records/StageEntry.h"
#include "units/records/PlayerUnitState.h"

namespace Cobbleton::Units {

// The chunk "player-state": the player's unit, the stage entry it is on, the one before the last
// switch and the game time spent on the current stage. The unit and the stage are shared objects
// that their owners edit in place.
class PlayerStateChunk final : public Kestrel::DataChunk {
public:
    static constexpr std::string_view PlayerState = "player-state";

    std::string ContractKey() const override { return std::string(PlayerState); }
    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::shared_ptr<PlayerUnitState> unit;
    std::shared_ptr<Stages::StageEntry> stage;
    std::shared_ptr<Stages::StageEntry> previousStage;
    float stageGameTimeDuration = 0;
};

}  // namespace Cobbleton::Units
