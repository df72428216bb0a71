#pragma once

namespace Kestrel::Ui {

// A part of a window switched on and off with it.
class IWindowAddition {
public:
    virtual ~IWindowAddition() = default;
    virtual void SetActive(bool isActive) = 0;
};

}  // namespace Kestrel::Ui
