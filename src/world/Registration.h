#pragma once

namespace Cobbleton::Ecs {

// Registers the world's scene components (TransformComponentProvider, UniqueIdProvider,
// IsActiveProvider, ShouldUpdateFlagProvider) with the engine; once at
// start-up, before any scene loads.
void RegisterComponents();

}  // namespace Cobbleton::Ecs
