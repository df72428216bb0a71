/*
 * Keeps the map's pan position and scale and applies them to one rectangle, driven by input events
 * or by direct calls. MoveMap is where the stored position becomes an anchored position, and the
 * other operations that shift the map go through it. CalculateRatio changes only the stored
 * aspect, so the rectangle follows at the next MoveMap.
 */
#pragma once

#include <memory>

#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class RectTransform;
class Texture2D;
}  // namespace Kestrel::Engine

namespace Cobbleton::Ui {

class IMapInput;

// Pans and scales the map rectangle. `moveData` is the pan position, each component in [0, 1] (0.5
// centred); `ratio` is the texture's aspect, the longer side 1.
class MapMovement final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<MapMovement>& fields);

    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<IMapInput>>;
    // Accepts null: the map then ignores gestures but still obeys direct calls.
    void Construct(std::shared_ptr<IMapInput> input);

    void ResetScale();
    // Repositions the map too, since its offset grows with the scale, and raises the scale event
    // even if the value is unchanged.
    void UpdateScale();
    // A target beyond the map's edge is clamped to that edge. Does not raise the moved event.
    void CenterAt(const Kestrel::Engine::RectTransform& target);
    void MoveMap();
    void CalculateRatio(const Kestrel::Engine::Texture2D& texture);
    void HandleZoom(float delta);
    void HandleScroll(Kestrel::Engine::Vector2 delta);

    float Scale() const { return scale; }
    // Unscaled width of the rectangle, or 0 without one.
    float Width() const;
    float Height() const;
    Kestrel::Engine::Vector2 MoveData() const { return moveData; }
    Kestrel::Engine::Vector2 Ratio() const { return ratio; }
    Kestrel::EventSubscription AddOnScaleChanged(std::function<void(float)> handler) {
        return onScaleChanged.Add(std::move(handler));
    }
    void RemoveOnScaleChanged(Kestrel::EventSubscription subscription) { onScaleChanged.Remove(subscription); }
    // Raised with `moveData` after each pan.
    Kestrel::EventSubscription AddOnMoved(std::function<void(Kestrel::Engine::Vector2)> handler) {
        return onMoved.Add(std::move(handler));
    }
    void RemoveOnMoved(Kestrel::EventSubscription subscription) { onMoved.Remove(subscription); }

    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> rectTransform;
    float speed = 1;
    float zoomSpeed = 1;
    // Lowest scale in x, highest in y, as applied by HandleZoom.
    Kestrel::Engine::Vector2 scaleLimit{0.5f, 3};

private:
    void OnEnable() override;
    void OnDestroy() override;
    void Subscribe();

    std::shared_ptr<IMapInput> mapInput;
    Kestrel::Engine::Vector2 moveData{0.5f, 0.5f};
    // Neither part may be zero, because HandleScroll divides by both.
    Kestrel::Engine::Vector2 ratio{1, 1};
    float scale = 1;
    // True from the first successful Subscribe until OnDestroy, so enabling again adds no second
    // pair of handlers.
    bool subscribed = false;
    Kestrel::EventSubscription moveSubscription;
    Kestrel::EventSubscription zoomSubscription;
    Kestrel::Event<float> onScaleChanged;
    Kestrel::Event<Kestrel::Engine::Vector2> onMoved;
};

}  // namespace Cobbleton::Ui
