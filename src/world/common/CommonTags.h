#pragma once

namespace Cobbleton::Ecs::Common {

// A view entity has set itself up (home UI, markers).
struct IsInitialized {};
// One-frame where registered: a view entity set itself up in this frame.
struct IsInitializedFrame {};
// A view must refresh; the view systems that refresh clear it.
struct ShouldUpdateFlag {};
// A runtime component that carries nothing, for spawn systems that need one.
struct VoidComponent {};

}  // namespace Cobbleton::Ecs::Common

namespace Cobbleton::Ecs::Initialization {

// Every object of the stage has finished loading (set once per stage group by
// LoadingCompleteTrackSystem); the stage readies only after it exists.
struct LoadingCompleteFlag {};

}  // namespace Cobbleton::Ecs::Initialization
