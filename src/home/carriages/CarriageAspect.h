/*
 * Gathers what is known of a carriage from two entities: the slot holds the place and current
 * level, while the template entity named by its BaseCarriageComponent holds the levels, texts,
 * icon and sound. The stashes are looked up once per world, and the accessors then read through
 * them on each call, so they follow later changes of level or template.
 */
#pragma once

#include <vector>

#include "home/carriages/CarriageComponents.h"
#include "home/carriages/CarriageTemplate.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "platform/ecs/Aspect.h"
#include "platform/ecs/Stash.h"

namespace Cobbleton::Home {

// The typed view over one carriage slot (world.GetAspectFactory<CarriageAspect>().Get(slot)).
struct CarriageAspect : Kestrel::Ecs::Aspect {
    Kestrel::Ecs::Stash<LocomotiveComponent>* locomotiveStash = nullptr;
    Kestrel::Ecs::Stash<CarriageSlotComponent>* slotStash = nullptr;
    Kestrel::Ecs::Stash<Home::BaseCarriageComponent>* baseStash = nullptr;
    Kestrel::Ecs::Stash<CarriageTemplate>* templateStash = nullptr;

    // Must run before any accessor is used: until then the stash pointers are null.
    void OnGetAspectFactory(Kestrel::Ecs::World& world) {
        locomotiveStash = &world.GetStash<LocomotiveComponent>();
        slotStash = &world.GetStash<CarriageSlotComponent>();
        baseStash = &world.GetStash<Home::BaseCarriageComponent>();
        templateStash = &world.GetStash<CarriageTemplate>();
    }

    const Kestrel::Ecs::Entity& Entity() const { return entity; }
    bool IsLocomotive() const { return locomotiveStash->Has(entity); }
    CarriageSlotComponent& Slot() const { return slotStash->Get(entity); }
    Home::BaseCarriageComponent& BaseCarriageComponent() const { return baseStash->Get(entity); }
    // Needs a BaseCarriageComponent on the slot and a CarriageTemplate on the entity it names; the
    // accessors for levels, texts, icon and sound inherit both conditions.
    CarriageTemplate& Template() const { return templateStash->Get(BaseCarriageComponent().templateEntity); }
    std::vector<CarriageTemplate::Level>& Levels() const { return Template().levels; }
    int LevelIndex() const { return BaseCarriageComponent().currentLevelIndex; }
    // at() throws when the level index is outside the template's list, a negative one included, as
    // the cast makes it huge.
    CarriageTemplate::Level& Level() const { return Levels().at(static_cast<std::size_t>(LevelIndex())); }
    const Kestrel::Engine::LocalizedString& Title() const { return Template().title; }
    const Kestrel::Engine::LocalizedString& Description() const { return Template().description; }
    const std::shared_ptr<Kestrel::Engine::Sprite>& ContextIcon() const { return Template().contextIcon; }
    const std::shared_ptr<Audio::SfxCue>& WelcomeSound() const { return Template().welcomeSound; }
    // With 3 levels, index 2 is the last, so 2 >= 2 is true. An empty list gives true from index 0
    // up, since 0 >= -1.
    bool IsMaxLevel() const { return LevelIndex() >= static_cast<int>(Levels().size()) - 1; }
    // The slot's running number over all lines.
    int TotalLinesIndex() const { return Slot().index + Slot().lineIndex * 2; }
    // The level below the current one and true; the current one and false at level 0.
    bool TryGetPreviousLevel(CarriageTemplate::Level*& level) const {
        // At level 2 this yields Levels()[1]; at level 0 there is nothing below, so the caller
        // gets the current level and false.
        if (LevelIndex() - 1 >= 0) {
            level = &Levels()[static_cast<std::size_t>(LevelIndex() - 1)];
            return true;
        }
        level = &Level();
        return false;
    }
};

}  // namespace Cobbleton::Home
