#pragma once

namespace Cobbleton::Stages {

// Whether the user agreement was accepted. Initialize runs once, before anything else.
class IGameStateService {
public:
    virtual ~IGameStateService() = default;

    virtual bool IsEulaAccepted() const = 0;
    virtual void Initialize() = 0;
    // In memory only: the acceptance lasts across starts once Save has run.
    virtual void AcceptEula() = 0;
    virtual void Save() = 0;
};

}  // namespace Cobbleton::Stages
