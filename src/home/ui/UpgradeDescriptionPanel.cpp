/*
 * Fills and empties a carriage window's parameter table out of pooled cells. A row has no object
 * of its own: it is three cells from three pools, each parented under a different root and tied
 * together by the row's id. SetParameter updates or spawns a row, while RemoveParameter and
 * Dispose hand its cells back. Initialize has to supply the pool before the first SetParameter, or
 * no row is made.
 */
#include "home/ui/UpgradeDescriptionPanel.h"

#include <algorithm>
#include <utility>

#include "home/ui/ShownText.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace Cobbleton::Home {

// The event is a function-local static, created on the first call and shared by later callers, so
// it does not depend on the start-up order of other globals.
Kestrel::Event<const std::string&, const std::string&, const std::string&>& DescriptionRowsSet() {
    static Kestrel::Event<const std::string&, const std::string&, const std::string&> event;
    return event;
}

void CarriageUpgradeDescription::DeclareFields(Kestrel::Engine::FieldList<CarriageUpgradeDescription>& fields) {
    fields.Add("image", &CarriageUpgradeDescription::image).Add("text", &CarriageUpgradeDescription::text);
}

void CarriageUpgradeDescription::Pool::Reinitialize(const std::shared_ptr<CarriageUpgradeDescription>& item,
                                                    Kestrel::Engine::RectTransform* parent,
                                                    std::shared_ptr<Kestrel::Engine::Sprite> sprite,
                                                    std::optional<Kestrel::Engine::LocalizedString> text) {
    item->GetTransform().SetParent(parent != nullptr ? &parent->GetTransform() : nullptr, false);
    item->SetData(sprite, text);
}

// Both parts are handled on each call, since a reused cell still holds what it showed last. A
// missing text or icon hides its object; the old content stays in it unseen.
void CarriageUpgradeDescription::SetData(const std::shared_ptr<Kestrel::Engine::Sprite>& icon,
                                         const std::optional<Kestrel::Engine::LocalizedString>& value) {
    if (Kestrel::Engine::LocalizeStringEvent* label = text.Get()) {
        if (value.has_value()) {
            ShowString(*label, *value);
        }
        label->GetGameObject().SetActive(value.has_value());
    }
    if (Kestrel::Engine::Image* picture = image.Get()) {
        if (icon) {
            picture->SetSprite(icon);
        }
        picture->GetGameObject().SetActive(static_cast<bool>(icon));
    }
}

void CarriageUpgradeValue::DeclareFields(Kestrel::Engine::FieldList<CarriageUpgradeValue>& fields) {
    fields.Add("text", &CarriageUpgradeValue::text);
}

void CarriageUpgradeValue::Pool::Reinitialize(const std::shared_ptr<CarriageUpgradeValue>& item,
                                              Kestrel::Engine::RectTransform* parent, std::string value) {
    item->GetTransform().SetParent(parent != nullptr ? &parent->GetTransform() : nullptr, false);
    // The colour is read on each spawn as the one to go back to. This relies on OnDespawned
    // resetting the label first: a cell that returned red would otherwise take red as its default
    // here.
    if (const Kestrel::Engine::Text* label = item->text.Get()) {
        item->defaultColor = label->GetColor();
    }
    item->SetData(value);
}

void CarriageUpgradeValue::Pool::OnDespawned(const Item& item) {
    // A colour set at the last level must not outlive the row.
    item->ResetColor();
    ObjectMemoryPool::OnDespawned(item);
}

void CarriageUpgradeValue::SetData(const std::string& value) {
    if (Kestrel::Engine::Text* label = text.Get()) {
        // An empty value switches off the Text component alone; the cell's object stays active,
        // unlike the parts of a description cell.
        label->SetEnabled(!value.empty());
        label->SetText(value);
    }
}

void CarriageUpgradeValue::SetColor(Kestrel::Engine::Color color) {
    if (Kestrel::Engine::Text* label = text.Get()) {
        label->SetColor(color);
    }
}

void CarriageUpgradeValue::ResetColor() {
    SetColor(defaultColor);
}

void UpgradeDescriptionRow::SetData(const Data& data) {
    if (componentData.description) {
        componentData.description->SetData(data.sprite, data.description);
    }
    if (componentData.value) {
        componentData.value->SetData(data.value);
    }
    if (componentData.nextValue) {
        componentData.nextValue->SetData(data.nextValue);
    }
}

void UpgradeDescriptionRow::SetValueColor(Kestrel::Engine::Color color) {
    if (componentData.value) {
        componentData.value->SetColor(color);
    }
}

CarriageUpgradeDescriptionPool::CarriageUpgradeDescriptionPool(
    std::shared_ptr<CarriageUpgradeDescription::Pool> descriptionPoolValue,
    std::shared_ptr<CarriageUpgradeValue::Pool> valuePoolValue,
    std::shared_ptr<CarriageUpgradeValue::Pool> nextValuePoolValue)
    : descriptionPool(std::move(descriptionPoolValue)),
      valuePool(std::move(valuePoolValue)),
      nextValuePool(std::move(nextValuePoolValue)) {}

UpgradeDescriptionRow CarriageUpgradeDescriptionPool::Spawn(const TransformData& transformData,
                                                            const UpgradeDescriptionRow::Data& data, std::string id) {
    UpgradeDescriptionRow row;
    row.componentData.description = descriptionPool->Spawn(transformData.descriptionRoot, data.sprite, data.description);
    row.componentData.value = valuePool->Spawn(transformData.valueRoot, data.value);
    row.componentData.nextValue = nextValuePool->Spawn(transformData.nextValueRoot, data.nextValue);
    row.id = std::move(id);
    return row;
}

// Returns the cells but leaves the row's pointers to them in place, so the caller must drop the
// row right after and not despawn it twice.
void CarriageUpgradeDescriptionPool::Despawn(const UpgradeDescriptionRow* row) {
    if (row == nullptr) {
        return;
    }
    if (row->componentData.description) {
        descriptionPool->Despawn(row->componentData.description);
    }
    if (row->componentData.value) {
        valuePool->Despawn(row->componentData.value);
    }
    if (row->componentData.nextValue) {
        nextValuePool->Despawn(row->componentData.nextValue);
    }
}

void UpgradeDescriptionPanel::DeclareFields(Kestrel::Engine::FieldList<UpgradeDescriptionPanel>& fields) {
    fields.Add("descriptionRoot", &UpgradeDescriptionPanel::descriptionRoot)
        .Add("valueRoot", &UpgradeDescriptionPanel::valueRoot)
        .Add("nextValueRoot", &UpgradeDescriptionPanel::nextValueRoot);
}

void UpgradeDescriptionPanel::Initialize(std::shared_ptr<CarriageUpgradeDescriptionPool> value) {
    pool = std::move(value);
}

void UpgradeDescriptionPanel::SetParameter(const UpgradeDescriptionRow::Data& data, const std::string& id) {
    // The roots are looked up at the first call and kept, even across Dispose. Changing the root
    // references later has no effect.
    if (!transformData.has_value()) {
        transformData = CarriageUpgradeDescriptionPool::TransformData{descriptionRoot.Get(), valueRoot.Get(),
                                                                      nextValueRoot.Get()};
    }
    // Raised before the pool check, so listeners hear of the parameter even when no row can be
    // made, and for updates as well as new rows.
    DescriptionRowsSet().Raise(id, data.value, data.nextValue);
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const UpgradeDescriptionRow& row) { return row.id == id; });
    // An update reuses the row in place, so rows keep the order in which their ids were first set.
    // Setting ids a, b, a leaves two rows, a then b.
    if (found != rows.end()) {
        found->SetData(data);
        return;
    }
    if (!pool) {
        return;
    }
    rows.push_back(pool->Spawn(*transformData, data, id));
}

void UpgradeDescriptionPanel::RemoveParameter(const std::string& id) {
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const UpgradeDescriptionRow& row) { return row.id == id; });
    if (found == rows.end()) {
        return;
    }
    if (pool) {
        pool->Despawn(&*found);
    }
    rows.erase(found);
}

// Colours the current value and leaves the next value as it is. A row spawned afterwards starts in
// the template's colour until this is called again.
void UpgradeDescriptionPanel::SetValuesColor(Kestrel::Engine::Color color) {
    for (UpgradeDescriptionRow& row : rows) {
        row.SetValueColor(color);
    }
}

// Cells go to the pool held at this moment, so the pool must not be swapped while rows exist.
// After the clear, a second call finds nothing to return.
void UpgradeDescriptionPanel::Dispose() {
    if (pool) {
        for (const UpgradeDescriptionRow& row : rows) {
            pool->Despawn(&row);
        }
    }
    rows.clear();
}

// Disabling the panel empties the table, so its parameters have to be set again after it is
// enabled.
void UpgradeDescriptionPanel::OnDisable() {
    Dispose();
}

}  // namespace Cobbleton::Home
