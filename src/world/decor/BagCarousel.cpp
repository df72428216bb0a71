/*
 * Sends bags along a spline from a pool and scrolls the belt texture at a matching pace. The
 * controller's Start initializes the bags with the shared ride time and fills the pool; its Update
 * takes out a random bag when the timer has run down and activates it. The bag's own Update
 * watches the spline, shrinks the bag near the end and deactivates it when the ride is over, which
 * calls back into the controller to return it to the pool.
 */
#include "world/decor/BagCarousel.h"

#include <algorithm>

#include "platform/engine/math/Mathf.h"
#include "world/decor/DecorRandom.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/Renderer.h"
#include "platform/engine/rendering/Shader.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/splines/Spline.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace Cobbleton::Gameplay::ObjectAnimations::BagsCarousel {

void BagSplineAnimate::DeclareFields(Kestrel::Engine::FieldList<BagSplineAnimate>& fields) {
    fields.Add("animateScale", &BagSplineAnimate::animateScale)
        .Add("reducedScaleMultiplier", &BagSplineAnimate::reducedScaleMultiplier)
        .Add("scaleTime", &BagSplineAnimate::scaleTime);
}

// Meant to run once per bag, since it reads the full length from the current scale. With z at 1
// and a multiplier of 0.2 it remembers 1 and leaves 0.2; a second run would take 0.2 as the full
// length.
void BagSplineAnimate::Initialize(float duration) {
    splineAnimate = GetComponent<Kestrel::Engine::SplineAnimate>();
    if (auto* spline = splineAnimate.Get()) {
        spline->SetDuration(duration);
    }
    if (animateScale) {
        auto& transform = GetTransform();
        Kestrel::Engine::Vector3 scale = transform.LocalScale();
        initialScaleZ = scale.z;
        scale.z *= reducedScaleMultiplier;
        transform.SetLocalScale(scale);
    }
    GetGameObject().SetActive(false);
}

void BagSplineAnimate::Activate(std::function<void(BagSplineAnimate&)> callback) {
    onProcessed = std::move(callback);
    GetGameObject().SetActive(true);
    if (auto* spline = splineAnimate.Get()) {
        spline->Restart(true);
    }
    active = true;
    if (animateScale) {
        ScaleTo(initialScaleZ);
    }
}

void BagSplineAnimate::Deactivate() {
    GetGameObject().SetActive(false);
    isDecreasing = false;
    // The callback runs while `active` is still true, and the flag is cleared after it. A callback
    // that activated the bag again at once would therefore have its flag overwritten.
    if (onProcessed) {
        onProcessed(*this);
    }
    active = false;
}

void BagSplineAnimate::Update() {
    auto* spline = splineAnimate.Get();
    if (spline == nullptr) {
        return;
    }
    if (spline->NormalizedTime() >= 1.0f) {
        Deactivate();
    }
    // With a 3 second ride and a scaleTime of 1, shrinking starts once 2 seconds have elapsed.
    // `isDecreasing` lets it start only once per ride; otherwise each frame would restart the
    // tween with an ever smaller target.
    if (animateScale && active && !isDecreasing && spline->Duration() - spline->ElapsedTime() <= scaleTime) {
        isDecreasing = true;
        ScaleTo(GetTransform().LocalScale().z * reducedScaleMultiplier);
    }
}

void BagSplineAnimate::ScaleTo(float scaleZ) {
    // Growing and shrinking share this bag as tween id, so the earlier tween is stopped before the
    // new one drives the same axis.
    Kestrel::Tween::Kill(this);
    Kestrel::Tween::ScaleZ(GetTransform(), scaleZ, scaleTime).SetEase(Kestrel::Tween::Ease::InOutSine).SetId(this);
}

void BagSplineAnimate::OnDestroy() {
    // The bag may be destroyed when there is no current tween manager, so its presence is checked
    // before the kill.
    if (Kestrel::Tween::TweenManager::TryCurrent() != nullptr) {
        Kestrel::Tween::Kill(this);
    }
}

int BagCarouselController::BaseMap() {
    static const int id = Kestrel::Engine::Shader::PropertyToID("_BaseMap");
    return id;
}

void BagCarouselController::DeclareFields(Kestrel::Engine::FieldList<BagCarouselController>& fields) {
    fields.Add("ribbon", &BagCarouselController::ribbon)
        .Add("startDelay", &BagCarouselController::startDelay)
        .Add(
            "duration",
            [](BagCarouselController& carousel, const Kestrel::Engine::FieldValue& value) {
                // The negated test below refuses NaN as well as zero and negative values, because
                // any comparison with NaN is false.
                const float seconds = value.AsFloat();
                // The belt moves one texture width per ride: a ride of no time has no speed.
                if (!(seconds > 0)) {
                    value.Fail("a carousel's ride must last more than 0 seconds");
                }
                carousel.duration = seconds;
            },
            [](const BagCarouselController& from, BagCarouselController& to, const Kestrel::Engine::CopyMap&) {
                to.duration = from.duration;
            })
        .Add("interval", &BagCarouselController::interval)
        .Add("bags", &BagCarouselController::bags);
}

void BagCarouselController::Start() {
    availableBags.clear();
    availableBags.reserve(bags.size());
    for (auto& bag : bags) {
        if (auto* item = bag.Get()) {
            item->Initialize(duration);
            availableBags.push_back(item);
        }
    }
    timeLeft = startDelay;
    if (auto* belt = ribbon.Get()) {
        if (auto material = belt->GetMaterial()) {
            textureScaleX = material->GetTextureScale(BaseMap()).x;
            material->SetTextureOffset(BaseMap(), {});
        }
    }
}

void BagCarouselController::Update() {
    const float deltaTime = Kestrel::Engine::CurrentDeltaTime();
    // The timer stays at or below zero while the pool is empty, so a late bag leaves as soon as
    // one is back. With two bags, a 0.5 second delay, a 1 second interval and 3 second rides, bags
    // leave at about 0.5 and 1.5; the third departure, due at 2.5, waits until about 3.5.
    if (timeLeft > 0) {
        timeLeft -= deltaTime;
    }
    // Bags destroyed meanwhile leave the pool.
    std::erase_if(availableBags, [](const Kestrel::Engine::Ref<BagSplineAnimate>& bag) { return !bag; });
    if (timeLeft <= 0 && !availableBags.empty()) {
        timeLeft = interval;
        const int index = DecorRandom::Range(0, static_cast<int>(availableBags.size()));
        BagSplineAnimate* bag = availableBags[static_cast<std::size_t>(index)].Get();
        // A riding bag is out of the pool until its callback returns it, so it cannot be drawn
        // twice at once.
        availableBags.erase(availableBags.begin() + index);
        // The bag may outlive the carousel: the callback asks for it first.
        bag->Activate([carousel = Kestrel::Engine::Ref<BagCarouselController>(this)](BagSplineAnimate& done) {
            if (auto* self = carousel.Get()) {
                self->availableBags.emplace_back(&done);
            }
        });
    }
    // With a texture scale of 2 and a duration of 3, the offset grows by about 0.67 per second and
    // reaches 2, one full belt width, after one ride.
    offset.x += textureScaleX / duration * deltaTime;
    if (auto* belt = ribbon.Get()) {
        if (auto material = belt->GetMaterial()) {
            material->SetTextureOffset(BaseMap(), offset);
        }
    }
}

}  // namespace Cobbleton::Gameplay::ObjectAnimations::BagsCarousel
