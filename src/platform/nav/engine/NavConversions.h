#pragma once

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"
#include "platform/nav/NavMath.h"

namespace Kestrel::Nav {

// The navigation layer and the engine share their conventions (left-handed, Y up, +Z forward), so
// converting is copying.
inline Vec3 ToNav(Engine::Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Engine::Vector3 ToEngine(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Quat ToNav(Engine::Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Engine::Quaternion ToEngine(Quat q) {
    return {q.x, q.y, q.z, q.w};
}

}  // namespace Kestrel::Nav
