#pragma once

#include <cstdint>

namespace Kestrel::Ecs {

class World;

// The phase a system runs in. The world runs them per frame as: zero or more Fixed steps, then
// Update, then Late, then Cleanup.
enum class SystemPhase : std::uint8_t { Update, Fixed, Late, Cleanup };
inline constexpr int SystemPhaseCount = 4;

// A member of a systems group that only wakes and goes: the world sets World, calls OnAwake once
// when the group joins the world, and Dispose once when the group is removed (or the world is
// disposed).
class IInitializer {
public:
    virtual ~IInitializer() = default;
    virtual Kestrel::Ecs::World* World() const = 0;
    virtual void SetWorld(Kestrel::Ecs::World* world) = 0;
    virtual void OnAwake() = 0;
    virtual void Dispose() = 0;
};

// A member that also runs once per run of its phase. The phase is the system's own answer, so a
// group files each system under its phase whatever list it came from.
class ISystem : public IInitializer {
public:
    virtual SystemPhase Phase() const = 0;
    virtual void OnUpdate(float deltaTime) = 0;
};

}  // namespace Kestrel::Ecs
