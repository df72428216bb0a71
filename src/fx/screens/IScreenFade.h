#pragma once

namespace Cobbleton::Screens {

// The full-screen fade between scenes.
class IScreenFade {
public:
    virtual ~IScreenFade() = default;
    // Removes the fade at once, whatever it was doing.
    virtual void Disable() = 0;
};

}  // namespace Cobbleton::Screens
