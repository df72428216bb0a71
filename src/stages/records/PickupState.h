/*
 * Declares two plain records that carry their own JSON methods, so they can be saved as parts of a
 * larger state.
 */
#pragma once

#include <optional>
#include <string>

#include "core/storage/IntPair.h"
#include "items/records/ItemSourceType.h"

namespace Cobbleton::Stages {

// A pickup lying on a stage.
struct PickupState {
    void WriteJson(Kestrel::Json::Writer& writer) const;
    void ReadJson(const Kestrel::Json::Reader& reader);

    std::string uniqueId;
    std::string itemId;
    int count = 0;
    Kestrel::IntTriplet position;
    Items::ItemSourceType sourceType = Items::ItemSourceType::ResourceContainer;
    // Being optional, this keeps a pickup without an origin distinct from one whose origin id is
    // an empty text.
    std::optional<std::string> originId;
};

// An item id with a count.
struct CountedItemState {
    void WriteJson(Kestrel::Json::Writer& writer) const;
    void ReadJson(const Kestrel::Json::Reader& reader);

    std::string id;
    int count = 0;
};

}  // namespace Cobbleton::Stages
