/*
 * Gives each object an instance id and passes destruction requests to the Lifecycle of the
 * object's own runtime, which queues them or carries them out. The exception for a missing Ref
 * target is also built here.
 */
#include "platform/engine/objects/Object.h"

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/Lifecycle.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/TypeName.h"

namespace Kestrel::Engine {

namespace {
// Incremented before use, so the first id is 1 and 0 is not handed out at the start.
std::int64_t nextInstanceId = 0;
}

Object::Object() : instanceId_(++nextInstanceId) {}

void Object::Destroy(Object* object) {
    if (object == nullptr || object->destroyed_ || object->destroyPending_) {
        return;
    }
    object->OwnerRuntime().GetLifecycle().QueueDestroy(*object);
}

void Object::DestroyImmediate(Object* object) {
    // An object already pending still passes, so a queued one can be destroyed at once.
    if (object == nullptr || object->destroyed_) {
        return;
    }
    object->OwnerRuntime().GetLifecycle().DestroyNow(*object);
}

void ThrowMissingReference(const std::type_info& type, bool wasSet) {
    if (wasSet) {
        throw NullReferenceException(
            fmt::format("The object of type {} has been destroyed but you are still trying to access it",
                        TypeName(type)));
    }
    throw NullReferenceException(
        fmt::format("The reference to an object of type {} was not set", TypeName(type)));
}

}  // namespace Kestrel::Engine
