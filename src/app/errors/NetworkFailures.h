#pragma once

#include <exception>
#include <string>

namespace Cobbleton::App {

// A network failure: none at all (the caller knew it was one), a web-request failure, a request's
// time-out or a remote-content failure, also when wrapped by a content failure.
bool IsNetworkFailure(const std::exception_ptr& failure);

// The failure's message, or "" for none.
std::string FailureMessage(const std::exception_ptr& failure);

}  // namespace Cobbleton::App
