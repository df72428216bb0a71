/*
 * Loads the game-state chunk once, keeps it, and answers for the agreement from that copy. Other
 * access goes through Chunk(), which throws until Initialize has stored the chunk.
 */
#include "stages/game/GameStateService.h"

#include <utility>

#include "core/storage/IDataStorage.h"
#include "platform/base/Exceptions.h"
#include "stages/game/GameStateChunk.h"

namespace Cobbleton::Stages {

GameStateService::GameStateService(std::shared_ptr<Kestrel::IDataStorage> dataStorage)
    : dataStorage(std::move(dataStorage)) {}

bool GameStateService::IsEulaAccepted() const {
    return Chunk().privacyPolicyState->isEulaAccepted;
}

void GameStateService::Initialize() {
    gameStateChunk = dataStorage->SafeLoadChunk<GameStateChunk>(GameStateChunk::Key);
    // A loaded chunk can lack this record, and the other methods dereference it unchecked.
    if (!gameStateChunk->privacyPolicyState) {
        gameStateChunk->privacyPolicyState = std::make_shared<Stages::PrivacyPolicyState>();
    }
}

void GameStateService::AcceptEula() {
    Chunk().privacyPolicyState->isEulaAccepted = true;
}

void GameStateService::Save() {
    // Called only for its check: saving before Initialize throws instead of passing a null chunk
    // to the storage.
    Chunk();
    dataStorage->SaveChunk(gameStateChunk);
}

const std::shared_ptr<Stages::PrivacyPolicyState>& GameStateService::PrivacyPolicyState() const {
    return Chunk().privacyPolicyState;
}

GameStateChunk& GameStateService::Chunk() const {
    if (!gameStateChunk) {
        throw Kestrel::InvalidOperationException("GameStateService is used before Initialize");
    }
    return *gameStateChunk;
}

}  // namespace Cobbleton::Stages
