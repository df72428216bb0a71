#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/modifications/IModification.h"
#include "app/models/ModelLink.h"
#include "combat/modifications/IModificationData.h"
#include "combat/skills/SkillDataModel.h"
#include "combat/skills/SkillRequests.h"
#include "units/stats/Stats.h"

namespace Cobbleton::Combat {

// A stat bonus for as long as it is stored: adding and removing send the same record.
class StatsModification final : public IModification {
public:
    StatsModification() = default;
    explicit StatsModification(const Units::Stats& stats) : stats(stats) {}

    void OnAdd(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    void OnUpdate(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    void OnRemove(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    void Modify(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    std::shared_ptr<IModification> Copy() const override { return std::make_shared<StatsModification>(stats); }

    Units::Stats stats;
};

// Grants skills while stored. Inside a conditional modification the skills start ready.
class SkillModification final : public IModification, public IConditionDependent {
public:
    SkillModification() = default;
    explicit SkillModification(SkillCreationList allowedSkills) : allowedSkills(std::move(allowedSkills)) {}

    void OnAdd(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    void OnUpdate(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    void OnRemove(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    void Modify(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    // Shares the skills; not conditional until a conditional holding the copy is added.
    std::shared_ptr<IModification> Copy() const override {
        return std::make_shared<SkillModification>(allowedSkills);
    }
    void SetIsConditional(bool conditional) override { IsConditional = conditional; }

    friend bool operator==(const SkillModification& a, const SkillModification& b) {
        return a.allowedSkills == b.allowedSkills && a.IsConditional == b.IsConditional;
    }

    SkillCreationList allowedSkills;
    bool IsConditional = false;
};

// The weapon sources that make the unit explode when they kill it.
class ExplosiveDeathModification final : public IModification {
public:
    ExplosiveDeathModification() = default;
    explicit ExplosiveDeathModification(std::shared_ptr<const std::vector<std::string>> explosiveKeys)
        : explosiveKeys(std::move(explosiveKeys)) {}

    // Sets ExplosiveDeathKeys, replacing any: the last one added decides.
    void OnAdd(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    void OnUpdate(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    void OnRemove(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    void Modify(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    std::shared_ptr<IModification> Copy() const override {
        return std::make_shared<ExplosiveDeathModification>(explosiveKeys);
    }

    friend bool operator==(const ExplosiveDeathModification& a, const ExplosiveDeathModification& b) {
        return a.explosiveKeys == b.explosiveKeys;
    }

    std::shared_ptr<const std::vector<std::string>> explosiveKeys;
};

// Editor data: {"type": "StatsModificationData", "stats": {...}}.
class StatsModificationData final : public IModificationData {
public:
    Kestrel::Task<std::shared_ptr<IModification>> CreateAsync(
        std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
        Kestrel::CancellationToken cancellation) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    Units::Stats stats;
};

// Editor data: {"type": "SkillsModificationData", "allowedSkills": [skill data model ids]}. The skill
// models are created together; any failure (or an unbound link) fails the whole set.
class SkillsModificationData final : public IModificationData {
public:
    Kestrel::Task<std::shared_ptr<IModification>> CreateAsync(
        std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
        Kestrel::CancellationToken cancellation) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<App::ModelLink<SkillDataModel>> allowedSkills;
};

// Editor data: {"type": "ExplosiveDeathModificationData", "explosiveKeys": [source ids]}.
class ExplosiveDeathModificationData final : public IModificationData {
public:
    Kestrel::Task<std::shared_ptr<IModification>> CreateAsync(
        std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
        Kestrel::CancellationToken cancellation) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::shared_ptr<std::vector<std::string>> explosiveKeys = std::make_shared<std::vector<std::string>>();
};

}  // namespace Cobbleton::Combat
