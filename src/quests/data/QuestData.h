#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/models/BaseDataModel.h"
#include "app/models/ModelLink.h"
#include "items/components/CountedItems.h"
#include "items/components/ItemDataModels.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/scenes/AssetReference.h"
#include "quests/hints/ShowMeTarget.h"

namespace Cobbleton::Quest {

namespace Conditions {
class IConditionData;
}
namespace Progress {
class QuestProgress;
}

// A counted item of a reward: {"itemData": "<item model id>", "count": n}.
struct RewardItemData {
    void ReadJson(const Kestrel::Json::Reader& reader);
    Items::CountedItem Get() const { return Items::CountedItem{itemData.Get(), count}; }

    App::ModelLink<Items::ItemDataModel> itemData;
    int count = 0;
};

// One quest (a data model); its id is its asset name.
class QuestData final : public App::BaseDataModel {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    bool HasActivationCondition() const { return activateConditionData != nullptr; }
    bool UseOverrideShowMeId() const { return useOverrideShowMeId && !disableShowMe; }
    bool ShouldDisableShowMe() const { return disableShowMe; }
    // The rewards with their bound item models, in order.
    std::vector<Items::CountedItem> InstantReward() const;
    std::vector<Items::CountedItem> CompleteReward() const;

    // A sprite's content key; empty for none.
    Kestrel::Engine::AssetReference questIcon;
    Kestrel::Engine::LocalizedString chapter;
    Kestrel::Engine::LocalizedString description;
    // None: the quest becomes current as soon as it is reached.
    std::shared_ptr<const Conditions::IConditionData> activateConditionData;
    std::shared_ptr<const Conditions::IConditionData> completeConditionData;
    std::vector<RewardItemData> instantRewardData;
    std::vector<RewardItemData> completeRewardData;
    bool hasRetroactiveActivation = false;
    bool hasRetroactiveCompletion = false;
    bool isAutoCompleted = false;
    // An effect template's content key (a VFX); empty for none.
    Kestrel::Engine::AssetReference activationVFX;
    bool disableShowMe = false;
    bool useOverrideShowMeId = false;
    std::vector<ShowMeTarget> showMeObjects;
    bool showMeOnActive = false;
    bool overrideHintSettingsShowMe = false;
    bool waitForInactiveUI = false;
    bool showArrow = true;
    bool lockInputDuringShowMe = false;
};

// The quest chain of a location (a data model); its asset name is the chain id. The chain order is
// the order of activation.
class QuestLocationInitialState final : public App::BaseDataModel {
public:
    struct QuestInitialState {
        App::ModelLink<QuestData> data;
        // Only their classes matter: a new saved record gets fresh records of them.
        std::shared_ptr<Progress::QuestProgress> activationProgress;
        std::shared_ptr<Progress::QuestProgress> completionProgress;
    };

    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<QuestInitialState> quests;
};

}  // namespace Cobbleton::Quest
