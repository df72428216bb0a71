/*
 * Combines the separate controls of a pointer into one PointerInput and scales positions to the
 * screen. DeclareParts ties part names to the composite's int fields, and ReadValueAs later uses
 * those fields to fetch the current values.
 */
#include "input/controls/PointerInputComposite.h"

#include "platform/engine/camera/Screen.h"

namespace Kestrel::Input {

void PointerInputComposite::DeclareParts(Engine::InputCompositeParts<PointerInputComposite>& parts) {
    parts.Add("pointerId", &PointerInputComposite::pointerId)
        .Add("isContact", &PointerInputComposite::isContact)
        .Add("rawPosition", &PointerInputComposite::rawPosition)
        .Add("normalizedPosition", &PointerInputComposite::normalizedPosition)
        .Add("normalizedDeltaPosition", &PointerInputComposite::normalizedDeltaPosition);
}

// The int members are part handles, not data: pointerId here says which part to read, and the
// value read becomes input.pointerId.
PointerInput PointerInputComposite::ReadValueAs(const Engine::InputBindingCompositeContext& context) {
    PointerInput input;
    input.pointerId = context.ReadValue<int>(pointerId);
    input.isContact = context.ReadValueAsButton(isContact);
    input.rawPosition = context.ReadValue<Engine::Vector2>(rawPosition);
    input.normalizedPosition = context.ReadValue<Engine::Vector2>(normalizedPosition);
    input.normalizedDeltaPosition = context.ReadValue<Engine::Vector2>(normalizedDeltaPosition);
    return input;
}

// On a 1920 by 1080 screen (960, 270) becomes (0.5, 0.25). The size is read at each call, and
// nothing is clamped, so points off the screen fall outside 0 to 1.
Engine::Vector2 ScreenNormalizationProcessor::ProcessValue(Engine::Vector2 value, const Engine::InputControl*) {
    return Engine::Vector2{value.x / static_cast<float>(Engine::Screen::Width()),
                           value.y / static_cast<float>(Engine::Screen::Height())};
}

}  // namespace Kestrel::Input
