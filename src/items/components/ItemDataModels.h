#pragma once

#include <string>

#include "app/models/BaseDataModel.h"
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

}  // namespace Cobbleton::Items
