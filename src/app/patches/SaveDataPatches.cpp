/*
 * Rewrites saved snapshots from one format version to the next, working directly on their JSON. A
 * full patch does its work in one call, while the others run the numbered steps that RunsStep
 * admits. Members the old format must have are fetched through Reader, which throws with their
 * path; those that may be absent go through Find, which gives null. The order of the patches
 * matters: the later ones look for stages in the "stages" folder that Patch_3_to_4 builds, and for
 * condition names as they were before Patch_7_to_8.
 */
#include "app/patches/SaveDataPatches.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/storage/PatchTypes.h"
#include "core/storage/Snapshot.h"
#include "platform/base/Exceptions.h"
#include "world/uniqueid/UniqueIdGenerator.h"

namespace Cobbleton::App {
namespace {

using Json = Kestrel::Json::OrderedJson;
using Kestrel::InvalidOperationException;

// Tells stages from other members beside them, such as the folder's own "isDirectory".
constexpr std::string_view StagePrefix = "LOC_";
constexpr std::string_view StagesFolder = "stages";

bool IsStageKey(std::string_view key) {
    return key.starts_with(StagePrefix);
}

// Reads members that the format guarantees; a missing one names the patch and where it was looked for.
class Reader {
public:
    // Keeps a view, so the text must outlive the reader; the patches pass string literals.
    explicit Reader(std::string_view patch) : patch_(patch) {}

    // The text in where is the parent's path and serves the message only. The result refers into
    // parent, so later changes to parent can make it invalid.
    Json& Member(Json& parent, std::string_view key, const std::string& where) const {
        if (!parent.is_object() || !parent.contains(key)) {
            Fail(where + "/" + std::string(key), "is missing");
        }
        return parent[std::string(key)];
    }

    Json& Array(Json& parent, std::string_view key, const std::string& where) const {
        Json& value = Member(parent, key, where);
        if (!value.is_array()) {
            Fail(where + "/" + std::string(key), "is not an array");
        }
        return value;
    }

    Json& Object(Json& parent, std::string_view key, const std::string& where) const {
        Json& value = Member(parent, key, where);
        if (!value.is_object()) {
            Fail(where + "/" + std::string(key), "is not an object");
        }
        return value;
    }

    // Looks at the top level of the snapshot, so the key alone is the path.
    Json& Entry(Kestrel::Snapshot& snapshot, const std::string& key) const {
        if (!snapshot.Has(key)) {
            Fail(key, "is missing");
        }
        Json& value = snapshot.Value(key);
        if (!value.is_object()) {
            Fail(key, "is not an object");
        }
        return value;
    }

    // Tests the stored type and not the value, so 2.0 is refused.
    std::int32_t Int(Json& parent, std::string_view key, const std::string& where) const {
        Json& value = Member(parent, key, where);
        if (!value.is_number_integer()) {
            Fail(where + "/" + std::string(key), "is not a whole number");
        }
        return value.get<std::int32_t>();
    }

    // Takes whole numbers too: a radius saved as 2 reads as 2.0.
    float Float(Json& parent, std::string_view key, const std::string& where) const {
        Json& value = Member(parent, key, where);
        if (!value.is_number()) {
            Fail(where + "/" + std::string(key), "is not a number");
        }
        return value.get<float>();
    }

    // A snapshot without the folder gives, for example: Patch_4_to_5: the member "stages" is
    // missing.
    [[noreturn]] void Fail(const std::string& path, std::string_view problem) const {
        throw InvalidOperationException(fmt::format("{}: the member \"{}\" {}", patch_, path, problem));
    }

private:
    std::string_view patch_;
};

// An optional member; null when the parent is no object or lacks it.
Json* Find(Json& parent, std::string_view key) {
    if (!parent.is_object()) {
        return nullptr;
    }
    const auto found = parent.find(key);
    return found == parent.end() ? nullptr : &*found;
}

// Accepts null, so a result of Find can be passed straight in; an absent member or one that is no
// string does not match.
bool IsText(const Json* value, std::string_view text) {
    return value != nullptr && value->is_string() && value->get_ref<const std::string&>() == text;
}

// Walks arrays and objects to any depth and renames the "type" of the entries directly under a
// member named "conditions". A "type" elsewhere is left alone.
void RenameConditions(Json& value, const std::map<std::string, std::string, std::less<>>& changes) {
    if (value.is_array()) {
        for (auto& item : value) {
            RenameConditions(item, changes);
        }
        return;
    }
    if (!value.is_object()) {
        return;
    }
    for (auto& [key, member] : value.items()) {
        // Conditions may be a list or an object; the loop goes over the values in both cases.
        if (key == "conditions" && (member.is_array() || member.is_object())) {
            for (auto& condition : member) {
                Json* type = Find(condition, "type");
                if (type == nullptr || !type->is_string()) {
                    continue;
                }
                // Types missing from the table stay as they are. None of the new names is also an
                // old one, so a second pass changes nothing.
                const auto renamed = changes.find(type->get_ref<const std::string&>());
                if (renamed != changes.end()) {
                    *type = renamed->second;
                }
            }
        }
        // Descends into the conditions as well, which may hold further conditions.
        RenameConditions(member, changes);
    }
}

}  // namespace

// Moves the world objects from the tiles up to their stage: tiles with [a, b] and [c] leave the
// state one list [a, b, c], in tile order. A tile without its list makes the patch throw.
void Patch_1_to_2::ApplyFullPatch(Kestrel::Snapshot& snapshot) {
    const Reader read("Patch_1_to_2");
    for (const auto& key : snapshot.Keys()) {
        if (!IsStageKey(key)) {
            continue;
        }
        Json& state = read.Object(read.Entry(snapshot, key), "state", key);
        Json states = Json::array();
        for (auto& tile : read.Array(state, "tiles", key + "/state")) {
            for (auto& item : read.Array(tile, "worldObjectStates", key + "/state/tiles[]")) {
                states.push_back(item);
            }
            // Comes after the inner loop, which still reads the list.
            tile.erase("worldObjectStates");
        }
        state["worldObjectStates"] = std::move(states);
    }
}

// Gathers the stages into one folder entry, then renames a piece of equipment and moves each
// item's "isNew" mark into a new "visual" member.
void Patch_3_to_4::ApplyFullPatch(Kestrel::Snapshot& snapshot) {
    const Reader read("Patch_3_to_4");
    // Tested first, so a snapshot that has the folder is refused before any change.
    if (snapshot.Has(std::string(StagesFolder))) {
        read.Fail(std::string(StagesFolder), "is there already");
    }
    Json folder = Json::object();
    folder["isDirectory"] = true;
    for (const auto& key : snapshot.Keys()) {
        if (!IsStageKey(key)) {
            continue;
        }
        // A copy, because Remove takes away the entry that a reference would point to.
        Json entry = read.Entry(snapshot, key);
        read.Object(entry, "state", key)["type"] = "exploration";
        snapshot.Remove(key);
        folder[key] = std::move(entry);
    }
    snapshot.Add(std::string(StagesFolder), std::move(folder));

    Json& unit = read.Object(read.Entry(snapshot, "player-state"), "unit", "player-state");
    for (auto& item : read.Array(unit, "equipment", "player-state/unit")) {
        if (!item.is_object()) {
            read.Fail("player-state/unit/equipment[]", "is not an object");
        }
        // The id alone decides; the model is overwritten whatever it held.
        if (IsText(Find(item, "id"), "EQUIP_GUN")) {
            item["id"] = "EQUIP_PISTOL";
            item["model"] = "EQUIP_PISTOL";
        }
        // An item saved without the mark was not new.
        Json* mark = Find(item, "isNew");
        // Taken out before the erase, which destroys what mark points to.
        Json isNew = mark != nullptr ? std::move(*mark) : Json(false);
        item.erase("isNew");
        // The workshop mark is true for each item, even one whose "isNew" is false.
        item["visual"] = Json{{"isNew", std::move(isNew)}, {"isNewInWorkshop", true}};
    }
    // These ids must follow the rename to go on matching the equipment. Unlike the equipment, the
    // list may be absent.
    if (Json* added = Find(unit, "previouslyAddedEquipmentIds"); added != nullptr && added->is_array()) {
        for (auto& id : *added) {
            if (IsText(&id, "EQUIP_GUN")) {
                id = "EQUIP_PISTOL";
            }
        }
    }
}

// Uses generated ids and a randomizer of its own, so two runs on one save can differ; the other
// constructor takes both from the caller.
Patch_4_to_5::Patch_4_to_5()
    : Patch_4_to_5([] { return Ecs::UniqueId::UniqueIdGenerator::CreateSimpleGuid(5); },
                   std::make_shared<Ecs::Randomizer::PositionRandomizer>()) {}

Patch_4_to_5::Patch_4_to_5(IdSource ids, std::shared_ptr<Ecs::Randomizer::PositionRandomizer> positions)
    : ids_(std::move(ids)), positions_(std::move(positions)) {}

// One call can run both steps. They touch different entries, the first the stages and the second
// the quests.
void Patch_4_to_5::ApplyRcPatch(Kestrel::Snapshot& snapshot, int rcVersion) {
    if (RunsStep(1, rcVersion)) {
        PatchToRc1(snapshot);
    }
    if (RunsStep(2, rcVersion)) {
        PatchToRc2(snapshot);
    }
}

// Gives each pickup an id and a final position in place of its origin and radius. Stages without
// pickups are skipped, but a pickup without its target origin makes the patch throw.
void Patch_4_to_5::PatchToRc1(Kestrel::Snapshot& snapshot) {
    using Kestrel::Engine::Vector3;
    const Reader read("Patch_4_to_5");
    for (auto& [key, stage] : read.Entry(snapshot, std::string(StagesFolder)).items()) {
        if (!IsStageKey(key)) {
            continue;
        }
        Json* state = Find(stage, "state");
        Json* pickups = state == nullptr ? nullptr : Find(*state, "pickups");
        if (pickups == nullptr) {
            continue;
        }
        const std::string where = "stages/" + key + "/state/pickups[]";
        for (auto& pickup : *pickups) {
            Json& target = read.Object(pickup, "targetOrigin", where);
            Json& originValue = read.Object(target, "origin", where + "/targetOrigin");
            const std::string at = where + "/targetOrigin/origin";
            const Kestrel::IntTriplet compact{read.Int(originValue, "x", at), read.Int(originValue, "y", at),
                                              read.Int(originValue, "z", at)};
            const float radius = read.Float(target, "radius", where + "/targetOrigin");
            // The saved whole numbers are a compact form; the sums need the unpacked vector, and
            // the result is packed again below.
            const Vector3 origin = formatter_.DeserializeVector3<Vector3>(compact);
            // For a radius of 2 the randomizer gets the bounds 1 and 2, and the point it returns
            // is then raised by 0.5 in y.
            const Vector3 position =
                positions_->GetRandomPosition(origin, radius * 0.5f, radius) + Vector3(0.0f, 0.5f, 0.0f);
            const Kestrel::IntTriplet landed = formatter_.Serialize(position);
            // Adding members may move those already there, so target and originValue, which refer
            // into pickup, are not used from here on.
            pickup["uniqueId"] = ids_();
            pickup["position"] = Json{{"x", landed.x}, {"y", landed.y}, {"z", landed.z}};
            pickup.erase("targetOrigin");
            pickup.erase("sourceOrigin");
        }
    }
}

// Removes repeated object ids from "build-object" quests: ["a", "b", "a"] becomes ["a", "b"], each
// id keeping its first place.
void Patch_4_to_5::PatchToRc2(Kestrel::Snapshot& snapshot) {
    const Reader read("Patch_4_to_5");
    Json& questStates = read.Object(read.Entry(snapshot, "quest-state"), "questStates", "quest-state");
    for (auto& [location, value] : questStates.items()) {
        const std::string where = "quest-state/questStates/" + location;
        for (auto& quest : read.Array(value, "quests", where)) {
            Json* progress = Find(quest, "completionProgress");
            // Decides before "objectIds" is demanded, as other quests need not have it.
            if (progress == nullptr || !progress->is_object() || !IsText(Find(quest, "type"), "build-object")) {
                continue;
            }
            Json& ids = read.Array(*progress, "objectIds", where + "/quests[]/completionProgress");
            Json distinct = Json::array();
            for (const auto& id : ids) {
                if (std::find(distinct.begin(), distinct.end(), id) == distinct.end()) {
                    distinct.push_back(id);
                }
            }
            // The name ids refers to the saved array, so this writes the result back into the
            // quest.
            ids = std::move(distinct);
        }
    }
}

void Patch_6_to_7::ApplyRcPatch(Kestrel::Snapshot& snapshot, int rcVersion) {
    if (RunsStep(1, rcVersion)) {
        PatchToRc1(snapshot);
    }
}

// Turns the list of killed ids into a count for each: ["wolf", "bear", "wolf"] becomes {"wolf": 2,
// "bear": 1}. The new form is no array, so a second run over the same condition would throw.
void Patch_6_to_7::PatchToRc1(Kestrel::Snapshot& snapshot) {
    const Reader read("Patch_6_to_7");
    for (auto& [key, stage] : read.Entry(snapshot, std::string(StagesFolder)).items()) {
        if (!IsStageKey(key)) {
            continue;
        }
        Json* state = Find(stage, "state");
        Json* objects = state == nullptr ? nullptr : Find(*state, "worldObjectStates");
        if (objects == nullptr) {
            continue;
        }
        const std::string where = "stages/" + key + "/state/worldObjectStates[]/handlers[]/conditions[]";
        for (auto& object : *objects) {
            Json* handlers = Find(object, "handlers");
            if (handlers == nullptr) {
                continue;
            }
            for (auto& handler : *handlers) {
                Json* conditions = Find(handler, "conditions");
                if (conditions == nullptr) {
                    continue;
                }
                for (auto& condition : *conditions) {
                    // Each condition must have a type, though just one type is changed. This is
                    // the old spelling, which Patch_7_to_8 turns into "killEnemy", so this step
                    // has to run before it.
                    if (!IsText(&read.Member(condition, "type", where), "kill_enemy")) {
                        continue;
                    }
                    Json counts = Json::object();
                    for (const auto& id : read.Array(condition, "killed", where)) {
                        if (!id.is_string()) {
                            read.Fail(where + "/killed[]", "is not an id");
                        }
                        const auto& text = id.get_ref<const std::string&>();
                        // An id met for the first time starts from 0.
                        counts[text] = counts.value(text, 0) + 1;
                    }
                    // Waits for the end of the loop, since it replaces the array being read.
                    condition["killed"] = std::move(counts);
                }
            }
        }
    }
}

// Maps saved condition types to their new names. The lookup is exact, so the hyphen in
// "craft-started" matters as much as the underscores in the others.
Patch_7_to_8::Patch_7_to_8()
    : conditionChanges_{{"build_object", "buildObject"},
                        {"craft-started", "craftStarted"},
                        {"transformer_item_price", "transformerItemPrice"},
                        {"choice_done", "choiceDone"},
                        {"interaction_duration", "interactionDuration"},
                        {"kill_enemy", "killEnemy"},
                        {"resource_gather", "resourceGather"},
                        {"tiles_building", "tilesBuilding"},
                        {"get_to_tile", "getToTile"},
                        {"turret_usage", "turretUsage"},
                        {"quest_complete", "questComplete"}} {}

void Patch_7_to_8::ApplyRcPatch(Kestrel::Snapshot& snapshot, int rcVersion) {
    if (RunsStep(1, rcVersion)) {
        PatchToRc1(snapshot);
    }
}

// Visits each top-level entry and not just the stages, so conditions are renamed wherever they are
// saved.
void Patch_7_to_8::PatchToRc1(Kestrel::Snapshot& snapshot) {
    for (const auto& key : snapshot.Keys()) {
        RenameConditions(snapshot.Value(key), conditionChanges_);
    }
}

void Patch_X_to_Y::ApplyRcPatch(Kestrel::Snapshot& snapshot, int rcVersion) {
    BasePatch::ApplyRcPatch(snapshot, rcVersion);
}

// Both steps are empty, so running them leaves the snapshot as it was.
void Patch_X_to_Y::PatchToRc1(Kestrel::Snapshot&) {}
void Patch_X_to_Y::PatchToRc2(Kestrel::Snapshot&) {}

// Ties each patch name to a function that makes a new patch object. The names are plain strings,
// so renaming a class does not change them, and a new patch needs a line of its own here.
void RegisterSaveDataPatches() {
    Kestrel::RegisterPatchType("Patch_1_to_2", [] { return std::make_shared<Patch_1_to_2>(); });
    Kestrel::RegisterPatchType("Patch_2_to_3", [] { return std::make_shared<Patch_2_to_3>(); });
    Kestrel::RegisterPatchType("Patch_3_to_4", [] { return std::make_shared<Patch_3_to_4>(); });
    Kestrel::RegisterPatchType("Patch_4_to_5", [] { return std::make_shared<Patch_4_to_5>(); });
    Kestrel::RegisterPatchType("Patch_5_to_6", [] { return std::make_shared<Patch_5_to_6>(); });
    Kestrel::RegisterPatchType("Patch_6_to_7", [] { return std::make_shared<Patch_6_to_7>(); });
    Kestrel::RegisterPatchType("Patch_7_to_8", [] { return std::make_shared<Patch_7_to_8>(); });
    Kestrel::RegisterPatchType("Patch_X_to_Y", [] { return std::make_shared<Patch_X_to_Y>(); });
}

}  // namespace Cobbleton::App
