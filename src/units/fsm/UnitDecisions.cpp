/*
 * Answers the yes/no questions that guard the transitions of a unit's state machine, by looking at
 * the components on the unit, its contacts and its target. Init asks the world for the stashes a
 * decision needs, and Decide fetches them again by type on each call, so no decision keeps
 * per-unit data. Contact questions go through AnyInContact, and many others just test whether a
 * flag is present. AndUnitDecision combines other decisions and rejects cycles once its links are
 * bound. Decide is not always a plain read: LookAtTargetDecision also turns the unit.
 */
#include "units/fsm/UnitDecisions.h"

#include <fmt/format.h>

#include <cmath>

#include "combat/attack/AttackProcess.h"
#include "combat/battle/BattleState.h"
#include "combat/components/DamageComponents.h"
#include "combat/effects/InjuryEffect.h"
#include "combat/skills/SkillComponents.h"
#include "combat/targeting/RotateToTarget.h"
#include "combat/targeting/TargetingComponents.h"
#include "combat/turrets/TurretComponents.h"
#include "combat/turrets/TurretFlags.h"
#include "combat/weapons/BoomerangWeaponWearer.h"
#include "content/treasure/TreasureMarkComponent.h"
#include "items/carry/CarryItemComponents.h"
#include "items/containers/ResourceContainerComponents.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/json/Reader.h"
#include "units/collision/CollisionComponents.h"
#include "units/fsm/UnitSleep.h"
#include "units/interaction/InteractionComponents.h"
#include "units/interaction/PerformComponent.h"
#include "units/interaction/PerformWork.h"
#include "units/movement/MovementComponents.h"
#include "world/common/TransformComponent.h"
#include "world/handlers/HandlerComponents.h"

namespace Cobbleton::Units {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using Kestrel::Engine::Vector3;

// The comma fold calls GetStash once per listed type, left to right, and drops the results; the
// calls matter only for their effect on the world.
template <class... Ts>
void Prepare(World& world) {
    (world.GetStash<Ts>(), ...);
}

template <class T>
bool Has(World& world, Entity entity) {
    return world.GetStash<T>().Has(entity);
}

// The first alive entry of the unit's contact list that answers `test`; false without the frame.
template <class F>
bool AnyInContact(World& world, Entity entity, F&& test) {
    // A missing frame and a frame without a list both end in false, the same answer as a list with
    // no match. Callers that must tell these cases apart ask HasFrame as well.
    const CollisionUpdateFrame* frame = world.GetStash<CollisionUpdateFrame>().TryGet(entity);
    if (frame == nullptr || !frame->activeCollision) {
        return false;
    }
    for (const Entity other : *frame->activeCollision) {
        // The alive check comes first, so `test` is not run on a dead entity and may look up
        // components of its argument freely.
        if (IsAliveEntity(other) && test(other)) {
            return true;
        }
    }
    return false;
}

// Lets the "lost all" decisions separate "nothing in contact" from "contacts not known", which
// AnyInContact alone reports alike.
bool HasFrame(World& world, Entity entity) {
    const CollisionUpdateFrame* frame = world.GetStash<CollisionUpdateFrame>().TryGet(entity);
    return frame != nullptr && frame->activeCollision;
}

// A unit without a MovementComponent counts as standing still.
bool IsMoving(World& world, Entity entity) {
    const MovementComponent* movement = world.GetStash<MovementComponent>().TryGet(entity);
    return movement != nullptr && movement->isMoving;
}

// A target's range flags can outlast the target itself, so the range decisions pair them with this
// test.
bool HasValidTarget(const Combat::TargetComponent& target) {
    return !target.current.IsNull() && target.current.IsAlive();
}

// Whether `decision` is `self` or contains it further in (`seen` guards against other cycles).
bool Contains(const UnitDecision* decision, const UnitDecision* self, std::vector<const UnitDecision*>& seen) {
    // Only AndUnitDecision is searched for nested decisions. Any other kind, and a null pointer,
    // gives null here and ends this branch; a new kind that holds decisions would have to be
    // followed here too.
    const auto* composite = dynamic_cast<const AndUnitDecision*>(decision);
    if (composite == nullptr) {
        return false;
    }
    // Without this the walk could recurse forever. Checking A with A -> B -> C -> B: B and C are
    // recorded, then B turns up again and the branch ends with false, because that loop does not
    // pass through A.
    for (const UnitDecision* visited : seen) {
        if (visited == composite) {
            return false;
        }
    }
    seen.push_back(composite);
    for (const Condition& condition : composite->conditions) {
        const UnitDecision* inner = condition.decision.Get().get();
        // Compares by address before descending, so `self` is recognised when it is reached and is
        // not itself walked into.
        if (inner == self || Contains(inner, self, seen)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// --- AndUnitDecision ---

void AndUnitDecision::ReadJson(const Kestrel::Json::Reader& reader) {
    UnitDecision::ReadJson(reader);
    reader("conditions", conditions);
}

// Checks the conditions in order and throws at the first bad one. The message starts with the
// asset's source, or its name when the source is empty.
void AndUnitDecision::OnLinksBound() {
    const std::string where = Source().empty() ? Name() : Source();
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const UnitDecision* inner = conditions[i].decision.Get().get();
        if (inner == nullptr) {
            throw Kestrel::Exception(
                fmt::format("{}: list \"conditions\" index {}: the decision is empty", where, i));
        }
        // A fresh list for each condition makes every index searched on its own; sharing it would
        // let a composite visited under one index cut short the search under the next.
        std::vector<const UnitDecision*> seen;
        if (inner == this || Contains(inner, this, seen)) {
            throw Kestrel::Exception(
                fmt::format("{}: list \"conditions\" index {}: the decision contains itself", where, i));
        }
    }
}

void AndUnitDecision::Init(World& world) {
    // Stops re-entry: if a nested decision leads back here while this call is still running, the
    // inner call returns at once. The flag is cleared at the end, so a later Init, for another
    // world for instance, goes through all conditions again.
    if (initializing_) {
        return;
    }
    initializing_ = true;
    for (const Condition& condition : conditions) {
        if (const auto inner = condition.decision.Get()) {
            inner->Init(world);
        }
    }
    initializing_ = false;
}

bool AndUnitDecision::Decide(World& world, Entity entity, float deltaTime) {
    bool result = true;
    for (const Condition& condition : conditions) {
        UnitDecision* inner = condition.decision.Get().get();
        // An empty decision answers false, so it would satisfy a condition whose truth is false.
        // Calling Decide in a statement of its own keeps the && below from skipping it.
        const bool answer = inner != nullptr && inner->Decide(world, entity, deltaTime);
        // Compares with the wanted truth instead of requiring true: answers {true, false} against
        // truths {true, false} give true, while {true, true} against the same truths give false.
        result = (answer == condition.truth) && result;
    }
    return result;
}

// --- TargetInFrontDecision ---

void TargetInFrontDecision::ReadJson(const Kestrel::Json::Reader& reader) {
    UnitDecision::ReadJson(reader);
    reader("frontDot", frontDot);
}

void TargetInFrontDecision::Init(World& world) {
    Prepare<Combat::TargetComponent, Ecs::Common::TransformComponent>(world);
}

bool TargetInFrontDecision::Decide(World& world, Entity entity, float) {
    auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
    const Combat::TargetComponent& target = world.GetStash<Combat::TargetComponent>().Get(entity);
    const Ecs::Common::TransformComponent& own = transforms.Get(entity);
    const Ecs::Common::TransformComponent& other = transforms.Get(target.current);
    const Vector3 from = own.Position();
    const Vector3 to = other.Position();
    Vector3 direction{to.x - from.x, to.y - from.y, to.z - from.z};
    const float length = direction.Magnitude();
    // Within 0.00001 units the positions count as the same, and the zero vector avoids dividing by
    // almost nothing. The dot product is then 0, so the answer is false for the default frontDot
    // and true for a negative one.
    direction = length > 1e-5f ? Vector3{direction.x / length, direction.y / length, direction.z / length}
                               : Vector3::Zero();
    // With a forward vector of length 1 this is the cosine of the angle to the target. A target 4
    // ahead and 3 aside gives 4 / 5 = 0.8 and passes 0.75; 3 ahead and 4 aside gives 0.6 and
    // fails. Height counts too, as y is part of the direction.
    return Vector3::Dot(own.Forward(), direction) > frontDot;
}

// --- General kinds ---

void FindTreasureMarkDecision::Init(World& world) { Prepare<CollisionUpdateFrame, Content::TreasureMarkComponent>(world); }
bool FindTreasureMarkDecision::Decide(World& world, Entity entity, float) {
    return AnyInContact(world, entity, [&world](Entity other) { return Has<Content::TreasureMarkComponent>(world, other); });
}

void LostAllTreasureMarksDecision::Init(World& world) {
    Prepare<CollisionUpdateFrame, Content::TreasureMarkComponent>(world);
}
// Not the plain opposite of FindTreasureMarkDecision: without a contact frame both answer false,
// so a unit whose contacts are unknown does not count as having lost its marks.
bool LostAllTreasureMarksDecision::Decide(World& world, Entity entity, float) {
    return HasFrame(world, entity) &&
           !AnyInContact(world, entity, [&world](Entity other) { return Has<Content::TreasureMarkComponent>(world, other); });
}

void HasInteractionStartedDecision::Init(World& world) { Prepare<InteractProcess>(world); }
bool HasInteractionStartedDecision::Decide(World& world, Entity entity, float) {
    return Has<InteractProcess>(world, entity);
}

void HasInteractionFinishedDecision::Init(World& world) { Prepare<InteractProcess, InteractStartFlag>(world); }
// Both must be gone: a start flag with no process yet still means an interaction is pending. A
// unit that has never interacted also answers true.
bool HasInteractionFinishedDecision::Decide(World& world, Entity entity, float) {
    return !Has<InteractProcess>(world, entity) && !Has<InteractStartFlag>(world, entity);
}

void HasInteractTargetDecision::Init(World& world) {
    Prepare<MovementComponent, CollisionUpdateFrame, InteractClipHolder, Ecs::Handlers::HandlerOwnerComponent,
            Ecs::Handlers::HandlerPerformedFlag>(world);
}
bool HasInteractTargetDecision::Decide(World& world, Entity entity, float) {
    // A moving unit has no interaction target, whatever it touches; this is settled before the
    // contact list is read.
    if (IsMoving(world, entity)) {
        return false;
    }
    return AnyInContact(world, entity, [&world](Entity other) {
        if (!Has<InteractClipHolder>(world, other)) {
            return false;
        }
        const auto* owner = world.GetStash<Ecs::Handlers::HandlerOwnerComponent>().TryGet(other);
        // A contact with a clip holder but no handler owner has nothing that could be used up, so
        // it qualifies as it is.
        if (owner == nullptr) {
            return true;
        }
        auto& performed = world.GetStash<Ecs::Handlers::HandlerPerformedFlag>();
        // One handler without the performed flag is enough: with two handlers and one performed
        // the answer is true. If all are performed, or the list is empty, this contact fails and
        // the search moves on to the next.
        for (const Entity handler : owner->handlers) {
            if (!performed.Has(handler)) {
                return true;
            }
        }
        return false;
    });
}

void HasPerformTargetDecision::Init(World& world) { Prepare<CollisionUpdateFrame, PerformComponent>(world); }
// The unit's own PerformComponent is read once and handed to QualifiesForWork for each living
// contact until one qualifies.
bool HasPerformTargetDecision::Decide(World& world, Entity entity, float) {
    const PerformComponent& perform = world.GetStash<PerformComponent>().Get(entity);
    return AnyInContact(world, entity, [&](Entity other) { return QualifiesForWork(world, perform, other); });
}

void LostAllResourceContainersDecision::Init(World& world) {
    Prepare<CollisionUpdateFrame, PerformComponent, Items::ResourceContainerComponent>(world);
}
bool LostAllResourceContainersDecision::Decide(World& world, Entity entity, float) {
    // Unknown contacts are not a loss, and leaving here also means the PerformComponent is not
    // read for a unit without a frame.
    if (!HasFrame(world, entity)) {
        return false;
    }
    const PerformComponent& perform = world.GetStash<PerformComponent>().Get(entity);
    // A container counts only while it also qualifies for this unit's work. A unit that still
    // touches a container which no longer qualifies has therefore lost it, and contacts that
    // qualify without being containers do not help.
    return !AnyInContact(world, entity, [&](Entity other) {
        return Has<Items::ResourceContainerComponent>(world, other) && QualifiesForWork(world, perform, other);
    });
}

void HasUsedOneSkillDecision::Init(World& world) { Prepare<Combat::UsedSkillFlag>(world); }
bool HasUsedOneSkillDecision::Decide(World& world, Entity entity, float) {
    return Has<Combat::UsedSkillFlag>(world, entity);
}

void IsAnySkillReadyDecision::Init(World& world) { Prepare<Combat::SkillsComponent>(world); }
bool IsAnySkillReadyDecision::Decide(World& world, Entity entity, float) {
    const Combat::SkillsComponent* skills = world.GetStash<Combat::SkillsComponent>().TryGet(entity);
    if (skills == nullptr) {
        return false;
    }
    for (const auto& skill : skills->skillsByPriority) {
        // Entries may be empty and are passed over. The order of the list does not affect the
        // answer, since one ready skill is enough.
        if (skill && skill->IsReady()) {
            return true;
        }
    }
    return false;
}

void IsCarryingItemDecision::Init(World& world) { Prepare<Items::IsCarryingItem>(world); }
bool IsCarryingItemDecision::Decide(World& world, Entity entity, float) {
    return Has<Items::IsCarryingItem>(world, entity);
}

void IsInjuredDecision::Init(World& world) { Prepare<Combat::InjuryEffect>(world); }
bool IsInjuredDecision::Decide(World& world, Entity entity, float) { return Has<Combat::InjuryEffect>(world, entity); }

void IsNotMovingDecision::Init(World& world) { Prepare<MovementComponent>(world); }
bool IsNotMovingDecision::Decide(World& world, Entity entity, float) {
    return !world.GetStash<MovementComponent>().Get(entity).isMoving;
}

void IsPerformFinishedDecision::Init(World& world) { Prepare<IsPerformingFlag>(world); }
// The exact opposite of PerformInProgressDecision, so it is also true for a unit that has not
// begun to perform.
bool IsPerformFinishedDecision::Decide(World& world, Entity entity, float) {
    return !Has<IsPerformingFlag>(world, entity);
}

void PerformInProgressDecision::Init(World& world) { Prepare<IsPerformingFlag>(world); }
bool PerformInProgressDecision::Decide(World& world, Entity entity, float) {
    return Has<IsPerformingFlag>(world, entity);
}

void LookAtTargetDecision::Init(World& world) {
    Prepare<Combat::TargetComponent, Ecs::Common::TransformComponent, RotationComponent>(world);
}
// Asking has a side effect: each call that answers false writes a new rotation, so asking twice in
// one update turns the unit by two steps.
bool LookAtTargetDecision::Decide(World& world, Entity entity, float deltaTime) {
    auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
    const Combat::TargetComponent& target = world.GetStash<Combat::TargetComponent>().Get(entity);
    const Ecs::Common::TransformComponent& own = transforms.Get(entity);
    const float speed = world.GetStash<RotationComponent>().Get(entity).speed;
    const Vector3 targetPosition = transforms.Get(target.current).Position();
    // Starts from the current rotation; SmoothRotateToTarget receives it as its last argument and
    // leaves the next step there.
    Kestrel::Engine::Quaternion rotation = own.Rotation();
    if (Combat::SmoothRotateToTarget(own.Position(), own.Forward(), targetPosition, speed, deltaTime, rotation)) {
        // The unit already faces the target, so its rotation is left untouched.
        return true;
    }
    own.SetRotation(rotation);
    return false;
}

void TargetInAttackRangeDecision::Init(World& world) { Prepare<Combat::TargetComponent>(world); }
bool TargetInAttackRangeDecision::Decide(World& world, Entity entity, float) {
    const Combat::TargetComponent& target = world.GetStash<Combat::TargetComponent>().Get(entity);
    // The validity test keeps a range flag left over from a dead or cleared target from answering
    // true.
    return HasValidTarget(target) && target.isInAttackRange;
}

void TargetInInterestRangeDecision::Init(World& world) {
    Prepare<Combat::TargetComponent, Combat::AggressionEffectComponent>(world);
}
bool TargetInInterestRangeDecision::Decide(World& world, Entity entity, float) {
    // Aggression overrides range: such a unit stays interested without a valid target, and the
    // target component is not read at all.
    if (Has<Combat::AggressionEffectComponent>(world, entity)) {
        return true;
    }
    const Combat::TargetComponent& target = world.GetStash<Combat::TargetComponent>().Get(entity);
    return HasValidTarget(target) && target.isInInterestRange;
}

// --- Turret kinds ---

void IsTurretReloadingDecision::Init(World& world) { Prepare<Combat::TurretReloadingFlag>(world); }
bool IsTurretReloadingDecision::Decide(World& world, Entity entity, float) {
    return Has<Combat::TurretReloadingFlag>(world, entity);
}

void IsTurretRepairedDecision::Init(World& world) { Prepare<Combat::TurretRepairedFlag>(world); }
bool IsTurretRepairedDecision::Decide(World& world, Entity entity, float) {
    return Has<Combat::TurretRepairedFlag>(world, entity);
}

void IsTurretRepairingDecision::Init(World& world) { Prepare<Combat::TurretRepairingProcess>(world); }
bool IsTurretRepairingDecision::Decide(World& world, Entity entity, float) {
    return Has<Combat::TurretRepairingProcess>(world, entity);
}

void OperatorInTurretDecision::Init(World& world) {
    Prepare<Combat::OperatorInTurretFlag, Combat::ShouldGetIntoTurretFlag>(world);
}
bool OperatorInTurretDecision::Decide(World& world, Entity entity, float) {
    // A unit that has only been told to get in already counts as an operator in the turret, so the
    // answer does not drop to false between the order and the boarding.
    return Has<Combat::OperatorInTurretFlag>(world, entity) || Has<Combat::ShouldGetIntoTurretFlag>(world, entity);
}

void TurretHasOperatorDecision::Init(World& world) { Prepare<Combat::TurretHasOperator>(world); }
bool TurretHasOperatorDecision::Decide(World& world, Entity entity, float) {
    return Has<Combat::TurretHasOperator>(world, entity);
}

void TurretOutOfAmmoDecision::Init(World& world) { Prepare<Combat::TurretOutOfAmmoFlag>(world); }
bool TurretOutOfAmmoDecision::Decide(World& world, Entity entity, float) {
    return Has<Combat::TurretOutOfAmmoFlag>(world, entity);
}

// --- Battle kinds ---

void AttackInProgressDecision::Init(World& world) { Prepare<Combat::AttackProcess>(world); }
bool AttackInProgressDecision::Decide(World& world, Entity entity, float) {
    return Has<Combat::AttackProcess>(world, entity);
}

void HasBoomerangReturnedDecision::Init(World& world) { Prepare<Combat::BoomerangWeaponWearer>(world); }
bool HasBoomerangReturnedDecision::Decide(World& world, Entity entity, float) {
    const auto* wearer = world.GetStash<Combat::BoomerangWeaponWearer>().TryGet(entity);
    // A unit that carries no boomerang has nothing to wait for and answers true, so a transition
    // waiting for the return is not held up.
    return wearer == nullptr || wearer->isReturned;
}

void HasRangeWeaponDecision::Init(World& world) { Prepare<Combat::HasRangeWeaponFlag>(world); }
bool HasRangeWeaponDecision::Decide(World& world, Entity entity, float) {
    return Has<Combat::HasRangeWeaponFlag>(world, entity);
}

// UnitSleepSystem sets AwokenFlag when the wake-up time has run out and does not remove it, so the
// answer stays true until something else clears the flag.
void IsAwokenDecision::Init(World& world) { Prepare<AwokenFlag>(world); }
bool IsAwokenDecision::Decide(World& world, Entity entity, float) { return Has<AwokenFlag>(world, entity); }

void IsLuckyShotDecision::Init(World& world) { Prepare<Combat::LuckyAttackFlag>(world); }
bool IsLuckyShotDecision::Decide(World& world, Entity entity, float) {
    return Has<Combat::LuckyAttackFlag>(world, entity);
}

void UnitInBattleDecision::Init(World& world) { Prepare<Combat::InBattleStateFlag>(world); }
bool UnitInBattleDecision::Decide(World& world, Entity entity, float) {
    return Has<Combat::InBattleStateFlag>(world, entity);
}

}  // namespace Cobbleton::Units
