#pragma once

#include <string>

namespace Cobbleton::Helpers {

// The build's version code: shown after the application version, reported by analytics.
class IVersionCodeProvider {
public:
    virtual ~IVersionCodeProvider() = default;
    virtual const std::string& VersionCode() const = 0;
};

}  // namespace Cobbleton::Helpers
