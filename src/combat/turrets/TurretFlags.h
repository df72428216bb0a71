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
// Request on the operator: leave the turret (kept until the jump out ends).
struct ShouldGetOutOfTurretFlag {};

// One frame (cleanup): the clip ran empty.
struct TurretOutOfAmmoFrame {};
// Request: reload the clip now.
struct ShouldLoadTurretClipFlag {};
// One frame (cleanup): the clip was reloaded.
struct TurretClipReloadedFlag {};
struct TurretTimeReloadingFlag {};
// Kept until the cleanup of the frame in which the clip is reloaded.
struct TurretReloadTimePassedFlag {};
struct TurretStartTimeReloadFrame {};
struct TurretCompleteTimeReloadFrame {};
// The reload price is complete.
struct TurretReloadRequest {};
// Kept until the cleanup of the frame in which the clip is reloaded.
struct TurretReloadPricePaidFlag {};
// One frame (cleanup): a paid reload started; the zone asks for the reload price.
struct TurretStartPriceReloadFrame {};
// One frame (cleanup): the zone's price became complete.
struct TurretStorageFilledFrame {};

// One-frame marks of the operator's moves (their systems come with the seat).
struct StartGetIntoTurretFrame {};
struct StartGetOutFromTurretFrame {};
struct PlayerTurretUsageFinishedFrame {};

}  // namespace Cobbleton::Combat
