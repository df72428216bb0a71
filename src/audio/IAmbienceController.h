#pragma once

namespace Cobbleton::Audio {

class IAmbienceController {
public:
    virtual ~IAmbienceController() = default;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
};

}  // namespace Cobbleton::Audio
