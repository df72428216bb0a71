#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/tween/Handle.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweener.h"

// Creating and killing tweens on the current tween manager. A new tween plays at once: it starts
// (its delay counted first) in the next run of its frame slot, reads its start value then, and is
// killed when it completes.
namespace Kestrel::Tween {

// Tweens a value from what `getter` returns when the tween starts to `end` over `duration` seconds.
template <class G, class S, class T>
Tweener<T> To(G getter, S setter, T end, float duration) {
    auto core =
        std::make_shared<TweenerCore<T>>(std::function<T()>(std::move(getter)),
                                         std::function<void(T)>(std::move(setter)), std::move(end), duration);
    TweenManager::Current().Add(core);
    return Tweener<T>(std::move(core));
}

// Tweens a value that lives nowhere but in the callback, from `from` to `to`.
template <class T, class F>
Tweener<T> Virtual(T from, T to, float duration, F onValue) {
    auto core =
        std::make_shared<TweenerCore<T>>(std::function<T()>([from] { return from; }),
                                         std::function<void(T)>(std::move(onValue)), std::move(to), duration);
    core->SetFrom(from);
    TweenManager::Current().Add(core);
    return Tweener<T>(std::move(core));
}

inline Tweener<float> Float(float from, float to, float duration, std::function<void(float)> onValue) {
    return Virtual<float>(from, to, duration, std::move(onValue));
}

inline Sequence MakeSequence() {
    auto core = std::make_shared<SequenceCore>();
    TweenManager::Current().Add(core);
    return Sequence(std::move(core));
}

// The number of tweens killed; with `complete` each first runs to its end and completes.
template <class K>
int Kill(const K& id, bool complete = false) {
    return TweenManager::Current().Kill(IdOf(id), complete);
}
inline int KillOwner(const void* owner, bool complete = false) {
    return TweenManager::Current().KillOwner(owner, complete);
}
inline int KillAll(bool complete = false) {
    return TweenManager::Current().KillAll(complete);
}
template <class K>
bool IsTweening(const K& id) {
    return TweenManager::Current().IsTweening(IdOf(id));
}

}  // namespace Kestrel::Tween
