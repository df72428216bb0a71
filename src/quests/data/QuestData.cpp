#include "quests/data/QuestData.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
    ItemFieldLink(std::string id, std::string field, std::shared_ptr<IConditionData> owner,
                  std::shared_ptr<const Items::ItemDataModel>* target)
        : DataAssetLink(std::move(id), std::move(field)), owner(std::move(owner)), target(target) {}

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
    std::shared_ptr<const Items::ItemDataModel>* target;
};

void ReadItemField(const Kestrel::Json::Reader& reader, const char* name, std::shared_ptr<IConditionData> owner,
                   std::shared_ptr<const Items::ItemDataModel>* target) {
    std::string id;
    reader(name, id);
    if (!id.empty()) {
        Kestrel::DataAssetLink::Collect(
            std::make_shared<ItemFieldLink>(std::move(id), reader.Path() + "/" + name, std::move(owner), target));
    }
}

// A quest condition: {"type": "<class name>", ...fields}; a type this reader does not know fails.
std::shared_ptr<const IConditionData> ReadCondition(const Kestrel::Json::Reader& reader) {
    if (reader.Node().is_null()) {
        return nullptr;
    }
    std::string type;
    reader("type", type);
    // Kinds are named by their class, with or without its namespace.
    constexpr std::string_view qualified = "Cobbleton.Quest.Conditions.";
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
        if (const auto* target = reader.Find("targetData"); target != nullptr && target->is_object()) {
            const Kestrel::Json::Reader targetReader = reader.Member("targetData", *target);
            targetReader("count", data->targetData.count);
            ReadItemField(targetReader, "itemData", data, &data->targetData.item);
        }
        return data;
    }
    reader.Fail("Неподдерживаемый тип условия квеста: " + type);
}

void ReadConditionMember(const Kestrel::Json::Reader& reader, const char* name,
                         std::shared_ptr<const IConditionData>& out) {
    if (const auto* member = reader.Find(name)) {
        out = ReadCondition(reader.Member(name, *member));
    }
}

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

void QuestData::ReadJson(const Kestrel::Json::Reader& reader) {
    std::optional<std::string> key;
    reader("questIcon", key);
    questIcon.key = key.value_or("");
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
    if (!completeConditionData) {
        reader.Fail("У квеста не задано условие выполнения");
    }
}

namespace {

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

struct InitialStateReader {
    QuestLocationInitialState::QuestInitialState* entry;
    void ReadJson(const Kestrel::Json::Reader& reader) {
        reader("data", entry->data);
        // null: no progress record of that kind.
        for (auto [name, field] : {std::pair{"activationProgress", &entry->activationProgress},
                                   std::pair{"completionProgress", &entry->completionProgress}}) {
            if (const auto* member = reader.Find(name); member != nullptr && !member->is_null()) {
                *field = ReadProgressKind(reader.Member(name, *member));
            }
        }
    }
};

}  // namespace

void QuestLocationInitialState::ReadJson(const Kestrel::Json::Reader& reader) {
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
        InitialStateReader filler{&entry};
        listReader.Element(i, (*list)[i]).Populate(filler);
    }
}

}  // namespace Cobbleton::Quest
