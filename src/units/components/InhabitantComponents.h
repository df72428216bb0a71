#pragma once

#include <string>

#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Ecs {
class EntityProvider;
}
namespace Kestrel::Nav {
class NavMeshCutComponent;
}

namespace Cobbleton::Units {

// One of an inhabitant's speech messages: shown `duration` seconds, then hidden `cooldown` seconds
// and shown again; a cooldown of 0 or less keeps it shown.
struct InhabitantMessageData {
    Kestrel::Engine::LocalizedString text;
    float duration = 0;
    float cooldown = 0;
};

// An inhabitant: its model's id, its messages and rescue duration, the zone object detectors enter
// to rescue it, and the rescue's progress in seconds.
struct InhabitantComponent {
    std::string id;
    InhabitantMessageData conditionNotCompleteMessage;
    InhabitantMessageData conditionCompleteMessage;
    float completeMessageDelay = 0;
    float performDuration = 0;
    Kestrel::Engine::Ref<Kestrel::Ecs::EntityProvider> collisionTarget;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> gameObject;
    Kestrel::Engine::Ref<Kestrel::Nav::NavMeshCutComponent> navmeshCut;
    float performProgress = 0;
};

// The inhabitant has been rescued; its entity goes when the time runs out.
struct InhabitantPerformedComponent {
    float removeTimeLeft = 0;
};

// A rescue is in progress (it stays after the rescue).
struct InhabitantProcessFlag {};

// One-frame (cleanup): the rescue completed this frame.
struct InhabitantLiftFrame {};

}  // namespace Cobbleton::Units
