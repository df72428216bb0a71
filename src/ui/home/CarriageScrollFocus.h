#pragma once

#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"

namespace Cobbleton::Ui {

// The home view's carriage scroll: centres a transform. Until the scroll view lands it only
// records what it was asked to centre on.
class CarriageScrollFocus {
public:
    virtual ~CarriageScrollFocus() = default;

    virtual void CenterOn(Kestrel::Engine::Transform& transform) {
        centredOn = &transform;
        ++centredCount;
    }

    const Kestrel::Engine::Ref<Kestrel::Engine::Transform>& CentredOn() const { return centredOn; }
    int CentredCount() const { return centredCount; }

private:
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> centredOn;
    int centredCount = 0;
};

}  // namespace Cobbleton::Ui
