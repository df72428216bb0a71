#pragma once

#include "platform/engine/math/Vector3.h"
#include "platform/tween/Tweener.h"

namespace Kestrel::Engine {
class Transform;
}

// Tweens of a transform. Each has the transform as its owner (KillOwner(&transform) kills it) and
// is killed when the transform's object is destroyed; a transform that is gone is never touched.
namespace Kestrel::Tween {

Tweener<Engine::Vector3> Move(Engine::Transform& transform, Engine::Vector3 end, float duration);
// The world height alone.
Tweener<float> MoveY(Engine::Transform& transform, float end, float duration);
Tweener<Engine::Vector3> LocalMove(Engine::Transform& transform, Engine::Vector3 end, float duration);
Tweener<Engine::Vector3> Scale(Engine::Transform& transform, Engine::Vector3 end, float duration);
Tweener<Engine::Vector3> Scale(Engine::Transform& transform, float end, float duration);
Tweener<float> ScaleZ(Engine::Transform& transform, float end, float duration);
// Local Euler angles, moved as numbers (no shortest way round), so that a relative +360 with
// incremental loops spins on and on.
Tweener<Engine::Vector3> LocalRotate(Engine::Transform& transform, Engine::Vector3 endEuler, float duration);

}  // namespace Kestrel::Tween
