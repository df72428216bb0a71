#pragma once

#include <exception>

#include "platform/web/WebRequestException.h"

namespace Kestrel::NetworkClient {

// The web-request failure held in `failure`, or null when it holds another failure. The pointer
// lives as long as `failure` does.
const Engine::WebRequestException* AsWebRequestFailure(const std::exception_ptr& failure);

bool IsConnectionError(const std::exception_ptr& failure);

}  // namespace Kestrel::NetworkClient
