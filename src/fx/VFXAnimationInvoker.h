#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fx/PointType.h"
#include "fx/VFXPoints.h"
#include "platform/di/Inject.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Fx {

class IVFXPlayer;
class VFX;

// Plays the effects that an animation clip names by key (the clip's "Play_VFX" events) at the
// attach points of the animated object.
class VFXAnimationInvoker final : public Kestrel::Engine::Component {
public:
    struct AnimationVFXData {
        Kestrel::Engine::Ref<VFX> vfx;
        float simulationSpeed = 1;
        PointType pointType = PointType::None;
        static void DeclareFields(Kestrel::Engine::FieldList<AnimationVFXData>& fields);
    };
    struct VFXDataKeyValue {
        std::string key;
        std::vector<AnimationVFXData> value;
        static void DeclareFields(Kestrel::Engine::FieldList<VFXDataKeyValue>& fields);
    };

    // "points", "vfxCollection".
    static void DeclareFields(Kestrel::Engine::FieldList<VFXAnimationInvoker>& fields);
    using ConstructDependencies = Kestrel::Di::Inject<std::shared_ptr<IVFXPlayer>>;
    void Construct(std::shared_ptr<IVFXPlayer> player) { vfxPlayer = std::move(player); }

    // The first entry with the key (exact): each of its effects under its point (an item whose
    // point is missing is logged and skipped), at its speed (1 for a speed of about 0).
    void Play_VFX(const std::string& key);

    VFXPoints points;
    std::vector<VFXDataKeyValue> vfxCollection;

private:
    std::shared_ptr<IVFXPlayer> vfxPlayer;
};

// Registers the invoker and its animation event.
void RegisterVFXAnimationInvoker();

}  // namespace Cobbleton::Fx
