#pragma once

#include "platform/base/IDisposable.h"

namespace Cobbleton::Ecs::Common::OneFrame {

// One one-frame component type of one world.
class IOneFrameFilter : public Kestrel::IDisposable {
public:
    // Removes the type from every entity that holds it.
    virtual void RemoveAll() = 0;
};

}  // namespace Cobbleton::Ecs::Common::OneFrame
