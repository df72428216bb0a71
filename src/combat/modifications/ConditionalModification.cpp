/*
 * Gates a group of nested modifications behind a list of conditions and records for each unit
 * whether the group is on. OnAdd stores the first result, OnUpdate switches the nested ones only
 * when a new result differs from the stored one, and OnRemove switches them off if the record says
 * on, which keeps their OnAdd and OnRemove calls paired. The editor data come before that: they
 * load the condition objects first, then a coroutine creates the nested modifications and joins
 * both into one object.
 */
#include "combat/modifications/ConditionalModification.h"

#include <utility>

#include "combat/modifications/IModificationData.h"
#include "platform/async/WhenAll.h"
#include "platform/json/Reader.h"
#include "units/equipment/UnitHasEquipmentInSlot.h"
#include "units/stats/HealthCondition.h"
#include "world/conditions/ICondition.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

// An entry passes when its result equals its `truth`, so false inverts it: a health range of 0 to
// 50 with `truth` false fits a unit at 80 percent, since the condition reports false and false is
// expected.
bool ConditionalModification::IsMet(World& world, Entity unit) const {
    bool met = true;
    for (const Condition& entry : *conditions) {
        // Every condition is refreshed, even after one has failed.
        if (entry.condition->UpdateIsMet(world, unit) != entry.truth) {
            met = false;
        }
    }
    return met;
}

// Overwrites the unit's pair or appends one, so a unit has at most one entry and IsMetFor, which
// stops at the first match, reads the latest value.
void ConditionalModification::SetMet(Entity unit, bool met) {
    for (auto& [owner, value] : metByUnit_) {
        if (owner == unit) {
            value = met;
            return;
        }
    }
    metByUnit_.emplace_back(unit, met);
}

void ConditionalModification::OnAdd(World& world, Entity unit) {
    // Done even when the conditions fail now: the first nested OnAdd may come from a later
    // OnUpdate, and the flag has to be set by then.
    for (const auto& nested : modifications) {
        if (auto* dependent = dynamic_cast<IConditionDependent*>(nested.get())) {
            dependent->SetIsConditional(true);
        }
    }
    const bool met = IsMet(world, unit);
    if (met) {
        for (const auto& nested : modifications) {
            nested->OnAdd(world, unit);
        }
    }
    SetMet(unit, met);
}

void ConditionalModification::OnUpdate(World& world, Entity unit) {
    const bool met = IsMet(world, unit);
    // A unit without a record counts as off. If OnAdd recorded false and the next four frames give
    // false, true, true, false, the nested ones get nothing, OnAdd, nothing, OnRemove.
    if (met == IsMetFor(unit)) {
        return;
    }
    for (const auto& nested : modifications) {
        if (met) {
            nested->OnAdd(world, unit);
        } else {
            nested->OnRemove(world, unit);
        }
    }
    // Written after the nested hooks, so IsMetFor still gives the old state while they run.
    SetMet(unit, met);
}

void ConditionalModification::OnRemove(World& world, Entity unit) {
    // Goes by the record and not by a new evaluation: the conditions may have changed since the
    // last OnUpdate, and only what was switched on has to be undone.
    if (IsMetFor(unit)) {
        for (const auto& nested : modifications) {
            nested->OnRemove(world, unit);
        }
    }
    for (auto it = metByUnit_.begin(); it != metByUnit_.end(); ++it) {
        if (it->first == unit) {
            // The erase invalidates `it`, so the loop must end here; with one entry per unit
            // nothing is missed.
            metByUnit_.erase(it);
            break;
        }
    }
}

void ConditionalModification::Modify(World& world, Entity unit) {
    // Evaluated anew, so the answer can differ from IsMetFor until the next OnUpdate.
    if (!IsMet(world, unit)) {
        return;
    }
    for (const auto& nested : modifications) {
        nested->Modify(world, unit);
    }
}

std::shared_ptr<IModification> ConditionalModification::Copy() const {
    ModificationArray copies;
    copies.reserve(modifications.size());
    for (const auto& nested : modifications) {
        copies.push_back(nested->Copy());
    }
    return std::make_shared<ConditionalModification>(conditions, std::move(copies));
}


std::shared_ptr<Ecs::Conditions::ICondition> UnitHasWeaponCondition::Load() const {
    return std::make_shared<Units::UnitHasEquipmentInSlot>(Units::WearableSlot::Weapon);
}

std::shared_ptr<Ecs::Conditions::ICondition> UnitHealthCondition::Load() const {
    return std::make_shared<Units::HealthCondition>(minHealthPercentage, maxHealthPercentage);
}

void UnitHealthCondition::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("minHealthPercentage", minHealthPercentage);
    reader("maxHealthPercentage", maxHealthPercentage);
}

namespace {

// Takes everything by value: the editor data may go while the nested ones load.
Kestrel::Task<std::shared_ptr<IModification>> CreateConditional(
    std::shared_ptr<const std::vector<ConditionalModification::Condition>> conditions,
    std::vector<std::shared_ptr<IModificationData>> data, std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
    Kestrel::CancellationToken cancellation) {
    std::vector<Kestrel::Task<std::shared_ptr<IModification>>> creations;
    creations.reserve(data.size());
    for (const auto& element : data) {
        creations.push_back(element->CreateAsync(assetLoader, cancellation));
    }
    auto all = Kestrel::WhenAll(std::move(creations));
    ModificationArray nested = co_await all;
    co_return std::make_shared<ConditionalModification>(std::move(conditions), std::move(nested));
}

}  // namespace

// Not a coroutine itself: the conditions are loaded during the call, and an entry without one
// throws straight to the caller instead of through the returned task.
Kestrel::Task<std::shared_ptr<IModification>> ConditionalModificationData::CreateAsync(
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader, Kestrel::CancellationToken cancellation) const {
    // Each created modification gets condition objects of its own.
    auto loaded = std::make_shared<std::vector<ConditionalModification::Condition>>();
    loaded->reserve(conditions.size());
    for (const Condition& entry : conditions) {
        if (entry.condition == nullptr) {
            throw Kestrel::InvalidOperationException("ConditionalModificationData: a condition has no \"condition\"");
        }
        loaded->push_back({entry.truth, entry.condition->Load()});
    }
    return CreateConditional(std::move(loaded), modifications, std::move(assetLoader), std::move(cancellation));
}

void ConditionalModificationData::Condition::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("truth", truth);
    reader("condition", condition);
}

void ConditionalModificationData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("conditions", conditions);
    reader("modifications", modifications);
}

}  // namespace Cobbleton::Combat
