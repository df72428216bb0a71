/*
 * Looks up an entity's effects by id in two layers, the override list first and then the shared
 * settings. The settings are copied on write: copies of a SharedSettings point to one block until
 * one of them is edited or assigned. AddOverrideEffect keeps override ids unique, which lets
 * FindOverride stop at its first match.
 */
#include "world/common/EffectsComponent.h"

#include <utility>
#include <vector>

#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Ecs::Common {

EffectsComponent::SharedSettings::SharedSettings(Settings settings)
    : shared_(std::make_shared<Settings>(std::move(settings))) {}

EffectsComponent::SharedSettings& EffectsComponent::SharedSettings::operator=(Settings settings) {
    // Makes a new block instead of writing into the old one, so other holders keep the settings
    // they had.
    shared_ = std::make_shared<Settings>(std::move(settings));
    return *this;
}

EffectsComponent::Settings& EffectsComponent::SharedSettings::Edit() {
    // A sole holder edits in place. With two holders, this one moves to a fresh copy and the other
    // keeps the old block. Don't hold the returned reference across a copy of this object, since
    // later writes through it would show in that copy too.
    if (!shared_) {
        shared_ = std::make_shared<Settings>();
    } else if (shared_.use_count() > 1) {
        shared_ = std::make_shared<Settings>(*shared_);
    }
    return *shared_;
}

const EffectsComponent::Settings& EffectsComponent::SharedSettings::Empty() {
    static const Settings empty{};
    return empty;
}

const Fx::PointedVFX* EffectsComponent::FindOverride(std::string_view id) const {
    for (const Fx::PointedVFX& effect : overrideEffects) {
        if (effect.id == id) {
            return &effect;
        }
    }
    return nullptr;
}

// The result refers into the override list or the settings, so use it before either is changed.
// For an unknown id it is a shared static record, which keeps the reference valid after the call.
const Fx::PointedVFX& EffectsComponent::GetEffect(std::string_view id, bool& exists) const {
    static const Fx::PointedVFX empty{};
    exists = true;
    if (const Fx::PointedVFX* overridden = FindOverride(id)) {
        return *overridden;
    }
    for (const Fx::PointedVFX& effect : settings->effects) {
        if (effect.id == id) {
            return effect;
        }
    }
    exists = false;
    return empty;
}

void EffectsComponent::AddOverrideEffect(const Fx::PointedVFX& effect) {
    for (Fx::PointedVFX& present : overrideEffects) {
        if (present.id == effect.id) {
            // Overwrites the whole entry in its place, so the list doesn't grow when the same
            // override is added again.
            present = effect;
            return;
        }
    }
    overrideEffects.push_back(effect);
}

void EffectsComponent::AddOverrideEffects(std::span<const Fx::PointedVFX> effects) {
    for (const Fx::PointedVFX& effect : effects) {
        AddOverrideEffect(effect);
    }
}

void EffectsComponent::RemoveOverrideEffects(std::span<const Fx::PointedVFX> effects) {
    if (overrideEffects.empty()) {
        return;
    }
    for (const Fx::PointedVFX& effect : effects) {
        // Matches by id alone, so an override goes even if its other members differ from the given
        // effect.
        std::erase_if(overrideEffects.Items(),
                      [&](const Fx::PointedVFX& present) { return present.id == effect.id; });
    }
}

void EffectsComponent::Settings::DeclareFields(Kestrel::Engine::FieldList<Settings>& fields) {
    fields.Add("points", &Settings::points).Add("effects", &Settings::effects);
}

}  // namespace Cobbleton::Ecs::Common
