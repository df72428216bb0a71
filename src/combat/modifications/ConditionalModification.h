#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "combat/modifications/IModification.h"
#include "combat/modifications/IModificationData.h"
#include "platform/ecs/Entity.h"

namespace Cobbleton::Ecs::Conditions {
class ICondition;
}

namespace Cobbleton::Combat {

// A modification that holds others and lets them act only while its conditions hold for the unit.
// Template arrays are shared by every unit of a kind, so whether it is on is kept per unit (and
// forgotten when it is removed from that unit).
class ConditionalModification : public IModification {
public:
    struct Condition {
        bool truth = true;
        std::shared_ptr<Ecs::Conditions::ICondition> condition;
    };

    ConditionalModification() = default;
    ConditionalModification(std::shared_ptr<const std::vector<Condition>> conditions, ModificationArray modifications)
        : conditions(std::move(conditions)), modifications(std::move(modifications)) {}

    // Marks the nested condition-dependent ones, evaluates and switches them on if it holds.
    void OnAdd(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    // Re-evaluates; a change switches every nested one on or off, once.
    void OnUpdate(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    // Switches them off if on, and forgets the unit.
    void OnRemove(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    // Passes the attack hooks on when the conditions hold right now (the on/off state is untouched).
    void Modify(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    // Shares the conditions, copies every nested one; off for every unit.
    std::shared_ptr<IModification> Copy() const override;

    // Every condition is walked (no early stop); each must report its `truth`. None: true.
    bool IsMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) const;
    // Whether it is on for the unit (the last OnAdd or OnUpdate result).
    bool IsMetFor(Kestrel::Ecs::Entity unit) const {
        for (const auto& [owner, met] : metByUnit_) {
            if (owner == unit) {
                return met;
            }
        }
        return false;
    }

    // The nested modifications that are T, in nested order, while it is on for the unit.
    template <class T>
    void GetNestedModifications(Kestrel::Ecs::Entity unit, std::vector<std::shared_ptr<T>>& into) const {
        if (!IsMetFor(unit)) {
            return;
        }
        for (const auto& nested : modifications) {
            if (auto typed = std::dynamic_pointer_cast<T>(nested)) {
                into.push_back(std::move(typed));
            }
        }
    }

    template <class T>
    bool HasNestedModification(Kestrel::Ecs::Entity unit) const {
        if (!IsMetFor(unit)) {
            return false;
        }
        for (const auto& nested : modifications) {
            if (dynamic_cast<const T*>(nested.get()) != nullptr) {
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<const std::vector<Condition>> conditions = std::make_shared<std::vector<Condition>>();
    ModificationArray modifications;

protected:
    void SetMet(Kestrel::Ecs::Entity unit, bool met);

private:
    // A unit's entry stays while the modification is stored on it, so steady frames allocate nothing.
    std::vector<std::pair<Kestrel::Ecs::Entity, bool>> metByUnit_;
};

// The editor side of a condition of a conditional modification: each Load makes a new one.
class ModificationCondition {
public:
    using JsonConverterBase = ModificationCondition;

    virtual ~ModificationCondition() = default;
    virtual std::shared_ptr<Ecs::Conditions::ICondition> Load() const = 0;
    virtual void ReadJson(const Kestrel::Json::Reader& reader) = 0;

    std::string type;
};

// Met while the unit wears a weapon. {"type": "UnitHasWeaponCondition"}
class UnitHasWeaponCondition final : public ModificationCondition {
public:
    std::shared_ptr<Ecs::Conditions::ICondition> Load() const override;
    void ReadJson(const Kestrel::Json::Reader&) override {}
};

// Met while the unit's health is within the percentages, both included.
// {"type": "UnitHealthCondition", "minHealthPercentage" (0), "maxHealthPercentage" (100)}
class UnitHealthCondition final : public ModificationCondition {
public:
    std::shared_ptr<Ecs::Conditions::ICondition> Load() const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    int minHealthPercentage = 0;
    int maxHealthPercentage = 100;
};

// Editor data: {"type": "ConditionalModificationData", "conditions": [{"truth" (true),
// "condition": {"type": ...}}], "modifications": [nested modification data]}.
class ConditionalModificationData final : public IModificationData {
public:
    struct Condition {
        bool truth = true;
        std::shared_ptr<ModificationCondition> condition;

        void ReadJson(const Kestrel::Json::Reader& reader);
    };

    Kestrel::Task<std::shared_ptr<IModification>> CreateAsync(
        std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
        Kestrel::CancellationToken cancellation) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<Condition> conditions;
    std::vector<std::shared_ptr<IModificationData>> modifications;
};

}  // namespace Cobbleton::Combat
