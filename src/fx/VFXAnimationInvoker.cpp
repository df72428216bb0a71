/*
 * Turns an animation event's key into effects played on the animated object. Play_VFX finds the
 * entry for the key, resolves each item's attach point and passes the effect to the injected
 * player. RegisterVFXAnimationInvoker ties the event name to that method.
 */
#include "fx/VFXAnimationInvoker.h"

#include <cmath>
#include <limits>

#include "fx/IVFXPlayer.h"
#include "fx/VFX.h"
#include "platform/engine/animation/AnimationEventRegistry.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/lifetime/DestroyToken.h"

namespace Cobbleton::Fx {

void VFXAnimationInvoker::AnimationVFXData::DeclareFields(Kestrel::Engine::FieldList<AnimationVFXData>& fields) {
    fields.Add("vfx", &AnimationVFXData::vfx)
        .Add("simulationSpeed", &AnimationVFXData::simulationSpeed)
        .Add("pointType", &AnimationVFXData::pointType);
}

void VFXAnimationInvoker::VFXDataKeyValue::DeclareFields(Kestrel::Engine::FieldList<VFXDataKeyValue>& fields) {
    fields.Add("key", &VFXDataKeyValue::key).Add("value", &VFXDataKeyValue::value);
}

void VFXAnimationInvoker::DeclareFields(Kestrel::Engine::FieldList<VFXAnimationInvoker>& fields) {
    fields.Add("points", &VFXAnimationInvoker::points).Add("vfxCollection", &VFXAnimationInvoker::vfxCollection);
}

void VFXAnimationInvoker::Play_VFX(const std::string& key) {
    const VFXDataKeyValue* entry = nullptr;
    for (const VFXDataKeyValue& candidate : vfxCollection) {
        if (candidate.key == key) {
            entry = &candidate;
            break;
        }
    }
    // An unknown key, or an event that arrives before Construct has supplied a player, is ignored
    // without a log entry.
    if (entry == nullptr || !vfxPlayer) {
        return;
    }
    for (const AnimationVFXData& item : entry->value) {
        Kestrel::Engine::Transform* point = points.GetPoint(item.pointType, GetGameObject().Name());
        // Also true for an item left at the default point None, which is skipped without an error.
        if (point == nullptr) {
            continue;
        }
        // A speed of 0 or 0.00000001 is played at 1, while 0.5 is kept.
        const bool zero = std::fabs(item.simulationSpeed) < std::numeric_limits<float>::epsilon();
        // Tied to this component's destroy token, so destroying the animated object also ends the
        // wait of its effects.
        vfxPlayer->PlayVfx(item.vfx.Get(), *point, zero ? 1.0f : item.simulationSpeed,
                           Kestrel::Engine::GetCancellationTokenOnDestroy(*this));
    }
}

void RegisterVFXAnimationInvoker() {
    Kestrel::Engine::RegisterComponent<VFXAnimationInvoker>("VFXAnimationInvoker");
    Kestrel::Engine::AnimationEventRegistry::Register<VFXAnimationInvoker>("Play_VFX", &VFXAnimationInvoker::Play_VFX);
}

}  // namespace Cobbleton::Fx
