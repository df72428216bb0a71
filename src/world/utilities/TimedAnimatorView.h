#pragma once

#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {
template <class T>
class FieldList;
}

namespace Cobbleton::Utils {

class AnimatorStateChanger;

// Plays an animation stretched or squeezed to a requested duration: the speed parameter becomes
// the clip's natural length over the duration, then the play trigger fires, both through the
// object's AnimatorStateChanger (so they survive the object being switched off and on).
class TimedAnimatorView final : public Kestrel::Engine::Component {
public:
    TimedAnimatorView();

    // Seconds, for Play() without arguments.
    float animationTime = 0;
    // Natural lengths of the clips the view plays, in seconds.
    std::vector<float> clipLengths;

    void Play(float time, int clipLengthIndex);
    void Play() { Play(animationTime, 0); }
    // clipLengths[index], or 1 for an index outside the list.
    float GetClipLength(int index) const;

    // "animationTime", "clipLengths".
    static void DeclareFields(Kestrel::Engine::FieldList<TimedAnimatorView>& fields);

private:
    void Awake() override;

    Kestrel::Engine::Ref<AnimatorStateChanger> animatorStateChanger;
};

}  // namespace Cobbleton::Utils
