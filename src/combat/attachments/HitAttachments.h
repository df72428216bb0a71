#pragma once

#include <memory>
#include <string>

#include "combat/battle/HitComponents.h"
#include "combat/modifications/IModification.h"
#include "combat/modifications/IModificationData.h"
#include "platform/engine/scenes/AssetReference.h"

namespace Cobbleton::Combat {

class AttackAreaDrawer;
class AttackFillDrawer;

// A weapon extra that marks strikes: it acts only on a melee hit request (CreateHitRequest) or a
// gun (Gun) and leaves any other entity as it is; adding and removing the weapon do nothing.
class BaseHitAttachment : public IAttachment {
public:
    void Attach(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override;
    void OnAdd(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    void OnRemove(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}

    static bool CanAddAttachment(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity);

protected:
    virtual void AddAttachment(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) = 0;
};

// Strikes slow their targets (`slowPercentage` a fraction).
class ActionSlowAttachment final : public IAttachment {
public:
    ActionSlowAttachment(float duration, float slowPercentage, bool isStackable, int maxStacks)
        : Duration(duration), SlowPercentage(slowPercentage), IsStackable(isStackable), MaxStacks(maxStacks) {}
    void Attach(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override;
    void OnAdd(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    void OnRemove(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    std::shared_ptr<IAttachment> Copy() const override { return std::make_shared<ActionSlowAttachment>(*this); }

    float Duration = 0;
    float SlowPercentage = 0;
    bool IsStackable = false;
    int MaxStacks = 1;
};

// Strikes burst into a blast of `Radius` around their nearest target.
class AreaHitAttachment final : public BaseHitAttachment {
public:
    AreaHitAttachment(float radius, bool showHitVfxClosestOnly)
        : Radius(radius), ShowHitVfxClosestOnly(showHitVfxClosestOnly) {}
    std::shared_ptr<IAttachment> Copy() const override { return std::make_shared<AreaHitAttachment>(*this); }

    float Radius = 0;
    bool ShowHitVfxClosestOnly = false;

protected:
    void AddAttachment(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override;
};

// A unit a strike kills may explode.
class ExplosiveDeathHitAttachment final : public BaseHitAttachment {
public:
    std::shared_ptr<IAttachment> Copy() const override { return std::make_shared<ExplosiveDeathHitAttachment>(); }

protected:
    void AddAttachment(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override;
};

// Strikes injure their targets.
class InjuryHitAttachment final : public BaseHitAttachment {
public:
    std::shared_ptr<IAttachment> Copy() const override { return std::make_shared<InjuryHitAttachment>(); }

protected:
    void AddAttachment(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override;
};

// Strikes damage every target they catch, not only the nearest.
class SplashHitAttachment final : public IAttachment {
public:
    explicit SplashHitAttachment(bool showHitVfxClosestOnly) : ShowHitVfxClosestOnly(showHitVfxClosestOnly) {}
    void Attach(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override;
    void OnAdd(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    void OnRemove(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    std::shared_ptr<IAttachment> Copy() const override { return std::make_shared<SplashHitAttachment>(*this); }

    bool ShowHitVfxClosestOnly = false;
};

// Strikes name the weapon (which picks injury clips and death effects).
class UniqueModificationAttachment final : public BaseHitAttachment {
public:
    UniqueModificationAttachment(std::string sourceId, HitSourceType sourceType)
        : SourceId(std::move(sourceId)), SourceType(sourceType) {}
    std::shared_ptr<IAttachment> Copy() const override { return std::make_shared<UniqueModificationAttachment>(*this); }

    std::string SourceId;
    HitSourceType SourceType = HitSourceType::Default;

protected:
    void AddAttachment(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override;
};

// While its weapon is on the unit, a circle shows the unit's reach: the range the weapon wrote into
// the unit's attack when it was added.
class ShowAttackRadiusAttachment final : public IAttachment {
public:
    explicit ShowAttackRadiusAttachment(std::shared_ptr<AttackAreaDrawer> drawer) : attackAreaDrawer(std::move(drawer)) {}
    void Attach(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    void OnAdd(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    void OnRemove(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    // Copies share the loaded template.
    std::shared_ptr<IAttachment> Copy() const override { return std::make_shared<ShowAttackRadiusAttachment>(*this); }

    std::shared_ptr<AttackAreaDrawer> attackAreaDrawer;
};

// While its weapon is on the unit, the unit's attacks are telegraphed with the template.
class ShowDamageAreaAttachment final : public IAttachment {
public:
    explicit ShowDamageAreaAttachment(std::shared_ptr<AttackFillDrawer> drawer) : attackFillDrawer(std::move(drawer)) {}
    void Attach(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    void OnAdd(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    void OnRemove(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    std::shared_ptr<IAttachment> Copy() const override { return std::make_shared<ShowDamageAreaAttachment>(*this); }

    std::shared_ptr<AttackFillDrawer> attackFillDrawer;
};

// Editor data: {"type": "ActionSlowAttachmentData", "duration", "slowPercentage" (percent),
// "isStackable", "maxStacks"}.
class ActionSlowAttachmentData final : public IAttachmentData {
public:
    Kestrel::Task<std::shared_ptr<IAttachment>> LoadAsync(std::shared_ptr<Kestrel::IAssetLoader>,
                                                          Kestrel::CancellationToken) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    float duration = 0;
    int slowPercentage = 0;
    bool isStackable = false;
    int maxStacks = 1;
};

// {"type": "AreaHitAttachmentData", "radius", "showHitVfxClosestOnly"}.
class AreaHitAttachmentData final : public IAttachmentData {
public:
    Kestrel::Task<std::shared_ptr<IAttachment>> LoadAsync(std::shared_ptr<Kestrel::IAssetLoader>,
                                                          Kestrel::CancellationToken) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    float radius = 0;
    bool showHitVfxClosestOnly = false;
};

// {"type": "ExplosiveDeathHitAttachmentData"}.
class ExplosiveDeathHitAttachmentData final : public IAttachmentData {
public:
    Kestrel::Task<std::shared_ptr<IAttachment>> LoadAsync(std::shared_ptr<Kestrel::IAssetLoader>,
                                                          Kestrel::CancellationToken) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

// {"type": "InjuryHitAttachmentData"}.
class InjuryHitAttachmentData final : public IAttachmentData {
public:
    Kestrel::Task<std::shared_ptr<IAttachment>> LoadAsync(std::shared_ptr<Kestrel::IAssetLoader>,
                                                          Kestrel::CancellationToken) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

// {"type": "SplashHitAttachmentData", "showHitVfxClosestOnly"}.
class SplashHitAttachmentData final : public IAttachmentData {
public:
    Kestrel::Task<std::shared_ptr<IAttachment>> LoadAsync(std::shared_ptr<Kestrel::IAssetLoader>,
                                                          Kestrel::CancellationToken) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    bool showHitVfxClosestOnly = false;
};

// {"type": "UniqueModificationAttachmentData", "sourceId", "sourceType" (a HitSourceType number)}.
class UniqueModificationAttachmentData final : public IAttachmentData {
public:
    Kestrel::Task<std::shared_ptr<IAttachment>> LoadAsync(std::shared_ptr<Kestrel::IAssetLoader>,
                                                          Kestrel::CancellationToken) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    std::string sourceId;
    HitSourceType sourceType = HitSourceType::Default;
};

// {"type": "ShowAttackRadiusAttachmentData", "attackArea": a template key with an AttackAreaDrawer}.
// Loading fails, naming the key, when the template does not load or has no drawer.
class ShowAttackRadiusAttachmentData final : public IAttachmentData {
public:
    Kestrel::Task<std::shared_ptr<IAttachment>> LoadAsync(std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                                          Kestrel::CancellationToken token) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    Kestrel::Engine::AssetReference attackArea;
};

// {"type": "ShowDamageAreaAttachmentData", "attackFillDrawer": a template key with an
// AttackFillDrawer}. Loading fails like the radius one's.
class ShowDamageAreaAttachmentData final : public IAttachmentData {
public:
    Kestrel::Task<std::shared_ptr<IAttachment>> LoadAsync(std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                                          Kestrel::CancellationToken token) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    Kestrel::Engine::AssetReference attackFillDrawer;
};

void RegisterHitAttachments();

}  // namespace Cobbleton::Combat
