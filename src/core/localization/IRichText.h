#pragma once

#include "platform/engine/math/Color.h"

namespace Kestrel {

// What the countdown needs of the rich text component a format renders into; the UI's text
// component implements it (its object is shown and hidden through the component).
class IRichText {
public:
    virtual ~IRichText() = default;
    virtual void SetColor(const Engine::Color& color) = 0;
};

}  // namespace Kestrel
