#pragma once

namespace Kestrel {

// An object whose life the engine ends (a scene object or component): it stays reachable through
// the references held to it, but is "destroyed" and must not be used any more.
class IDestroyable {
public:
    virtual ~IDestroyable() = default;
    virtual bool IsDestroyed() const = 0;
};

}  // namespace Kestrel
