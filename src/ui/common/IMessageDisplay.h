#pragma once

#include <string>

namespace Kestrel::Engine {
class Transform;
}

namespace Cobbleton::Ui {

// A short text or amount floating up over a point of the world.
class IMessageDisplay {
public:
    virtual ~IMessageDisplay() = default;
    virtual void DisplayAmount(int amount, Kestrel::Engine::Transform& transform) = 0;
    virtual void DisplayMessage(std::string message, Kestrel::Engine::Transform& transform) = 0;
};

}  // namespace Cobbleton::Ui
