/*
 * Runs the carriage stub system over a small train and checks where stubs appear, which slot the
 * balloon points to and which placements are announced. StubFixture owns the world, the locomotive
 * and the system, while Lines acts as the line pool and builds two-slot lines when the fixture or
 * the system asks for one. Fill and Update move the system on by one pass, with commits around it
 * and the spawn frames cleared after it. Slots are addressed by line and index, both from zero, so
 * the slot after (0, 1) is (1, 0).
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "home/carriages/CarriageComponents.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "home/ui/CarriageStub.h"
#include "home/ui/CarriageView.h"
#include "items/ItemsTestSupport.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "support/EngineHarness.h"
#include "ui/hud/HUDView.h"

namespace Cobbleton::Home {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;

// Lines of two slots, each with a visual holder and a view, made on demand.
struct Lines final : CarriageLineProvider::Pool {
    // Keeps a reference, so the world must outlive this pool; the fixture declares its item world
    // first for that reason.
    explicit Lines(Kestrel::Ecs::World& world) : world(world) {}
    // Ignores the parent transform. The slots are created first and collected in the line, which
    // is stored on its own entity last, so a line is complete once it can be looked up. The
    // counter covers requests from the fixture as well as from the system.
    Entity Spawn(Kestrel::Engine::Transform*, int lineIndex) override {
        CarriageLine line{{}, lineIndex};
        for (int i = 0; i < 2; ++i) {
            const Entity slot = world.CreateEntity();
            GameObject& holder = GameObject::Create("Holder");
            world.GetStash<CarriageSlotComponent>().Set(slot, {lineIndex, i, &holder.GetTransform(), {}});
            CarriageView view;
            view.statusTarget = &GameObject::Create("Status").GetTransform();
            world.GetStash<CarriageView>().Set(slot, view);
            line.carriageSlots.push_back(slot);
        }
        const Entity entity = world.CreateEntity();
        world.GetStash<CarriageLine>().Set(entity, line);
        ++spawned;
        return entity;
    }
    Kestrel::Ecs::World& world;
    int spawned = 0;
};

struct StubFixture {
    // The locomotive starts with no lines; Slot or the system adds them later. It is committed
    // before the system is created and woken, and the second commit publishes whatever waking
    // changed.
    StubFixture() {
        GameObject& screenObject = GameObject::Create("MainHomeScreen");
        auto& screen = screenObject.AddComponent<Ui::MainHomeScreen>();
        balloon = &GameObject::Create("Balloon", &screenObject.GetTransform());
        screen.buildBalloon = &balloon->AddComponent<Kestrel::Engine::RectTransform>();
        stubTemplate = std::static_pointer_cast<GameObject>(GameObject::Create("Stub").shared_from_this());
        locomotive = World().CreateEntity();
        LocomotiveComponent component;
        component.carriageStub = stubTemplate;
        World().GetStash<LocomotiveComponent>().Set(locomotive, component);
        World().GetStash<BaseCarriageComponent>().Set(locomotive, {World().CreateEntity(), 0});
        World().Commit();
        system = std::make_shared<CarriageStubSystem>(
            lines, std::static_pointer_cast<Ui::MainHomeScreen>(screen.shared_from_this()));
        system->SetWorld(&World());
        system->OnAwake();
        World().Commit();
    }
    Kestrel::Ecs::World& World() { return *items.world; }
    Entity Slot(int line, int index) {
        LocomotiveComponent& component = World().GetStash<LocomotiveComponent>().Get(locomotive);
        while (static_cast<int>(component.carriageLines.size()) <= line) {
            component.carriageLines.push_back(lines->Spawn(nullptr, static_cast<int>(component.carriageLines.size())));
        }
        return World().GetStash<CarriageLine>().Get(component.carriageLines[static_cast<std::size_t>(line)])
            .carriageSlots[static_cast<std::size_t>(index)];
    }
    int Stubs(int line, int index) { return World().GetStash<CarriageSlotComponent>().Get(Slot(line, index)).visualHolder->ChildCount(); }
    // Places a carriage in the slot and announces it through a separate frame entity. The frame is
    // disposed after one update, so the same fill is not announced again on the next pass.
    void Fill(int line, int index) {
        const Entity slot = Slot(line, index);
        World().GetStash<BaseCarriageComponent>().Set(slot, {World().CreateEntity(), 0});
        const Entity frame = World().CreateEntity();
        World().GetStash<CarriageFillSlotFrame>().Set(frame, {{}, slot, 0, 0, 0});
        Update();
        World().DisposeEntity(frame);
    }
    // The first commit makes the test's changes visible to the system and the second publishes the
    // system's own. Spawn frames are then removed, so a frame set by a test lasts for a single
    // pass.
    void Update() {
        World().Commit();
        system->OnUpdate(0);
        World().Commit();
        World().GetStash<StubCarriageSpawnFrame>().RemoveAll();
        World().Commit();
    }
    // Returns the slot held by the first CarriageStub found, or a default entity when there is
    // none.
    Entity Pointed() {
        for (const Entity& entity : World().Filter().With<CarriageStub>().Build()) {
            return World().GetStash<CarriageStub>().Get(entity).entity;
        }
        return {};
    }

    Kestrel::Testing::EngineHarness engine;
    Testing::ItemWorld items;
    std::shared_ptr<Lines> lines = std::make_shared<Lines>(*items.world);
    std::shared_ptr<GameObject> stubTemplate;
    GameObject* balloon = nullptr;
    Entity locomotive;
    std::shared_ptr<CarriageStubSystem> system;
};

TEST(CarriageStubSystemTest, AStubFollowsEachFilledSlotAndTheLineIsCreatedWhenMissing) {
    StubFixture train;
    // What is told: (balloon, line, slot).
    std::vector<std::tuple<bool, int, int>> told;
    // The handler captures a local vector by reference, so it has to be removed before the test
    // ends; the notifier is reached through a free function and not owned by the fixture.
    const auto subscription = CarriageStubsPlaced().Add(
        [&told](bool balloon, int line, int slot) { told.emplace_back(balloon, line, slot); });
    train.Fill(0, 0);
    EXPECT_EQ(train.Stubs(0, 1), 1) << "line 0, slot 1";
    EXPECT_EQ(train.Pointed(), train.Slot(0, 1));
    EXPECT_EQ(train.lines->spawned, 1);
    train.Fill(0, 1);
    EXPECT_EQ(train.lines->spawned, 2) << "line 1 was created";
    EXPECT_EQ(train.Stubs(1, 0), 1) << "line 1, slot 0";
    EXPECT_EQ(train.Pointed(), train.Slot(1, 0));
    // An extra pass with nothing new. It must add no entry to the list compared below, which holds
    // one stub and one balloon report per slot.
    train.Update();
    EXPECT_TRUE(train.balloon->ActiveSelf());
    CarriageStubsPlaced().Remove(subscription);
    const std::vector<std::tuple<bool, int, int>> expected = {
        {false, 0, 1}, {true, 0, 1}, {false, 1, 0}, {true, 1, 0}};
    EXPECT_EQ(told, expected) << "each stub and each balloon slot once";
}

TEST(CarriageStubSystemTest, NoStubAtAComingSoonOrBuiltSlotNorASecondOneInAFilledHolder) {
    struct Case {
        const char* name;
        bool comingSoon;
        bool built;
        int children;
    };
    const Case cases[] = {{"coming soon", true, false, 0}, {"built", false, true, 0}, {"free", false, false, 1}};
    for (const Case& c : cases) {
        StubFixture train;
        // Asking for the slot up front creates the line, so the slot can be marked before its
        // neighbour is filled.
        const Entity next = train.Slot(0, 1);
        if (c.comingSoon) {
            train.World().GetStash<ComingSoonCarriage>().Set(next, {});
        }
        if (c.built) {
            train.World().GetStash<BaseCarriageComponent>().Set(next, {train.World().CreateEntity(), 0});
        }
        train.Fill(0, 0);
        EXPECT_EQ(train.Stubs(0, 1), c.children) << c.name;
    }
    StubFixture train;
    train.Fill(0, 0);
    const Entity frame = train.World().CreateEntity();
    // Announces slot (0, 0) a second time, when the holder of (0, 1) already has a child. The
    // count must stay at 1.
    train.World().GetStash<CarriageFillSlotFrame>().Set(frame, {{}, train.Slot(0, 0), 0, 0, 0});
    train.Update();
    EXPECT_EQ(train.Stubs(0, 1), 1) << "a holder that holds a stub gets no second one";
}

TEST(CarriageStubSystemTest, TheBalloonMarksTheFurthestStubInEitherOrderAndGoesOffWithItsSlot) {
    // A spawn frame on a slot puts a stub after it: (0, 0) gives (0, 1), (0, 1) gives (1, 0).
    for (const bool furthestFirst : {false, true}) {
        StubFixture train;
        const Entity before[] = {furthestFirst ? train.Slot(0, 1) : train.Slot(0, 0),
                                 furthestFirst ? train.Slot(0, 0) : train.Slot(0, 1)};
        // Each frame gets its own update, so the two stubs arrive in separate passes. With the
        // furthest first, (1, 0) is marked and the later stub at (0, 1) must not pull the balloon
        // back; in the other order the balloon has to move on from (0, 1).
        for (const Entity slot : before) {
            train.World().GetStash<StubCarriageSpawnFrame>().Set(slot, {});
            train.Update();
        }
        EXPECT_EQ(train.Stubs(0, 1), 1);
        EXPECT_EQ(train.Stubs(1, 0), 1);
        EXPECT_EQ(train.Pointed(), train.Slot(1, 0)) << (furthestFirst ? "furthest first" : "nearest first");
    }
    StubFixture train;
    train.Fill(0, 0);
    train.Update();
    EXPECT_TRUE(train.balloon->ActiveSelf());
    // Disposes the slot the balloon points to, while the line's slot list still holds its entity.
    // The next pass has to notice that the target is gone and switch the balloon off.
    train.World().DisposeEntity(train.Slot(0, 1));
    train.Update();
    EXPECT_FALSE(train.balloon->ActiveSelf()) << "the pointed slot is gone";
}

}  // namespace
}  // namespace Cobbleton::Home
