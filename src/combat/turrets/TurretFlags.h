#pragma once

namespace Cobbleton::Combat {

// Turret and operator states the state machines read and set.
struct TurretReloadingFlag {};
struct TurretRepairedFlag {};
struct TurretRepairingProcess {
    float time = 0;
};
struct OperatorInTurretFlag {};
struct ShouldGetIntoTurretFlag {};
struct TurretOutOfAmmoFlag {};
// The unit may not get into a turret.
struct GetIntoTurretBlockFlag {};

}  // namespace Cobbleton::Combat
