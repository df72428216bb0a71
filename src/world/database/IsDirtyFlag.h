#pragma once

namespace Cobbleton::Ecs::Database {

// The entity's saved record is out of date: its kind's serialization system (late phase) rewrites
// the record and clears the flag.
struct IsDirtyFlag {};

}  // namespace Cobbleton::Ecs::Database
