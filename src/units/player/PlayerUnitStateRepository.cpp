/*
 * Gives access to the player's unit and stage entries inside the player-state chunk, and creates
 * the unit on a first start. The getters and the stage switch load the chunk through Chunk and
 * work on it directly. Changes stay in that chunk until Save hands it to the storage.
 */
#include "units/player/PlayerUnitStateRepository.h"

#include <string>

#include "core/storage/IDataStorage.h"
#include "platform/base/Exceptions.h"
#include "units/player/PlayerUnitData.h"
#include "units/player/PlayerUnitDataConverter.h"
#include "units/records/PlayerStateChunk.h"

namespace Cobbleton::Units {

PlayerUnitStateRepository::PlayerUnitStateRepository(std::shared_ptr<Kestrel::IDataStorage> storage,
                                                     std::shared_ptr<PlayerUnitDataState> initialState,
                                                     std::shared_ptr<PlayerUnitDataConverter> converter)
    : storage_(std::move(storage)),
      initialState_(std::move(initialState)),
      converter_(std::move(converter)) {}

// Leaves initialState_ null, so GetPlayerUnitState asks the source the first time it finds no
// unit.
PlayerUnitStateRepository::PlayerUnitStateRepository(std::shared_ptr<Kestrel::IDataStorage> storage,
                                                     InitialStateSource initialState,
                                                     std::shared_ptr<PlayerUnitDataConverter> converter)
    : storage_(std::move(storage)),
      initialStateSource_(std::move(initialState)),
      converter_(std::move(converter)) {}

std::shared_ptr<PlayerStateChunk> PlayerUnitStateRepository::Chunk() {
    return storage_->SafeLoadChunk<PlayerStateChunk>(std::string(PlayerStateChunk::PlayerState));
}

std::shared_ptr<PlayerUnitState> PlayerUnitStateRepository::GetPlayerUnitState() {
    std::shared_ptr<PlayerStateChunk> chunk = Chunk();
    if (!chunk->unit) {
        // The source's result is kept, so a later first start reuses it. If it gives null, the
        // call throws below and the next call asks again.
        if (!initialState_ && initialStateSource_) {
            initialState_ = initialStateSource_();
        }
        if (!initialState_) {
            throw Kestrel::InvalidOperationException(
                "No initial player unit state is configured for a first start");
        }
        // Converted first, so a refused initial state stores nothing.
        chunk->unit = converter_->Convert(*initialState_);
    }
    return chunk->unit;
}

std::shared_ptr<Stages::StageEntry> PlayerUnitStateRepository::GetCurrentStageEntry() {
    return Chunk()->stage;
}

std::shared_ptr<Stages::StageEntry> PlayerUnitStateRepository::GetPreviousStageEntry() {
    return Chunk()->previousStage;
}

void PlayerUnitStateRepository::SetCurrentStageEntry(std::shared_ptr<Stages::StageEntry> entry) {
    std::shared_ptr<PlayerStateChunk> chunk = Chunk();
    // The old entry must move out before the new one takes its place. Going from A to B to C
    // leaves C as current and B as previous; A is dropped. Setting the same entry twice makes it
    // both current and previous.
    chunk->previousStage = std::move(chunk->stage);
    chunk->stage = std::move(entry);
    // The counter belongs to the current stage, so it restarts with the switch.
    chunk->stageGameTimeDuration = 0;
}

float PlayerUnitStateRepository::GetCurrentStageGameTimeDuration() {
    return Chunk()->stageGameTimeDuration;
}

void PlayerUnitStateRepository::Save() {
    storage_->SaveChunk(Chunk());
}

}  // namespace Cobbleton::Units
