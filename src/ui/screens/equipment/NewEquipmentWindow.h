#pragma once

#include <memory>

#include "platform/engine/localization/LocalizedString.h"
#include "ui/BaseWindow.h"
#include "ui/WindowData.h"
#include "units/WearableSlot.h"

namespace Kestrel::Engine {
class Sprite;
}

namespace Cobbleton::Ui {

// What the new-equipment window shows of a first-picked item: its slot, name, text, the flag of its
// description and its sprite.
class NewEquipmentWindowData final : public Kestrel::Ui::WindowDataOf<NewEquipmentWindowData> {
public:
    NewEquipmentWindowData(Units::WearableSlot slot, Kestrel::Engine::LocalizedString name,
                           Kestrel::Engine::LocalizedString description, bool shouldOpenNewEquipmentWindow,
                           std::shared_ptr<Kestrel::Engine::Sprite> sprite)
        : slot(slot),
          name(std::move(name)),
          description(std::move(description)),
          shouldOpenNewEquipmentWindow(shouldOpenNewEquipmentWindow),
          sprite(std::move(sprite)) {}

    Units::WearableSlot slot;
    Kestrel::Engine::LocalizedString name;
    Kestrel::Engine::LocalizedString description;
    bool shouldOpenNewEquipmentWindow;
    std::shared_ptr<Kestrel::Engine::Sprite> sprite;

    friend bool operator==(const NewEquipmentWindowData& a, const NewEquipmentWindowData& b) {
        return a.slot == b.slot && a.name == b.name && a.description == b.description &&
               a.shouldOpenNewEquipmentWindow == b.shouldOpenNewEquipmentWindow && a.sprite == b.sprite;
    }
};

// Presents an equipment item picked up for the first time. (Its view comes with the game's windows.)
class NewEquipmentWindow : public Kestrel::Ui::BaseDataWindow<NewEquipmentWindowData> {};

}  // namespace Cobbleton::Ui
