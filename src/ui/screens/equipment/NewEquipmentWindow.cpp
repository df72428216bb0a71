/*
 * Shows one equipment item in the window and reports its opening and closing to analytics.
 * Initialize only keeps a copy of the data; OnOpen later writes it into the label, texts and
 * picture and then hands over to the base window's opening. Scene references and the analytics
 * sender may each be absent, and the step that needs one is then skipped.
 */
#include "ui/screens/equipment/NewEquipmentWindow.h"

#include <fmt/format.h>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/ui/Graphic.h"
#include "ui/WindowTrigger.h"

namespace Cobbleton::Ui {

namespace {

const char* SlotName(Units::WearableSlot slot) {
    switch (slot) {
        case Units::WearableSlot::Weapon:
            return "Weapon";
        case Units::WearableSlot::Armor:
            return "Armor";
        case Units::WearableSlot::Helmet:
            return "Helmet";
    }
    // Reached only by a value outside the three named slots, such as one cast from a number.
    return "?";
}

// Gives "table/key": table UI with key x becomes "UI/x". An entry without a key is written through
// its own ToString, and an empty reference becomes "null".
std::string Describe(const Kestrel::Engine::LocalizedString& text) {
    if (text.IsEmpty()) {
        return "null";
    }
    const auto& entry = text.Entry();
    return text.Table().TableCollectionName() + "/" + (entry.HasKey() ? entry.Key() : entry.ToString());
}

}  // namespace

std::string NewEquipmentWindowData::ToString() const {
    // Doubled braces are fmt's escape for a literal brace, so only the single pairs take
    // arguments.
    return fmt::format(
        "Data {{ equipmentType = {}, description = {{ name = {}, description = {}, shouldOpenNewEquipmentWindow = {}, "
        "sprite = {} }} }}",
        SlotName(slot), Describe(name), Describe(description), shouldOpenNewEquipmentWindow ? "True" : "False",
        sprite ? sprite->Name() : std::string("null"));
}

void NewEquipmentWindow::EquipmentType::LocalizationType::DeclareFields(
    Kestrel::Engine::FieldList<LocalizationType>& fields) {
    fields.Add("key", &LocalizationType::key).Add("value", &LocalizationType::value);
}

void NewEquipmentWindow::EquipmentType::DeclareFields(Kestrel::Engine::FieldList<EquipmentType>& fields) {
    fields.Add("text", &EquipmentType::text).Add("localizations", &EquipmentType::localizations);
}

// The list is searched in order, so of two entries with the same key the first wins. A match
// returns true even when the label reference is empty.
bool NewEquipmentWindow::EquipmentType::SetType(Units::WearableSlot type) const {
    for (const auto& entry : localizations) {
        if (entry.key == type) {
            if (auto* label = text.Get()) {
                label->SetStringReference(entry.value);
            }
            return true;
        }
    }
    return false;
}

void NewEquipmentWindow::DeclareFields(Kestrel::Engine::FieldList<NewEquipmentWindow>& fields) {
    fields.Include<Kestrel::Ui::BaseWindow>()
        .Add("equipmentType", &NewEquipmentWindow::equipmentType)
        .Add("title", &NewEquipmentWindow::title)
        .Add("description", &NewEquipmentWindow::description)
        .Add("image", &NewEquipmentWindow::image)
        .Method("CloseOnButtonClick", &NewEquipmentWindow::CloseOnButtonClick)
        .Method("CloseOnTapOutside", &NewEquipmentWindow::CloseOnTapOutside);
}

void NewEquipmentWindow::Construct(std::shared_ptr<Analytics::IAnalyticEventsSender> sender) {
    analyticEventsSender = std::move(sender);
}

// Nothing is drawn here, so GetData already returns the new item before OnOpen puts it on screen.
void NewEquipmentWindow::Initialize(const Data& windowData) {
    data = std::make_shared<const Data>(windowData);
}

Kestrel::Task<void> NewEquipmentWindow::OnOpen(Kestrel::CancellationToken token) {
    if (data) {
        // The result is not needed: a slot without a localization keeps the label's present text
        // and the window opens anyway.
        equipmentType.SetType(data->slot);
        if (auto* label = title.Get()) {
            label->SetStringReference(data->name);
        }
        if (auto* label = description.Get()) {
            label->SetStringReference(data->description);
        }
        if (auto* picture = image.Get()) {
            picture->SetSprite(data->sprite);
        }
    }
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowOpen(WindowName, Kestrel::Ui::WindowTrigger::Auto);
    }
    // Awaited last, so the contents are in place and the opening is reported before the base
    // window starts to open.
    auto open = BaseDataWindow::OnOpen(token);
    co_await open;
}

// The close is reported before Close is called; the trigger is what sets this path apart from a
// tap outside.
void NewEquipmentWindow::CloseOnButtonClick() {
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowClose(WindowName, Kestrel::Ui::WindowTrigger::CloseButton);
    }
    Close();
}

void NewEquipmentWindow::CloseOnTapOutside() {
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowClose(WindowName, Kestrel::Ui::WindowTrigger::TapOutOfWindow);
    }
    Close();
}

}  // namespace Cobbleton::Ui
