#pragma once

#include <string>
#include <vector>

#include "app/models/BaseDataModel.h"
#include "items/components/ToolComponent.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/scenes/AssetReference.h"
#include "units/WearableSlot.h"

namespace Cobbleton::Items {

using Units::WearableSlot;

// Every item of the game: its id is the asset's name.
class ItemDataModel : public App::BaseDataModel {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    Kestrel::Engine::AssetReference prefab;
    Kestrel::Engine::AssetReference icon;
    bool hasLifetime = true;
    Kestrel::Engine::AssetReference collectVFX;
    Kestrel::Engine::LocalizedString hint;
};

// A resource; limited (counted against the backpack) only when `isUnlimited` is cleared.
class ResourceDataModel : public ItemDataModel {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    bool isUnlimited = true;
    bool shouldHideOnUI = false;
};

// Tools and equipment: the slot they are worn in and the holder that shows them.
class WearableDataModel : public ItemDataModel {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    WearableSlot slot = WearableSlot::Weapon;
    std::string holderKey;
};

// One level of a tool: its skin (an object template with a WearableConfig), icon, work speed and
// yield multiplier.
struct ToolLevel {
    Kestrel::Engine::AssetReference wearablePrefab;
    Kestrel::Engine::AssetReference icon;
    float performSpeed = 0;
    float multiplier = 1;
    Kestrel::Engine::LocalizedString info;

    void ReadJson(const Kestrel::Json::Reader& reader);
};

// A tool ("TOOL_..."): the kind of work (a ToolPerformType number or name) and its levels.
class ToolDataModel : public WearableDataModel {
public:
    // "performType", "levels" ([{"wearablePrefab", "icon", "performSpeed", "multiplier", "info"}]),
    // "name" ({"table", "entry"}).
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    ToolPerformType performType = ToolPerformType::None;
    std::vector<ToolLevel> levels;
    Kestrel::Engine::LocalizedString name;
};

}  // namespace Cobbleton::Items
