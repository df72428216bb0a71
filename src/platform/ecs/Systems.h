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
//
// The member contracts derive virtually, so that a class can take its implementation of one
// contract from a base and add another contract beside it (a late system built on an update
// system's base is both an ISystem and an ILateSystem, with one World and one Phase).
class IInitializer {
public:
    virtual ~IInitializer() = default;
    virtual Kestrel::Ecs::World* World() const = 0;
    virtual void SetWorld(Kestrel::Ecs::World* world) = 0;
    virtual void OnAwake() = 0;
    virtual void Dispose() = 0;
};

// A member that also runs once per run of its phase. The phase is the system's own answer, so a
// group files each system under its phase whatever list it came from. A plain system runs in
// Update; the phase contracts below answer for theirs.
class ISystem : public virtual IInitializer {
public:
    virtual SystemPhase Phase() const { return SystemPhase::Update; }
    virtual void OnUpdate(float deltaTime) = 0;
};

// The contracts of the other phases. They fix the phase, so a system's phase follows from the
// contract it implements; containers bind systems under them to list each phase's systems apart.
class IFixedSystem : public virtual ISystem {
public:
    SystemPhase Phase() const final { return SystemPhase::Fixed; }
};

class ILateSystem : public virtual ISystem {
public:
    SystemPhase Phase() const final { return SystemPhase::Late; }
};

class ICleanupSystem : public virtual ISystem {
public:
    SystemPhase Phase() const final { return SystemPhase::Cleanup; }
};

}  // namespace Kestrel::Ecs
