#pragma once

#include "platform/engine/objects/Component.h"

namespace Cobbleton::Combat {

struct AttackFillVisual;

// Draws an attack's telegraph on the ground and fills it as the strike approaches; instances come
// from the effects' drawer pool.
class AttackFillDrawer : public Kestrel::Engine::Component {
public:
    virtual void Initialize(const AttackFillVisual& attackFillVisual) = 0;
    // The current fill fraction.
    virtual float Fill() const = 0;
    // The filled reach in world units.
    virtual void Fill(float value) = 0;
};

}  // namespace Cobbleton::Combat
