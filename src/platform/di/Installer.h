#pragma once

namespace Kestrel::Di {

class Container;

// A group of bindings. Arguments an installer needs (settings, a path resolver) are constructor
// parameters; Container::Install<TInstaller>(args...) builds and runs it, and an installer installs
// others the same way from InstallBindings.
class Installer {
public:
    virtual ~Installer() = default;
    virtual void InstallBindings(Container& container) = 0;
};

}  // namespace Kestrel::Di
