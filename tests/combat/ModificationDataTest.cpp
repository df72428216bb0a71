/*
 * Follows modification records from JSON text to live modification objects. The fixture publishes
 * one player model into a temporary content folder, loads it through the repository initializer
 * and pumps frames until the task ends. The tests then take the typed data out of the repository
 * and call CreateAsync on it, or walk the exceptions of a failed load. The skills test skips the
 * folder and creates from data objects directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameDataAssets.h"
#include "app/models/AddressableModelsRepositoryInitializer.h"
#include "app/models/ModelsRepository.h"
#include "combat/Registration.h"
#include "combat/modifications/ConditionalModification.h"
#include "combat/modifications/StatsModifications.h"
#include "combat/weapons/MeleeWeaponModification.h"
#include "core/addressables/AddressableClient.h"
#include "core/addressables/AddressableExceptions.h"
#include "core/assets/DataAssetRegistry.h"
#include "platform/addressables/ContentFolder.h"
#include "platform/addressables/ContentSystem.h"
#include "platform/json/Json.h"
#include "support/FrameHarness.h"
#include "units/player/PlayerUnitData.h"
#include "units/stats/HealthCondition.h"

namespace Cobbleton::Combat {
namespace {

namespace Content = Kestrel::Content;
namespace AddressableAssets = Kestrel::AddressableAssets;

// A player model whose first level carries the given modification record.
std::string PlayerModel(const std::string& modification) {
    // The record is pasted in as raw JSON without escaping, so it has to be a complete object.
    return R"({"type": "PlayerUnitDataModel", "levels": [{"stats": {"attack": 2}, "modifications": [)" +
           modification + "]}]}";
}

// The models label of a content folder with one player model, read as start-up reads it.
class ModificationDataTest : public ::testing::Test {
protected:
    // Registration comes before any load, because a record whose kind is not registered fails the
    // whole label.
    void SetUp() override { RegisterComponents(); }

    // Publishes the model, builds the content system over the folder and runs the initializer. The
    // content system and the initializer are kept in members so that they outlive this call along
    // with the returned task. A test calls this once, and checks the outcome on the task itself.
    Kestrel::Task<> Load(const std::string& model, std::shared_ptr<App::ModelsRepository> repository) {
        folder.AddBundle("models");
        folder.AddEntry("UNIT_PLAYER", "Data", "models", "units/UNIT_PLAYER.json", model, {"models"});
        // The folder is published only after its bundle and entry are in place, and before the
        // content system is created on its root.
        folder.Publish();
        content = std::make_shared<Content::ContentSystem>(
            harness.loop, Content::ContentSettings{folder.root, {}, folder.cache, 0}, nullptr, nullptr);
        // The provider for game data assets has to be known before the initializer asks for the
        // models.
        Kestrel::DataAssetRegistry::RegisterProvider(content->Providers(), App::GameDataAssets());
        content->SetFailedOperationHandler(nullptr);
        auto client = std::make_shared<AddressableAssets::Client::AddressableClient>(
            std::make_shared<AddressableAssets::Settings::AddressableSettings>(),
            std::make_shared<AddressableAssets::Client::AddressableExceptionInterpreter>());
        initializer = std::make_shared<App::AddressableModelsRepositoryInitializer>(
            client, std::move(repository), content, App::ModelsLabel);
        auto task = initializer->InitializeAsync({});
        // Loading advances only while frames run. The limit of 100 stops a load that never ends;
        // the task then comes back incomplete and the caller's assertion fails.
        for (int i = 0; i < 100 && !task.IsCompleted(); ++i) {
            harness.RunFrame();
        }
        return task;
    }

    Content::Testing::ContentFolder folder;
    Kestrel::Testing::FrameHarness harness;
    std::shared_ptr<Content::ContentSystem> content;
    std::shared_ptr<App::AddressableModelsRepositoryInitializer> initializer;
};

TEST_F(ModificationDataTest, ALevelReadsItsMeleeWeaponByKind) {
    auto repository = std::make_shared<App::ModelsRepository>();
    // The record gives damage and radius but leaves out attackSpeed, which shows that a missing
    // field keeps its default of 1.
    auto load = Load(PlayerModel(R"({"type": "MeleeWeaponModificationData", "damage": 4, "radius": 0.5})"),
                     repository);
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    const auto model = repository->GetModel<Units::PlayerUnitDataModel>("UNIT_PLAYER");
    ASSERT_EQ(model->levels.at(0).modifications.size(), 1u);
    // This raw pointer looks into data owned by the model, so it is good only while the shared
    // model is held.
    const auto* weapon =
        dynamic_cast<const MeleeWeaponModificationData*>(model->levels[0].modifications[0].get());
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->damage, 4);
    EXPECT_FLOAT_EQ(weapon->radius, 0.5f);
    EXPECT_FLOAT_EQ(weapon->attackSpeed, 1) << "the default stays where the record is silent";
}

TEST_F(ModificationDataTest, AnUnregisteredKindFailsTheLabelNamingTheKindAndTheAsset) {
    auto load = Load(PlayerModel(R"({"type": "ThunderModificationData"})"),
                     std::make_shared<App::ModelsRepository>());
    ASSERT_TRUE(load.IsFaulted());
    std::string chain;
    // The load wraps its failures, and the kind and the asset path may be named at different
    // depths. The loop therefore collects the message of each nested exception until there is no
    // inner one, and both names are searched for in the joined text.
    for (auto failure = load.Exception(); failure;
         failure = AddressableAssets::Exceptions::InnerExceptionOf(failure)) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            chain += std::string(error.what()) + "\n";
        }
    }
    EXPECT_NE(chain.find("ThunderModificationData"), std::string::npos) << chain;
    EXPECT_NE(chain.find("units/UNIT_PLAYER.json"), std::string::npos) << chain;
}

TEST_F(ModificationDataTest, AConditionalReadsItsConditionsAndNestedKindsAndCreatesOwnConditionObjects) {
    auto repository = std::make_shared<App::ModelsRepository>();
    // One condition omits truth and the other sets it to false, so both the default and the
    // explicit value are read. The modifications list checks that a record inside a record is also
    // resolved by its kind.
    auto load = Load(PlayerModel(R"({"type": "ConditionalModificationData",
        "conditions": [{"condition": {"type": "UnitHealthCondition", "maxHealthPercentage": 30}},
                       {"truth": false, "condition": {"type": "UnitHasWeaponCondition"}}],
        "modifications": [{"type": "StatsModificationData", "stats": {"defense": 3}}]})"),
                     repository);
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    const auto model = repository->GetModel<Units::PlayerUnitDataModel>("UNIT_PLAYER");
    const auto* data = dynamic_cast<const ConditionalModificationData*>(model->levels.at(0).modifications.at(0).get());
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->conditions.size(), 2u);
    EXPECT_TRUE(data->conditions[0].truth) << "truth defaults to true";
    EXPECT_FALSE(data->conditions[1].truth);

    // The same data is used twice to show what two creations share and what they do not.
    auto first = data->CreateAsync(nullptr, {});
    auto second = data->CreateAsync(nullptr, {});
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    const auto a = std::dynamic_pointer_cast<ConditionalModification>(first.Result());
    const auto b = std::dynamic_pointer_cast<ConditionalModification>(second.Result());
    ASSERT_NE(a, nullptr);
    const auto* band = dynamic_cast<const Units::HealthCondition*>(a->conditions->at(0).condition.get());
    ASSERT_NE(band, nullptr);
    // The record gives only the upper bound of 30, so the lower bound stays at its default of 0.
    EXPECT_EQ(band->minHealthPercentage, 0);
    EXPECT_EQ(band->maxHealthPercentage, 30);
    // Each creation gets its own condition object, so evaluating one modification's condition
    // cannot disturb the state of the other's.
    EXPECT_NE(a->conditions->at(0).condition, b->conditions->at(0).condition);
    ASSERT_EQ(a->modifications.size(), 1u);
    const auto stats = std::dynamic_pointer_cast<StatsModification>(a->modifications[0]);
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->stats.defense, 3);
}

TEST_F(ModificationDataTest, SkillsLoadEmptyAndFailNamingASkillModelThatIsNotThere) {
    // An empty skill list still yields a modification rather than null, and it needs no client
    // because there is nothing to look up.
    SkillsModificationData none;
    auto empty = none.CreateAsync(nullptr, {});
    ASSERT_TRUE(empty.IsCompletedSuccessfully());
    EXPECT_NE(std::dynamic_pointer_cast<SkillModification>(empty.Result()), nullptr);

    SkillsModificationData some;
    // Fills the existing object from JSON, the same form in which a model would carry the record.
    Kestrel::Json::PopulateObject(R"({"type": "SkillsModificationData", "allowedSkills": ["SKILL_DASH"]})", some);
    auto failed = some.CreateAsync(nullptr, {});
    ASSERT_TRUE(failed.IsFaulted());
    try {
        // The rethrow never returns normally, so for a standard exception the check on the skill's
        // name is bound to run.
        std::rethrow_exception(failed.Exception());
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("SKILL_DASH"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace Cobbleton::Combat
