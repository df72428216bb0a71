#pragma once

#include <memory>
#include <vector>

#include "combat/modifications/IModification.h"
#include "combat/modifications/IModificationData.h"

namespace Cobbleton::Combat {

using AttachmentList = std::vector<std::shared_ptr<IAttachment>>;
using AttachmentDataList = std::vector<std::shared_ptr<IAttachmentData>>;

// A melee weapon: while added it sets the unit's attack; at each ordinary hit moment it strikes a
// sector in front of the unit, frozen at that moment, keeping the nearest target.
class MeleeWeaponModification final : public IModification {
public:
    MeleeWeaponModification() = default;
    MeleeWeaponModification(int damage, float attackSpeed, float radius, int angle,
                            AttachmentList attachments)
        : damage(damage),
          attackSpeed(attackSpeed),
          radius(radius),
          angle(angle),
          attachments(std::move(attachments)) {}

    void OnAdd(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    void OnUpdate(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    void OnRemove(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    void Modify(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    std::shared_ptr<IModification> Copy() const override;

    // A new hit request entity: the unit as attacker, removed once its detector reports, a
    // RestrictedBox sector of the unit's collider radius + `radius` and half-angle `angle` on the
    // hit layer, posed at the unit's facing and position now, single-target, then the attachments.
    static Kestrel::Ecs::Entity CreateHit(float radius, float angle, const AttachmentList& attachments,
                                          Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit);

    // Records: equal when every field is (attachments by identity).
    friend bool operator==(const MeleeWeaponModification& a, const MeleeWeaponModification& b) {
        return a.damage == b.damage && a.attackSpeed == b.attackSpeed && a.radius == b.radius &&
               a.angle == b.angle && a.attachments == b.attachments;
    }

    int damage = 1;
    float attackSpeed = 1;
    float radius = 1;
    int angle = 5;
    AttachmentList attachments;
};

// The melee weapon's lucky counterpart: gives the unit its lucky-attack chance and reach, and in a
// lucky attack strikes with its own sector and a lucky hit.
class MeleeLuckyShotModification final : public IModification {
public:
    MeleeLuckyShotModification() = default;
    MeleeLuckyShotModification(int chance, int bossDamagePercent, float radius, float angle,
                               AttachmentList attachments)
        : chance(chance),
          bossDamagePercent(bossDamagePercent),
          radius(radius),
          angle(angle),
          attachments(std::move(attachments)) {}

    void OnAdd(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    void OnUpdate(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    void OnRemove(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    void Modify(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    std::shared_ptr<IModification> Copy() const override;

    friend bool operator==(const MeleeLuckyShotModification& a, const MeleeLuckyShotModification& b) {
        return a.chance == b.chance && a.bossDamagePercent == b.bossDamagePercent && a.radius == b.radius &&
               a.angle == b.angle && a.attachments == b.attachments;
    }

    int chance = 0;
    int bossDamagePercent = 0;
    float radius = 0;
    float angle = 0;
    AttachmentList attachments;
};

// Editor data: {"type": "MeleeWeaponModificationData", "damage", "attackSpeed", "radius", "angle",
// "attachments"}.
class MeleeWeaponModificationData final : public IModificationData {
public:
    Kestrel::Task<std::shared_ptr<IModification>> CreateAsync(
        std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
        Kestrel::CancellationToken cancellation) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    int damage = 1;
    float attackSpeed = 1;
    float radius = 1;
    int angle = 5;
    AttachmentDataList attachments;
};

// Editor data: {"type": "MeleeLuckyShotModificationData", "chance", "bossDamagePercent", "radius",
// "angle", "attachments"}.
class MeleeLuckyShotModificationData final : public IModificationData {
public:
    Kestrel::Task<std::shared_ptr<IModification>> CreateAsync(
        std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
        Kestrel::CancellationToken cancellation) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    int chance = 0;
    int bossDamagePercent = 0;
    float radius = 0;
    float angle = 0;
    AttachmentDataList attachments;
};

// Starts every attachment's load at once and gives them in list order.
Kestrel::Task<AttachmentList> LoadAttachmentsAsync(AttachmentDataList data,
                                                   std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                                   Kestrel::CancellationToken cancellation);

}  // namespace Cobbleton::Combat
