/*
 * Adds each update's time to the stage counter in the player-state chunk. OnAwake has to run
 * before OnUpdate, which uses the chunk it loaded without a null check.
 */
#include "units/player/StageDurationSystem.h"

#include <string>

#include "core/storage/IDataStorage.h"
#include "units/records/PlayerStateChunk.h"

namespace Cobbleton::Units {

StageDurationSystem::StageDurationSystem(std::shared_ptr<Kestrel::IDataStorage> storage)
    : storage_(std::move(storage)) {}

void StageDurationSystem::OnAwake() {
    chunk_ = storage_->SafeLoadChunk<PlayerStateChunk>(std::string(PlayerStateChunk::PlayerState));
}

void StageDurationSystem::OnUpdate(float deltaTime) {
    chunk_->stageGameTimeDuration += deltaTime;
}

}  // namespace Cobbleton::Units
