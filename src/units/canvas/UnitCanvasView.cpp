/*
 * Passes display values on to the parts of a unit's canvas. Most setters first store the value on
 * the view and then hand it to the part if it is there, so the getters answer the same with or
 * without that part. Health, colour, name and visibility of the bar go to HealthBar, which does
 * the drawing and the sliding.
 */
#include "units/canvas/UnitCanvasView.h"

#include "platform/engine/ui/Text.h"
#include "ui/common/NumberFormatters.h"
#include "units/canvas/HealthBar.h"

namespace Cobbleton::Units {

namespace Engine = Kestrel::Engine;

void UnitCanvasView::DeclareFields(Engine::FieldList<UnitCanvasView>& fields) {
    fields.Add("content", &UnitCanvasView::content)
        .Add("healthBar", &UnitCanvasView::healthBar)
        .Add("levelText", &UnitCanvasView::levelText)
        .Add("lethalLevelDiffIcon", &UnitCanvasView::lethalLevelDiffIcon)
        .Add("levelContainer", &UnitCanvasView::levelContainer);
}

void UnitCanvasView::SetHealthValues(int current, int max) {
    currentHealth_ = current;
    maxHealth_ = max;
    if (HealthBar* bar = healthBar.Get()) {
        bar->SetHealthValues(current, max);
    }
}

void UnitCanvasView::UpdateMaxHealth(int value) {
    // The bar recomputes at once with the current health it already holds, so two separate calls
    // make two updates where SetHealthValues makes one.
    maxHealth_ = value;
    if (HealthBar* bar = healthBar.Get()) {
        bar->SetMaxHealth(value);
    }
}

void UnitCanvasView::UpdateCurrentHealth(int value) {
    currentHealth_ = value;
    if (HealthBar* bar = healthBar.Get()) {
        bar->SetHealth(value);
    }
}

void UnitCanvasView::SetColor(bool isEnemy) {
    isEnemy_ = isEnemy;
    if (HealthBar* bar = healthBar.Get()) {
        bar->SetColor(isEnemy);
    }
}

void UnitCanvasView::SetActiveLevel(bool shown) {
    levelShown_ = shown;
    if (Engine::GameObject* container = levelContainer.Get()) {
        container->SetActive(shown);
    }
}

void UnitCanvasView::SetUnitLevel(int level) {
    // The plain number is kept for UnitLevel; only the text gets the short notation.
    unitLevel_ = level;
    if (Engine::Text* text = levelText.Get()) {
        text->SetText(Ui::NumberNotation::ToNotation(level));
    }
}

void UnitCanvasView::SetName(const std::string& name) {
    // The name is not kept on the view, so without a bar it is lost.
    if (HealthBar* bar = healthBar.Get()) {
        bar->SetName(name);
    }
}

void UnitCanvasView::SetActiveHealthBar(bool active) {
    // UnitCanvasSystem compares this flag with the request to decide whether to raise its event.
    healthBarActive_ = active;
    if (HealthBar* bar = healthBar.Get()) {
        bar->SetActive(active);
    }
}

void UnitCanvasView::ShowLethalLevelDiff(bool shown) {
    lethalShown_ = shown;
    if (Engine::GameObject* icon = lethalLevelDiffIcon.Get()) {
        icon->SetActive(shown);
    }
}

void UnitCanvasView::SetActive(bool active) {
    // Only the content root is switched; the flags for the bar, level and lethal mark keep their
    // values.
    active_ = active;
    if (Engine::GameObject* root = content.Get()) {
        root->SetActive(active);
    }
}

}  // namespace Cobbleton::Units
