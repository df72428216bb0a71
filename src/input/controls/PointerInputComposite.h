#pragma once

#include "input/gestures/PointerInput.h"
#include "platform/engine/input/InputComposites.h"

namespace Kestrel::Input {

// One touch slot (or the mouse) packed into a PointerInput.
struct PointerInputComposite final : Engine::InputBindingCompositeOf<PointerInput> {
    int pointerId = 0;
    int isContact = 0;
    int rawPosition = 0;
    int normalizedPosition = 0;
    int normalizedDeltaPosition = 0;

    static void DeclareParts(Engine::InputCompositeParts<PointerInputComposite>& parts);
    PointerInput ReadValueAs(const Engine::InputBindingCompositeContext& context) override;
};

// (x / screen width, y / screen height) in pixels of the current screen.
struct ScreenNormalizationProcessor final : Engine::InputProcessorOf<Engine::Vector2> {
    Engine::Vector2 ProcessValue(Engine::Vector2 value, const Engine::InputControl* control) override;
};

}  // namespace Kestrel::Input
