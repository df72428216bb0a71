/*
 * Drives a health bar made of two fill images. Every value change ends in UpdateHealth, which sets
 * the front fill to the new share at once and decides whether the trailing fill jumps there or
 * slides. Both fills work from `current` and `max`, and slide_ holds the single tween that moves
 * the trail. Image, text and container references may be empty, and the code then skips that part.
 */
#include "units/canvas/HealthBar.h"

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/Tweens.h"

namespace Cobbleton::Units {

namespace Engine = Kestrel::Engine;
namespace Tween = Kestrel::Tween;

namespace {

// Walks the enum by value from 0 to InOutBounce, so it relies on that being the last ease and on
// the values having no gaps. A name that matches none gives Linear.
Tween::Ease EaseOfName(const std::string& name) {
    constexpr int last = static_cast<int>(Tween::Ease::InOutBounce);
    for (int i = 0; i <= last; ++i) {
        const auto ease = static_cast<Tween::Ease>(i);
        if (Tween::ToString(ease) == name) {
            return ease;
        }
    }
    return Tween::Ease::Linear;
}

}  // namespace

void HealthBarVisual::DeclareFields(Engine::FieldList<HealthBarVisual>& fields) {
    fields.Add("fillVisual", &HealthBarVisual::fillVisual)
        .Add("enemy", &HealthBarVisual::enemy)
        .Add("player", &HealthBarVisual::player);
}

void HealthBarName::DeclareFields(Engine::FieldList<HealthBarName>& fields) {
    fields.Add("container", &HealthBarName::container).Add("text", &HealthBarName::text);
}

void HealthBar::DeclareFields(Engine::FieldList<HealthBar>& fields) {
    fields.Add("fill", &HealthBar::fill)
        .Add("fillDelayed", &HealthBar::fillDelayed)
        .Add("visual", &HealthBar::visual)
        .Add("name", &HealthBar::name)
        .Add("delayDuration", &HealthBar::delayDuration)
        .Add(
            "delayEase",
            [](HealthBar& bar, const Engine::FieldValue& value) {
                bar.delayEase = EaseOfName(value.AsString());
            },
            [](const HealthBar& from, HealthBar& to, const Engine::CopyMap&) {
                to.delayEase = from.delayEase;
            })
        .Add("max", &HealthBar::max)
        .Add("current", &HealthBar::current);
}

float HealthBar::FillPercent() const {
    // Without the casts the division would be on integers, and 50 of 100 would give 0 instead of
    // 0.5.
    return max > 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.0f;
}

void HealthBar::SetActive(bool active) {
    GetGameObject().SetActive(active);
}

void HealthBar::SetColor(bool isEnemy) {
    if (Engine::Image* image = visual.fillVisual.Get()) {
        image->SetColor(isEnemy ? visual.enemy : visual.player);
    }
}

void HealthBar::SetName(const std::string& value) {
    // Setting a name turns the container on, even for an empty string; nothing in this class turns
    // it off again.
    if (Engine::GameObject* container = name.container.Get()) {
        container->SetActive(true);
    }
    if (Engine::Text* text = name.text.Get()) {
        text->SetText(value);
    }
}

void HealthBar::SetHealthValues(int currentValue, int maxValue) {
    // Both values are stored before the one update, so the trail never reacts to a mix of old and
    // new.
    current = currentValue;
    max = maxValue;
    UpdateHealth();
}

void HealthBar::SetMaxHealth(int value) {
    max = value;
    UpdateHealth();
}

void HealthBar::SetHealth(int value) {
    current = value;
    UpdateHealth();
}

void HealthBar::UpdateHealth() {
    const float end = FillPercent();
    if (Engine::Image* image = fill.Get()) {
        image->SetFillAmount(end);
    }
    Tween::TweenManager* tweens = Tween::TweenManager::TryCurrent();
    Engine::Image* trailing = fillDelayed.Get();
    if (trailing == nullptr) {
        slide_.Kill();
        return;
    }
    // Healing and a first display jump; a loss slides (at once where no tweens run).
    if (trailing->FillAmount() <= end || max <= 0 || tweens == nullptr) {
        // A drop from 80 to 50 of 100 finds the trail at 0.8 above 0.5 and slides; a rise to 90
        // lands here. The slide is killed first, or its next step would overwrite the amount set
        // below.
        slide_.Kill();
        trailing->SetFillAmount(end);
        return;
    }
    // The bar's one slide starts over towards the new value, from where the trail stands.
    if (slide_.Restart(end, delayDuration, *tweens)) {
        slide_.SetEase(delayEase);
        return;
    }
    // The callbacks capture the bar and look the image up on each step, so they tolerate a missing
    // image but not a missing bar. That is why OnDestroy kills the slide.
    slide_ = Tween::To([this] { return fillDelayed ? fillDelayed->FillAmount() : 0.0f; },
                       [this](float amount) {
                           if (Engine::Image* image = fillDelayed.Get()) {
                               image->SetFillAmount(amount);
                           }
                       },
                       end, delayDuration)
        .SetId(this)
        .SetEase(delayEase);
}

void HealthBar::OnDestroy() { slide_.Kill(); }

}  // namespace Cobbleton::Units
