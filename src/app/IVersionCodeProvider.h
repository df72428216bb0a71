#pragma once

#include <string>

namespace Cobbleton::App {

// The application's version code (editor data).
class IVersionCodeProvider {
public:
    virtual ~IVersionCodeProvider() = default;
    virtual std::string VersionCode() const = 0;
};

}  // namespace Cobbleton::App
