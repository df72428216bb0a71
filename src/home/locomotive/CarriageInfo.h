#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "items/components/CountedItems.h"

namespace Kestrel::Engine {
class Sprite;
}
namespace Cobbleton::Stages {
class CarriageDataModel;
}

namespace Cobbleton::Home {

// What building a carriage shows and costs (its first level's price).
struct CarriageBuildInfo {
    std::shared_ptr<Kestrel::Engine::Sprite> icon;
    std::shared_ptr<Kestrel::Engine::Sprite> contextIcon;
    std::vector<Items::CountedEntityItem> price;

    // Value equality: the same sprites and the same items (template and count) in order.
    friend bool operator==(const CarriageBuildInfo& a, const CarriageBuildInfo& b);
};

// A place on the train: line index and the slot in it (0 or 1).
struct SlotInfo {
    bool prebuilt = false;
    std::string uniqueId;
    int lineIndex = 0;
    int carriageIndex = 0;

    // The line and slot of a 1-based place number: places 1 and 2 are line 0, 3 and 4 line 1, ...
    static SlotInfo FromPlace(int locomotiveSlot, bool prebuilt = false, std::string uniqueId = {});
    std::size_t Hash() const;
};

// One buildable carriage of the locomotive's layout; a reserved entry names its place.
class CarriageDataModelInfo {
public:
    CarriageDataModelInfo() = default;
    // An unreserved entry (its slot stays zero).
    CarriageDataModelInfo(std::shared_ptr<Stages::CarriageDataModel> model, std::shared_ptr<CarriageBuildInfo> buildInfo);
    // A reserved entry.
    CarriageDataModelInfo(std::shared_ptr<Stages::CarriageDataModel> model, std::shared_ptr<CarriageBuildInfo> buildInfo,
                          SlotInfo slot);

    const std::shared_ptr<Stages::CarriageDataModel>& model() const { return model_; }
    const std::shared_ptr<CarriageBuildInfo>& buildInfo() const { return buildInfo_; }
    const SlotInfo& slot() const { return slot_; }
    bool isReserved() const { return isReserved_; }

    // The same model object and either both unreserved or both reserved at the same place (the
    // prebuilt mark and the unique id do not count).
    friend bool operator==(const CarriageDataModelInfo& a, const CarriageDataModelInfo& b);
    std::size_t Hash() const;

private:
    std::shared_ptr<Stages::CarriageDataModel> model_;
    std::shared_ptr<CarriageBuildInfo> buildInfo_;
    SlotInfo slot_;
    bool isReserved_ = false;
};

}  // namespace Cobbleton::Home

template <>
struct std::hash<Cobbleton::Home::SlotInfo> {
    std::size_t operator()(const Cobbleton::Home::SlotInfo& slot) const { return slot.Hash(); }
};
template <>
struct std::hash<Cobbleton::Home::CarriageDataModelInfo> {
    std::size_t operator()(const Cobbleton::Home::CarriageDataModelInfo& info) const { return info.Hash(); }
};
