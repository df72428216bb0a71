#pragma once

#include <memory>

#include "combat/modifications/IModification.h"
#include "combat/modifications/IModificationData.h"

namespace Cobbleton::Combat {

// The attachments that change how a gun fires and how its ammo flies. Each acts only on a gun (an
// entity with Gun) and leaves any other strike as it is; adding and removing the weapon do nothing.
class RangedAttachment : public IAttachment {
public:
    void Attach(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) final;
    void OnAdd(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) final {}
    void OnRemove(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) final {}

protected:
    virtual void AttachToGun(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity gun) const = 0;
};

// `count` projectiles per volley.
class BuckshotAttachment final : public RangedAttachment {
public:
    explicit BuckshotAttachment(int count = 1) : count(count) {}
    std::shared_ptr<IAttachment> Copy() const override { return std::make_shared<BuckshotAttachment>(count); }
    friend bool operator==(const BuckshotAttachment&, const BuckshotAttachment&) = default;

    int count = 1;

protected:
    void AttachToGun(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity gun) const override;
};

// A fan over `angle` degrees in place of a straight volley.
class UniformSpreadAttachment final : public RangedAttachment {
public:
    explicit UniformSpreadAttachment(int angle = 0) : angle(angle) {}
    std::shared_ptr<IAttachment> Copy() const override { return std::make_shared<UniformSpreadAttachment>(angle); }
    friend bool operator==(const UniformSpreadAttachment&, const UniformSpreadAttachment&) = default;

    int angle = 0;

protected:
    void AttachToGun(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity gun) const override;
};

// A burst of `count` volleys, `interval` seconds apart, in place of one.
class RapidFireAttachment final : public RangedAttachment {
public:
    RapidFireAttachment(float interval = 0, int count = 0) : interval(interval), count(count) {}
    std::shared_ptr<IAttachment> Copy() const override {
        return std::make_shared<RapidFireAttachment>(interval, count);
    }
    friend bool operator==(const RapidFireAttachment&, const RapidFireAttachment&) = default;

    float interval = 0;
    int count = 0;

protected:
    void AttachToGun(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity gun) const override;
};

// Ammo that passes through what it strikes and flies on to its range.
class PiercingAmmoAttachment final : public RangedAttachment {
public:
    std::shared_ptr<IAttachment> Copy() const override { return std::make_shared<PiercingAmmoAttachment>(); }
    friend bool operator==(const PiercingAmmoAttachment&, const PiercingAmmoAttachment&) { return true; }

protected:
    void AttachToGun(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity gun) const override;
};

// Ammo that turns toward its owner's target until it strikes or the target is gone; an override
// range other than 0 holds while it homes.
class AmmoHomingAttachment final : public RangedAttachment {
public:
    AmmoHomingAttachment(float overridedFlightRange = 0, bool destroyOnTargetDeath = false)
        : overridedFlightRange(overridedFlightRange), destroyOnTargetDeath(destroyOnTargetDeath) {}
    std::shared_ptr<IAttachment> Copy() const override {
        return std::make_shared<AmmoHomingAttachment>(overridedFlightRange, destroyOnTargetDeath);
    }
    friend bool operator==(const AmmoHomingAttachment&, const AmmoHomingAttachment&) = default;

    float overridedFlightRange = 0;
    bool destroyOnTargetDeath = false;

protected:
    void AttachToGun(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity gun) const override;
};

// Editor data: {"type": "BuckshotAttachmentData", "count"}.
class BuckshotAttachmentData final : public IAttachmentData {
public:
    Kestrel::Task<std::shared_ptr<IAttachment>> LoadAsync(std::shared_ptr<Kestrel::IAssetLoader>,
                                                          Kestrel::CancellationToken) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    int count = 1;
};

// {"type": "UniformSpreadAttachmentData", "angle"}.
class UniformSpreadAttachmentData final : public IAttachmentData {
public:
    Kestrel::Task<std::shared_ptr<IAttachment>> LoadAsync(std::shared_ptr<Kestrel::IAssetLoader>,
                                                          Kestrel::CancellationToken) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    int angle = 0;
};

// {"type": "RapidFireAttachmentData", "interval", "count"}.
class RapidFireAttachmentData final : public IAttachmentData {
public:
    Kestrel::Task<std::shared_ptr<IAttachment>> LoadAsync(std::shared_ptr<Kestrel::IAssetLoader>,
                                                          Kestrel::CancellationToken) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    float interval = 0;
    int count = 0;
};

// {"type": "PiercingAmmoAttachmentData"}.
class PiercingAmmoAttachmentData final : public IAttachmentData {
public:
    Kestrel::Task<std::shared_ptr<IAttachment>> LoadAsync(std::shared_ptr<Kestrel::IAssetLoader>,
                                                          Kestrel::CancellationToken) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

// {"type": "AmmoHomingAttachmentData", "shouldOverrideFlightRange", "flightRange",
// "shouldDestroyOnTargetDeath"}.
class AmmoHomingAttachmentData final : public IAttachmentData {
public:
    Kestrel::Task<std::shared_ptr<IAttachment>> LoadAsync(std::shared_ptr<Kestrel::IAssetLoader>,
                                                          Kestrel::CancellationToken) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    bool shouldOverrideFlightRange = false;
    float flightRange = 0;
    bool shouldDestroyOnTargetDeath = false;
};

}  // namespace Cobbleton::Combat
