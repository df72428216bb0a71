#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "items/components/CountedItems.h"

namespace Cobbleton::Stages {
class CarriageDataModel;
}
namespace Cobbleton::Home {

class CarriageState;

// Every read-only mirror of the train in an exploration stage (the locomotive and each carriage).
struct CarriageMirror {};

// The locomotive's mirror: the carriages it has and those it could still take.
struct LocomotiveMirror {
    // One buyable carriage: its first level's price and the locomotive level index it needs.
    struct CarriageData {
        std::string id;
        std::vector<Items::CountedItem> price;
        int requiredLocomotiveLevel = 0;
    };

    // Model ids, one per built (model, unique id) pair.
    std::vector<std::string> builtCarriagesIds;
    std::vector<CarriageData> carriagesToBuild;
};

// Level facts of a mirror, for the upgrade notification.
struct CarriageLevelComponent {
    int levelIndex = 0;
    bool isMaxLevel = false;
    // None: the next level costs nothing (a null price counts as payable).
    std::optional<std::vector<Items::CountedItem>> upgradePrice;
    int requiredLocomotiveLevel = 0;
    bool isInBuildProcess = false;
};

// One frame (cleanup): the kind-specific loaders build this carriage mirror's kind data.
struct CarriageMirrorCreateFrame {
    std::shared_ptr<Stages::CarriageDataModel> model;
    std::shared_ptr<CarriageState> state;
};

// On one entity once every mirror has finished loading.
struct MirrorWorldLoadedFlag {};
// One frame (cleanup): the companion of the flag in the frame it appears.
struct MirrorWorldLoadedFrame {};

// On an entity of its own: some carriage not built yet can be bought with what the player carries.
struct CarriageBuildAvailabilityFlag {};
// On a mirror: its next level can be paid now.
struct CarriageUpgradeAvailableFlag {};
// On the factory mirror once its predicted storage is full.
struct CarriageFactoryFullStorageFlag {};

}  // namespace Cobbleton::Home
