#pragma once

namespace Kestrel::Di {
class Container;
}

namespace Cobbleton::Ecs {

// The settings record of a stage's system installer: binds, into the given container, what the
// stage's system list needs outside its own group.
class IWorldSystemSettings {
public:
    virtual ~IWorldSystemSettings() = default;
    virtual void BindGlobal(Kestrel::Di::Container& container) = 0;
};

}  // namespace Cobbleton::Ecs
