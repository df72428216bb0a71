#pragma once

#include <string>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/json/JsonFwd.h"

namespace Cobbleton::Items {

// One step of a container: a stroke at this step drops `pickupCount` pickups (before the tool's
// multiplier) of `resourceCount` items each.
struct ResourceContainerStage {
    std::string id;
    int pickupCount = 1;
    int resourceCount = 1;

    // "id", "pickupCount", "resourceCount".
    void ReadJson(const Kestrel::Json::Reader& reader);
};

// A harvestable container. `id` is its data model's id; `reward` the item template entity of what
// it drops; `stage` the index of the next step to harvest (0 full, stages.size() consumed);
// `isLocked`: the worker's tool of the required kind is missing or too weak (the look shows it).
struct ResourceContainerComponent {
    std::string id;
    Kestrel::Ecs::Entity reward;
    float respawnTime = 0;
    float dropRadius = 0;
    int stage = 0;
    std::vector<ResourceContainerStage> stages;
    Kestrel::Engine::LayerMask pushOutMask;
    bool isLocked = false;
    bool shouldRespawn = false;

    int StageCount() const { return static_cast<int>(stages.size()); }
    bool IsConsumed() const { return stage >= StageCount(); }
};

// A consumed container counting down to its return.
struct ResourceContainerRespawning {
    float remainTime = 0;
};

// The last step was harvested this frame.
struct ResourceContainerConsumedFlag {};

// One-frame markers of the countdown's start and end (removed in the cleanup phase).
struct ResourceContainerRespawnStartFrame {};
struct ResourceContainerRespawnFinishFrame {};

// One-frame: the container's step changed to `level`; `isRestored` when it came from a saved
// record rather than a stroke (shown at once, without effect or sound).
struct ResourceContainerLevelChangedFrame {
    int level = 0;
    bool consumed = false;
    bool isRestored = false;
};

// The container shows a countdown bar while it respawns.
struct ShouldShowRespawnProgressBar {};

// A one-shot push-out detector of a container that came back.
struct Pusher {};

}  // namespace Cobbleton::Items
