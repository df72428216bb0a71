#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/di/Inject.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/BaseWindow.h"
#include "ui/WindowData.h"
#include "units/WearableSlot.h"

namespace Kestrel::Engine {
class Image;
class LocalizeStringEvent;
class Sprite;
}  // namespace Kestrel::Engine
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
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

    // "Data { equipmentType = Weapon, description = { name = UI/x, description = UI/y,
    // shouldOpenNewEquipmentWindow = True, sprite = icon } }".
    std::string ToString() const;
    std::tuple<Units::WearableSlot, Kestrel::Engine::LocalizedString, Kestrel::Engine::LocalizedString, bool,
               std::shared_ptr<Kestrel::Engine::Sprite>>
    Deconstruct() const {
        return {slot, name, description, shouldOpenNewEquipmentWindow, sprite};
    }

    friend bool operator==(const NewEquipmentWindowData& a, const NewEquipmentWindowData& b) {
        return a.slot == b.slot && a.name == b.name && a.description == b.description &&
               a.shouldOpenNewEquipmentWindow == b.shouldOpenNewEquipmentWindow && a.sprite == b.sprite;
    }
};

// Presents an equipment item picked up for the first time: its kind, name, description and picture.
class NewEquipmentWindow : public Kestrel::Ui::BaseDataWindow<NewEquipmentWindowData> {
public:
    using Data = NewEquipmentWindowData;
    static constexpr const char* WindowName = "NewEquipmentWindow";

    // The kind's label: the first localization whose key is the kind.
    struct EquipmentType {
        struct LocalizationType {
            Units::WearableSlot key = Units::WearableSlot::Weapon;
            Kestrel::Engine::LocalizedString value;
            static void DeclareFields(Kestrel::Engine::FieldList<LocalizationType>& fields);
        };
        Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> text;
        std::vector<LocalizationType> localizations;

        // False (the text kept) when no localization names the kind.
        bool SetType(Units::WearableSlot type) const;
        static void DeclareFields(Kestrel::Engine::FieldList<EquipmentType>& fields);
    };

    // "equipmentType" ({"text", "localizations": [{"key", "value"}]}), "title", "description", "image";
    // operation "CloseOnButtonClick".
    static void DeclareFields(Kestrel::Engine::FieldList<NewEquipmentWindow>& fields);
    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>>;
    void Construct(std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender);

    Kestrel::Task<void> OnOpen(Kestrel::CancellationToken token) override;
    void CloseOnButtonClick();
    void CloseOnTapOutside();

    const std::shared_ptr<const Data>& GetData() const { return data; }

    EquipmentType equipmentType;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> title;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> description;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> image;

protected:
    void Initialize(const Data& windowData) override;

private:
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    std::shared_ptr<const Data> data;
};

}  // namespace Cobbleton::Ui
