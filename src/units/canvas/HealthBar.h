#pragma once

#include <string>

#include "platform/engine/math/Color.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweener.h"

namespace Kestrel::Engine {
class Image;
class Text;
}  // namespace Kestrel::Engine

namespace Cobbleton::Units {

// The image that takes the bar's colour, and the two colours.
struct HealthBarVisual {
    Kestrel::Engine::Ref<Kestrel::Engine::Image> fillVisual;
    Kestrel::Engine::Color enemy = Kestrel::Engine::Color::Red();
    Kestrel::Engine::Color player = Kestrel::Engine::Color::Green();

    // "fillVisual", "enemy", "player".
    static void DeclareFields(Kestrel::Engine::FieldList<HealthBarVisual>& fields);
};

// The optional name over the bar.
struct HealthBarName {
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> container;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> text;

    // "container", "text".
    static void DeclareFields(Kestrel::Engine::FieldList<HealthBarName>& fields);
};

// A health bar with an immediate fill and a trailing one that slides down behind it. The slide is
// one tween per bar, its id the bar, so a new value restarts it from where it stands.
class HealthBar final : public Kestrel::Engine::Component {
public:
    // "fill", "fillDelayed", "visual", "name", "delayDuration", "delayEase" (an ease's name), "max",
    // "current".
    static void DeclareFields(Kestrel::Engine::FieldList<HealthBar>& fields);

    // current ÷ max; 0 for a maximum of 0 or less.
    float FillPercent() const;
    void SetActive(bool active);
    void SetColor(bool isEnemy);
    void SetName(const std::string& value);
    void SetHealthValues(int currentValue, int maxValue);
    void SetMaxHealth(int value);
    void SetHealth(int value);
    void UpdateHealth();

    Kestrel::Engine::Ref<Kestrel::Engine::Image> fill;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> fillDelayed;
    HealthBarVisual visual;
    HealthBarName name;
    float delayDuration = 0.4f;
    Kestrel::Tween::Ease delayEase = Kestrel::Tween::Ease::Linear;
    int max = 0;
    int current = 0;

private:
    void OnDestroy() override;

    // The running trail slide, killed directly: a kill by id scans every tween of the manager.
    Kestrel::Tween::Tweener<float> slide_;
};

}  // namespace Cobbleton::Units
