#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "stages/game/IGameStateService.h"

namespace Kestrel {
class IDataStorage;
}

namespace Cobbleton::Stages {

class GameStateChunk;
struct PrivacyPolicyState;

class GameStateService final : public IGameStateService {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::IDataStorage>>;
    explicit GameStateService(std::shared_ptr<Kestrel::IDataStorage> dataStorage);

    bool IsEulaAccepted() const override;
    void Initialize() override;
    void AcceptEula() override;
    void Save() override;

    // The chunk's privacy-policy record (after Initialize).
    const std::shared_ptr<Stages::PrivacyPolicyState>& PrivacyPolicyState() const;

private:
    // Before Initialize there is no chunk to read or write.
    GameStateChunk& Chunk() const;

    std::shared_ptr<Kestrel::IDataStorage> dataStorage;
    std::shared_ptr<GameStateChunk> gameStateChunk;
};

}  // namespace Cobbleton::Stages
