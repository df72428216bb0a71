#pragma once

#include <string>
#include <vector>

#include "audio/feedback/UnitFeedback.h"
#include "items/components/CountedItems.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {
template <class T>
class FieldList;
}

namespace Cobbleton::Items {

// A carried object lying in (or carried through) the world.
struct CarryItemComponent {
    std::string id;
    CountedEntityItem item;
    bool isInHands = true;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> gameObject;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> visual;
    // Put in place of the carrier's own cues while it is carried.
    Audio::AudioFeedback audioFeedback;
};

// The unit carries an item.
struct IsCarryingItem {};
// The unit's current let-go is a drop, not a delivery.
struct IsDroppingCarryItem {};
// Put the carried object down in front of the unit (at once, or after the drop clip).
struct DropCarryItemRequest {
    bool isImmediate = false;
};
// The carried object was delivered: play the placing clip, then it goes.
struct PlaceCarryItemRequest {};

// One-frame (cleanup) events on the carrier.
struct OnCarryItemPickedUpFrame {
    Kestrel::Ecs::Entity itemId;
    bool isStateRestore = false;
};
struct OnCarryItemDroppedFrame {
    Kestrel::Ecs::Entity item;
};
struct OnCarryItemPlacedFrame {};
struct OnCarryStoppedFrame {};

// One-frame requests to hide and show the carried item's view.
struct CarryItemHideFrame {};
struct CarryItemShowFrame {};

// The dropped objects of the stage, by unique id, waiting to get their markers.
struct RestoreDroppedCarryItemQueueRequest {
    std::vector<std::string> droppedCarryItemIds;
};

}  // namespace Cobbleton::Items
