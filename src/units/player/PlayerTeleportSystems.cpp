/*
 * Turns the player's collision frames into enter and exit frames on teleports, and carries out
 * teleport requests in the late update. A request either moves the player within the stage or
 * becomes a TeleportUnitDecision, which is set on the player directly or handed to the
 * confirmation window. Decisions found on the player are taken off again, and an accepted one
 * becomes a StageTransitionRequest. The isWindowOpened flag of TeleportView ties the steps
 * together: StartStageChange raises it, while an exit or a decision lowers it.
 */
#include "units/player/PlayerTeleportSystems.h"

#include <exception>
#include <vector>

#include "analytics/sender/AnalyticsRespawnRequest.h"
#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/interfaces/ILogger.h"
#include "camera/IGameCameraController.h"
#include "combat/health/IsDeadFlag.h"
#include "fx/IVFXPlayer.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "stages/entries/StagePoint.h"
#include "stages/entries/StagePointFinder.h"
#include "stages/entries/StageRequests.h"
#include "stages/teleports/TeleportComponents.h"
#include "ui/WindowManager.h"
#include "ui/WindowTrigger.h"
#include "ui/screens/teleport/TeleportConfirmationWindow.h"
#include "units/Unit.h"
#include "units/collision/CollisionComponents.h"
#include "units/components/MovementAgentAspect.h"
#include "units/components/TeleportUnitRequest.h"
#include "world/ControlledByPlayer.h"
#include "world/common/EffectsComponent.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Units {

using Kestrel::Ecs::Entity;
using Stages::TeleportComponent;
using Stages::TeleportUnitDecision;
using Stages::TeleportView;

void PlayerTeleportTrackSystem::OnAwake() {
    auto& world = *World();
    // Nothing in these systems removes the enter and exit frames; the registration leaves that to
    // the one-frame cleanup.
    Ecs::Extensions::RegisterOneFrameFilter<Stages::TeleportEnterFrame>(
        world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<Stages::TeleportExitFrame>(
        world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    alive_ = &world.Filter()
                  .With<ControlledByPlayer>()
                  .With<Ecs::Common::UnitAgent>()
                  .With<CollisionUpdateFrame>()
                  .With<CollisionDataReady>()
                  .Without<Combat::IsDeadFlag>()
                  .Build();
    // Differs from alive_ only in letting dead players through: one who dies inside a zone and
    // then leaves it still yields the exit frame that HandleExits needs to close an open window.
    all_ = &world.Filter()
                .With<ControlledByPlayer>()
                .With<Ecs::Common::UnitAgent>()
                .With<CollisionUpdateFrame>()
                .With<CollisionDataReady>()
                .Build();
}

void PlayerTeleportTrackSystem::OnUpdate(float) {
    auto& world = *World();
    auto& frames = world.GetStash<CollisionUpdateFrame>();
    auto& teleports = world.GetStash<TeleportComponent>();
    if (!alive_->IsEmpty()) {
        auto& enters = world.GetStash<Stages::TeleportEnterFrame>();
        for (const Entity player : *alive_) {
            for (const Entity entered : *frames.Get(player).collisionEnter) {
                // Liveness is tested before the stash lookup, so an entity that is already gone is
                // dropped without being looked up. Contacts with anything but a teleport are
                // ignored as well.
                if (IsAliveEntity(entered) && teleports.Has(entered)) {
                    enters.Set(entered, {player});
                }
            }
        }
    }
    if (!all_->IsEmpty()) {
        auto& exits = world.GetStash<Stages::TeleportExitFrame>();
        for (const Entity player : *all_) {
            for (const Entity exited : *frames.Get(player).collisionExit) {
                if (IsAliveEntity(exited) && teleports.Has(exited)) {
                    // The frame sits on the teleport and carries the player, which lets
                    // HandleExits find the TeleportView on the same entity.
                    exits.Set(exited, {player});
                }
            }
        }
    }
}

PlayerTeleportSystem::PlayerTeleportSystem(std::shared_ptr<Camera::IGameCameraController> camera,
                                           std::shared_ptr<Fx::IVFXPlayer> vfx,
                                           std::shared_ptr<Kestrel::Ui::WindowManager> windowManager,
                                           std::shared_ptr<Stages::StagePointFinder> pointFinder,
                                           std::shared_ptr<App::ILogger> logger,
                                           std::shared_ptr<Analytics::IAnalyticEventsSender> analytics,
                                           Kestrel::CancellationToken stageToken)
    : camera_(std::move(camera)),
      vfx_(std::move(vfx)),
      windowManager_(std::move(windowManager)),
      pointFinder_(std::move(pointFinder)),
      logger_(std::move(logger)),
      analytics_(std::move(analytics)),
      stageToken_(std::move(stageToken)) {}

void PlayerTeleportSystem::OnAwake() {
    auto& world = *World();
    // A player who still carries a decision is left out, so a new request waits on the entity
    // until HandleDecisions has taken the old decision off.
    requests_ = &world.Filter()
                     .With<ControlledByPlayer>()
                     .Extend<MovementAgentAspect>()
                     .With<TeleportUnitRequest>()
                     .Without<TeleportUnitDecision>()
                     .Build();
    exits_ = &world.Filter().With<Stages::TeleportExitFrame>().Build();
    decisions_ = &world.Filter().With<ControlledByPlayer>().With<TeleportUnitDecision>().Build();
}

void PlayerTeleportSystem::OnUpdate(float) {
    // Requests go before exits so that a window asked for in this frame is already flagged when
    // the exits are read. In the reverse order, a player who leaves the zone in the same frame
    // would be passed over with the flag still false, and the window would stay open.
    HandleRequests();
    HandleExits();
    HandleDecisions();
}

void PlayerTeleportSystem::HandleRequests() {
    if (requests_->IsEmpty()) {
        return;
    }
    auto& world = *World();
    auto& requests = world.GetStash<TeleportUnitRequest>();
    auto& aspects = world.GetAspectFactory<MovementAgentAspect>();
    for (const Entity player : *requests_) {
        // Copied by value because the component is removed next, while the request is still read
        // by the lookup and by StartStageChange.
        const TeleportUnitRequest request = requests.Get(player);
        requests.Remove(player);
        Entity point;
        bool onThisStage = false;
        try {
            onThisStage = pointFinder_->TryGetStagePointOnCurrentStage(request.destination, point);
        } catch (const std::exception& failure) {
            // A stage without the point or a default one: said once, and the request goes.
            Kestrel::Engine::Debug::LogError(failure.what());
            continue;
        }
        // False from the lookup is no failure: it sends the player to another stage. Only an
        // exception drops the request.
        if (onThisStage) {
            MoveWithinStage(aspects.Get(player), point);
        } else {
            StartStageChange(player, request);
        }
    }
}

void PlayerTeleportSystem::MoveWithinStage(const MovementAgentAspect& player, Entity stagePoint) {
    auto& world = *World();
    const Stages::StagePoint& point = world.GetStash<Stages::StagePoint>().Get(stagePoint);
    const UnitCreatedFrame* created = world.GetStash<UnitCreatedFrame>().TryGet(player.entity);
    // Three cases meet here. Without a UnitCreatedFrame this is an ordinary teleport and is
    // logged; with one whose isRespawn is false it is the first placement and stays out of the
    // log; with isRespawn true it is logged and also gets the analytics request at the end.
    const bool isFirstPlacement = created != nullptr && !created->isRespawn;
    if (!isFirstPlacement && logger_) {
        logger_->LogTeleportInStage(Stages::ToString(point.entry));
    }
    player.UnitAgent().Teleport(point.Position());
    Ecs::Common::TransformComponent& transform = player.UnitTransform();
    // A unit without an engine transform skips the placing, the turning and the camera, yet still
    // gets its arrival frame and tile request below.
    if (Kestrel::Engine::Transform* unitTransform = transform.Transform()) {
        if (player.UnitAgent().Path() == nullptr) {
            unitTransform->SetPosition(
                point.Position());  // a unit without a path follower is placed directly
        }
        unitTransform->SetRotation(point.Rotation());
        if (camera_) {
            camera_->SetTarget(*unitTransform);
        }
    }
    if (const auto* effects = world.GetStash<Ecs::Common::EffectsComponent>().TryGet(player.entity)) {
        bool exists = false;
        const Fx::PointedVFX& spawn = effects->GetEffect("spawn", exists);
        Kestrel::Engine::GameObject* vfx = spawn.vfx.Get();
        Kestrel::Engine::Transform* at = exists ? effects->GetPoint(spawn.point) : nullptr;
        // Covers both a missing effect and an effect whose point is not found by falling back to
        // the unit's own transform. The exists test below still keeps a missing effect from being
        // played.
        if (at == nullptr) {
            at = transform.Transform();
        }
        if (exists && vfx != nullptr && at != nullptr && vfx_) {
            vfx_->PlayVfx(*vfx, *at, 1, stageToken_);
        }
    }
    // The arrival is marked on the stage point and names the player, whereas the tile request goes
    // on the player.
    world.GetStash<Stages::TeleportArriveFrame>().Set(stagePoint, {player.entity});
    world.GetStash<UpdateCurrentTileRequest>().TryAdd(player.entity);
    if (created != nullptr && created->isRespawn) {
        world.GetStash<Analytics::AnalyticsRespawnRequest>().TryAdd(player.entity);
    }
}

void PlayerTeleportSystem::StartStageChange(Entity player, const TeleportUnitRequest& request) {
    auto& world = *World();
    // Built as already accepted, so that without a window to ask, the same value can go straight
    // to HandleDecisions.
    TeleportUnitDecision decision{request.teleportEntity, true, request.destination, request.comicsAwaiter};
    // A teleport entity that is no longer alive counts as having no view, so the stage change goes
    // ahead without confirmation.
    TeleportView* view = world.IsAlive(request.teleportEntity)
                             ? world.GetStash<TeleportView>().TryGet(request.teleportEntity)
                             : nullptr;
    if (view == nullptr || !view->shouldShowConfirmationWindow) {
        world.GetStash<TeleportUnitDecision>().Set(player, std::move(decision));
        return;
    }
    if (windowManager_) {
        // The decision moves into the window's data and nothing is set on the player here, so this
        // call alone starts no stage change. Opening is not awaited.
        windowManager_
            ->OpenSubwindow<Ui::TeleportConfirmationWindow>(
                std::make_shared<Ui::TeleportConfirmationWindowData>(view->icon, player, std::move(decision)),
                0)
            .Forget();
    }
    view->isWindowOpened = true;
}

void PlayerTeleportSystem::HandleExits() {
    if (exits_->IsEmpty()) {
        return;
    }
    auto& views = World()->GetStash<TeleportView>();
    for (const Entity teleport : *exits_) {
        TeleportView* view = views.TryGet(teleport);
        // The flag is false when no window was asked for or when a decision has already lowered
        // it; leaving the zone then neither logs nor reports a closing.
        if (view == nullptr || !view->isWindowOpened) {
            continue;
        }
        view->isWindowOpened = false;
        if (logger_) {
            logger_->LogMessage(WindowClosedOnExitMessage);
        }
        if (windowManager_) {
            windowManager_->CloseSubwindow<Ui::TeleportConfirmationWindow>(true).Forget();
        }
        if (analytics_) {
            analytics_->SendWindowClose(WindowName, Kestrel::Ui::WindowTrigger::ExitInteractZone);
        }
    }
}

void PlayerTeleportSystem::HandleDecisions() {
    if (decisions_->IsEmpty()) {
        return;
    }
    auto& world = *World();
    auto& decisions = world.GetStash<TeleportUnitDecision>();
    auto& views = world.GetStash<TeleportView>();
    for (const Entity player : *decisions_) {
        // Copied before the removal, since the destination and the awaiter are read further down.
        const TeleportUnitDecision decision = decisions.Get(player);
        decisions.Remove(player);
        // The flag is lowered whether the answer was yes or no, so that a later exit does not
        // report a closing for a window already answered.
        if (world.IsAlive(decision.teleport)) {
            if (TeleportView* view = views.TryGet(decision.teleport)) {
                view->isWindowOpened = false;
            }
        }
        // A refused decision ends here: it is off the player and the flag is down, with no
        // transition requested.
        if (decision.isAccepted) {
            if (logger_) {
                logger_->LogTeleportToStage(decision.destination.id,
                                            Stages::ToString(decision.destination.entry));
            }
            world.GetStash<Stages::StageTransitionRequest>().Set(
                player, {decision.destination, decision.comicsAwaiter});
        }
    }
}

}  // namespace Cobbleton::Units
