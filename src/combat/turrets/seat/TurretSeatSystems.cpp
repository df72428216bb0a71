/*
 * Takes a unit from a turret's entry zone into its seat and out again, with each system handing
 * over to others through components on the unit. Entering a zone stores the seat and starts a
 * preparation countdown, whose end requests the jump; the seat system then sets
 * OperatorInTurretFlag, a Timer and a start mark. When that Timer ends,
 * PlayerTurretUsageFinishedFrame is raised for jumps in both directions, and the presence of
 * OperatorInTurretFlag tells a landing in the seat from a landing outside. The exit button or the
 * turret's death sets ShouldGetOutOfTurretFlag, which starts the way back. The joystick, zone,
 * pose, animation and button systems react to these marks, and TurretOperator.seat has to stay set
 * until the jump out has landed because they find the turret through it.
 */
#include "combat/turrets/seat/TurretSeatSystems.h"

#include <algorithm>

#include "buildings/repair/RepairComponents.h"
#include "combat/attack/AttackProcess.h"
#include "combat/death/DeathComponents.h"
#include "combat/turrets/TurretComponents.h"
#include "combat/turrets/TurretFlags.h"
#include "combat/turrets/TurretOperator.h"
#include "combat/turrets/TurretSeat.h"
#include "platform/base/IDisposable.h"
#include "platform/engine/entities/EntityProvider.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "ui/lockers/Lockers.h"
#include "units/animation/UnitAnimator.h"
#include "units/collision/CollisionComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/common/GameObjectActivationRequest.h"
#include "world/common/TransformComponent.h"
#include "world/extensions/WorldExtensions.h"
#include "world/timers/Timer.h"
#include "world/timers/TimerFlags.h"

namespace Cobbleton::Combat {

using Ecs::Common::OneFrame::CleanupOrder;
using Kestrel::Ecs::Entity;

namespace {

// Null covers a unit without TurretOperator, a seat entity that is unset or dead, and a turret
// without TurretSeat. A non-null result therefore also proves that the unit has a TurretOperator,
// which callers rely on when they use its seat.
const TurretSeat* SeatOf(Kestrel::Ecs::World& world, Entity operatorUnit) {
    const auto* unit = world.GetStash<TurretOperator>().TryGet(operatorUnit);
    if (unit == nullptr || !unit->seat.IsAlive()) {
        return nullptr;
    }
    return world.GetStash<TurretSeat>().TryGet(unit->seat);
}

Entity ZoneEntity(const TurretSeat& seat) {
    const auto* zone = seat.jumpInZone.Get();
    return zone != nullptr ? zone->GetEntity() : Entity{};
}

// A collision frame may carry no list, and a seat without a zone yields a null entity; neither
// counts as a hit.
bool ListHolds(const Units::EntityList* list, Entity entity) {
    return list != nullptr && !entity.IsNull() && std::find(list->begin(), list->end(), entity) != list->end();
}

void SetFill(const TurretSeat& seat, float amount) {
    if (auto* fill = seat.seatProgressFiller.Get()) {
        fill->SetFillAmount(amount);
    }
}

// Zones switch through the activation request, which takes effect in this frame's cleanup.
void RequestActive(Kestrel::Ecs::World& world, Kestrel::Engine::GameObject* object, bool active) {
    if (object == nullptr) {
        return;
    }
    // Each request gets an entity of its own, so several zones can be switched in one frame
    // without overwriting one another.
    const Entity request = world.CreateEntity();
    world.GetStash<Ecs::Common::GameObjectActivationRequest>().Set(
        request, Ecs::Common::GameObjectActivationRequest{object, active});
}

void RequestZone(Kestrel::Ecs::World& world, const TurretSeat& seat, bool active) {
    if (auto* zone = seat.jumpInZone.Get()) {
        RequestActive(world, &zone->GetGameObject(), active);
    }
}

}  // namespace

// --- timer

void TurretSeatTimerSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<PlayerTurretUsageFinishedFrame>(world, CleanupOrder::Cleanup);
    finished = &world.Filter()
                    .With<TurretOperator>()
                    .With<Ecs::Timers::Timer>()
                    .With<Ecs::Timers::TimerFinishedFlag>()
                    .Build();
}

void TurretSeatTimerSystem::OnUpdate(float) {
    if (finished->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    for (const Entity unit : *finished) {
        // Timer is a general component, so a finished one is taken here only if it belongs to a
        // jump. During a jump in the unit holds OperatorInTurretFlag; during a jump out that flag
        // is already gone, but ShouldGetOutOfTurretFlag is still there. Timers on operators with
        // neither flag are left alone.
        if (!world.GetStash<OperatorInTurretFlag>().Has(unit) && !world.GetStash<ShouldGetOutOfTurretFlag>().Has(unit)) {
            continue;
        }
        world.GetStash<Ecs::Timers::Timer>().Remove(unit);
        world.GetStash<Ecs::Timers::TimerFinishedFlag>().Remove(unit);
        // The exit request is kept for the whole jump out and dropped here at its end. Removing it
        // when the jump starts would make the test above skip the timer, and the landing would
        // never be reported.
        world.GetStash<ShouldGetOutOfTurretFlag>().Remove(unit);
        world.GetStash<PlayerTurretUsageFinishedFrame>().Set(unit, {});
    }
}

// --- track

void TurretSeatTrackSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<StartTrackTurretSeatFrame>(world, CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<StopTrackTurretSeatFrame>(world, CleanupOrder::Cleanup);
    // Units already preparing, seated or blocked from entering are left out, so a new zone contact
    // cannot restart their countdown or replace their seat.
    free = &world.Filter()
                .With<TurretOperator>()
                .With<Units::CollisionUpdateFrame>()
                .Without<PreparationProgress>()
                .Without<OperatorInTurretFlag>()
                .Without<GetIntoTurretBlockFlag>()
                .Build();
    preparing = &world.Filter()
                     .With<TurretOperator>()
                     .With<Units::CollisionUpdateFrame>()
                     .With<PreparationProgress>()
                     .Without<OperatorInTurretFlag>()
                     .Build();
    // A broken turret is not offered as a seat, so standing in its zone starts nothing.
    seats = &world.Filter().With<TurretSeat>().Without<Buildings::BrokenObjectComponent>().Build();
}

void TurretSeatTrackSystem::OnUpdate(float) {
    if (seats->IsEmpty() || (free->IsEmpty() && preparing->IsEmpty())) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& collisions = world.GetStash<Units::CollisionUpdateFrame>();
    auto& seatStash = world.GetStash<TurretSeat>();
    for (const Entity unit : *free) {
        const auto& frame = collisions.Get(unit);
        for (const Entity turret : *seats) {
            const TurretSeat& seat = seatStash.Get(turret);
            if (!ListHolds(frame.collisionEnter.get(), ZoneEntity(seat))) {
                continue;
            }
            // Several zones entered at once: the last one tested wins.
            world.GetStash<TurretOperator>().Get(unit).seat = turret;
            world.GetStash<StartTrackTurretSeatFrame>().Set(unit, {});
            // Both values start at the full preparation time: the first is the rest that
            // TurretSeatPreparationSystem counts down, the second stays as the total that the rest
            // is measured against.
            world.GetStash<PreparationProgress>().Set(unit, PreparationProgress{seat.preparationTime, seat.preparationTime});
        }
    }
    for (const Entity unit : *preparing) {
        const auto& frame = collisions.Get(unit);
        for (const Entity turret : *seats) {
            if (!ListHolds(frame.collisionExit.get(), ZoneEntity(seatStash.Get(turret)))) {
                continue;
            }
            // The countdown and any jump request are withdrawn together, so TurretSeatSystem does
            // not seat a unit whose approach was broken off. The stored seat stays for now,
            // because TurretSeatZoneSystem needs it to reset the filler before clearing it.
            world.GetStash<StopTrackTurretSeatFrame>().Set(unit, {});
            world.GetStash<PreparationProgress>().Remove(unit);
            world.GetStash<ShouldGetIntoTurretFlag>().Remove(unit);
            // The marks are per unit, so one matching zone is enough.
            break;
        }
    }
}

// --- preparation

void TurretSeatPreparationSystem::OnAwake() { preparing = &World()->Filter().With<PreparationProgress>().Build(); }

void TurretSeatPreparationSystem::OnUpdate(float deltaTime) {
    if (preparing->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& stash = world.GetStash<PreparationProgress>();
    for (const Entity unit : *preparing) {
        PreparationProgress& progress = stash.Get(unit);
        // With 1.5 s to prepare and frames of 0.5 s the rest goes 1.0, 0.5, 0, and the jump is
        // requested at the third pass because 0 counts as done. A preparation time of 0 is done at
        // the first pass.
        progress.remainTime -= deltaTime;
        if (progress.remainTime <= 0) {
            // The progress reference points into this stash, so it must not be read after the
            // removal.
            stash.Remove(unit);
            world.GetStash<ShouldGetIntoTurretFlag>().Set(unit, {});
        }
    }
}

// --- seat

void TurretSeatSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<StartGetIntoTurretFrame>(world, CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<StartGetOutFromTurretFrame>(world, CleanupOrder::Cleanup);
    // A blocked unit does not match, so its request is neither used up nor carried out while
    // GetIntoTurretBlockFlag is on it.
    ready = &world.Filter().With<ShouldGetIntoTurretFlag>().Without<GetIntoTurretBlockFlag>().Build();
    leaving = &world.Filter()
                   .With<TurretOperator>()
                   .With<OperatorInTurretFlag>()
                   .With<ShouldGetOutOfTurretFlag>()
                   .Build();
}

void TurretSeatSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    for (const Entity unit : *ready) {
        const auto* unitOperator = world.GetStash<TurretOperator>().TryGet(unit);
        const TurretSeat* seat = SeatOf(world, unit);
        // The request is taken off before the seat is tested; otherwise a unit whose turret is
        // gone would come back here every frame.
        world.GetStash<ShouldGetIntoTurretFlag>().Remove(unit);
        if (seat == nullptr) {
            // The turret went while the operator was getting ready.
            continue;
        }
        world.GetEvent<TurretSeatEvent>().NextFrame(TurretSeatEvent{unitOperator->seat});
        // The flag is set at the start of the jump in, not at the landing. Code that needs a unit
        // really in its seat has to look for PlayerTurretUsageFinishedFrame together with this
        // flag, as TurretOperatorSystem does.
        world.GetStash<OperatorInTurretFlag>().Set(unit, {});
        world.GetStash<Ecs::Timers::Timer>().Set(unit, Ecs::Timers::Timer(seat->getInAnimation.length));
        world.GetStash<StartGetIntoTurretFrame>().Set(unit, {});
    }
    for (const Entity unit : *leaving) {
        const TurretSeat* seat = SeatOf(world, unit);
        // Removing the flag takes the unit out of this filter, so the jump out starts once
        // although the exit request remains until the timer ends.
        world.GetStash<OperatorInTurretFlag>().Remove(unit);
        // Without a seat the jump out still goes ahead with a length of 0, so an operator whose
        // turret has vanished passes through the same finishing steps and is not left in the
        // seated state.
        world.GetStash<Ecs::Timers::Timer>().Set(unit, Ecs::Timers::Timer(seat != nullptr ? seat->getOutAnimation.length : 0));
        world.GetStash<StartGetOutFromTurretFrame>().Set(unit, {});
    }
}

// --- joystick

TurretJoystickLockSystem::TurretJoystickLockSystem(std::shared_ptr<Locker::JoystickLocker> locker)
    : locker(std::move(locker)) {}

void TurretJoystickLockSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    jumpingIn = &world.Filter().With<StartGetIntoTurretFrame>().With<Units::ControlledByPlayer>().Build();
    jumpingOut = &world.Filter().With<StartGetOutFromTurretFrame>().With<Units::ControlledByPlayer>().Build();
}

void TurretJoystickLockSystem::OnUpdate(float) {
    if (!jumpingIn->IsEmpty() && locker) {
        // An earlier hold is given back first, so this system never keeps more than one. If a jump
        // in and a jump out fall in the same frame, the second test releases the new hold again.
        Release();
        hold = locker->LockInput();
    }
    if (!jumpingOut->IsEmpty()) {
        Release();
    }
}

void TurretJoystickLockSystem::Release() {
    // The member is emptied before Dispose() runs on the hold, so a further Release() finds
    // nothing and the same hold is not disposed twice.
    if (auto stored = std::move(hold)) {
        hold.reset();
        stored->Dispose();
    }
}

void TurretJoystickLockSystem::Dispose() {
    // The system can be torn down while the player is seated; the input hold has to be given back
    // then as well, since no jump out will follow to do it.
    Release();
    Ecs::Systems::SimpleUpdateSystem<>::Dispose();
}

// --- operator

void TurretOperatorSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // The finish mark is raised for both directions; asking for OperatorInTurretFlag as well
    // limits this to landings in the seat.
    seated = &world.Filter().With<PlayerTurretUsageFinishedFrame>().With<OperatorInTurretFlag>().Build();
    occupied = &world.Filter().With<TurretHasOperator>().With<TimerComponent>().Build();
    leaving = &world.Filter().With<StartGetOutFromTurretFrame>().Build();
}

void TurretOperatorSystem::OnUpdate(float deltaTime) {
    Kestrel::Ecs::World& world = *World();
    auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
    for (const Entity unit : *seated) {
        const auto* unitOperator = world.GetStash<TurretOperator>().TryGet(unit);
        const TurretSeat* seat = SeatOf(world, unit);
        if (seat == nullptr) {
            continue;
        }
        world.GetStash<TurretHasOperator>().Set(unitOperator->seat, TurretHasOperator{unit});
        // The time in the seat starts again from 0 with each landing. It lives on the turret, not
        // on the unit.
        world.GetStash<TimerComponent>().Set(unitOperator->seat, TimerComponent{0});
        const auto* transform = transforms.TryGet(unit);
        // A missing transform or seat point skips just the parenting; the unit still counts as the
        // turret's operator.
        if (transform != nullptr && transform->Transform() != nullptr && seat->seatPoint) {
            transform->SetParent(seat->seatPoint.Get(), true);
        }
    }
    auto& timers = world.GetStash<TimerComponent>();
    for (const Entity turret : *occupied) {
        // The filter needs TurretHasOperator too, so the count stops when the operator leaves and
        // the last value stays on the turret.
        timers.Get(turret).timer += deltaTime;
    }
    for (const Entity unit : *leaving) {
        const auto* unitOperator = world.GetStash<TurretOperator>().TryGet(unit);
        if (unitOperator != nullptr && unitOperator->seat.IsAlive()) {
            // The turret loses its operator at the start of the jump out, not at the landing.
            world.GetStash<TurretHasOperator>().Remove(unitOperator->seat);
        }
        const auto* transform = transforms.TryGet(unit);
        // Unparenting does not depend on the turret being alive, so a unit is detached even when
        // its seat entity is gone.
        if (transform != nullptr && transform->Transform() != nullptr) {
            transform->SetParent(nullptr, true);
        }
    }
}

// --- zone

void TurretSeatZoneSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    repaired = &world.Filter().With<TurretComponent>().With<TurretSeat>().With<Buildings::RepairCompleteFrame>().Build();
    jumpingIn = &world.Filter().With<TurretOperator>().With<StartGetIntoTurretFrame>().Build();
    jumpedOut = &world.Filter()
                     .With<TurretOperator>()
                     .With<PlayerTurretUsageFinishedFrame>()
                     .Without<OperatorInTurretFlag>()
                     .Build();
    started = &world.Filter().With<TurretOperator>().With<StartTrackTurretSeatFrame>().Build();
    stopped = &world.Filter().With<TurretOperator>().With<StopTrackTurretSeatFrame>().Build();
    preparing = &world.Filter().With<TurretOperator>().With<PreparationProgress>().Build();
}

void TurretSeatZoneSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& seats = world.GetStash<TurretSeat>();
    for (const Entity turret : *repaired) {
        const TurretSeat& seat = seats.Get(turret);
        // Zones are switched on by a completed repair and again after each jump out, and switched
        // off when a jump in starts. Between those two jumps the zone object is meant to be
        // inactive.
        RequestZone(world, seat, true);
        SetFill(seat, 0);
    }
    for (const Entity unit : *jumpingIn) {
        if (const TurretSeat* seat = SeatOf(world, unit)) {
            RequestZone(world, *seat, false);
            SetFill(*seat, 0);
        }
    }
    auto& operators = world.GetStash<TurretOperator>();
    for (const Entity unit : *jumpedOut) {
        if (const TurretSeat* seat = SeatOf(world, unit)) {
            RequestZone(world, *seat, true);
        }
        // The seat is cleared after the zone request, which still needs it to find the turret. It
        // is also cleared when the turret is gone, so no stale entity stays on the unit.
        operators.Get(unit).seat = Entity{};
    }
    for (const Entity unit : *started) {
        if (const TurretSeat* seat = SeatOf(world, unit)) {
            SetFill(*seat, 0);
        }
    }
    for (const Entity unit : *stopped) {
        if (const TurretSeat* seat = SeatOf(world, unit)) {
            // The filler is emptied while the seat is still known; with the seat cleared first,
            // SeatOf would return null and the bar would keep its last fill.
            SetFill(*seat, 0);
        }
        operators.Get(unit).seat = Entity{};
    }
    auto& progress = world.GetStash<PreparationProgress>();
    // This loop comes last so that a running countdown has the final word on the filler. A unit
    // stopped above no longer has a seat, so its bar keeps the 0 it was given.
    for (const Entity unit : *preparing) {
        if (const TurretSeat* seat = SeatOf(world, unit)) {
            SetFill(*seat, progress.Get(unit).NormalizedTime());
        }
    }
}

// --- death

void TurretOperatorDeathSystem::OnAwake() {
    dying = &World()->Filter().With<TurretHasOperator>().With<ShouldDieFlag>().Build();
}

void TurretOperatorDeathSystem::OnUpdate(float) {
    if (dying->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    for (const Entity turret : *dying) {
        const Entity unit = world.GetStash<TurretHasOperator>().Get(turret).entity;
        if (unit.IsAlive()) {
            // The turret's death only requests the exit; TurretSeatSystem then runs the normal
            // jump out. The same turret can match over several frames, and TryAdd leaves a request
            // that is already there as it is.
            world.GetStash<ShouldGetOutOfTurretFlag>().TryAdd(unit);
        }
    }
}

// --- jump pose

void TurretTransitionAnimationSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    jumpingIn = &world.Filter().With<TurretOperator>().With<StartGetIntoTurretFrame>().With<Ecs::Common::TransformComponent>().Build();
    jumpingOut = &world.Filter().With<TurretOperator>().With<StartGetOutFromTurretFrame>().With<Ecs::Common::TransformComponent>().Build();
    moving = &world.Filter()
                  .With<TurretTransitionAnimation>()
                  .With<Ecs::Timers::Timer>()
                  .With<Ecs::Common::TransformComponent>()
                  .Build();
    finished = &world.Filter().With<PlayerTurretUsageFinishedFrame>().With<TurretTransitionAnimation>().Build();
}

void TurretTransitionAnimationSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
    auto& animations = world.GetStash<TurretTransitionAnimation>();
    // Both poses are taken once, as the jump starts, so a turret that turns during the jump does
    // not shift the landing pose. Without an end point nothing is stored: the unit keeps its pose
    // while its timer still runs to the end.
    const auto start = [&](Entity unit, const Kestrel::Engine::Transform* end, const Ecs::Common::CurvedAnimation& motion) {
        const auto* transform = transforms.Get(unit).Transform();
        if (transform == nullptr || end == nullptr) {
            return;
        }
        animations.Set(unit, TurretTransitionAnimation{transform->Position(), transform->Rotation(), end->Position(),
                                                       end->Rotation(), motion});
        if (motion.length <= 0) {
            // Its timer ends before any pose is set: the jump lands at once.
            auto* moved = transforms.Get(unit).Transform();
            moved->SetPosition(end->Position());
            moved->SetRotation(end->Rotation());
        }
    };
    for (const Entity unit : *jumpingIn) {
        if (const TurretSeat* seat = SeatOf(world, unit)) {
            start(unit, seat->seatPoint.Get(), seat->getInAnimation);
        }
    }
    for (const Entity unit : *jumpingOut) {
        if (const TurretSeat* seat = SeatOf(world, unit)) {
            const auto* landing = seat->jumpOutZone.Get();
            // The landing object may be missing, and its transform is reached through a reference,
            // so the null case is sorted out before the call.
            start(unit, landing != nullptr ? &landing->GetTransform() : nullptr, seat->getOutAnimation);
        }
    }
    auto& timers = world.GetStash<Ecs::Timers::Timer>();
    for (const Entity unit : *moving) {
        const auto* transform = transforms.Get(unit).Transform();
        if (transform == nullptr) {
            continue;
        }
        const TurretTransitionAnimation& jump = animations.Get(unit);
        // A jump without length takes its end pose; the timer reads such a jump as done.
        const float t = timers.Get(unit).NormalizedTime();
        // One factor drives the straight path and the rotation, and the clamp keeps both between
        // their end poses. The height curve is added on top of the path: from (0, 0, 0) to (4, 2,
        // 0) with a = 0.5 and h = 1 the position is (2, 2, 0). The unit meets the end point when a
        // is 1 and h is 0.
        const float a = std::clamp(jump.animation.xzCurve.Evaluate(t), 0.0f, 1.0f);
        const float h = jump.animation.yCurve.Evaluate(t);
        Kestrel::Engine::Vector3 position = jump.startPosition + (jump.endPosition - jump.startPosition) * a;
        position.y += h;
        auto* target = transforms.Get(unit).Transform();
        target->SetPosition(position);
        target->SetRotation(Kestrel::Engine::Quaternion::Lerp(jump.startRotation, jump.endRotation, a));
    }
    for (const Entity unit : *finished) {
        // The stored jump is dropped at the landing, so a Timer put on the unit later for another
        // purpose does not move it along the old path.
        animations.Remove(unit);
    }
}

// --- operator animation

void TurretOperatorAnimationSystem::OnAwake() { occupied = &World()->Filter().With<TurretHasOperator>().Build(); }

void TurretOperatorAnimationSystem::OnUpdate(float) {
    if (occupied->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& animators = world.GetStash<Units::UnitAnimator>();
    for (const Entity turret : *occupied) {
        const Entity unit = world.GetStash<TurretHasOperator>().Get(turret).entity;
        if (auto* animator = unit.IsAlive() ? animators.TryGet(unit) : nullptr) {
            // The pose is set afresh for each occupied turret in every update, so it follows
            // AttackBlockFlag on the turret without a separate change mark. The flag is read from
            // the turret, not from the operator.
            animator->SetAttackInTurret(!world.GetStash<AttackBlockFlag>().Has(turret));
        }
    }
}

// --- exit button

void TurretOperatorViewSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // A panel matches until it has been given a TurretOperatorView, so its button is hooked up
    // once, even for panels that appear later.
    panels = &world.Filter().With<TurretOperatorPanel>().Without<TurretOperatorView>().Build();
    views = &world.Filter().With<TurretOperatorView>().Build();
    inTurret = &world.Filter().With<OperatorInTurretFlag>().Build();
    seatedOut = &world.Filter().With<OperatorInTurretFlag>().Without<ShouldGetOutOfTurretFlag>().Build();
    seated = &world.Filter().With<PlayerTurretUsageFinishedFrame>().With<OperatorInTurretFlag>().Build();
    leaving = &world.Filter().With<StartGetOutFromTurretFrame>().Build();
}

void TurretOperatorViewSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    const auto show = [](const TurretOperatorView& view, bool active) {
        if (auto* button = view.exitTurretButton.Get()) {
            button->GetGameObject().SetActive(active);
        }
    };
    for (const Entity entity : *panels) {
        const TurretOperatorView view{world.GetStash<TurretOperatorPanel>().Get(entity).exitTurretButton};
        if (auto* button = view.exitTurretButton.Get()) {
            // The listener captures this system, so the button and its listener are kept together
            // for Dispose() to undo.
            clicks.emplace_back(view.exitTurretButton, button->OnClick().AddListener([this] { GetOut(); }));
        }
        // A panel that appears while a unit is already in a turret has missed the seating mark, so
        // its first state comes from OperatorInTurretFlag. That flag is set from the start of the
        // jump in, so such a button can show before the landing.
        show(view, !inTurret->IsEmpty());
        world.GetStash<TurretOperatorView>().Set(entity, view);
    }
    if (views->IsEmpty()) {
        return;
    }
    auto& stash = world.GetStash<TurretOperatorView>();
    if (!seated->IsEmpty()) {
        for (const Entity entity : *views) {
            show(stash.Get(entity), true);
        }
    }
    // Hiding comes after showing, so if one unit lands and another starts to leave in the same
    // frame, the button ends up hidden.
    if (!leaving->IsEmpty()) {
        for (const Entity entity : *views) {
            show(stash.Get(entity), false);
        }
    }
}

void TurretOperatorViewSystem::Dispose() {
    // Listeners hold a pointer to this system and must come off before it goes away. Buttons that
    // were destroyed earlier have nothing left to remove.
    for (auto& [button, click] : clicks) {
        if (auto* alive = button.Get()) {
            alive->OnClick().RemoveListener(click);
        }
    }
    clicks.clear();
    Ecs::Systems::SimpleLateUpdateSystem<>::Dispose();
}

void TurretOperatorViewSystem::GetOut() {
    Kestrel::Ecs::World& world = *World();
    // The click does not move anyone itself; it leaves a request that TurretSeatSystem turns into
    // the jump out. Units that already have one are filtered out, so repeated clicks do not start
    // a second exit.
    for (const Entity unit : *seatedOut) {
        world.GetStash<ShouldGetOutOfTurretFlag>().TryAdd(unit);
    }
}

}  // namespace Cobbleton::Combat
