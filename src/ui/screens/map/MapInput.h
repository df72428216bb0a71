/*
 * Separates the map's pan and zoom from the gestures behind them. Listeners register through the
 * interface and receive plain deltas, while the implementation subscribes to the gesture handlers
 * in Initialize and lets go of them in Dispose. The two sides are independent, so listeners may be
 * added before Initialize and stay registered after Dispose.
 */
#pragma once

#include <functional>
#include <memory>

#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/math/Vector2.h"

namespace Kestrel::Input {
class DragGestureHandler;
class PinchGestureHandler;
struct DragInput;
struct PinchInput;
}  // namespace Kestrel::Input

namespace Cobbleton::Ui {

// The map window's pan and zoom, whatever gesture makes them.
class IMapInput {
public:
    virtual ~IMapInput() = default;
    // Screen pixels moved since the previous step.
    virtual Kestrel::EventSubscription AddOnMove(std::function<void(Kestrel::Engine::Vector2)> handler) = 0;
    // Takes the subscription that AddOnMove returned, so a listener has to keep it for as long as
    // it listens.
    virtual void RemoveOnMove(Kestrel::EventSubscription subscription) = 0;
    // Positive when the fingers spread.
    virtual Kestrel::EventSubscription AddOnZoom(std::function<void(float)> handler) = 0;
    // Expects a subscription from AddOnZoom, not one from AddOnMove: the two events are separate.
    virtual void RemoveOnZoom(Kestrel::EventSubscription subscription) = 0;
};

// Turns a one-finger drag into a pan and a pinch into a zoom.
class MapInput final : public IMapInput, public Kestrel::Di::IInitializable, public Kestrel::Di::IDisposable {
public:
    // A stage without touch input leaves the map still.
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Kestrel::Input::PinchGestureHandler>,
                                             Kestrel::Di::Optional<Kestrel::Input::DragGestureHandler>>;
    using Interfaces = Kestrel::Di::Types<IMapInput, Kestrel::Di::IInitializable, Kestrel::Di::IDisposable>;

    // Only stores the handlers, either of which may be null; no gesture is heard until Initialize.
    MapInput(std::shared_ptr<Kestrel::Input::PinchGestureHandler> pinchGestureHandler,
             std::shared_ptr<Kestrel::Input::DragGestureHandler> dragGestureHandler);

    void Initialize() override;
    // The gesture callbacks capture this object, so it has to run before the object goes away
    // while the shared handlers live on.
    void Dispose() override;

    Kestrel::EventSubscription AddOnMove(std::function<void(Kestrel::Engine::Vector2)> handler) override {
        return onMove.Add(std::move(handler));
    }
    void RemoveOnMove(Kestrel::EventSubscription subscription) override { onMove.Remove(subscription); }
    Kestrel::EventSubscription AddOnZoom(std::function<void(float)> handler) override {
        return onZoom.Add(std::move(handler));
    }
    void RemoveOnZoom(Kestrel::EventSubscription subscription) override { onZoom.Remove(subscription); }

private:
    void HandlePinch(const Kestrel::Input::PinchInput& input);
    void HandleDrag(const Kestrel::Input::DragInput& input);

    std::shared_ptr<Kestrel::Input::PinchGestureHandler> pinchGestureHandler;
    std::shared_ptr<Kestrel::Input::DragGestureHandler> dragGestureHandler;
    // Meaningful only while subscribed is true and the matching handler is present.
    Kestrel::EventSubscription pinchSubscription;
    Kestrel::EventSubscription dragSubscription;
    // Makes both Initialize and Dispose harmless to repeat.
    bool subscribed = false;
    Kestrel::Event<Kestrel::Engine::Vector2> onMove;
    Kestrel::Event<float> onZoom;
};

}  // namespace Cobbleton::Ui
