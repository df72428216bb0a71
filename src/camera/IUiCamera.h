#pragma once

#include "camera/CameraInterfaces.h"

namespace Kestrel::Engine {
class Canvas;
}

namespace Kestrel {

// The camera that renders the canvases.
class IUiCamera : public virtual IBaseCamera {
public:
    // The canvas's events and rendering go through this camera from now on.
    virtual void Bind(Engine::Canvas& canvas) = 0;
};

}  // namespace Kestrel
