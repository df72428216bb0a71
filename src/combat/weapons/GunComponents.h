#pragma once

#include <cstddef>
#include <memory>

#include "platform/ecs/Entity.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/objects/Transform.h"

namespace Cobbleton::Combat {

// What a gun fires: the projectile's template object (its facing is the flight direction), its
// speed (units per second), detection radius, reach in the ground plane and the layers it detects.
struct AmmoSpecs {
    std::shared_ptr<Kestrel::Engine::GameObject> templateObject;
    float speed = 0;
    float radius = 0;
    float flightRange = 0;
    Kestrel::Engine::LayerMask layer;
};

// Where a gun fires from, in the owner's local space, read through the owner's transform.
struct ShootPoint {
    Kestrel::Engine::Vector3 localPoint;
    Kestrel::Engine::Vector3 localDirection = Kestrel::Engine::Vector3::Forward();
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform;

    Kestrel::Engine::Vector3 Point() const { return transform->TransformPoint(localPoint); }
    Kestrel::Engine::Vector3 Direction() const { return transform->TransformDirection(localDirection); }
    Kestrel::Engine::Vector3 Origin() const { return transform->Position(); }
};

// One pull of the trigger: `owner` becomes the attacker of every ammo; `shots` is the number of
// projectiles of the next volley.
struct Gun {
    Kestrel::Ecs::Entity owner;
    AmmoSpecs ammo;
    int shots = 1;
    ShootPoint shootPoint;
};

// The volley being loaded. Its array comes from the process-wide pool and goes back exactly once:
// on SetEmpty, on Dispose (the stash disposes a removed clip) or when the clip itself goes.
class GunClip {
public:
    struct Shot {
        Kestrel::Engine::Vector3 start;
        Kestrel::Engine::Vector3 direction;
        AmmoSpecs ammo;
    };

    // The shared pool of shot arrays (main thread only, like the world).
    class ArrayPool {
    public:
        // An array of at least `capacity` shots (a reused one when a large enough one is free).
        static Shot* Rent(std::size_t capacity, std::size_t& granted);
        static void Return(Shot* shots, std::size_t capacity);
        // Arrays handed out and not yet given back; arrays ever made (a warm pool makes none).
        static std::size_t Outstanding();
        static std::size_t Created();
    };

    GunClip() = default;
    GunClip(GunClip&& other) noexcept { *this = std::move(other); }
    GunClip& operator=(GunClip&& other) noexcept;
    GunClip(const GunClip&) = delete;
    GunClip& operator=(const GunClip&) = delete;
    ~GunClip() { Dispose(); }

    // Starts a volley: count 0 and an array of at least `capacity` shots.
    void Extend(std::size_t capacity);
    // Appends a shot (the ammo is copied); a shot beyond the array's capacity is dropped.
    void Load(Kestrel::Engine::Vector3 start, Kestrel::Engine::Vector3 direction, const AmmoSpecs& ammo);
    Shot& operator[](std::size_t index) { return shots_[index]; }
    const Shot& operator[](std::size_t index) const { return shots_[index]; }
    std::size_t Length() const { return shotsCount_; }
    bool HoldsArray() const { return shots_ != nullptr; }
    // Count 0 and the array back to the pool.
    void SetEmpty();
    void Dispose() { SetEmpty(); }

private:
    Shot* shots_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t shotsCount_ = 0;
};

// The ammo entity's flight: where it was spawned, how far (ground plane) and how fast it flies.
struct Ammo {
    Kestrel::Engine::Vector3 start;
    float flightRange = 0;
    float speed = 0;
};

// Trigger markers: exactly one on every gun.
struct OneShot {};
struct RapidFire {
    float interval = 0;
    int remainCount = 0;
    float remainTime = 0;
};
struct DelayedShot {
    float delay = 0;
    float timer = 0;

    DelayedShot() = default;
    explicit DelayedShot(float delay) : delay(delay) {}
};

// Layout markers: exactly one on every gun.
struct StraightShot {};
struct UniformSpreadShot {
    int angle = 0;
};

// Projectiles per volley (1 without it).
struct Buckshot {
    int count = 1;
};

// The gun of a lucky attack: its shots fly the lucky template.
struct LuckyGun {
    int bossDamagePercent = 0;
    std::shared_ptr<Kestrel::Engine::GameObject> luckyAmmo;
};

// One-frame (cleanup): the gun fires in this frame / fired in this frame.
struct GunReadyFrame {};
struct GunshotFiredFrame {};

// On a gun and its ammo: the ammo goes in the first frame it makes damage.
struct OneHitAmmo {};
// On a gun and its ammo: the ammo passes through what it strikes (no system reads it on the ammo).
struct PiercingAmmo {};

// Homing: the gun's settings (an override range of 0 keeps the range), and the state of each ammo
// while it homes on its owner's target.
struct HomingGun {
    float overridedFlightRange = 0;
    bool destroyOnTargetDeath = false;
};
struct HomingAmmo {
    Kestrel::Ecs::Entity target;
    bool destroyOnTargetDeath = false;
    float originFlightRange = 0;
};

}  // namespace Cobbleton::Combat
