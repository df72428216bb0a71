/*
 * Checks the migration of saved JSON from data version 1 to 8, both as a whole chain through
 * DataVersionPatcher and one step at a time through Step. Patches change a snapshot in place, so
 * each case parses its own from a literal and then reads the members back. A patch either finishes
 * and stamps the new version, or throws an InvalidOperationException that names the patch and the
 * member path and leaves the snapshot as it was. Version1 and Version8 are a matched pair: a
 * change to what a patch writes has to be reflected in Version8.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/patches/SaveDataPatches.h"
#include "core/storage/DataVersionPatcher.h"
#include "core/storage/DataVersionSettings.h"
#include "core/storage/PatchTypes.h"
#include "core/storage/Snapshot.h"
#include "platform/base/Exceptions.h"

namespace Cobbleton::App {
namespace {

using Kestrel::DataVersionString;
using Kestrel::Snapshot;

std::shared_ptr<Snapshot> Parse(const std::string& text) {
    return Snapshot::Create(text, Kestrel::Json::StorageSettings);
}

// Member order is not part of the format: compare as plain JSON.
nlohmann::json Plain(const Snapshot& snapshot) {
    // nlohmann::json sorts object keys, so going through text drops the member order. The order of
    // array elements still counts.
    return nlohmann::json::parse(snapshot.Entries().dump());
}

// Ids "ID1", "ID2", ... so that results are exact.
std::shared_ptr<Patch_4_to_5> CountingPatch_4_to_5() {
    // The lambda holds the counter through a shared pointer, so copies of the function go on
    // counting together, while each new patch starts again at ID1. The positions still come from
    // the real randomizer.
    auto next = std::make_shared<int>(0);
    return std::make_shared<Patch_4_to_5>([next] { return "ID" + std::to_string(++*next); },
                                          std::make_shared<Ecs::Randomizer::PositionRandomizer>());
}

// Runs one step through BasePatch::Patch, as the patcher does.
void Step(Kestrel::BasePatch& patch, Snapshot& snapshot, const char* from, const char* to) {
    patch.Patch(snapshot, DataVersionString::Create(from), DataVersionString::Create(to));
}

// The values are picked to show each rule. Repeated kills (e1, e2, e1) must turn into counts, and
// repeated objectIds must collapse for the build-object quest but stay for the gather quest. The
// target radius of 0 leaves the randomizer no room, so the pickup position can be compared
// exactly.
const char* const Version1 = R"({
  "data-version": {"dataVersion": "1"},
  "LOC_1": {"state": {
    "tiles": [
      {"id": "Tile_1", "worldObjectStates": [
        {"id": "a", "handlers": [{"id": "h", "isPerformed": false, "conditions": [
          {"type": "kill_enemy", "killed": ["e1", "e2", "e1"]},
          {"type": "get_to_tile", "tile": "Tile_2"}]}]}]},
      {"id": "Tile_2", "worldObjectStates": [{"id": "b"}]}],
    "pickups": [{"id": "WOOD", "targetOrigin": {"origin": {"x": 1000, "y": 0, "z": 2000}, "radius": 0},
                 "sourceOrigin": {"origin": {"x": 0, "y": 0, "z": 0}, "radius": 1}}]}},
  "player-state": {"unit": {
    "equipment": [{"id": "EQUIP_GUN", "model": "EQUIP_GUN", "isNew": true},
                  {"id": "EQUIP_AXE", "model": "EQUIP_AXE", "isNew": false}],
    "previouslyAddedEquipmentIds": ["EQUIP_GUN", "EQUIP_AXE"]}},
  "quest-state": {"questStates": {"LOC_1": {"quests": [
    {"id": "q1", "type": "build-object", "completionProgress": {"objectIds": ["s", "s", "t", "s"]}},
    {"id": "q2", "type": "gather", "completionProgress": {"objectIds": ["x", "x"]}}]}}}
})";

// The level has moved under "stages", and the object states of both tiles are joined in one list
// in tile order. EQUIP_GUN has become EQUIP_PISTOL in the id, the model and the list of added
// equipment. isNew keeps its old value per item, while isNewInWorkshop is true for both. The quest
// type "build-object" keeps its spelling, because only types inside "conditions" are renamed.
const char* const Version8 = R"({
  "data-version": {"dataVersion": "8"},
  "player-state": {"unit": {
    "equipment": [{"id": "EQUIP_PISTOL", "model": "EQUIP_PISTOL", "visual": {"isNew": true, "isNewInWorkshop": true}},
                  {"id": "EQUIP_AXE", "model": "EQUIP_AXE", "visual": {"isNew": false, "isNewInWorkshop": true}}],
    "previouslyAddedEquipmentIds": ["EQUIP_PISTOL", "EQUIP_AXE"]}},
  "quest-state": {"questStates": {"LOC_1": {"quests": [
    {"id": "q1", "type": "build-object", "completionProgress": {"objectIds": ["s", "t"]}},
    {"id": "q2", "type": "gather", "completionProgress": {"objectIds": ["x", "x"]}}]}}},
  "stages": {"isDirectory": true, "LOC_1": {"state": {
    "type": "exploration",
    "tiles": [{"id": "Tile_1"}, {"id": "Tile_2"}],
    "pickups": [{"id": "WOOD", "uniqueId": "ID1", "position": {"x": 1000, "y": 500, "z": 2000}}],
    "worldObjectStates": [
      {"id": "a", "handlers": [{"id": "h", "isPerformed": false, "conditions": [
        {"type": "killEnemy", "killed": {"e1": 2, "e2": 1}},
        {"type": "getToTile", "tile": "Tile_2"}]}]},
      {"id": "b"}]}}}
})";

Kestrel::DataVersionSettings AllPatches() {
    Kestrel::DataVersionSettings settings;
    settings.dataVersion = "8";
    // The steps form an unbroken chain from 1 to 8, each starting at the version where the one
    // before it ends.
    settings.patches = {std::make_shared<Patch_1_to_2>(), std::make_shared<Patch_2_to_3>(),
                        std::make_shared<Patch_3_to_4>(), CountingPatch_4_to_5(),
                        std::make_shared<Patch_5_to_6>(), std::make_shared<Patch_6_to_7>(),
                        std::make_shared<Patch_7_to_8>()};
    return settings;
}

TEST(SaveDataPatchesTest, AVersionOneSaveMigratesToItsVersionEightForm) {
    auto settings = std::make_shared<Kestrel::DataVersionSettings>(AllPatches());
    Kestrel::DataVersionPatcher patcher(settings, DataVersionString::Create("8"));
    auto snapshot = Parse(Version1);
    patcher.Patch(*snapshot);
    // The comparison takes in "data-version" too, so it also proves that the run stamped the final
    // version.
    EXPECT_EQ(Plain(*snapshot), Plain(*Parse(Version8)));
}

TEST(SaveDataPatchesTest, AFailingStepInTheChainLeavesTheWholeSnapshotAsItWas) {
    auto settings = std::make_shared<Kestrel::DataVersionSettings>(AllPatches());
    Kestrel::DataVersionPatcher patcher(settings, DataVersionString::Create("8"));
    // Steps 1 and 2 succeed; 3 to 4 fails on the missing player state.
    auto snapshot = Parse(R"({"data-version": {"dataVersion": "1"},
                              "LOC_1": {"state": {"tiles": [{"worldObjectStates": [{"id": "a"}]}]}}})");
    // The first two steps have already rewritten data when the third throws, so the patcher must
    // undo finished steps as well as the failing one. The version must read 1 again.
    const auto before = Plain(*snapshot);
    try {
        patcher.Patch(*snapshot);
        ADD_FAILURE() << "the run should fail";
    } catch (const Kestrel::InvalidOperationException& error) {
        EXPECT_EQ(std::string(error.what()), "Patch_3_to_4: the member \"player-state\" is missing");
    }
    EXPECT_EQ(Plain(*snapshot), before);
}

TEST(SaveDataPatchesTest, ReleaseCandidateStepsAfterTheSnapshotsOwnRun) {
    const char* const input = R"({"data-version": {"dataVersion": "4-rc0"},
      "stages": {"isDirectory": true, "LOC_1": {"state": {"pickups": [
        {"id": "P", "targetOrigin": {"origin": {"x": 0, "y": 0, "z": 0}, "radius": 2}}]}}},
      "quest-state": {"questStates": {"LOC_1": {"quests": [
        {"type": "build-object", "completionProgress": {"objectIds": ["a", "a"]}}]}}}})";
    struct Case {
        const char* from;
        bool pickupsPatched;
        bool questsPatched;
    };
    // The version passed to Step decides what runs, not the "4-rc0" inside the input. The patch
    // has two parts: pickups are converted up to 5-rc0 and quests up to 5-rc1. So 5-rc1 gets only
    // its quests patched and 5-rc2 gets neither, which keeps a part from being applied twice.
    for (const Case& c : {Case{"4", true, true}, Case{"5-rc0", true, true}, Case{"5-rc1", false, true},
                          Case{"5-rc2", false, false}}) {
        auto snapshot = Parse(input);
        auto patch = CountingPatch_4_to_5();
        Step(*patch, *snapshot, c.from, "5");
        const auto& pickup = snapshot->Value("stages")["LOC_1"]["state"]["pickups"][0];
        EXPECT_EQ(pickup.contains("uniqueId"), c.pickupsPatched) << c.from;
        EXPECT_EQ(!pickup.contains("targetOrigin"), c.pickupsPatched) << c.from;
        const auto& ids = snapshot->Value("quest-state")["questStates"]["LOC_1"]["quests"][0]["completionProgress"]["objectIds"];
        EXPECT_EQ(ids.size(), c.questsPatched ? 1u : 2u) << c.from;
        // The version is stamped even when neither part had anything to do.
        EXPECT_EQ(snapshot->Value("data-version")["dataVersion"], "5") << c.from;
    }
}

TEST(SaveDataPatchesTest, APickupLandsAroundItsOriginLiftedHalfAMetre) {
    auto snapshot = Parse(R"({"data-version": {"dataVersion": "4"},
      "stages": {"isDirectory": true,
        "LOC_2": {"state": {"pickups": [
          {"id": "P", "targetOrigin": {"origin": {"x": 3000, "y": 1000, "z": -2000}, "radius": 2},
           "sourceOrigin": {}}]}},
        "LOC_3": {"state": {}}, "LOC_4": {}, "HOME": {"state": {"pickups": [{"id": "untouched"}]}}},
      "quest-state": {"questStates": {}}})");
    auto patch = CountingPatch_4_to_5();
    // Levels without pickups (LOC_3) or without a state (LOC_4) are passed over without an error.
    // HOME does have a pickup, but it must come out unchanged, with no id or position added.
    Step(*patch, *snapshot, "4", "5");
    const auto& stages = snapshot->Value("stages");
    const auto& pickup = stages["LOC_2"]["state"]["pickups"][0];
    EXPECT_EQ(pickup["uniqueId"], "ID1");
    EXPECT_FALSE(pickup.contains("sourceOrigin"));
    // Coordinates are whole thousandths of a metre, so the lift of half a metre turns 1000 into
    // 1500.
    EXPECT_EQ(pickup["position"]["y"], 1500);
    // x and z are random, so only the distance from the origin is checked. The extra 1e-3 allows
    // for rounding to whole thousandths.
    const double dx = (pickup["position"]["x"].get<int>() - 3000) / 1000.0;
    const double dz = (pickup["position"]["z"].get<int>() + 2000) / 1000.0;
    EXPECT_LE(std::hypot(dx, dz), 3.0 + 1e-3);  // ring of radius 1 with a tube of 2
    EXPECT_EQ(stages["HOME"]["state"]["pickups"][0], Kestrel::Json::OrderedJson({{"id", "untouched"}}));
}

TEST(SaveDataPatchesTest, KillCountsPerEnemyAndMissingLevelsAreSkipped) {
    auto snapshot = Parse(R"({"data-version": {"dataVersion": "6"},
      "stages": {"isDirectory": true,
        "LOC_1": {"state": {"worldObjectStates": [{"id": "none"}, {"handlers": [{"id": "no conditions"},
          {"conditions": [{"type": "kill_enemy", "killed": ["a", "b", "a"]},
                          {"type": "signal", "killed": ["a"]}]}]}]}},
        "LOC_2": {}, "LOC_3": {"state": {}}}})");
    Patch_6_to_7 patch;
    // This step runs before the renaming in 7 to 8, so it has to look for the old spelling
    // "kill_enemy". There a, b, a becomes a: 2 and b: 1, while the "signal" condition keeps its
    // array. Objects without handlers and handlers without conditions are skipped.
    Step(patch, *snapshot, "6", "7");
    const auto& conditions = snapshot->Value("stages")["LOC_1"]["state"]["worldObjectStates"][1]["handlers"][1]["conditions"];
    EXPECT_EQ(Kestrel::Json::OrderedJson(conditions[0]["killed"]), Kestrel::Json::OrderedJson({{"a", 2}, {"b", 1}}));
    EXPECT_EQ(conditions[1]["killed"], Kestrel::Json::OrderedJson::array({"a"}));
}

TEST(SaveDataPatchesTest, ConditionTypesAreRenamedAtAnyDepthOnlyWhenKnownStrings) {
    auto snapshot = Parse(R"({"data-version": {"dataVersion": "7"},
      "quest-state": {"deep": [{"x": {"conditions": [{"type": "quest_complete"}, {"type": "unknown_kind"},
                                                     {"type": 3}, {"no": "type"}, 5]}}]},
      "other": {"conditions": {"first": {"type": "craft-started"}, "second": {"type": "build_object",
                  "conditions": [{"type": "turret_usage"}]}},
                "type": "kill_enemy"}})");
    Patch_7_to_8 patch;
    // The patch searches the whole snapshot, whatever the section is called, and takes
    // "conditions" as an array or as an object of named entries. Names are looked up rather than
    // converted by rule, so "unknown_kind" does not become camel case. A type that is a number, an
    // entry without a type and an entry that is no object must all pass without an error.
    Step(patch, *snapshot, "7", "8");
    const auto& deep = snapshot->Value("quest-state")["deep"][0]["x"]["conditions"];
    EXPECT_EQ(deep[0]["type"], "questComplete");
    EXPECT_EQ(deep[1]["type"], "unknown_kind");
    EXPECT_EQ(deep[2]["type"], 3);
    const auto& other = snapshot->Value("other");
    EXPECT_EQ(other["conditions"]["first"]["type"], "craftStarted");
    EXPECT_EQ(other["conditions"]["second"]["type"], "buildObject");
    EXPECT_EQ(other["conditions"]["second"]["conditions"][0]["type"], "turretUsage");
    EXPECT_EQ(other["type"], "kill_enemy");  // not inside a "conditions" member
}

TEST(SaveDataPatchesTest, AMissingMemberFailsNamingThePatchAndLeavesTheSnapshot) {
    struct Case {
        std::shared_ptr<Kestrel::BasePatch> patch;
        const char* from;
        const char* to;
        const char* snapshot;
        const char* message;
    };
    // Paths in the messages write [] for an array element and give no index. Several cases fail
    // only after some work: in the first LOC_1 is well formed and LOC_2 lacks its tiles, and in
    // the last the first condition can be converted before the second turns out to have no type.
    // In the fifth the empty "stages" is accepted and the quests fail.
    const Case cases[] = {
        {std::make_shared<Patch_1_to_2>(), "1", "2",
         R"({"data-version": {"dataVersion": "1"}, "LOC_1": {"state": {"tiles": [{"worldObjectStates": []}]}},
             "LOC_2": {"state": {}}})",
         "Patch_1_to_2: the member \"LOC_2/state/tiles\" is missing"},
        {std::make_shared<Patch_3_to_4>(), "3", "4",
         R"({"data-version": {"dataVersion": "3"}, "LOC_1": {"state": {}}, "stages": {"isDirectory": true},
             "player-state": {"unit": {"equipment": []}}})",
         "Patch_3_to_4: the member \"stages\" is there already"},
        {std::make_shared<Patch_3_to_4>(), "3", "4",
         R"({"data-version": {"dataVersion": "3"}, "LOC_1": {"state": {}}, "player-state": {"unit": {}}})",
         "Patch_3_to_4: the member \"player-state/unit/equipment\" is missing"},
        {CountingPatch_4_to_5(), "4", "5",
         R"({"data-version": {"dataVersion": "4"},
             "stages": {"LOC_1": {"state": {"pickups": [{"targetOrigin": {"radius": 1}}]}}}})",
         "Patch_4_to_5: the member \"stages/LOC_1/state/pickups[]/targetOrigin/origin\" is missing"},
        {CountingPatch_4_to_5(), "4", "5",
         R"({"data-version": {"dataVersion": "4"}, "stages": {}, "quest-state": {"questStates": {"LOC_1": {}}}})",
         "Patch_4_to_5: the member \"quest-state/questStates/LOC_1/quests\" is missing"},
        {std::make_shared<Patch_6_to_7>(), "6", "7",
         R"({"data-version": {"dataVersion": "6"}, "stages": {"LOC_1": {"state": {"worldObjectStates": [
             {"handlers": [{"conditions": [{"type": "kill_enemy", "killed": ["a"]}, {"killed": []}]}]}]}}}})",
         "Patch_6_to_7: the member \"stages/LOC_1/state/worldObjectStates[]/handlers[]/conditions[]/type\" is missing"},
    };
    for (const Case& c : cases) {
        auto snapshot = Parse(c.snapshot);
        // This is a full copy, so later changes to the snapshot cannot reach it.
        const auto before = snapshot->Entries();
        try {
            Step(*c.patch, *snapshot, c.from, c.to);
            // ADD_FAILURE does not leave the test, so the snapshot is still compared and the other
            // cases still run.
            ADD_FAILURE() << c.message;
        } catch (const Kestrel::InvalidOperationException& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_EQ(snapshot->Entries(), before) << c.message;
    }
}

TEST(SaveDataPatchesTest, EditorDataNamesEveryPatchClass) {
    // Patches are created by class name, so they have to be registered before the first
    // CreatePatch.
    RegisterSaveDataPatches();
    struct Case {
        const char* name;
        int from;
        int to;
    };
    for (const Case& c : {Case{"Patch_1_to_2", 1, 2}, Case{"Patch_2_to_3", 2, 3}, Case{"Patch_3_to_4", 3, 4},
                          Case{"Patch_4_to_5", 4, 5}, Case{"Patch_5_to_6", 5, 6}, Case{"Patch_6_to_7", 6, 7},
                          Case{"Patch_7_to_8", 7, 8}, Case{"Patch_X_to_Y", 0, 0}}) {
        const auto patch = Kestrel::CreatePatch(c.name);
        // The assertion ends the test here, since the next lines would use a null patch.
        ASSERT_NE(patch, nullptr) << c.name;
        EXPECT_EQ(patch->FromDataVersion(), c.from) << c.name;
        EXPECT_EQ(patch->ToDataVersion(), c.to) << c.name;
    }
    // An unknown name gives null instead of an exception.
    EXPECT_EQ(Kestrel::CreatePatch("Patch_8_to_9"), nullptr);
}

}  // namespace
}  // namespace Cobbleton::App
