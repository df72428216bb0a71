#pragma once

#include <string>

#include "platform/di/Construct.h"
#include "platform/engine/scenes/ComponentRegistry.h"

namespace Kestrel::Engine {

// Registers a component class once at start-up for scene and template files (by `name`) and for the
// container, which then calls its Construct on the copies it makes of templates, on new objects it
// makes, and on the scenes it injects:
//     RegisterComponent<TileView>("TileView");
// Registering again does nothing; another class under a taken name throws ArgumentException.
template <class T>
const ComponentType& RegisterComponent(std::string name) {
    Di::RegisterConstruct<T>();
    return ComponentRegistry::Global().RegisterInjected<T>(std::move(name));
}

}  // namespace Kestrel::Engine
