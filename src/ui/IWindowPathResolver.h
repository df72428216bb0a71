#pragma once

#include <string>

namespace Kestrel::Ui {

// The template key of a window class, by the class's simple name.
class IWindowPathResolver {
public:
    virtual ~IWindowPathResolver() = default;
    virtual std::string GetPath(const std::string& key) const = 0;
};

}  // namespace Kestrel::Ui
