#pragma once

#include <memory>
#include <string>

#include "platform/ecs/Entity.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "stages/records/StageEntry.h"
#include "units/components/TeleportUnitRequest.h"

namespace Cobbleton::Content {
class ComicsAwaiter;
}
namespace Kestrel::Engine {
class Sprite;
}

namespace Cobbleton::Stages {

// A spawned teleport: where it sends a unit and the scene object of the zone that starts it.
struct TeleportComponent {
    std::string id;  // the model id
    StageEntry destination;
    std::shared_ptr<Content::ComicsAwaiter> comicsAwaiter;  // or none
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> entryZone;
};

// What the player side shows of a teleport.
struct TeleportView {
    std::shared_ptr<Kestrel::Engine::Sprite> icon;
    bool shouldShowConfirmationWindow = false;
    // Set by the player side while the confirmation window is open.
    bool isWindowOpened = false;
};

// One frame, on the teleport: the unit entered its zone.
struct TeleportEnterFrame {
    Kestrel::Ecs::Entity unit;
};

// One frame, on the teleport: the unit left its zone.
struct TeleportExitFrame {
    Kestrel::Ecs::Entity unit;
};

// One frame, on an arrival point (a teleport among them): the unit has just arrived there.
struct TeleportArriveFrame {
    Kestrel::Ecs::Entity unit;
};

// On the unit: send it to the destination (one type with the units' request).
using TeleportUnitRequest = Units::TeleportUnitRequest;

// On the player's unit: the answer of the confirmation window, or an automatic acceptance.
struct TeleportUnitDecision {
    Kestrel::Ecs::Entity teleport;
    bool isAccepted = false;
    StageEntry destination;
    std::shared_ptr<Content::ComicsAwaiter> comicsAwaiter;  // or none
};

}  // namespace Cobbleton::Stages
