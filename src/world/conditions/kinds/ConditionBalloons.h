/*
 * Keeps balloons in step with the conditions of handlers, while derived classes decide what a
 * balloon shows and how it is obtained and returned. Each update first spawns for active handlers
 * without an owner component, then refreshes dirty handlers that have one, then clears handlers
 * that have performed. The owner component is the shared state: its presence moves a handler from
 * the first step to the other two, and it holds the balloons that must be handed back before it is
 * removed. OnAwake has to run before the first update, since the filters and stashes are null
 * until then.
 */
#pragma once

#include <memory>
#include <vector>

#include "platform/ecs/World.h"
#include "platform/engine/objects/Transform.h"
#include "world/common/activation/ActivationTags.h"
#include "world/conditions/ConditionComponents.h"
#include "world/database/IsDirtyFlag.h"
#include "world/handlers/HandlerComponents.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Ecs::Conditions {

// On a handler entity: the balloons shown for one of its conditions, one per anchor, in anchor order.
template <class TBalloon>
struct ConditionBalloonOwner {
    // The condition the balloons were spawned for; UpdateBalloons finds it again by pointer.
    std::shared_ptr<ICondition> condition;
    std::vector<std::shared_ptr<TBalloon>> balloons;
};

// Update, after ConditionsMetSystem: shows balloons over the owner's anchors for the first unmet
// condition of a handler that yields one on every anchor, refreshes them only when the handler
// entity is dirty, and takes them away when that condition is met or the handler performs.
template <class TBalloon>
class BaseBalloonConditionSystem : public Systems::SimpleUpdateSystem<> {
public:
    using Owner = ConditionBalloonOwner<TBalloon>;
    using BalloonPtr = std::shared_ptr<TBalloon>;

    // A derived class that overrides this must call it, or the first update works on null filters.
    void OnAwake() override {
        Kestrel::Ecs::World& world = *World();
        // Being active is required only here. A handler that turns inactive later keeps its
        // balloons until its condition is met or it performs.
        handlerWithoutBalloonFilter = &world.Filter()
                                           .template With<Handlers::HandlerComponent>()
                                           .template With<ConditionComponent>()
                                           .template With<Common::Activation::IsActive>()
                                           .template Without<Handlers::HandlerPerformedFlag>()
                                           .template Without<Owner>()
                                           .Build();
        handlerWithBalloonFilter = &world.Filter()
                                        .template With<Handlers::HandlerComponent>()
                                        .template With<ConditionComponent>()
                                        .template With<Owner>()
                                        .template With<Database::IsDirtyFlag>()
                                        .template Without<Handlers::HandlerPerformedFlag>()
                                        .Build();
        // Does not ask for a ConditionComponent, so balloons are cleared even if the handler no
        // longer has one. The performed flag keeps this set apart from the refreshed one, so no
        // owner is handled by both.
        performedHandlerWithBalloonFilter = &world.Filter()
                                                 .template With<Handlers::HandlerComponent>()
                                                 .template With<Owner>()
                                                 .template With<Handlers::HandlerPerformedFlag>()
                                                 .Build();
        conditionStash = &world.GetStash<ConditionComponent>();
        ownerStash = &world.GetStash<Owner>();
        ballonParentStash = &world.GetStash<Handlers::BalloonParentComponent>();
        handlerStash = &world.GetStash<Handlers::HandlerComponent>();
    }

    void OnUpdate(float) override {
        CreateNewBalloons();
        UpdateBalloons();
        DespawnBalloons();
    }

protected:
    // Returning true promises a balloon for this anchor. Returning false gives up the condition
    // for all anchors, and the next condition is tried.
    virtual bool TrySpawn(Kestrel::Ecs::Entity handlerEntity, const std::shared_ptr<ICondition>& condition,
                          Kestrel::Engine::Transform* anchor, BalloonPtr& balloon) = 0;
    // Does nothing by default, for balloons whose content never changes.
    virtual void UpdateBalloon(const BalloonPtr& balloon, Kestrel::Ecs::Entity handlerEntity,
                               const std::shared_ptr<ICondition>& condition) {
        (void)balloon;
        (void)handlerEntity;
        (void)condition;
    }
    // Called only with a balloon that is not null.
    virtual void Despawn(const BalloonPtr& balloon) = 0;

    Kestrel::Ecs::Stash<Handlers::HandlerComponent>* handlerStash = nullptr;

private:
    void CreateNewBalloons() {
        if (handlerWithoutBalloonFilter->IsEmpty()) {
            return;
        }
        for (Kestrel::Ecs::Entity handlerEntity : *handlerWithoutBalloonFilter) {
            // The anchors belong to the handler's target, not to the handler entity itself.
            const Kestrel::Ecs::Entity owner = handlerStash->Get(handlerEntity).target;
            const Handlers::BalloonParentComponent* parent =
                owner.IsAlive() ? ballonParentStash->TryGet(owner) : nullptr;
            if (parent == nullptr) {
                continue;
            }
            const auto& conditions = conditionStash->Get(handlerEntity).conditions;
            if (conditions.empty()) {
                continue;
            }
            // A handler whose balloons cannot be spawned yet is tried again every frame: the list
            // is the system's own until a spawn succeeds.
            spawned.assign(parent->transforms.size(), BalloonPtr{});
            for (const auto& condition : conditions) {
                // Null entries and met conditions are passed over. With a met condition, an unmet
                // one that yields no balloon and an unmet one with a hint, the third gets the
                // balloons.
                if (!condition || condition->IsMet()) {
                    continue;
                }
                if (SpawnAll(handlerEntity, condition, *parent, spawned)) {
                    ownerStash->Set(handlerEntity, Owner{condition, std::move(spawned)});
                    // The list was moved into the owner; this puts it back into a known empty
                    // state for the next handler.
                    spawned = {};
                    break;
                }
            }
        }
    }

    // Stops at the first anchor without a balloon and returns the ones already spawned.
    bool SpawnAll(Kestrel::Ecs::Entity handlerEntity, const std::shared_ptr<ICondition>& condition,
                  const Handlers::BalloonParentComponent& parent, std::vector<BalloonPtr>& balloons) {
        // The list must already have one slot per anchor. With no anchors the loop is skipped and
        // the spawn counts as done, which gives an owner without balloons.
        for (std::size_t i = 0; i < parent.transforms.size(); ++i) {
            if (!TrySpawn(handlerEntity, condition, parent.transforms[i].Get(), balloons[i])) {
                for (auto& balloon : balloons) {
                    if (balloon) {
                        Despawn(balloon);
                        // The same list serves the next condition, so a balloon already handed
                        // back must not stay in it. If the second of three anchors fails, the
                        // first balloon is returned and all slots are empty again.
                        balloon.reset();
                    }
                }
                return false;
            }
        }
        return true;
    }

    void UpdateBalloons() {
        if (handlerWithBalloonFilter->IsEmpty()) {
            return;
        }
        for (Kestrel::Ecs::Entity handlerEntity : *handlerWithBalloonFilter) {
            Owner& owner = ownerStash->Get(handlerEntity);
            const auto& conditions = conditionStash->Get(handlerEntity).conditions;
            bool found = false;
            for (const auto& condition : conditions) {
                // Compares pointers, so a clone with equal settings does not count as the same
                // condition.
                if (condition == owner.condition) {
                    found = true;
                    break;
                }
            }
            if (!found) {
                continue;
            }
            if (owner.condition->IsMet()) {
                // Removing the owner lets CreateNewBalloons pick the handler's next unmet
                // condition in a later update. The reference to the owner must not be used after
                // this call, hence the continue.
                DespawnOwner(handlerEntity, owner);
                continue;
            }
            for (const auto& balloon : owner.balloons) {
                UpdateBalloon(balloon, handlerEntity, owner.condition);
            }
        }
    }

    void DespawnBalloons() {
        if (performedHandlerWithBalloonFilter->IsEmpty()) {
            return;
        }
        for (Kestrel::Ecs::Entity handlerEntity : *performedHandlerWithBalloonFilter) {
            DespawnOwner(handlerEntity, ownerStash->Get(handlerEntity));
        }
    }

    void DespawnOwner(Kestrel::Ecs::Entity handlerEntity, Owner& owner) {
        for (const auto& balloon : owner.balloons) {
            if (balloon) {
                Despawn(balloon);
            }
        }
        // Comes last: the balloon list lives inside the component and is gone with it.
        ownerStash->Remove(handlerEntity);
    }

    Kestrel::Ecs::Filter* handlerWithBalloonFilter = nullptr;
    Kestrel::Ecs::Filter* handlerWithoutBalloonFilter = nullptr;
    Kestrel::Ecs::Filter* performedHandlerWithBalloonFilter = nullptr;
    Kestrel::Ecs::Stash<ConditionComponent>* conditionStash = nullptr;
    Kestrel::Ecs::Stash<Owner>* ownerStash = nullptr;
    Kestrel::Ecs::Stash<Handlers::BalloonParentComponent>* ballonParentStash = nullptr;
    // Working list of CreateNewBalloons. Between handlers it holds no live balloon: they were
    // either moved into an owner or returned.
    std::vector<BalloonPtr> spawned;
};

}  // namespace Cobbleton::Ecs::Conditions
