/*
 * Turns guns into flying projectiles through a chain of systems that pass data on in components.
 * One-shot, burst and delayed guns get a GunReadyFrame mark when a volley is due. For marked guns
 * the shot count is written into Gun, a clip system fills GunClip from it, and ShootingSystem
 * spawns one ammo entity per usable shot and empties the clip; lucky guns have their loaded
 * templates swapped before that. The chain relies on this order, because the mark is a one-frame
 * component dropped at cleanup. The fixed-step flight system then moves the ammo and marks it for
 * removal at its range.
 */
#include "combat/weapons/GunSystems.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/helpers/CobbleMathTool.h"
#include "combat/battle/HitComponents.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/scenes/Template.h"
#include "units/collision/CollisionComponents.h"
#include "world/common/PooledObject.h"
#include "world/common/TransformComponent.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using Kestrel::Engine::Quaternion;
using Kestrel::Engine::Vector3;

namespace {

// The first volley's aim needs the owner's scene object.
bool CanAim(const Gun& gun) { return gun.shootPoint.transform.Get() != nullptr; }

// Loads `shots` shots straight ahead, each with the range measured from the muzzle.
void LoadStraight(Gun& gun, GunClip& clip) {
    // A negative count is raised to 0 first, since converting it to size_t below would give a huge
    // number.
    const int shots = std::max(gun.shots, 0);
    clip.Extend(static_cast<std::size_t>(shots));
    if (!CanAim(gun)) {
        return;
    }
    const Vector3 direction = gun.shootPoint.Direction();
    const Vector3 point = gun.shootPoint.Point();
    // The measured range goes into a copy. Written back to the gun, it would become the base range
    // of the next volley, and a burst would drift from volley to volley.
    AmmoSpecs ammo = gun.ammo;
    ammo.flightRange = Helpers::CobbleMathTool::GetAmmoFlightDistance(point, direction, gun.shootPoint.Origin(),
                                                                      gun.ammo.flightRange);
    // All shots share one point, direction and range, so these are worked out once, before the
    // loop.
    for (int i = 0; i < shots; ++i) {
        clip.Load(point, direction, ammo);
    }
}

}  // namespace

// Burst and delayed guns ask this on every update that reaches them, because their owner can go
// while they wait. One-shot guns do not ask, and rely on CanAim when the clip is loaded.
bool GunOwnerExists(const Gun& gun) { return Units::IsAliveEntity(gun.owner); }

void OneShotSystem::OnAwake() {
    // A gun that already carries the ready mark is left out, so it is not picked again while the
    // mark lasts.
    filter_ = &World()->Filter().With<Gun>().With<OneShot>().Without<GunReadyFrame>().Build();
}

void OneShotSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    auto& ready = World()->GetStash<GunReadyFrame>();
    for (const Entity gun : *filter_) {
        ready.TryAdd(gun);
        // Removal is only marked here and happens at cleanup, so the gun is still there for the
        // loading and shooting systems of this frame.
        Ecs::Extensions::MarkToRemove(gun);
    }
}

void RapidFireSystem::OnAwake() {
    filter_ = &World()->Filter().With<Gun>().With<RapidFire>().Without<GunReadyFrame>().Build();
}

// Each update gives a burst at most one volley, however long the frame was. While the gun still
// carries GunReadyFrame it is outside the filter and its timer stands still.
void RapidFireSystem::OnUpdate(float deltaTime) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& ready = world.GetStash<GunReadyFrame>();
    filter_->ForEach(world.GetStash<Gun>(), world.GetStash<RapidFire>(), [&](Entity entity, Gun& gun, RapidFire& burst) {
        if (!GunOwnerExists(gun)) {
            Ecs::Extensions::MarkToRemove(entity);
            return;
        }
        burst.remainTime -= deltaTime;
        if (burst.remainTime <= 0) {
            burst.remainCount -= 1;
            // The timer restarts from the full interval and any overshoot is dropped. With an
            // interval of 0.1 and frames of 0.04 it runs 0.06, 0.02, -0.02, so the volley comes on
            // the third frame, 0.12 after the last one.
            burst.remainTime = burst.interval;
            ready.TryAdd(entity);
        }
        // Checked after the volley is counted, so the last volley is marked ready and the gun
        // marked for removal in the same update.
        if (burst.remainCount <= 0) {
            Ecs::Extensions::MarkToRemove(entity);
        }
    });
}

void DelayedShotSystem::OnAwake() {
    filter_ = &World()->Filter().With<Gun>().With<DelayedShot>().Without<GunReadyFrame>().Build();
}

void DelayedShotSystem::OnUpdate(float deltaTime) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& guns = world.GetStash<Gun>();
    auto& delays = world.GetStash<DelayedShot>();
    for (const Entity entity : *filter_) {
        if (!GunOwnerExists(guns.Get(entity))) {
            Ecs::Extensions::MarkToRemove(entity);
            continue;
        }
        DelayedShot& shot = delays.Get(entity);
        // The timer is compared before it advances. A delay of 0 therefore fires on the first
        // update, and a delay of 0.5 with frames of 0.25 and a timer starting at 0 fires on the
        // third.
        if (shot.timer >= shot.delay) {
            world.GetStash<GunReadyFrame>().TryAdd(entity);
            Ecs::Extensions::MarkToRemove(entity);
            // Ends the whole walk, not just this gun's turn: the guns after it get neither an
            // owner check nor a timer step in this update.
            break;
        }
        shot.timer += deltaTime;
    }
}

void ShotsLoadingSystem::OnAwake() { filter_ = &World()->Filter().With<Gun>().With<GunReadyFrame>().Build(); }

// Rewrites gun.shots for every ready gun, so a value set elsewhere does not survive. It has to run
// before the clip systems, which read that field.
void ShotsLoadingSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    auto& buckshots = World()->GetStash<Buckshot>();
    filter_->ForEach(World()->GetStash<Gun>(), [&](Entity entity, Gun& gun) {
        const Buckshot* buckshot = buckshots.TryGet(entity);
        gun.shots = buckshot != nullptr ? buckshot->count : 1;
    });
}

void StraightShotClipSystem::OnAwake() {
    filter_ = &World()->Filter().With<Gun>().With<GunClip>().With<GunReadyFrame>().With<StraightShot>().Build();
}

void StraightShotClipSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    filter_->ForEach(World()->GetStash<Gun>(), World()->GetStash<GunClip>(),
                     [](Entity, Gun& gun, GunClip& clip) { LoadStraight(gun, clip); });
}

void UniformSpreadShotClipSystem::OnAwake() {
    filter_ =
        &World()->Filter().With<Gun>().With<GunReadyFrame>().With<GunClip>().With<UniformSpreadShot>().Build();
}

void UniformSpreadShotClipSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    filter_->ForEach(
        World()->GetStash<Gun>(), World()->GetStash<GunClip>(), World()->GetStash<UniformSpreadShot>(),
        [](Entity, Gun& gun, GunClip& clip, UniformSpreadShot& spread) {
            const int n = gun.shots;
            // One shot would make the step below divide by n - 1 = 0, and LoadStraight also
            // handles zero and negative counts.
            if (n < 2) {
                LoadStraight(gun, clip);
                return;
            }
            clip.Extend(static_cast<std::size_t>(n));
            if (!CanAim(gun)) {
                return;
            }
            const Vector3 direction = gun.shootPoint.Direction();
            const Vector3 point = gun.shootPoint.Point();
            const Vector3 origin = gun.shootPoint.Origin();
            // There are n - 1 gaps between n shots, so both edges of the fan get one. Five shots
            // over 60 degrees give a step of 15 and a half of 30: -30, -15, 0, 15, 30. Four shots
            // give a step of 20: -30, -10, 10, 30, with none straight ahead.
            const float step = static_cast<float>(spread.angle) / static_cast<float>(n - 1);
            const float half = static_cast<float>(spread.angle) * 0.5f;
            AmmoSpecs ammo = gun.ammo;
            for (int i = 0; i < n; ++i) {
                // The turn is about the up axis, so the shot keeps the vertical part of the gun's
                // direction.
                const Vector3 shot =
                    Quaternion::AngleAxis(step * static_cast<float>(i) - half, Vector3::Up()) * direction;
                // The muzzle stands apart from the origin, so the distance to the range circle can
                // differ with each direction. The base is gun.ammo.flightRange, as
                // ammo.flightRange still holds the previous shot's result.
                ammo.flightRange =
                    Helpers::CobbleMathTool::GetAmmoFlightDistance(point, shot, origin, gun.ammo.flightRange);
                clip.Load(point, shot, ammo);
            }
        });
}

// The filter does not ask for GunReadyFrame; the clip's length decides. This must run between
// loading and shooting, because ShootingSystem leaves the clip empty. Only the template changes,
// while speed, range and radius stay the gun's.
void LuckyGunClipSystem::OnAwake() { filter_ = &World()->Filter().With<GunClip>().With<LuckyGun>().Build(); }

void LuckyGunClipSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    filter_->ForEach(World()->GetStash<GunClip>(), World()->GetStash<LuckyGun>(),
                     [](Entity, GunClip& clip, LuckyGun& lucky) {
                         for (std::size_t i = 0; i < clip.Length(); ++i) {
                             clip[i].ammo.templateObject = lucky.luckyAmmo;
                         }
                     });
}

void ShootingSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<GunshotFiredFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<GunReadyFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    world.GetStash<GunClip>().MakeDisposing();
    filter_ = &world.Filter()
                   .With<Gun>()
                   .With<GunClip>()
                   .With<GunReadyFrame>()
                   .With<Ecs::Common::EntityRegistry>()
                   .Build();
    // Used only by Dispose, to find the ammo still in flight.
    ammo_ = &world.Filter().With<Ammo>().With<Ecs::Common::TransformComponent>().Build();
}

Entity ShootingSystem::CreateAmmo(Kestrel::Ecs::World& world, const GunClip::Shot& shot, Entity owner,
                                  const std::shared_ptr<AmmoPool>& pool) {
    // Tested before the entity is created, so a shot without a template leaves nothing behind. The
    // caller gets a null entity and has to check for it.
    if (shot.ammo.templateObject == nullptr) {
        return {};
    }
    const Quaternion rotation = Quaternion::LookRotation(shot.direction, Vector3::Up());
    const Entity ammo = world.CreateEntity();
    const Units::CollisionDetectorSettings area(Units::CollisionDetection::DynamicSphere, shot.ammo.radius,
                                                shot.ammo.layer, 90);
    Units::CollisionDetector detector;
    Kestrel::Engine::Transform* transform = nullptr;
    if (pool != nullptr) {
        const AmmoPool::Lease lease = pool->Take(shot.ammo.templateObject, shot.start, rotation);
        transform = &lease.object->GetTransform();
        auto& pooled = world.GetStash<Ecs::Common::PooledObject>();
        pooled.MakeDisposing();
        pooled.Set(ammo, {pool, lease.object});
        static const Units::CollisionAreaList noAreas;
        detector = Units::CollisionDetector::Create(lease.caster, noAreas, transform->Position());
        // The shot's area is added after Create here, while the unpooled branch passes it in; both
        // end with the same area settings.
        detector.collisionAreas->push_back(area);
    } else {
        transform =
            &Kestrel::Engine::Instantiate(*shot.ammo.templateObject, shot.start, rotation).GetTransform();
        detector = Units::CollisionDetector::Create(transform, area, transform->Position());
    }
    world.GetStash<CreateHitRequest>().Set(ammo, {owner});
    // The spawn point is stored because AmmoFlightSystem measures the distance flown from it.
    world.GetStash<Ammo>().Set(ammo, {shot.start, shot.ammo.flightRange, shot.ammo.speed});
    world.GetStash<Ecs::Common::TransformComponent>().Set(ammo, {transform});
    world.GetStash<Units::CollisionDetector>().Set(ammo, std::move(detector));
    Ecs::Extensions::DestroyWithSystems(ammo);
    return ammo;
}

void ShootingSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& fired = world.GetStash<GunshotFiredFrame>();
    filter_->ForEach(world.GetStash<Gun>(), world.GetStash<GunClip>(), world.GetStash<Ecs::Common::EntityRegistry>(),
                     [&](Entity entity, Gun& gun, GunClip& clip, Ecs::Common::EntityRegistry& registry) {
                         // The new entities get no Gun component, so they do not join the filter
                         // being walked.
                         for (std::size_t i = 0; i < clip.Length(); ++i) {
                             const Entity ammo = CreateAmmo(world, clip[i], gun.owner, pool_);
                             if (!ammo.IsNull()) {
                                 registry.Add(ammo);
                             }
                         }
                         // Without this a burst's next volley would fire these shots again.
                         clip.SetEmpty();
                         // The gun is marked fired even when its clip held no shots.
                         fired.TryAdd(entity);
                     });
}

// If OnAwake never ran, ammo_ is null and the walk is skipped. The pool is emptied either way,
// since it is created together with the system.
void ShootingSystem::Dispose() {
    if (ammo_ != nullptr && World() != nullptr) {
        auto& transforms = World()->GetStash<Ecs::Common::TransformComponent>();
        for (const Entity ammo : *ammo_) {
            transforms.Get(ammo).Destroy();
        }
    }
    pool_->DestroyAll();
}

void AmmoFlightSystem::OnAwake() {
    filter_ = &World()->Filter().With<Ammo>().With<Ecs::Common::TransformComponent>().Build();
}

void AmmoFlightSystem::OnUpdate(float deltaTime) {
    if (filter_->IsEmpty()) {
        return;
    }
    filter_->ForEach(World()->GetStash<Ammo>(), World()->GetStash<Ecs::Common::TransformComponent>(),
                     [&](Entity entity, Ammo& ammo, Ecs::Common::TransformComponent& transform) {
                         Kestrel::Engine::Transform* object = transform.Transform();
                         if (object == nullptr) {
                             return;
                         }
                         // The move comes before the range check, so ammo may end up to one step
                         // past its range.
                         const Vector3 position = object->Position() + object->Forward() * (ammo.speed * deltaTime);
                         object->SetPosition(position);
                         const float dx = ammo.start.x - position.x;
                         const float dz = ammo.start.z - position.z;
                         const float range = std::min(ammo.flightRange, MaxFlightRange);
                         // Squares are compared to avoid a root, and height is ignored. With a
                         // range of 10, dx = 6 and dz = 8 give 36 + 64 = 100, which is enough to
                         // remove it. A range of 0 ends the flight on the first step.
                         if (dx * dx + dz * dz >= range * range) {
                             Ecs::Extensions::MarkToRemove(entity);
                         }
                     });
}

}  // namespace Cobbleton::Combat
