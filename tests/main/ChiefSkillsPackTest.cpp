/*
 * Boots the bundled asset pack over a data folder seeded with an earlier run, then follows one
 * enemy's skills from the model to the loaded objects. The model comes from the repository in the
 * boot container, its first level gives the skills modification, and that loads through the
 * container's asset loader while the test runs engine frames. The four loaded skills are then told
 * apart by their concrete types and checked in list order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/models/IModelsRepository.h"
#include "combat/enemies/EnemyDataModels.h"
#include "combat/modifications/StatsModifications.h"
#include "combat/skills/SkillKinds.h"
#include "combat/telegraphs/AttackFillDrawers.h"
#include "core/assets/IAssetLoader.h"
#include "main/PackRun.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/objects/GameObject.h"

namespace Cobbleton {
namespace {

using Testing::PackRun;

// The chief's skill set as the pack gives it: every model, drawer, projectile and effect loads.
struct ChiefSkillsPackTest : ::testing::Test {
    // The body runs after both members are built, so the earlier run is written once PackRun
    // exists but before the test calls Boot.
    ChiefSkillsPackTest() { Testing::WriteAnEarlierRun(data); }

    // Keep this above run: run's initializer calls data.Path(), and reverse destruction removes
    // the folder after run is gone.
    Kestrel::Engine::Testing::TempFolder data;
    PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
};

TEST_F(ChiefSkillsPackTest, TheChiefsLevelGrantsItsFourSkillsWithTheirDrawersAndEffects) {
    ASSERT_TRUE(run.Boot()) << ::testing::PrintToString(run.console.Lines());
    const auto container = run.BootContainer();
    const auto base = container->Resolve<App::IModelsRepository>()->GetModel<Combat::EnemyBaseDataModel>("BASE_ENM_CHIEF");
    ASSERT_NE(base, nullptr);
    // A borrowed pointer into the modifications that base holds, so base has to stay alive for as
    // long as skills is used.
    const Combat::SkillsModificationData* skills = nullptr;
    for (const auto& modification : base->levels.at(0).modifications) {
        if (const auto* found = dynamic_cast<const Combat::SkillsModificationData*>(modification.get())) {
            skills = found;
        }
    }
    ASSERT_NE(skills, nullptr);
    auto load = skills->CreateAsync(container->Resolve<Kestrel::IAssetLoader>(), {});
    // The load is given at most 100 frames, and none if it is already complete. A load that never
    // finishes fails the next check instead of hanging the test.
    for (int frame = 0; frame < 100 && !load.IsCompleted(); ++frame) {
        run.engine.RunFrame();
    }
    ASSERT_TRUE(load.IsCompletedSuccessfully()) << Kestrel::Engine::DescribeException(load.Exception());
    const auto granted = std::dynamic_pointer_cast<Combat::SkillModification>(load.Result());
    ASSERT_NE(granted, nullptr);
    ASSERT_EQ(granted->allowedSkills.size(), 4u);

    // The size check above makes indices 0 to 3 valid. The order is part of the expectation:
    // volley, slam, quake, meteor.
    const auto volley = std::dynamic_pointer_cast<Combat::ProjectileDamageSkillCreationData>(granted->allowedSkills[0]);
    ASSERT_NE(volley, nullptr);
    EXPECT_EQ(volley->id, "SKILL_VOLLEY");
    EXPECT_EQ(volley->priority, 10);
    EXPECT_FLOAT_EQ(volley->skillClipDuration, 1);
    EXPECT_FLOAT_EQ(volley->skillClipSpeedMultiplier, 1.2f);
    // The cast gives null for a missing drawer as well as for one of another type, so one check
    // covers both.
    EXPECT_NE(std::dynamic_pointer_cast<Combat::StripeAttackFillDrawer>(volley->drawerTemplate), nullptr);
    ASSERT_EQ(volley->projectileCreationData.size(), 3u);
    for (const auto& projectile : volley->projectileCreationData) {
        EXPECT_NE(projectile.projectileTemplate, nullptr);
        EXPECT_NE(projectile.hitVFX, nullptr);
        EXPECT_NE(projectile.destroyVFX, nullptr);
    }
    const auto slam = std::dynamic_pointer_cast<Combat::MeleeAttackSkillCreationData>(granted->allowedSkills[1]);
    ASSERT_NE(slam, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Combat::SpriteAttackFillDrawer>(slam->drawerTemplate), nullptr);
    EXPECT_NE(slam->hitVfx, nullptr);
    const auto quake = std::dynamic_pointer_cast<Combat::AreaDamageSkillCreationData>(granted->allowedSkills[2]);
    ASSERT_NE(quake, nullptr);
    EXPECT_EQ(quake->skillSlot, Combat::SkillSlot::Skill3);
    const auto meteor = std::dynamic_pointer_cast<Combat::AreaDamageOnTargetSkillCreationData>(granted->allowedSkills[3]);
    ASSERT_NE(meteor, nullptr);
    EXPECT_EQ(meteor->skillSlot, quake->skillSlot) << "the meteor shares the quake's slot";
    EXPECT_NE(meteor->castVfx, nullptr);
    EXPECT_NE(meteor->invokeVfx, nullptr);
}

}  // namespace
}  // namespace Cobbleton
