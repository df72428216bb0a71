#pragma once

namespace Cobbleton::Combat {

// The modification kinds that editor data may name, once, before the data models load.
void RegisterComponents();

}  // namespace Cobbleton::Combat
