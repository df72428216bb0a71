/*
 * Checks the recipe slots of the workshop window: finding the recipe for the next upgrade,
 * choosing a slot's look, enabling the purchase, sorting and explaining why no price is shown. The
 * shared fixture supplies a world, items and a player with an empty storage. A slot gets its world
 * and data first; SetVisualData then derives the look from the item level, the workshop level and
 * what the player holds. Further tests cover the route to the home workshop, the attack value and
 * slot visibility.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/workshop/WorkshopWindow.h"
#include "combat/weapons/MeleeWeaponModification.h"
#include "combat/weapons/RangeWeaponModification.h"
#include "combat/weapons/RangedAttachments.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Text.h"
#include "stages/CurrentStageProvider.h"
#include "ui/routing/Matchers.h"
#include "platform/engine/ui/Selectable.h"
#include "support/EngineHarness.h"
#include "world/WorldTestSupport.h"

namespace Cobbleton::Testing {
namespace {

using namespace Buildings;

class WorkshopRecipeSlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = MakeWorld();
        a = Item("RES_WOOD");
        b = Item("RES_STONE");
        c = Item("RES_GOLD");
        x = Item("EQ_BAT");
        player = world->CreateEntity();
        // The storage starts empty, so a slot finds nothing affordable until a test puts items in.
        world->GetStash<Items::ItemStorage>().Set(player, Items::ItemStorage::Create(nullptr));
    }
    void TearDown() override { world->Dispose(); }

    Entity Item(const std::string& id) {
        const Entity item = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(item, Items::ItemTemplate{id});
        return item;
    }
    // Prices are keyed by the level they lead to. Recipe({2, 3}) can therefore raise an item from
    // level 1 to 2 and from 2 to 3, each for one wood; an empty list gives a recipe without any
    // price.
    WorkshopRecipe Recipe(std::vector<int> levels) {
        WorkshopRecipe recipe;
        recipe.itemId = "EQ_BAT";
        recipe.item = x;
        for (const int level : levels) {
            recipe.price[level] = {{a, 1}};
        }
        return recipe;
    }
    ToolWorkshopRecipeSlot& Slot(WorkshopRecipe recipe, int required) {
        auto& object = Kestrel::Engine::GameObject::Create("Slot");
        auto& slot = object.AddComponent<ToolWorkshopRecipeSlot>();
        // The button sits on an object of its own, so hiding it can be told apart from hiding the
        // slot.
        auto& buttonObject = Kestrel::Engine::GameObject::Create("Buy");
        slot.button = &buttonObject.AddComponent<Kestrel::Engine::Button>();
        slot.SetWorld(world.get());
        BaseWorkshopRecipeSlot::Data data;
        data.WorkshopEntity = world->CreateEntity();
        data.ItemEntity = x;
        data.Player = player;
        data.Recipe = std::move(recipe);
        data.RequiredWorkshopLevelIndex = required;
        // World and data have to be set before SetVisualData, which the tests call themselves for
        // the look they want.
        slot.SetData(std::move(data));
        return slot;
    }

    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<World> world;
    Entity a, b, c, x, player;
};

// With 2 passed in, the price that decides is the one under key 4. The first recipe has keys 2 and
// 3 and is skipped, so the search ends at the second workshop level, index 1.
TEST_F(WorkshopRecipeSlotTest, TheHomeSearchSkipsARecipeWithoutTheNextLevelsPrice) {
    WorkshopComponent workshop;
    WorkshopRecipe first = Recipe({2, 3});
    WorkshopRecipe later = Recipe({4});
    later.price[4] = {{b, 2}};
    workshop.levels = {{{first}}, {{later}}};
    // Starts at a value that is no valid index, so the 1 expected below must have been written by
    // the search.
    int required = -1;
    const WorkshopRecipe found = FindUpgradeRecipe("EQ_BAT", 2, workshop, true, required);
    EXPECT_EQ(required, 1);
    ASSERT_NE(found.PriceOf(4), nullptr);
    EXPECT_EQ(found.PriceOf(4)->front().Id(), "RES_STONE");

    // Outside the home search a missing next price does not matter: the first recipe for the item
    // is returned, although it has no key 4.
    const WorkshopRecipe anyFirst = FindUpgradeRecipe("EQ_BAT", 2, workshop, false, required);
    EXPECT_EQ(required, 0) << "the exploration search takes the first recipe for the item";
    EXPECT_NE(anyFirst.PriceOf(2), nullptr);

    EXPECT_FALSE(FindUpgradeRecipe("eq_bat", 0, workshop, false, required).IsValid()) << "ids are case-sensitive";
    EXPECT_EQ(required, 0);
}

// prices lists the keys given to Recipe. required and workshopLevelIndex are both zero-based and
// are compared with each other, while level is the item's current level.
struct StateCase {
    const char* name;
    std::vector<int> prices;
    int required;
    bool isMaxLevel;
    int level;
    int workshopLevelIndex;
    BaseWorkshopRecipeSlot::RecipeState state;
};

class WorkshopSlotStateTest : public WorkshopRecipeSlotTest, public ::testing::WithParamInterface<StateCase> {};

// The looks are tried in a fixed order, so several conditions may hold at once. The maximum wins
// even if a next price exists.
TEST_P(WorkshopSlotStateTest, TheFirstMatchingLookWins) {
    const StateCase& row = GetParam();
    auto& slot = Slot(Recipe(row.prices), row.required);
    slot.SetVisualData({row.isMaxLevel, nullptr, row.level, {}, row.workshopLevelIndex});
    EXPECT_EQ(slot.State(), row.state);
    EXPECT_EQ(slot.Level(), row.level);
    // The buy button is shown for the Upgrade look alone; the other looks have nothing to buy.
    EXPECT_EQ(slot.button->GetGameObject().ActiveSelf(), row.state == BaseWorkshopRecipeSlot::RecipeState::Upgrade);
}

using State = BaseWorkshopRecipeSlot::RecipeState;
// At level 3 the key needed is 4, so {2, 3} ends in LimitLevel. With {4} and a required index of
// 2, workshop index 0 has to wait, while index 2 is already enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkshopSlotStateTest,
    ::testing::Values(StateCase{"Upgrade", {2, 3}, 0, false, 2, 0, State::Upgrade},
                      StateCase{"LimitWithoutTheNextKey", {2, 3}, 0, false, 3, 0, State::LimitLevel},
                      StateCase{"MaxRegardlessOfRecipes", {2, 3, 4}, 0, true, 3, 0, State::MaxLevel},
                      StateCase{"WaitingForTheWorkshopLevel", {4}, 2, false, 3, 0, State::WorkshopLevel},
                      StateCase{"WorkshopLevelReached", {4}, 2, false, 3, 2, State::Upgrade}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkshopRecipeSlotTest, TheBuyButtonIsEnabledOnlyWhenEveryPriceItemIsHeld) {
    WorkshopRecipe recipe = Recipe({});
    // Key 2 is the price that applies at level 1, the level given to SetVisualData below.
    recipe.price[2] = {{a, 2}, {b, 1}, {c, 3}};
    auto& slot = Slot(recipe, 0);
    auto& storage = world->GetStash<Items::ItemStorage>().Get(player);
    storage.SetItem(Items::CountedEntityItem(a, 2));
    storage.SetItem(Items::CountedEntityItem(b, 5));
    slot.SetVisualData({false, nullptr, 1, {}, 0});
    EXPECT_EQ(slot.State(), State::Upgrade);
    // Holding exactly the asked amount is enough: 2 of 2 wood passes. Gold is missing altogether,
    // so the button stays disabled although the other two items are covered.
    EXPECT_TRUE(slot.HasEnoughItems(a, 2));
    EXPECT_FALSE(slot.HasEnoughItems(c, 3));
    EXPECT_FALSE(slot.button->Enabled());

    storage.SetItem(Items::CountedEntityItem(c, 3));
    // The look is set again after the storage has changed, and this call is what brings the button
    // up to date.
    slot.SetVisualData({false, nullptr, 1, {}, 0});
    EXPECT_TRUE(slot.button->Enabled());

    slot.Buy();
    // Buying leaves a request on the workshop entity, not on the player. The request names the
    // item to upgrade.
    ASSERT_TRUE(world->GetStash<WorkshopBuyRequest>().Has(slot.SlotData().WorkshopEntity));
    EXPECT_EQ(world->GetStash<WorkshopBuyRequest>().Get(slot.SlotData().WorkshopEntity).item, x);
}

TEST_F(WorkshopRecipeSlotTest, EquipmentSlotsSortByStateThenWornThenHigherLevel) {
    auto make = [&](int level, bool worn) -> EquipmentWorkshopRecipeSlot& {
        auto& slot = Kestrel::Engine::GameObject::Create("Slot").AddComponent<EquipmentWorkshopRecipeSlot>();
        slot.SetWorld(world.get());
        BaseWorkshopRecipeSlot::Data data;
        // Keys 2 to 5 give levels 1, 2 and 4 a next price, so these three slots share the Upgrade
        // look and are ordered by the later criteria.
        data.Recipe = Recipe({2, 3, 4, 5});
        slot.SetData(std::move(data));
        slot.SetVisualData({false, nullptr, level, {}, 0});
        slot.IsEquipped = worn;
        return slot;
    };
    auto& two = make(2, false);
    auto& four = make(4, false);
    auto& worn = make(1, true);
    auto& max = Kestrel::Engine::GameObject::Create("Max").AddComponent<EquipmentWorkshopRecipeSlot>();
    // This slot has neither world nor data: the maximum look is settled before a recipe is needed.
    max.SetVisualData({true, nullptr, 5, {}, 0});
    std::vector<BaseWorkshopRecipeSlot*> slots{&max, &two, nullptr, &four, &worn};
    const EquipmentWorkshopSlotComparer comparer;
    // std::stable_sort needs a strict ordering, so a slot counts as smaller only when Compare is
    // below 0. Equal slots, two nulls included, must give 0.
    std::stable_sort(slots.begin(), slots.end(),
                     [&](const auto* l, const auto* r) { return comparer.Compare(l, r) < 0; });
    // The worn slot leads despite its level of 1. Then level 4 stands before level 2, the maximum
    // look follows the upgradable ones, and null goes to the end.
    EXPECT_EQ(slots, (std::vector<BaseWorkshopRecipeSlot*>{&worn, &four, &two, &max, nullptr}));

    const ToolWorkshopSlotComparer tools;
    // Tool slots also put the higher level first, and the maximum look comes after an upgradable
    // slot even though its level of 5 is the highest.
    EXPECT_LT(tools.Compare(&four, &two), 0);
    EXPECT_GT(tools.Compare(&max, &two), 0);
    EXPECT_EQ(tools.Compare(nullptr, nullptr), 0);
}

// colourOfMax set to false stands for the limit colour, which the workshop-level looks use as
// well.
struct DescriptionCase {
    const char* name;
    std::vector<int> prices;
    int required;
    bool isMaxLevel;
    const char* stage;
    const char* entry;
    std::vector<Kestrel::Engine::LocalizedArgument> arguments;
    bool colourOfMax;
    bool hintButton;
};

class WorkshopSlotDescriptionTest : public WorkshopRecipeSlotTest,
                                    public ::testing::WithParamInterface<DescriptionCase> {};

// The looks without a price say why: their message, the workshop level asked for, its colour and,
// away from home, the button that leads to the home's workshop.
TEST_P(WorkshopSlotDescriptionTest, EachLookWithoutAPriceShowsItsMessage) {
    const DescriptionCase& row = GetParam();
    auto& slot = Slot(Recipe(row.prices), row.required);
    auto& object = slot.GetGameObject();
    slot.description.localizeEvent =
        &Kestrel::Engine::GameObject::Create("Description", &object.GetTransform()).AddComponent<Kestrel::Engine::LocalizeStringEvent>();
    slot.descriptionText = &Kestrel::Engine::GameObject::Create("Text", &object.GetTransform()).AddComponent<Kestrel::Engine::Text>();
    slot.descriptionButton = &Kestrel::Engine::GameObject::Create("Hint", &object.GetTransform()).AddComponent<Kestrel::Engine::Button>();
    slot.upgradeDescription = &Kestrel::Engine::GameObject::Create("Block", &object.GetTransform());
    // Messages and colours all differ, so a mixed-up look cannot pass. They are set before
    // SetVisualData, which picks from them.
    slot.maxLevelMessage = {"Workshop", "MAX"};
    slot.limitLevelMessage = {"Workshop", "LIMIT"};
    slot.workshopLevelMessage = {"Workshop", "LEVEL"};
    slot.workshopLevelMessageWithIcon = {"Workshop", "LEVEL_ICON"};
    slot.maxLevelColor = Kestrel::Engine::Color(1, 0, 0, 1);
    slot.limitLevelColor = Kestrel::Engine::Color(0, 0, 1, 1);
    auto stage = std::make_shared<Stages::CurrentStageProvider>();
    stage->SetStage(row.stage);
    // The stage has to be known before the look is set, since it decides between the home and the
    // away message. The first argument can be null because no test here presses the hint.
    slot.SetRouting(nullptr, stage);

    slot.SetVisualData({row.isMaxLevel, nullptr, 3, {}, 0});
    EXPECT_TRUE(slot.upgradeDescription->ActiveSelf());
    EXPECT_EQ(slot.description.StringReference().Entry(), Kestrel::Engine::TableEntryReference(row.entry));
    EXPECT_EQ(slot.description.StringReference().Arguments(), row.arguments);
    EXPECT_EQ(slot.descriptionText->GetColor(), row.colourOfMax ? slot.maxLevelColor : slot.limitLevelColor);
    EXPECT_EQ(slot.descriptionButton->GetGameObject().ActiveSelf(), row.hintButton);
    EXPECT_FALSE(slot.button->GetGameObject().ActiveSelf());

    // A later look with a price hides the hint again.
    slot.SetVisualData({false, nullptr, 3, {}, 5});
    // In the {4} rows index 5 satisfies the required 1, so the look becomes Upgrade. The {2, 3}
    // rows still lack key 4 at level 3 and show the limit, which has no hint either.
    EXPECT_FALSE(slot.descriptionButton->GetGameObject().ActiveSelf());
}

// A required index of 1 is shown to the player as level 2, hence the argument {2}. Both
// workshop-level rows differ only in the stage, which changes the message and whether the hint
// button appears.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkshopSlotDescriptionTest,
    ::testing::Values(DescriptionCase{"Max", {2, 3}, 0, true, "LOC_1", "MAX", {}, true, false},
                      DescriptionCase{"Limit", {2, 3}, 0, false, "LOC_1", "LIMIT", {}, false, false},
                      DescriptionCase{"WorkshopLevelAway", {4}, 1, false, "LOC_1", "LEVEL_ICON", {2}, false, true},
                      DescriptionCase{"WorkshopLevelAtHome", {4}, 1, false, "LOC_HOME", "LEVEL", {2}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The route is absolute, so it works from any place in the interface. Its steps are compared in
// order, from the home down to the upgrade.
TEST(WorkshopSlotRouteTest, TheHintLeadsToTheHomeWorkshopsUpgrade) {
    const Ui::RouterData route = BaseWorkshopRecipeSlot::WorkshopRoute();
    EXPECT_FALSE(route.IsRelative);
    const std::vector<Ui::MatchBuildData> steps{{typeid(Ui::NameMatcher), "Home"},
                                                {typeid(Ui::NameMatcher), "CARRIAGE_WORKSHOP"},
                                                {typeid(Ui::NameMatcher), "Upgrade"}};
    EXPECT_EQ(route.Steps(), steps);
}

TEST(WorkshopEquipmentAttackTest, RangedDamageCountsEachBuckshotMeleeAddsOnce) {
    Items::EquipmentTemplate::Level level;
    level.bonus.attack = 5;
    auto ranged = std::make_shared<Combat::RangeWeaponModification>();
    ranged->damage = 10;
    ranged->attachments = {std::make_shared<Combat::BuckshotAttachment>(3)};
    level.modifications = {ranged};
    // The bonus is added before multiplying: (10 + 5) × 3 = 45. Without the attachment a single
    // projectile counts, giving 15.
    EXPECT_EQ(EquipmentWorkshopWindow::GetEquipmentAttack(level), 45);
    ranged->attachments.clear();
    EXPECT_EQ(EquipmentWorkshopWindow::GetEquipmentAttack(level), 15);
    auto melee = std::make_shared<Combat::MeleeWeaponModification>();
    melee->damage = 7;
    level.modifications = {melee};
    // Melee has no projectile count, so damage and bonus are added once: 7 + 5 = 12.
    EXPECT_EQ(EquipmentWorkshopWindow::GetEquipmentAttack(level), 12);
    level.modifications.clear();
    // Without a weapon modification the result is 0; the bonus of 5 does not count alone.
    EXPECT_EQ(EquipmentWorkshopWindow::GetEquipmentAttack(level), 0);
}

// Slot i begins at i × (100 + 10), so slot 1 covers 110 to 210 and lies fully inside the viewport.
TEST(WorkshopSeenSlotTest, ASlotCountsAsSeenWithThreeQuartersOfItInside) {
    // Slots of 100 with spacing 10 in a viewport of 250: the third (i = 2) shows 30 of its 100.
    EXPECT_TRUE(EquipmentWorkshopWindow::IsSlotVisible(1, 100, 10, 0, 250, 0.75f));
    EXPECT_FALSE(EquipmentWorkshopWindow::IsSlotVisible(2, 100, 10, 0, 250, 0.75f));
    // The view now covers 45 to 295 and slot 2 covers 220 to 320, so 75 of its 100 show. That is
    // exactly the threshold of 0.75, which counts as seen.
    EXPECT_TRUE(EquipmentWorkshopWindow::IsSlotVisible(2, 100, 10, 45, 250, 0.75f)) << "scrolled by 45";
}

}  // namespace
}  // namespace Cobbleton::Testing
