/*
 * Boots the pack on a data folder holding an earlier run, kills the player's unit with a damage
 * entity and follows the world frame by frame until a new unit has taken its place. The fixture
 * finds the unit and the team by their components, so the test can tell an old handle from the
 * present one. The order matters: position, item count and preview are recorded before the strike,
 * the flags are read in the frame of the death, and the fades last, once the invincibility has run
 * out.
 */
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "combat/battle/HitComponents.h"
#include "combat/components/DamageComponents.h"
#include "combat/health/HealthComponent.h"
#include "combat/health/IsDeadFlag.h"
#include "main/PackBoot.h"
#include "main/PackRun.h"
#include "platform/ecs/World.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/objects/Transform.h"
#include "stages/entries/StagePoint.h"
#include "ui/fade/IScreenFade.h"
#include "ui/fade/ScreenFadeComponent.h"
#include "ui/fade/ScreenFadeRenderFeature.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/player/IPlayerStateRepository.h"
#include "units/player/PlayerComponents.h"
#include "units/player/PlayerDeathSystems.h"
#include "units/player/PlayerPreview.h"
#include "world/ControlledByPlayer.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton {
namespace {

namespace Engine = Kestrel::Engine;
using Kestrel::Ecs::Entity;
using Testing::PackRun;

// The bundled pack's player struck down by hand (a lethal damage entity) and revived.
struct PlayerDeathPackTest : ::testing::Test {
    // Fills the folder before a test body builds its PackRun on it, so the boot finds the earlier
    // run there.
    PlayerDeathPackTest() { Testing::WriteAnEarlierRun(data); }

    static Kestrel::Ecs::World& World(PackRun& run) { return run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get(); }
    // Looks the unit up afresh on each call. Between the death and the respawn no entity has the
    // component and the result is the null Entity, which the respawn loop waits on.
    static Entity Player(PackRun& run) {
        for (const Entity entity : World(run).Filter().With<Units::ControlledByPlayer>().Build()) {
            return entity;
        }
        return {};
    }
    // The entity that holds PlayerDiedFlag. It is separate from the unit, so the flag can still be
    // read after the corpse is destroyed.
    static Entity Team(PackRun& run) {
        for (const Entity entity : World(run).Filter().With<Units::PlayerComponent>().Build()) {
            return entity;
        }
        return {};
    }

    // A member of the fixture, so it outlives the PackRun each test body creates on its path.
    Engine::Testing::TempFolder data;
};

TEST_F(PlayerDeathPackTest, ThePlayerDiesAndANewUnitStandsAtTheEntryInvincibleWhileTheScreenComesBack) {
    PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
    ASSERT_TRUE(run.Boot()) << ::testing::PrintToString(run.console.Lines());
    const Entity first = Player(run);
    ASSERT_FALSE(first.IsNull());
    const auto rig = run.BootContainer()->Resolve<Units::PlayerPreviewRig>();
    ASSERT_NE(rig, nullptr);
    // The handle is kept because the rig gives up its preview at the death: only this copy can
    // show that the old preview entity itself is gone.
    const Entity firstPreview = rig->Preview();
    EXPECT_TRUE(firstPreview.IsAlive()) << "the boot scene's rig shows the player";
    EXPECT_EQ(rig->Anchor()->ChildCount(), 1);
    const Engine::Vector3 entry = run.PlayerTransform()->Position();
    // The stick stays pushed until the 0, 0 event. The walk makes the arrival check at the end
    // mean something: a unit that respawned where the old one died would otherwise pass it.
    run.engine.events.Enqueue(Engine::StickEvent{"left", 1, 0.3f});
    run.engine.RunFrames(40);
    run.engine.events.Enqueue(Engine::StickEvent{"left", 0, 0});
    run.engine.RunFrames(2);
    ASSERT_GT(std::abs(run.PlayerTransform()->Position().x - entry.x), 0.5f) << "the player walked off the entry";
    // Counted now because the death empties this storage; the new unit must end up with the same
    // number.
    const std::size_t ownedBefore = World(run).GetStash<Units::UnitEquipmentComponent>().Get(first).equipmentStorage.size();

    auto& world = World(run);
    // One entity carries the whole blow: the hit, and the damage with its target and an amount far
    // above what the unit can take. It is marked for removal before a frame has run, and the kill
    // asserted below shows that the damage is still dealt.
    const Entity strike = world.CreateEntity();
    world.GetStash<Combat::Hit>().Set(strike, {});
    world.GetStash<Combat::Damage>().Set(strike, {first, 100000});
    Ecs::Extensions::MarkToRemove(strike);
    int frames = 0;
    // Stops in the very frame the flag appears, so the checks that follow see the state of the
    // death frame. The limit of 10 keeps a strike without effect from looping forever.
    while (!world.GetStash<Combat::IsDeadFlag>().Has(first) && frames < 10) {
        run.engine.RunFrame();
        ++frames;
    }
    ASSERT_TRUE(world.GetStash<Combat::IsDeadFlag>().Has(first)) << "the strike killed";
    // Losing this component is what makes Player(run) null for the wait below.
    EXPECT_FALSE(world.GetStash<Units::ControlledByPlayer>().Has(first));
    EXPECT_TRUE(world.GetStash<Units::PlayerDiedFlag>().Has(Team(run)));
    EXPECT_TRUE(rig->Preview().IsNull()) << "no preview from the death to the new unit";
    EXPECT_FALSE(firstPreview.IsAlive());
    EXPECT_TRUE(world.GetStash<Units::UnitEquipmentComponent>().Get(first).equipmentStorage.empty())
        << "the corpse's items went in the death frame";

    // 0.5 + 1 + 0.5 s until the new unit.
    const double frameTime = 1.0 / 60.0;
    // Frames are counted and turned into seconds at 60 a second: the accepted 1.95 to 2.3 s are
    // about 117 to 138 frames. The limit of 400, some 6.7 s, only ends a run in which no unit
    // comes.
    int afterDeath = 0;
    while (Player(run).IsNull() && afterDeath < 400) {
        run.engine.RunFrame();
        ++afterDeath;
    }
    const Entity second = Player(run);
    ASSERT_FALSE(second.IsNull()) << ::testing::PrintToString(run.console.Lines());
    EXPECT_NE(second, first);
    EXPECT_GE(afterDeath * frameTime, 1.95);
    EXPECT_LE(afterDeath * frameTime, 2.3);
    EXPECT_FALSE(first.IsAlive()) << "the corpse was destroyed";
    EXPECT_TRUE(rig->Preview().IsAlive()) << "the new unit's preview";
    EXPECT_EQ(world.GetStash<Units::PlayerPreview>().Get(rig->Preview()).target, second);
    run.engine.RunFrames(5);
    EXPECT_TRUE(world.GetStash<Combat::InvincibleFlag>().Has(second));
    // At the arrival point of the current entry (walking may have moved the entry to a nearer one).
    const auto current = run.BootContainer()->Resolve<Units::IPlayerStateRepository>()->GetCurrentStageEntry();
    ASSERT_NE(current, nullptr);
    // Stays false when no point belongs to the current entry, so a missing point fails the test
    // too. Only x and z are compared; the height is left out.
    bool atEntry = false;
    for (const Entity point : world.Filter().With<Stages::StagePoint>().Build()) {
        const auto& stagePoint = world.GetStash<Stages::StagePoint>().Get(point);
        if (stagePoint.entry == current->entry) {
            const Engine::Vector3 at = stagePoint.Position();
            atEntry = std::abs(run.PlayerTransform()->Position().x - at.x) < 0.01f &&
                      std::abs(run.PlayerTransform()->Position().z - at.z) < 0.01f;
        }
    }
    EXPECT_TRUE(atEntry);
    EXPECT_FALSE(world.GetStash<Units::PlayerDiedFlag>().Has(Team(run)));

    // Past 3 s the unit can be hurt again, its saved items are back and the picture with them.
    run.engine.RunFrames(90);
    EXPECT_FALSE(world.GetStash<Combat::InvincibleFlag>().Has(second));
    EXPECT_EQ(world.GetStash<Units::UnitEquipmentComponent>().Get(second).equipmentStorage.size(), ownedBefore);
    EXPECT_TRUE(world.Filter().With<Ui::ScreenFadeComponent>().Build().IsEmpty()) << "every fade is over";
    // The fade type and value are read from the concrete class, so the resolved interface is cast
    // first; a different implementation gives null and stops the test here.
    auto fade = std::dynamic_pointer_cast<Ui::ScreenFadeRenderFeature>(run.BootContainer()->Resolve<Ui::IScreenFade>());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->GetFadeType(), Ui::ScreenFadeRenderFeature::FadeType::None);
    EXPECT_FLOAT_EQ(fade->NormalizedValue(), 1) << "the screen came back";
}

}  // namespace
}  // namespace Cobbleton
