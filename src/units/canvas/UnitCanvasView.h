#pragma once

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/RectTransform.h"

namespace Cobbleton::Units {

// The root component of the unit canvas template: the health bar over a unit. (Its bar, level
// text and lethal mark come with the canvas systems.)
class UnitCanvasView : public Kestrel::Engine::Component {
public:
    void SetHealthValues(int current, int max) {
        currentHealth_ = current;
        maxHealth_ = max;
    }
    int CurrentHealth() const { return currentHealth_; }
    // Enemy or friendly colour of the bar.
    void SetColor(bool isEnemy) { isEnemy_ = isEnemy; }
    bool IsEnemyColor() const { return isEnemy_; }
    void SetLevelDisplay(bool shown) { levelShown_ = shown; }
    bool IsLevelShown() const { return levelShown_; }
    // The level shown, 1-based.
    void SetUnitLevel(int level) { unitLevel_ = level; }
    int UnitLevel() const { return unitLevel_; }
    void SetHealthBarActive(bool active) { healthBarActive_ = active; }
    bool IsHealthBarActive() const { return healthBarActive_; }
    // Whether the canvas is shown (a dying unit hides it).
    void SetActive(bool active) { active_ = active; }
    bool IsActive() const { return active_; }
    int MaxHealth() const { return maxHealth_; }
    // The canvas's rectangle, on the view's own object.
    Kestrel::Engine::RectTransform* Rectangle() const {
        return GetGameObject().GetComponent<Kestrel::Engine::RectTransform>();
    }

private:
    int currentHealth_ = 0;
    int maxHealth_ = 0;
    bool isEnemy_ = true;
    bool levelShown_ = true;
    int unitLevel_ = 0;
    bool healthBarActive_ = true;
    bool active_ = true;
};

// A unit's canvas: the view and the point it is pinned to.
struct UnitCanvasComponent {
    Kestrel::Engine::Ref<UnitCanvasView> view;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> canvasPoint;
};

// One-frame requests to show or hide a unit's health bar.
struct ShowHealthBarFrame {};
struct HideHealthBarFrame {};

}  // namespace Cobbleton::Units
