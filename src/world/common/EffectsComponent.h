#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fx/PointedVFX.h"
#include "fx/VFXPoints.h"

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

    Settings settings;
    std::unordered_map<std::string, Fx::PointedVFX> overrideEffects;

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

    Kestrel::Engine::Transform* GetPoint(Fx::PointType type) const { return settings.points.GetPoint(type); }

    // Each given effect replaces the override of its id.
    void AddOverrideEffects(const std::vector<Fx::PointedVFX>& effects);
    // Drops the overrides of the given effects' ids.
    void RemoveOverrideEffects(const std::vector<Fx::PointedVFX>& effects);
};

// One-frame (cleanup phase): the overrides of these effects' ids are to go from the entity.
struct RemoveOverrideEffectFrame {
    std::vector<Fx::PointedVFX> effectIds;
};

}  // namespace Cobbleton::Ecs::Common
