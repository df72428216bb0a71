/*
 * Provides the shared base of the player menu tests: a UI canvas, one ECS world, a dependency
 * container and helpers that make items, weapons, item views and drags. Commands are replaced by
 * ones that only write a text into a log, so a test sees what a click or drop ran by comparing
 * strings. Items are plain entities with the components the menu code reads, and views are wired
 * in code instead of being loaded from a template.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/commands/ICommand.h"
#include "combat/weapons/MeleeWeaponModification.h"
#include "combat/weapons/RangeWeaponModification.h"
#include "combat/weapons/RangedAttachments.h"
#include "items/components/EquipmentComponents.h"
#include "items/components/WearableComponent.h"
#include "items/equipment/EquipmentComponent.h"
#include "platform/di/Container.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UiFixture.h"
#include "ui/screens/playermenu/PlayerMenuWindow.h"
#include "world/CobbleWorld.h"

namespace Cobbleton::Ui::Testing {

// Writes its name into a shared log.
class NamedCommand final : public App::ICommand {
public:
    NamedCommand(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void Execute() override { log.push_back(name); }
    // Held by reference and not owned, so the log has to outlive every command that writes to it.
    std::vector<std::string>& log;
    std::string name;
};

// Names every command it makes "<kind> <equipment index>".
class RecordingFactory final : public IEquipmentPanelCommandFactory {
public:
    // The unit is ignored, so a logged line tells which item was meant but not for which unit.
    std::shared_ptr<App::ICommand> CreateEquipConfirmation(Kestrel::Ecs::Entity, Kestrel::Ecs::Entity item) override {
        return Make("equip", item);
    }
    std::shared_ptr<App::ICommand> CreateChangeConfirmation(Kestrel::Ecs::Entity, Kestrel::Ecs::Entity item) override {
        return Make("change", item);
    }
    std::shared_ptr<App::ICommand> CreateRemoveConfirmation(Kestrel::Ecs::Entity, Kestrel::Ecs::Entity item) override {
        return Make("remove", item);
    }
    // Filled when a command is executed, not when it is created. The commands refer to this
    // vector, so the factory must live as long as they do.
    std::vector<std::string> log;

private:
    std::shared_ptr<App::ICommand> Make(const char* kind, Kestrel::Ecs::Entity item) {
        return std::make_shared<NamedCommand>(log, std::string(kind) + " " + std::to_string(item.index));
    }
};

// A UI over one world, with equipment items made from template entities and item views.
struct PlayerMenuFixture : ::testing::Test, Kestrel::Engine::Testing::UiFixture {
    PlayerMenuFixture() {
        // Runs before any test body, so the component types are known by the time a test names one
        // in a template text.
        RegisterPlayerMenuComponents();
        container->SetObjectModel(engine.runtime.GetObjectModel());
    }
    ~PlayerMenuFixture() override {
        // The container goes first, so whatever it tears down can still reach a world that has not
        // been disposed.
        container->Teardown();
        world->Dispose();
    }

    Kestrel::Ecs::World& World() { return *world; }

    // An owned item of a kind of its own.
    Kestrel::Ecs::Entity Equipment(Units::WearableSlot slot, Units::Stats bonus = {},
                                   Combat::ModificationArray modifications = {}, int level = 0) {
        // Every call makes a new kind with an id built from its entity index, so two items never
        // share a template, even when slot and stats are equal.
        const Kestrel::Ecs::Entity kind = World().CreateEntity();
        Items::EquipmentTemplate equipmentTemplate;
        equipmentTemplate.id = "EQUIP_" + std::to_string(kind.index);
        World().GetStash<Items::EquipmentTemplate>().Set(kind, equipmentTemplate);
        const Kestrel::Ecs::Entity item = World().CreateEntity();
        // The slot is written here and again into WearableComponent below; the two have to agree.
        World().GetStash<Items::EquipmentComponent>().Set(item, {slot, bonus, std::move(modifications)});
        World().GetStash<Items::EquipmentStateComponent>().Set(item, {equipmentTemplate.id, level, kind});
        World().GetStash<Items::WearableComponent>().Set(item, {slot, "holder", nullptr, nullptr});
        return item;
    }

    static std::shared_ptr<Combat::IModification> Range(int damage, int pellets) {
        auto range = std::make_shared<Combat::RangeWeaponModification>();
        range->damage = damage;
        // With 0 pellets no attachment is added at all, which is how the tests express a ranged
        // weapon without buckshot.
        if (pellets > 0) {
            range->attachments.push_back(std::make_shared<Combat::BuckshotAttachment>(pellets));
        }
        return range;
    }
    static std::shared_ptr<Combat::IModification> Melee(int damage) {
        auto melee = std::make_shared<Combat::MeleeWeaponModification>();
        melee->damage = damage;
        return melee;
    }

    // An item view of 150 × 150 centred at `at` (from its parent's centre), with its button, icon and
    // empty-slot image.
    EquipmentItemView& ItemView(const std::string& name, Kestrel::Engine::Vector2 at, Units::WearableSlot slot,
                                Kestrel::Engine::GameObject* parent = nullptr) {
        auto& view = Make<EquipmentItemView>(name, parent != nullptr ? *parent : canvasObject, at, {150, 150});
        // Sets the view's own kind, which is there even while the view is empty and decides which
        // drops it accepts.
        view.slotType = slot;
        view.button = &view.GetGameObject().AddComponent<Kestrel::Engine::Button>();
        view.icon = &MakeRect(name + "Icon", view.GetGameObject(), {0, 0}, {1, 1})
                         .GetGameObject()
                         .AddComponent<Kestrel::Engine::Image>();
        view.slotIcon = &MakeRect(name + "Slot", view.GetGameObject(), {0, 0}, {1, 1})
                             .GetGameObject()
                             .AddComponent<Kestrel::Engine::Image>();
        return view;
    }

    // By way of a point 150 px above the middle, so that even a drag back to its start drags.
    void Drag(Kestrel::Engine::Vector2 from, Kestrel::Engine::Vector2 to) {
        Touch(3, Kestrel::Engine::TouchPhase::Began, from);
        // From {960, 240} to {460, 840} the midpoint is {710, 540}, so the detour passes {710,
        // 690}.
        Touch(3, Kestrel::Engine::TouchPhase::Moved, {(from.x + to.x) / 2, (from.y + to.y) / 2 + 150});
        // The pointer reaches the target in a move of its own before the finger lifts, so the
        // release happens over the target.
        Touch(3, Kestrel::Engine::TouchPhase::Moved, to);
        Touch(3, Kestrel::Engine::TouchPhase::Ended, to);
    }

    std::shared_ptr<Kestrel::Ecs::World> world = std::make_shared<Kestrel::Ecs::World>();
    // Has to stay below world, because members are initialised in order of declaration and this
    // one is built from it.
    std::shared_ptr<Ecs::CobbleWorld> cobbleWorld = std::make_shared<Ecs::CobbleWorld>(world);
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::vector<std::string> commands;
};

}  // namespace Cobbleton::Ui::Testing
