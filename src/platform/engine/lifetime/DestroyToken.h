#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/engine/objects/Object.h"

namespace Kestrel::Engine {

// A token cancelled when the object is destroyed: at the start of its destruction (at the end of
// the frame for Object::Destroy, at once for DestroyImmediate or a scene unload), before any of its
// OnDisable and OnDestroy run. A component's token is also cancelled when its game object is
// destroyed. For an object already destroyed, or being destroyed, the token is cancelled already.
// Every call for one object gives a token of the same source.
CancellationToken GetCancellationTokenOnDestroy(const Object& object);

}  // namespace Kestrel::Engine
