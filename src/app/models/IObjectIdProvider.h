/*
 * Lets code read an object's string id without knowing its type.
 */
#pragma once

#include <string>

namespace Cobbleton::App {

class IObjectIdProvider {
public:
    virtual ~IObjectIdProvider() = default;
    virtual const std::string& Id() const = 0;
};

}  // namespace Cobbleton::App
