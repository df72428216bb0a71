#pragma once

namespace Kestrel::Engine {
class Transform;
}

namespace Kestrel::Ui {

// Where window instances are created.
class IWindowsRoot {
public:
    virtual ~IWindowsRoot() = default;
    virtual Engine::Transform* InstanceRoot() const = 0;
};

}  // namespace Kestrel::Ui
