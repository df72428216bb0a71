#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fx/PointedVFX.h"
#include "fx/VFXPoints.h"
#include "platform/base/CollectionPool.h"

namespace Kestrel::Engine {
template <class T>
class FieldList;
}

namespace Cobbleton::Ecs::Common {

// An entity's named visual effects, with temporary overrides (a weapon modification's hit effect)
// that win over the editor's entries of the same id while present.
struct EffectsComponent {
    // Editor data.
    struct Settings {
        Fx::VFXPoints points;
        std::vector<Fx::PointedVFX> effects;

        // "points", "effects".
        static void DeclareFields(Kestrel::Engine::FieldList<Settings>& fields);
    };

    // The settings, shared and never changed in place: a gun and each of its shots take their
    // unit's settings without copying the lists. Edit() gives a copy of one's own to change.
    class SharedSettings {
    public:
        SharedSettings() = default;
        SharedSettings(Settings settings);  // NOLINT: a component is made from its editor data
        SharedSettings& operator=(Settings settings);

        const Settings& operator*() const { return shared_ ? *shared_ : Empty(); }
        const Settings* operator->() const { return &**this; }
        Settings& Edit();

    private:
        static const Settings& Empty();
        std::shared_ptr<Settings> shared_;
    };

    SharedSettings settings;
    // At most one entry an id. A flat pooled list: a skill that adds and drops its override every
    // cast, and each shot's copy, reuse the room.
    Kestrel::PooledVector<Fx::PointedVFX> overrideEffects;

    // The override of that id, or null.
    const Fx::PointedVFX* FindOverride(std::string_view id) const;

    // The override of `id`, else the first settings entry of that id, else an empty record with
    // `exists` false.
    const Fx::PointedVFX& GetEffect(std::string_view id, bool& exists) const;

    const Fx::PointedVFX& GetHitEffect(bool& exists) const { return GetEffect("hit", exists); }
    const Fx::PointedVFX& GetLuckyHitEffect(bool& exists) const { return GetEffect("lucky_hit", exists); }
    const Fx::PointedVFX& GetAttackEffect(bool& exists) const { return GetEffect("attack_cast", exists); }
    const Fx::PointedVFX& GetLuckyAttackEffect(bool& exists) const {
        return GetEffect("lucky_attack_cast", exists);
    }
    const Fx::PointedVFX& GetMuzzleEffect(bool& exists) const { return GetEffect("muzzle", exists); }
    const Fx::PointedVFX& GetLuckyMuzzleEffect(bool& exists) const {
        return GetEffect("lucky_muzzle", exists);
    }
    const Fx::PointedVFX& GetPerformCastEffect(bool& exists) const {
        return GetEffect("perform_cast", exists);
    }

    Kestrel::Engine::Transform* GetPoint(Fx::PointType type) const { return settings->points.GetPoint(type); }

    // Each given effect replaces the override of its id.
    void AddOverrideEffects(std::span<const Fx::PointedVFX> effects);
    void AddOverrideEffects(const std::vector<Fx::PointedVFX>& effects) {
        AddOverrideEffects(std::span(effects));
    }
    void AddOverrideEffect(const Fx::PointedVFX& effect);
    // Drops the overrides of the given effects' ids.
    void RemoveOverrideEffects(std::span<const Fx::PointedVFX> effects);
    void RemoveOverrideEffects(const std::vector<Fx::PointedVFX>& effects) {
        RemoveOverrideEffects(std::span(effects));
    }
};

// One-frame (cleanup phase): the overrides of these effects' ids are to go from the entity.
struct RemoveOverrideEffectFrame {
    Kestrel::PooledVector<Fx::PointedVFX> effectIds;
};

}  // namespace Cobbleton::Ecs::Common
