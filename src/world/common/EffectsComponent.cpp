#include "world/common/EffectsComponent.h"

#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Ecs::Common {

const Fx::PointedVFX& EffectsComponent::GetEffect(std::string_view id, bool& exists) const {
    static const Fx::PointedVFX empty{};
    exists = true;
    if (!overrideEffects.empty()) {
        if (const auto found = overrideEffects.find(std::string(id)); found != overrideEffects.end()) {
            return found->second;
        }
    }
    for (const Fx::PointedVFX& effect : settings.effects) {
        if (effect.id == id) {
            return effect;
        }
    }
    exists = false;
    return empty;
}

void EffectsComponent::AddOverrideEffects(const std::vector<Fx::PointedVFX>& effects) {
    for (const Fx::PointedVFX& effect : effects) {
        overrideEffects.insert_or_assign(effect.id, effect);
    }
}

void EffectsComponent::RemoveOverrideEffects(const std::vector<Fx::PointedVFX>& effects) {
    for (const Fx::PointedVFX& effect : effects) {
        overrideEffects.erase(effect.id);
    }
}

void EffectsComponent::Settings::DeclareFields(Kestrel::Engine::FieldList<Settings>& fields) {
    fields.Add("points", &Settings::points).Add("effects", &Settings::effects);
}

}  // namespace Cobbleton::Ecs::Common
