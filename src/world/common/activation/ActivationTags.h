#pragma once

namespace Cobbleton::Ecs::Common::Activation {

// Request to activate a placed object (WorldObjectActivateSystem turns it into IsActive).
struct ActivateEntityFlag {};
// The placed object is active.
struct IsActive {};

}  // namespace Cobbleton::Ecs::Common::Activation
