#pragma once

#include "platform/engine/objects/Component.h"

namespace Cobbleton::Combat {

// Draws an attack's telegraph on the ground (least form: the effects' installer pools it).
class AttackFillDrawer : public Kestrel::Engine::Component {};

}  // namespace Cobbleton::Combat
