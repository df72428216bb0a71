#pragma once

#include <string>

#include "platform/base/Event.h"
#include "platform/engine/objects/Component.h"

namespace Cobbleton::Items {

// A building's receiver of flying resources (least form: the flight events price views follow).
class ResourceDynamicPickupAnimator : public Kestrel::Engine::Component {
public:
    // An item of that id started flying into the building.
    Kestrel::Event<const std::string&>& OnInputStarted() { return onInputStarted; }
    // An item of that id landed.
    Kestrel::Event<const std::string&>& OnInputCompleted() { return onInputCompleted; }

protected:
    Kestrel::Event<const std::string&> onInputStarted;
    Kestrel::Event<const std::string&> onInputCompleted;
};

}  // namespace Cobbleton::Items
