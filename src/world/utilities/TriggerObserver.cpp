#include "world/utilities/TriggerObserver.h"

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Gameplay::Common {

TriggerObserver::TriggerObserver() {
    // Trigger callbacks reach every component of the collider's object; nothing per frame.
    DropAllMessages();
}

void RotationLocker::DeclareFields(Kestrel::Engine::FieldList<RotationLocker>& fields) {
    fields.Add("lockedRotation", &RotationLocker::lockedRotation);
}

void RotationLocker::LateUpdate() {
    GetTransform().SetRotation(Kestrel::Engine::Quaternion::Euler(lockedRotation));
}

}  // namespace Cobbleton::Gameplay::Common
