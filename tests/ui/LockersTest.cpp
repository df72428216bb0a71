/*
 * Checks three lockers that build on each other: one freezes the joystick, one hides the HUD and
 * takes the joystick with it, and one adds the touch UI on top of both. Their holds go through one
 * shared DoorKeeper, which locks a door at its first hold and unlocks it at its last. HUD changes
 * are observed as events on the bus.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/DoorKeeper.h"
#include "platform/di/Container.h"
#include "ui/WindowsEventBus.h"
#include "ui/hud/OnScreenJoystick.h"
#include "ui/lockers/Lockers.h"

namespace Cobbleton::Locker {
namespace {

using Kestrel::DoorKeeper;
using Kestrel::IDisposable;
using Kestrel::IInputLocker;
using Kestrel::ILockable;
using Kestrel::Ui::WindowsEventBus;

// Stands for the UI filter: a door locked through the keeper, as the UI input locker does.
struct UiDoor final : ILockable {
    void Lock() override { locked = true; }
    void Unlock() override { locked = false; }
    bool locked = false;
};

struct UiInputLockerDouble final : IInputLocker {
    UiInputLockerDouble(std::shared_ptr<DoorKeeper> k, std::shared_ptr<UiDoor> d) : keeper(std::move(k)), door(d) {}
    // Each call is another hold on the same door, which the keeper counts, so nested locks need no
    // count here.
    std::shared_ptr<IDisposable> LockInput() override { return keeper->Lock(door); }
    std::shared_ptr<DoorKeeper> keeper;
    std::shared_ptr<UiDoor> door;
};

struct LockersTest : ::testing::Test {
    LockersTest() {
        bus->OnToggleUI.Add([this](bool shown) { toggles.push_back(shown); });
    }
    // The HUD starts visible and an event comes only with a change, so no event yet means shown.
    bool HudShown() const { return toggles.empty() || toggles.back(); }

    // Shared by the lockers below, so that holds taken through different lockers on one door add
    // up. Initializers run in order of declaration, so the objects a locker takes must stay above
    // it.
    std::shared_ptr<DoorKeeper> keeper = std::make_shared<DoorKeeper>();
    std::shared_ptr<WindowsEventBus> bus = std::make_shared<WindowsEventBus>();
    std::shared_ptr<Ui::OnScreenJoystick> joystick = std::make_shared<Ui::OnScreenJoystick>();
    std::shared_ptr<UiDoor> uiDoor = std::make_shared<UiDoor>();
    std::shared_ptr<JoystickLocker> joystickLocker = std::make_shared<JoystickLocker>(keeper, joystick);
    std::shared_ptr<HUDLocker> hudLocker = std::make_shared<HUDLocker>(keeper, bus, joystickLocker);
    std::shared_ptr<UILocker> uiLocker =
        std::make_shared<UILocker>(std::make_shared<UiInputLockerDouble>(keeper, uiDoor), hudLocker);
    std::vector<bool> toggles;
};

TEST_F(LockersTest, HudShowsOnlyAfterEveryHoldIsReleasedInEitherOrder) {
    for (const bool uiFirst : {true, false}) {
        SCOPED_TRACE(uiFirst ? "UI hold released first" : "HUD hold released first");
        // Both passes use one fixture; the events of the first would spoil the exact comparisons
        // of the second.
        toggles.clear();
        auto ui = uiLocker->LockInput();
        auto hud = hudLocker->LockInput();
        EXPECT_EQ(toggles, std::vector<bool>{false});  // one hide for both holds
        EXPECT_TRUE(uiDoor->locked);
        EXPECT_TRUE(joystick->IsLocked());

        (uiFirst ? ui : hud)->Dispose();
        // Both holds cover the HUD and the joystick, but only the UI hold covers the touch door:
        // when it goes first the door opens at once, otherwise it stays locked.
        EXPECT_FALSE(HudShown());
        EXPECT_TRUE(joystick->IsLocked());
        EXPECT_EQ(uiDoor->locked, !uiFirst);

        (uiFirst ? hud : ui)->Dispose();
        EXPECT_EQ(toggles, (std::vector<bool>{false, true}));
        EXPECT_FALSE(joystick->IsLocked());
        EXPECT_FALSE(uiDoor->locked);
    }
}

TEST_F(LockersTest, JoystickStaysFrozenUntilTheLastHoldGoesAndDoubleDisposeCountsOnce) {
    auto first = joystickLocker->LockInput();
    auto second = joystickLocker->LockInput();
    first->Dispose();
    // Were this second disposal counted, the joystick would be free while the other hold is still
    // open.
    first->Dispose();
    EXPECT_TRUE(joystick->IsLocked());
    second->Dispose();
    EXPECT_FALSE(joystick->IsLocked());
    EXPECT_TRUE(toggles.empty());  // the joystick alone leaves the HUD alone
}

TEST_F(LockersTest, WithoutAJoystickTheHudHoldOnlyHidesTheHud) {
    HUDLocker homeLocker(keeper, bus, nullptr);
    auto hold = homeLocker.LockInput();
    EXPECT_FALSE(HudShown());
    EXPECT_FALSE(joystick->IsLocked());
    hold->Dispose();
    EXPECT_TRUE(HudShown());
}

TEST_F(LockersTest, ContainerBuildsTheLockersWithAndWithoutAJoystick) {
    for (const bool withJoystick : {true, false}) {
        SCOPED_TRACE(withJoystick ? "exploration" : "home");
        // A new container each pass, so the joystick bindings of the first are absent from the
        // second; HUDLocker and UILocker must still resolve there.
        auto container = Kestrel::Di::Container::Create();
        auto& c = *container;
        c.Bind<DoorKeeper>().FromInstance(keeper).AsSingle();
        c.Bind<WindowsEventBus>().FromInstance(bus).AsSingle();
        c.Bind<IInputLocker>().FromInstance(std::make_shared<UiInputLockerDouble>(keeper, uiDoor)).AsSingle();
        if (withJoystick) {
            c.Bind<Ui::OnScreenJoystick>().FromInstance(joystick).AsSingle();
            c.Bind<JoystickLocker>().AsSingle();
        }
        c.Bind<HUDLocker>().AsSingle();
        c.Bind<UILocker>().AsSingle();
        auto hold = c.Resolve<UILocker>()->LockInput();
        EXPECT_TRUE(uiDoor->locked);
        EXPECT_EQ(joystick->IsLocked(), withJoystick);
        hold->Dispose();
        EXPECT_FALSE(uiDoor->locked);
        EXPECT_FALSE(joystick->IsLocked());
    }
}

}  // namespace
}  // namespace Cobbleton::Locker
