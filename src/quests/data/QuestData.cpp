/*
 * Reads quest data models and quest chains from JSON. QuestData::ReadJson fills the plain fields
 * and hands each condition member to ReadCondition, which picks the concrete condition class by
 * its "type" name. A condition refers to other models by id, and those are not resolved while
 * reading: a link object is queued through DataAssetLink::Collect and writes the model into the
 * condition's field later, in its Bind. Until then the field is null, so nothing here looks at a
 * referenced model. QuestLocationInitialState::ReadJson reads the chain entries and creates an
 * empty progress record of each named kind. Malformed input ends in Reader::Fail with the path of
 * the member.
 */
#include "quests/data/QuestData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/models/BaseDataModel.h"
#include "platform/engine/scenes/RecordJson.h"
#include "platform/json/Reader.h"
#include "quests/conditions/QuestConditionData.h"
#include "quests/records/QuestProgress.h"

namespace Cobbleton::Quest {

namespace {

using Kestrel::Engine::ReadLocalized;

using Conditions::IConditionData;

// Binds an item model named in a condition into the condition's own field, once the label has
// loaded (the condition holds the model itself, not a link).
class ItemFieldLink final : public Kestrel::DataAssetLink {
public:
    // The target must point into the object held by owner, because the link stores it as a raw
    // pointer and writes through it in Bind. The field argument is the JSON path of the member,
    // not the name of the C++ field.
    ItemFieldLink(std::string id, std::string field, std::shared_ptr<IConditionData> owner,
                  std::shared_ptr<const Items::ItemDataModel>* target)
        : DataAssetLink(std::move(id), std::move(field)), owner(std::move(owner)), target(target) {}

    // Returns false without touching the target when the asset is missing or is not an item model,
    // so a wrong id leaves the field as it was.
    bool Bind(const std::shared_ptr<Kestrel::DataAsset>& asset) override {
        auto typed = std::dynamic_pointer_cast<const Items::ItemDataModel>(asset);
        if (!typed) {
            return false;
        }
        *target = std::move(typed);
        return true;
    }
    std::string ExpectedType() const override { return "ItemDataModel"; }

private:
    // Keeps the field's owner alive as long as the link may write into it.
    std::shared_ptr<IConditionData> owner;
    // Points inside the object that owner holds, so it is valid only together with owner.
    std::shared_ptr<const Items::ItemDataModel>* target;
};

// Queues a link for the id in the named member. An empty id queues nothing and leaves the target
// unset, so an item left out in the data is not an error at this point.
void ReadItemField(const Kestrel::Json::Reader& reader, const char* name, std::shared_ptr<IConditionData> owner,
                   std::shared_ptr<const Items::ItemDataModel>* target) {
    std::string id;
    reader(name, id);
    if (!id.empty()) {
        // The path names the exact member: with the reader at "/completeConditionData" and the
        // name "model" it becomes "/completeConditionData/model".
        Kestrel::DataAssetLink::Collect(
            std::make_shared<ItemFieldLink>(std::move(id), reader.Path() + "/" + name, std::move(owner), target));
    }
}

// Binds a data model of another subsystem, known here by its id only, into a condition's field.
// The label fails when the id names no model.
class ModelFieldLink final : public Kestrel::DataAssetLink {
public:
    // The target may be a field of the condition or an element of one of its vectors. In the
    // second case the vector must not be resized after the link is made, since that would move the
    // element away from the stored address.
    ModelFieldLink(std::string id, std::string field, std::string expected, std::shared_ptr<IConditionData> owner,
                   Conditions::ModelRef* target)
        : DataAssetLink(std::move(id), std::move(field)),
          expected(std::move(expected)),
          owner(std::move(owner)),
          target(target) {}

    // Accepts an asset of any class derived from BaseDataModel, because a ModelRef exposes the id
    // alone. The class named in expected is not compared here; it is passed on through
    // ExpectedType.
    bool Bind(const std::shared_ptr<Kestrel::DataAsset>& asset) override {
        auto typed = std::dynamic_pointer_cast<const App::BaseDataModel>(asset);
        if (!typed) {
            return false;
        }
        *target = std::move(typed);
        return true;
    }
    std::string ExpectedType() const override { return expected; }

private:
    std::string expected;
    // Shared with the condition's other links and with the quest data. It keeps the memory behind
    // target alive until this link is destroyed.
    std::shared_ptr<IConditionData> owner;
    Conditions::ModelRef* target;
};

// The item of the workshop kind: a wearable, and whether it is a tool.
class WearableFieldLink final : public Kestrel::DataAssetLink {
public:
    // Takes the concrete condition class instead of a field address, since one bound item sets two
    // of its fields.
    WearableFieldLink(std::string id, std::string field, std::shared_ptr<Conditions::UpgradeItemConditionData> owner)
        : DataAssetLink(std::move(id), std::move(field)), owner(std::move(owner)) {}

    bool Bind(const std::shared_ptr<Kestrel::DataAsset>& asset) override {
        auto typed = std::dynamic_pointer_cast<const Items::WearableDataModel>(asset);
        if (!typed) {
            return false;
        }
        // Must come before the move below: once typed is moved from it is null, the cast of null
        // gives null, and a tool would be recorded as an ordinary wearable.
        owner->isTool = dynamic_cast<const Items::ToolDataModel*>(typed.get()) != nullptr;
        owner->itemModel = std::move(typed);
        return true;
    }
    std::string ExpectedType() const override { return "WearableDataModel"; }

private:
    // Held as non-const so that Bind can still write, although the quest data sees the same object
    // through a pointer to const.
    std::shared_ptr<Conditions::UpgradeItemConditionData> owner;
};

// A model id ("target": "CAR_WAREHOUSE"; null or absent: unset).
void ReadModelField(const Kestrel::Json::Reader& reader, const char* name, const char* expected,
                    std::shared_ptr<IConditionData> owner, Conditions::ModelRef* target) {
    // Looked up by hand instead of through reader(name, id), so that an unset model (absent or
    // null) is told apart from a member of the wrong type, which fails.
    const auto* member = reader.Find(name);
    if (member == nullptr || member->is_null()) {
        return;
    }
    if (!member->is_string()) {
        // Fails on the member's own reader, so that the error carries the path of the member and
        // not that of the whole condition.
        reader.Member(name, *member).Fail(std::string("ожидается id модели ") + expected);
    }
    std::string id = member->get<std::string>();
    if (!id.empty()) {
        // The link shares ownership of the condition from here on, so the caller may drop its own
        // pointer before the label has finished loading.
        Kestrel::DataAssetLink::Collect(std::make_shared<ModelFieldLink>(
            std::move(id), reader.Path() + "/" + name, expected, std::move(owner), target));
    }
}

// A list of model ids; null or absent: empty.
void ReadModelList(const Kestrel::Json::Reader& reader, const char* name, const char* expected,
                   std::shared_ptr<IConditionData> owner, std::vector<Conditions::ModelRef>& target) {
    const auto* member = reader.Find(name);
    if (member == nullptr || member->is_null()) {
        return;
    }
    const Kestrel::Json::Reader list = reader.Member(name, *member);
    if (!member->is_array()) {
        list.Fail(std::string("ожидается массив id моделей ") + expected);
    }
    // Sized first: each link keeps the address of its element.
    target.assign(member->size(), nullptr);
    // Positions are kept: ["A", "", "B"] gives three elements with links for 0 and 2, and element
    // 1 stays null. Code that walks the list after binding therefore has to expect null entries.
    for (std::size_t i = 0; i < member->size(); ++i) {
        const auto& element = (*member)[i];
        const std::string index = std::to_string(i);
        if (!element.is_string()) {
            list.Member(index, element).Fail(std::string("ожидается id модели ") + expected);
        }
        std::string id = element.get<std::string>();
        if (!id.empty()) {
            // The owner is copied, not moved, because each element's link needs its own share of
            // it; a move would leave the second link with a null owner. The index ends the path,
            // as in "/completeConditionData/enemies/2".
            Kestrel::DataAssetLink::Collect(std::make_shared<ModelFieldLink>(
                std::move(id), list.Path() + "/" + index, expected, owner, &target[i]));
        }
    }
}

// {"itemData": "RES_WOOD", "count": 5}.
void ReadCountedItem(const Kestrel::Json::Reader& reader, const char* name, std::shared_ptr<IConditionData> owner,
                     Items::CountedItem& target) {
    const auto* member = reader.Find(name);
    if (member == nullptr || member->is_null()) {
        return;
    }
    // Made before the type check so that a failure below points at this member.
    const Kestrel::Json::Reader item = reader.Member(name, *member);
    if (!member->is_object()) {
        item.Fail("ожидается {\"itemData\", \"count\"}");
    }
    item("count", target.count);
    // Only the count is final after this call; the item model arrives when its link is bound.
    ReadItemField(item, "itemData", std::move(owner), &target.item);
}

// "Get" or 0, "Change" or 1.
Conditions::ExchangeQuestType ReadExchangeType(const Kestrel::Json::Reader& reader) {
    // An absent or null member means Get, the same value the condition class has by default.
    const auto* member = reader.Find("conditionType");
    if (member == nullptr || member->is_null()) {
        return Conditions::ExchangeQuestType::Get;
    }
    if (member->is_string()) {
        const std::string name = member->get<std::string>();
        if (name == "Get") {
            return Conditions::ExchangeQuestType::Get;
        }
        if (name == "Change") {
            return Conditions::ExchangeQuestType::Change;
        }
    } else if (member->is_number_integer()) {
        // Read as 64 bits and range-checked before the cast, so a number such as 2 goes on to the
        // failure below instead of becoming an enum value without a name.
        const auto value = member->get<std::int64_t>();
        if (value == 0 || value == 1) {
            return static_cast<Conditions::ExchangeQuestType>(value);
        }
    }
    // Nothing is returned after this call, so the function relies on Fail never returning. Unknown
    // strings, other numbers and other JSON types end up here, and the message quotes the
    // offending value.
    reader.Member("conditionType", *member).Fail("ожидается Get (0) или Change (1): " + member->dump());
}

// Creates a condition of class T and queues the link for its single model field, chosen by a
// pointer to member. It returns the concrete type rather than the base, so a caller can go on to
// read further fields, as the "goal" and "level" branches do.
template <class T>
std::shared_ptr<T> WithModel(const Kestrel::Json::Reader& reader, const char* name, const char* expected,
                             Conditions::ModelRef T::*field) {
    auto data = std::make_shared<T>();
    // The same object is passed as the owner and as the holder of the target address, which is
    // what keeps that address valid for the link.
    ReadModelField(reader, name, expected, data, &((*data).*field));
    return data;
}

// A quest condition: {"type": "<class name>", ...fields}; a type this reader does not know fails.
std::shared_ptr<const IConditionData> ReadCondition(const Kestrel::Json::Reader& reader) {
    // A null condition is a null pointer here, not an error. QuestData::ReadJson accepts that for
    // activation and rejects it for completion.
    if (reader.Node().is_null()) {
        return nullptr;
    }
    std::string type;
    reader("type", type);
    // Kinds are named by their class, with or without its namespace.
    constexpr std::string_view qualified = "Cobbleton.Quest.Conditions.";
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. "Cobbleton.Quest.Conditions.KillEnemyConditionData" becomes
    // "KillEnemyConditionData", and a short name passes unchanged.
    if (type.rfind(qualified, 0) == 0) {
        type.erase(0, qualified.size());
    }
    if (type == "TrueConditionData") {
        return std::make_shared<Conditions::TrueConditionData>();
    }
    if (type == "GetToTileConditionData") {
        auto data = std::make_shared<Conditions::GetToTileConditionData>();
        reader("tileId", data->tileId);
        return data;
    }
    if (type == "BuildTileConditionData") {
        auto data = std::make_shared<Conditions::BuildTileConditionData>();
        reader("tileIds", data->tileIds);
        return data;
    }
    if (type == "GetResourceConditionData") {
        auto data = std::make_shared<Conditions::GetResourceConditionData>();
        reader("isHomeCondition", data->isHomeCondition);
        // Without an object under "targetData" neither the count nor the item is read. The
        // run-time itemId is not filled here either, so ItemId() falls back to the id of the bound
        // item.
        if (const auto* target = reader.Find("targetData"); target != nullptr && target->is_object()) {
            const Kestrel::Json::Reader targetReader = reader.Member("targetData", *target);
            targetReader("count", data->targetData.count);
            ReadItemField(targetReader, "itemData", data, &data->targetData.item);
        }
        return data;
    }
    using namespace Conditions;
    if (type == "BuildCarriageData") {
        return WithModel(reader, "target", "CarriageDataModel", &BuildCarriageData::target);
    }
    if (type == "BuildObjectConditionData") {
        auto data = std::make_shared<BuildObjectConditionData>();
        // The vector lives inside the condition object, so returning the shared pointer does not
        // move its elements and the links' addresses hold.
        ReadModelList(reader, "models", "WorldObjectDataModel", data, data->models);
        return data;
    }
    if (type == "CarryItemPickConditionData") {
        return WithModel(reader, "carryItem", "CarryItemDataModel", &CarryItemPickConditionData::carryItem);
    }
    if (type == "CarryItemPutConditionData") {
        return WithModel(reader, "carryItem", "CarryItemDataModel", &CarryItemPutConditionData::carryItem);
    }
    if (type == "ChoiceDoneConditionData") {
        return WithModel(reader, "model", "ChoiceObjectDataModel", &ChoiceDoneConditionData::model);
    }
    if (type == "CraftStartedConditionData") {
        auto data = std::make_shared<CraftStartedConditionData>();
        ReadModelList(reader, "craftBuildings", "CraftBuildingDataModel", data, data->craftBuildings);
        return data;
    }
    if (type == "ExchangeCompleteConditionData") {
        auto data = std::make_shared<ExchangeCompleteConditionData>();
        // The kind is read before the item, but the two are independent: the item's link binds
        // later whichever kind was chosen.
        data->conditionType = ReadExchangeType(reader);
        ReadCountedItem(reader, "item", data, data->item);
        return data;
    }
    if (type == "FindObjectConditionData") {
        return WithModel(reader, "model", "WorldObjectDataModel", &FindObjectConditionData::model);
    }
    if (type == "GetEquipmentConditionData") {
        auto data = std::make_shared<GetEquipmentConditionData>();
        ReadItemField(reader, "model", data, &data->model);
        return data;
    }
    if (type == "InhabitantSavedConditionData") {
        auto data = std::make_shared<InhabitantSavedConditionData>();
        ReadModelList(reader, "inhabitants", "InhabitantDataModel", data, data->inhabitants);
        reader("count", data->count);
        return data;
    }
    if (type == "KillEnemyConditionData") {
        auto data = std::make_shared<KillEnemyConditionData>();
        ReadModelList(reader, "enemies", "EnemyUnitDataModel", data, data->enemies);
        reader("count", data->count);
        return data;
    }
    if (type == "OpenChestConditionData") {
        return WithModel(reader, "chestDataModel", "ChestDataModel", &OpenChestConditionData::chestDataModel);
    }
    if (type == "ProductionCompleteConditionData") {
        auto data = WithModel(reader, "model", "CraftBuildingDataModel", &ProductionCompleteConditionData::model);
        reader("goal", data->goal);
        return data;
    }
    if (type == "TeleportToLocationConditionData") {
        return WithModel(reader, "location", "StageDataModel", &TeleportToLocationConditionData::location);
    }
    if (type == "TurretUsageConditionData") {
        return WithModel(reader, "turret", "TurretModel", &TurretUsageConditionData::turret);
    }
    if (type == "UpgradeCarriageData") {
        auto data = WithModel(reader, "target", "CarriageDataModel", &UpgradeCarriageData::target);
        reader("isLocomotive", data->isLocomotive);
        // Stored as written, counted from 1. LevelIndex() does the conversion: a level of 2 gives
        // index 1.
        reader("level", data->level);
        return data;
    }
    if (type == "UpgradeItemConditionData") {
        auto data = std::make_shared<UpgradeItemConditionData>();
        std::string id;
        // Not read through ReadItemField, because the link must also set isTool from the bound
        // model's class.
        reader("itemModel", id);
        if (!id.empty()) {
            Kestrel::DataAssetLink::Collect(
                std::make_shared<WearableFieldLink>(std::move(id), reader.Path() + "/itemModel", data));
        }
        reader("level", data->level);
        return data;
    }
    if (type == "UpgradeTransformerConditionData") {
        auto data =
            WithModel(reader, "model", "TransformerBuildingDataModel", &UpgradeTransformerConditionData::model);
        // Stored as written, while Level() subtracts one: 3 in the data is reported as 2.
        reader("level", data->level);
        return data;
    }
    // Reached when no branch matched. A new condition class needs its own branch above, or quests
    // that use it fail to load.
    reader.Fail("Неподдерживаемый тип условия квеста: " + type);
}

void ReadConditionMember(const Kestrel::Json::Reader& reader, const char* name,
                         std::shared_ptr<const IConditionData>& out) {
    // An absent member leaves out as it was, while an explicit null resets it to a null pointer.
    if (const auto* member = reader.Find(name)) {
        out = ReadCondition(reader.Member(name, *member));
    }
}

// Builds a new list at each call, in the order of the data, with repeated items kept as separate
// entries and not added up.
std::vector<Items::CountedItem> Resolve(const std::vector<RewardItemData>& items) {
    std::vector<Items::CountedItem> resolved;
    resolved.reserve(items.size());
    for (const RewardItemData& item : items) {
        resolved.push_back(item.Get());
    }
    return resolved;
}

}  // namespace

void RewardItemData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("itemData", itemData);
    reader("count", count);
}

std::vector<Items::CountedItem> QuestData::InstantReward() const { return Resolve(instantRewardData); }
std::vector<Items::CountedItem> QuestData::CompleteReward() const { return Resolve(completeRewardData); }

// One optional key serves both asset references, and the completion condition is checked last,
// once the members have been read.
void QuestData::ReadJson(const Kestrel::Json::Reader& reader) {
    std::optional<std::string> key;
    reader("questIcon", key);
    questIcon.key = key.value_or("");
    // Cleared so that the icon's key cannot carry over into activationVFX when the quest names no
    // effect.
    key.reset();
    ReadLocalized(reader, "chapter", chapter);
    ReadLocalized(reader, "description", description);
    ReadConditionMember(reader, "activateConditionData", activateConditionData);
    ReadConditionMember(reader, "completeConditionData", completeConditionData);
    reader("instantRewardData", instantRewardData);
    reader("completeRewardData", completeRewardData);
    reader("hasRetroactiveActivation", hasRetroactiveActivation);
    reader("hasRetroactiveCompletion", hasRetroactiveCompletion);
    reader("isAutoCompleted", isAutoCompleted);
    reader("activationVFX", key);
    activationVFX.key = key.value_or("");
    reader("disableShowMe", disableShowMe);
    reader("useOverrideShowMeId", useOverrideShowMeId);
    reader("showMeObjects", showMeObjects);
    reader("showMeOnActive", showMeOnActive);
    reader("overrideHintSettingsShowMe", overrideHintSettingsShowMe);
    reader("waitForInactiveUI", waitForInactiveUI);
    reader("showArrow", showArrow);
    reader("lockInputDuringShowMe", lockInputDuringShowMe);
    // Catches both an absent and a null member. It tests only that a condition object exists; the
    // models it refers to are not bound yet.
    if (!completeConditionData) {
        reader.Fail("У квеста не задано условие выполнения");
    }
}

namespace {

// Tries the record classes from left to right and creates the first whose registered type name
// equals the given one. If the second of three matches, the first comparison yields false, the
// second sets made, and the third is skipped by the !made test. Without a match the result is
// null.
template <class... Records>
std::shared_ptr<Progress::QuestProgress> NewOfType(std::string_view type) {
    std::shared_ptr<Progress::QuestProgress> made;
    ((!made && type == Records::TypeAid.type ? (made = std::make_shared<Records>(), true) : false), ...);
    return made;
}

// Only the kind of a chain entry's progress record matters: {"type": "<record type>"}, other
// members ignored.
std::shared_ptr<Progress::QuestProgress> ReadProgressKind(const Kestrel::Json::Reader& reader) {
    std::string type;
    reader("type", type);
    using namespace Progress;
    // The list of record kinds a chain entry may name. A progress class left out of it is refused
    // by name below, even if it exists elsewhere.
    auto made = NewOfType<BuildObjectProgress, CompleteProgress, CountProgress, CraftStartedProgress,
                          ExchangeCompleteProgress, FindObjectProgress, GetEquipmentProgress, GetResourceProgress,
                          InhabitantSavedProgress, KillEnemyProgress, OpenChestProgress, TeleportToLocationProgress,
                          TrueConditionProgress, TurretSeatProgress, UpgradeItemProgress, UpgradeTransformerProgress>(
        type);
    if (!made) {
        reader.Fail("Неподдерживаемый тип QuestProgress: " + type);
    }
    return made;
}

// Adapter for Populate: QuestInitialState has no ReadJson of its own, so this one fills the entry
// it points to.
struct InitialStateReader {
    QuestLocationInitialState::QuestInitialState* entry;
    void ReadJson(const Kestrel::Json::Reader& reader) {
        reader("data", entry->data);
        // null: no progress record of that kind.
        for (auto [name, field] : {std::pair{"activationProgress", &entry->activationProgress},
                                   std::pair{"completionProgress", &entry->completionProgress}}) {
            // The null test has to come first, since ReadProgressKind fails on a node without a
            // known type instead of giving back null.
            if (const auto* member = reader.Find(name); member != nullptr && !member->is_null()) {
                *field = ReadProgressKind(reader.Member(name, *member));
            }
        }
    }
};

}  // namespace

void QuestLocationInitialState::ReadJson(const Kestrel::Json::Reader& reader) {
    // Reading replaces the chain instead of adding to it, and an absent or null list leaves it
    // empty.
    quests.clear();
    const auto* list = reader.Find("quests");
    if (list == nullptr || list->is_null()) {
        return;
    }
    if (!list->is_array()) {
        reader.Fail("\"quests\": ожидается массив");
    }
    const Kestrel::Json::Reader listReader = reader.Member("quests", *list);
    for (std::size_t i = 0; i < list->size(); ++i) {
        QuestInitialState& entry = quests.emplace_back();
        // Made anew for each element, because a later emplace_back may move the entries and
        // invalidate the pointer.
        InitialStateReader filler{&entry};
        listReader.Element(i, (*list)[i]).Populate(filler);
    }
}

}  // namespace Cobbleton::Quest
