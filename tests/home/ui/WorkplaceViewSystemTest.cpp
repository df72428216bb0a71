/*
 * Checks which workers are shown at a carriage's workplaces and when. The fixture drives one late
 * system by hand: a test sets a flag or a timer on an entity, runs the system once and reads the
 * figures named in the skin's slots. The same reading is used for a carriage's own skin and for
 * the copy in the open window's close-up. Nothing is refreshed until a flag asks for it, so each
 * test sets its flag before it runs the system.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/repair/RepairCompleteFrame.h"
#include "home/Registration.h"
#include "home/carriages/CarriageComponents.h"
#include "home/carriages/CarriageSkin.h"
#include "home/reception/CarriageWorkerPlacement.h"
#include "home/ui/CarriageCloseupContainer.h"
#include "home/ui/CarriageWindow.h"
#include "home/ui/WorkplaceViewSystem.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "support/EngineHarness.h"
#include "ui/WindowFlags.h"
#include "world/WorldTestSupport.h"
#include "world/common/CommonTags.h"
#include "world/timers/Timer.h"

namespace Cobbleton::Home {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Animation;
using Kestrel::Engine::GameObject;

// Carriage slots whose skins have two workplaces, worker figures per inhabitant, and the late
// system with the window's close-up.
struct Workplaces {
    // The close-up must be complete before the system is made, as the system takes it in its
    // constructor. The world is set before OnAwake, and both come before the first update.
    Workplaces() {
        RegisterHomeComponents();  // the close-up copies a skin template
        GameObject& closeupObject = GameObject::Create("Closeup");
        closeup = &closeupObject.AddComponent<CarriageCloseupContainer>();
        closeup->visualHolder = &GameObject::Create("Holder", &closeupObject.GetTransform()).GetTransform();
        system = std::make_shared<WorkplaceViewSystem>(
            std::static_pointer_cast<CarriageCloseupContainer>(closeup->shared_from_this()));
        system->SetWorld(world.get());
        system->OnAwake();
    }
    // Disposes the world while the engine and the objects that its components point to still
    // exist.
    ~Workplaces() { world->Dispose(); }

    // Makes a skin with two empty workplaces, each with its own transform for the figure to stand
    // at and a looping clip. It is static because the close-up's template needs a skin that
    // belongs to no slot.
    static CarriageSkin& Skin(const std::string& name) {
        GameObject& object = GameObject::Create(name);
        auto& skin = object.AddComponent<CarriageSkin>();
        auto& placement = object.AddComponent<CarriageWorkerPlacement>();
        skin.workerPlacement = &placement;
        for (int i = 0; i < 2; ++i) {
            Workplace workplace;
            workplace.inhabitantSlot = &GameObject::Create("Workplace", &object.GetTransform()).GetTransform();
            workplace.inhabitantClip = std::make_shared<Kestrel::Engine::AnimationClip>("Work", 1.0f, true);
            placement.slots.push_back(workplace);
        }
        return skin;
    }
    // A slot showing a fresh skin, with the workers' figures (by name).
    Entity Slot(const std::vector<std::string>& workers) {
        const Entity slot = world->CreateEntity();
        CarriageSlotComponent place;
        place.skin = &Skin("Skin");
        world->GetStash<CarriageSlotComponent>().Set(slot, place);
        // There are two places whatever the number of workers, so a slot with only "C" is later
        // read as "C-".
        WorkerPlacementComponent placement = WorkerPlacementComponent::Create(2, InhabitantRole::Any);
        for (const std::string& name : workers) {
            const Entity worker = world->CreateEntity();
            GameObject& figure = GameObject::Create(name);
            // Figures must not start on their own, or a playing animation would not prove that the
            // system started it.
            figure.AddComponent<Animation>().SetPlayAutomatically(false);
            world->GetStash<InhabitantHomeView>().Set(
                worker, {std::static_pointer_cast<GameObject>(figure.shared_from_this())});
            placement.workers.push_back(worker);
        }
        world->GetStash<WorkerPlacementComponent>().Set(slot, placement);
        return slot;
    }
    // One mark for each workplace in order: the figure's name, or "-" if it is empty. The tests
    // use names of a single letter, so "AB" is two workers and "--" is none.
    static std::string Shown(const CarriageSkin& skin) {
        std::string shown;
        for (const Workplace& slot : skin.WorkerPlacement()->slots) {
            shown += slot.IsEmpty() ? std::string("-") : slot.inhabitantSkinPrefab->Name();
        }
        return shown;
    }
    std::string Shown(Entity slot) { return Shown(*world->GetStash<CarriageSlotComponent>().Get(slot).skin.Get()); }
    // One pass of the system, without a scheduler. The commit comes first, so that the entities
    // and flags a test has just set up are settled in the world before the system looks at them.
    void Late() {
        world->Commit();
        system->OnUpdate(0);
    }
    // The flag goes on an entity of its own and names no slot, so a single change is news for all
    // the slots.
    void AssignmentChanged() { world->GetStash<AssignmentChangedFrame>().Set(world->CreateEntity(), {}); }

    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Kestrel::Ecs::World> world = Testing::MakeWorld("Workplaces");
    CarriageCloseupContainer* closeup = nullptr;
    std::shared_ptr<WorkplaceViewSystem> system;
};

TEST(WorkplaceViewSystemTest, AReassignmentShowsTheWorkersButNotAtACarriageUnderConstruction) {
    Workplaces home;
    const Entity factory = home.Slot({"A", "B"});
    const Entity upgrading = home.Slot({"C"});
    // A timer on the slot is what marks it as under construction.
    home.world->GetStash<Ecs::Timers::Timer>().Set(upgrading, Ecs::Timers::Timer(3));
    // A run without any flag, to show that placed workers alone do not fill the workplaces.
    home.Late();
    EXPECT_EQ(home.Shown(factory), "--") << "nothing changed yet";

    home.AssignmentChanged();
    home.Late();
    EXPECT_EQ(home.Shown(factory), "AB");
    EXPECT_EQ(home.Shown(upgrading), "--") << "its worker is kept but hidden while it is built";

    // The construction ends: its workplaces are refreshed without a reassignment.
    home.world->GetStash<Ecs::Timers::Timer>().Remove(upgrading);
    // The flag for finished work sits on the slot itself. The timer has to be gone by the time the
    // system runs, since a slot that still has one keeps its workers hidden.
    home.world->GetStash<Buildings::RepairCompleteFrame>().Set(upgrading, {});
    home.Late();
    EXPECT_EQ(home.Shown(upgrading), "C-");
}

TEST(WorkplaceViewSystemTest, TheOpenWindowsCloseupGetsItsCarriagesWorkers) {
    Workplaces home;
    const Entity factory = home.Slot({"A"});
    CarriageSkin& closeupTemplate = Workplaces::Skin("CloseupSkin");
    // The close-up makes its own copy of this template, so the figures must appear on the copy and
    // leave the template empty.
    home.closeup->SetVisual(&closeupTemplate, {});
    GameObject& windowObject = GameObject::Create("CarriageWindow");
    auto& window = windowObject.AddComponent<CarriageWindow>();
    window.SetCarriageEntity(factory);
    const Entity windowEntity = home.world->CreateEntity();
    // The system gets from the window's entity to the window and from there to the carriage. The
    // opened flag set next is needed too, as only an open window has a close-up to fill.
    home.world->GetStash<CarriageWindowComponent>().Set(windowEntity, {&window});
    home.world->GetStash<Kestrel::Ui::WindowOpenedFlag>().Set(windowEntity, {});
    home.AssignmentChanged();
    home.Late();
    // Stops the test here if there is no copy, because the next line dereferences it.
    ASSERT_NE(home.closeup->Skin(), nullptr);
    EXPECT_EQ(Workplaces::Shown(*home.closeup->Skin()), "A-");
    EXPECT_EQ(Workplaces::Shown(closeupTemplate), "--") << "the template shows nothing";
}

TEST(WorkplaceViewSystemTest, ASlotAskedToUpdatePlaysItsFiguresOnceAndLosesTheFlag) {
    Workplaces home;
    const Entity factory = home.Slot({"A"});
    home.AssignmentChanged();
    home.Late();
    home.engine.RunFrame();
    // The workplace belongs to the skin and not to the stash, so this reference stays good through
    // the next update as long as the skin's list of slots is not resized.
    const auto& workplace = home.world->GetStash<CarriageSlotComponent>().Get(factory).skin->WorkerPlacement()->slots[0];
    ASSERT_EQ(workplace.inhabitantSlot->ChildCount(), 1);
    auto* animation = workplace.inhabitantSlot->GetChild(0).GetGameObject().GetComponent<Animation>();
    ASSERT_NE(animation, nullptr);
    // Stopped by hand, so that finding it playing afterwards can only be the work of the update
    // that was asked for.
    animation->Stop();
    home.world->GetStash<Ecs::Common::ShouldUpdateFlag>().Set(factory, {});
    home.Late();
    EXPECT_TRUE(animation->IsPlaying());
    // The system takes the flag off once it has played the figures. If it stayed, every later
    // update would start them again.
    EXPECT_FALSE(home.world->GetStash<Ecs::Common::ShouldUpdateFlag>().Has(factory));
}

}  // namespace
}  // namespace Cobbleton::Home
