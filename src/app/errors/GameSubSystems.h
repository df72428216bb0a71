#pragma once

#include "platform/engine/objects/Component.h"

namespace Cobbleton::App {

// The boot scene's object under which gameplay objects sit: pausing deactivates it and all below.
class GameSubSystems : public Kestrel::Engine::Component {
public:
    void Pause();
    void Unpause();
};

}  // namespace Cobbleton::App
