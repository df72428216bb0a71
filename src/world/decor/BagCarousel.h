#pragma once

#include <functional>
#include <vector>

#include "platform/engine/math/Vector2.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {
class MeshRenderer;
class SplineAnimate;
template <class T>
class FieldList;
}  // namespace Kestrel::Engine

namespace Cobbleton::Gameplay::ObjectAnimations::BagsCarousel {

// One bag of the luggage carousel: rides its spline once per activation, growing to its length at
// the start and shrinking before the end when it animates its scale.
class BagSplineAnimate final : public Kestrel::Engine::Component {
public:
    // "animateScale", "reducedScaleMultiplier", "scaleTime".
    static void DeclareFields(Kestrel::Engine::FieldList<BagSplineAnimate>& fields);

    // Takes the object's spline animator and its ride time, and puts the bag away.
    void Initialize(float duration);
    // Sends the bag on a ride; `callback` hears it when the ride is over.
    void Activate(std::function<void(BagSplineAnimate&)> callback);
    void Deactivate();

    bool IsActive() const { return active; }
    bool IsDecreasing() const { return isDecreasing; }

    // Editor-set.
    bool animateScale = false;
    float reducedScaleMultiplier = 0.2f;
    float scaleTime = 1;

private:
    void Update() override;
    void OnDestroy() override;
    void ScaleTo(float scaleZ);

    Kestrel::Engine::Ref<Kestrel::Engine::SplineAnimate> splineAnimate;
    float initialScaleZ = 1;
    bool isDecreasing = false;
    bool active = false;
    std::function<void(BagSplineAnimate&)> onProcessed;
};

// The luggage carousel: sends its bags one at a time, `interval` seconds apart, each riding for
// `duration`, and moves the belt's texture one width per `duration`.
class BagCarouselController final : public Kestrel::Engine::Component {
public:
    // "ribbon", "startDelay", "duration" (above 0), "interval", "bags".
    static void DeclareFields(Kestrel::Engine::FieldList<BagCarouselController>& fields);

    // Editor-set.
    Kestrel::Engine::Ref<Kestrel::Engine::MeshRenderer> ribbon;
    float startDelay = 0.5f;
    float duration = 3;
    float interval = 1;
    std::vector<Kestrel::Engine::Ref<BagSplineAnimate>> bags;

    std::size_t AvailableCount() const { return availableBags.size(); }
    Kestrel::Engine::Vector2 Offset() const { return offset; }

private:
    void Start() override;
    void Update() override;

    static int BaseMap();

    std::vector<Kestrel::Engine::Ref<BagSplineAnimate>> availableBags;
    float timeLeft = 0;
    float textureScaleX = 1;
    Kestrel::Engine::Vector2 offset;
};

}  // namespace Cobbleton::Gameplay::ObjectAnimations::BagsCarousel
