#pragma once

namespace Cobbleton::Home {

// Put on a carriage slot's entity to turn the home view to it.
struct CarriageFocusRequest {};

}  // namespace Cobbleton::Home
