/*
 * Produces scattered positions in three stages: raw bits become a float, floats become a point on
 * a torus, and the point is flattened to the origin's height and offered to the nearest-point
 * query. The constructors differ only in the query they install, if any. Each position takes three
 * draws from the shared generator state, so adding, dropping or reordering a draw changes the
 * positions that follow.
 */
#include "world/randomizer/PositionRandomizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "platform/engine/objects/Ref.h"
#include "platform/nav/engine/PathFinderComponent.h"

namespace Cobbleton::Ecs::Randomizer {

using Kestrel::Engine::Vector3;

namespace {
constexpr float Pi = 3.1415927f;
}

// The lambda reads graph_ because the parameter has already been moved from.
PositionRandomizer::PositionRandomizer(Kestrel::Di::InjectionConstructor,
                                       std::shared_ptr<Kestrel::Nav::PathFinderComponent> graph)
    : withPathfind_(true), graph_(std::move(graph)) {
    // The scene owns its path finder: once it is gone there is nothing to snap to.
    nearest_ = [finder = Kestrel::Engine::Ref<Kestrel::Nav::PathFinderComponent>(graph_.get())](
                   Vector3 point) -> std::optional<Vector3> {
        if (Kestrel::Nav::PathFinderComponent* live = finder.Get()) {
            return live->GetNearest(point);
        }
        return std::nullopt;
    };
}

PositionRandomizer::PositionRandomizer(NearestPoint nearest)
    : withPathfind_(true), nearest_(std::move(nearest)) {}

PositionRandomizer::PositionRandomizer() = default;

float PositionRandomizer::NextFloat() {
    // The result comes from the state before the step, so the first draw uses the seed itself. A
    // non-zero state never steps to zero, where the generator would stick.
    const std::uint32_t s = random_;
    std::uint32_t next = s;
    next ^= next << 13;
    next ^= next >> 17;
    next ^= next << 5;
    random_ = next;
    // The top 23 bits fill the mantissa of a float in [1, 2), and subtracting 1 shifts it to [0,
    // 1). The seed gives 270369 >> 9 = 528, so the first draw is 528 / 2^23, about 0.000063.
    return std::bit_cast<float>(0x3F800000u | (s >> 9)) - 1.0f;
}

Vector3 PositionRandomizer::RandomDirection() {
    // A uniform height and a uniform angle spread directions evenly over the sphere, without
    // crowding at the poles.
    const float z = 2.0f * NextFloat() - 1.0f;
    const float phi = 2.0f * Pi * NextFloat();
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3(r * std::cos(phi), r * std::sin(phi), z);
}

Vector3 PositionRandomizer::GetRandomPositionInTorus(float innerRadius, float outerRadius) {
    // 6.28, not 2π: the game's scatter has always stopped just short of a full turn.
    const float theta = NextFloat() * 6.28f;
    const Vector3 d = RandomDirection();
    return Vector3(std::sin(theta) * innerRadius + d.x * outerRadius, d.y * outerRadius,
                   std::cos(theta) * innerRadius + d.z * outerRadius);
}

Vector3 PositionRandomizer::GetRandomPosition(Vector3 originPosition, float innerRadius, float outerRadius) {
    const Vector3 t = GetRandomPositionInTorus(innerRadius, outerRadius);
    // The torus height t.y is dropped. With radii 2 and 1 the unsnapped point lies about 1 to 3
    // from the origin horizontally.
    const Vector3 p(originPosition.x + t.x, originPosition.y, originPosition.z + t.z);
    // Calling an empty std::function would throw, hence the second test. A snapped point replaces
    // all three coordinates, so its height may differ from the origin's.
    if (withPathfind_ && nearest_) {
        if (std::optional<Vector3> snapped = nearest_(p)) {
            return *snapped;
        }
    }
    return p;
}

}  // namespace Cobbleton::Ecs::Randomizer
