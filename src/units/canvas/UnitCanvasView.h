#pragma once

#include <string>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/ui/RectTransform.h"

namespace Kestrel::Engine {
class Text;
}

namespace Cobbleton::Units {

class HealthBar;

// The root component of the unit canvas template: the health bar over a unit, its level and the
// mark of an enemy too strong for the player's weapon. Every part is optional; the values set are
// kept on the view as well, so a canvas without parts still answers what it shows.
class UnitCanvasView : public Kestrel::Engine::Component {
public:
    // "content", "healthBar", "levelText", "lethalLevelDiffIcon", "levelContainer".
    static void DeclareFields(Kestrel::Engine::FieldList<UnitCanvasView>& fields);

    // Both values, then one bar update.
    void SetHealthValues(int current, int max);
    void UpdateMaxHealth(int value);
    void UpdateCurrentHealth(int value);
    int CurrentHealth() const { return currentHealth_; }
    int MaxHealth() const { return maxHealth_; }
    // Enemy or friendly colour of the bar.
    void SetColor(bool isEnemy);
    bool IsEnemyColor() const { return isEnemy_; }
    void SetActiveLevel(bool shown);
    void SetLevelDisplay(bool shown) { SetActiveLevel(shown); }
    bool IsLevelShown() const { return levelShown_; }
    // The level shown, 1-based, in the short number notation.
    void SetUnitLevel(int level);
    int UnitLevel() const { return unitLevel_; }
    void SetName(const std::string& name);
    void SetActiveHealthBar(bool active);
    void SetHealthBarActive(bool active) { SetActiveHealthBar(active); }
    bool IsHealthBarActive() const { return healthBarActive_; }
    void ShowLethalLevelDiff(bool shown);
    bool IsLethalLevelDiffShown() const { return lethalShown_; }
    // Whether the canvas is shown (a dying unit hides it).
    void SetActive(bool active);
    bool IsActive() const { return active_; }
    // The canvas's rectangle, on the view's own object.
    Kestrel::Engine::RectTransform* Rectangle() const {
        return GetGameObject().GetComponent<Kestrel::Engine::RectTransform>();
    }

    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> content;
    Kestrel::Engine::Ref<Units::HealthBar> healthBar;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> levelText;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> lethalLevelDiffIcon;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> levelContainer;

private:
    int currentHealth_ = 0;
    int maxHealth_ = 0;
    bool isEnemy_ = true;
    bool levelShown_ = true;
    int unitLevel_ = 0;
    bool healthBarActive_ = true;
    bool lethalShown_ = false;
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
