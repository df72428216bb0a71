/*
 * Picks web-request failures out of stored exceptions, so callers can tell a lost connection from
 * other errors.
 */
#include "app/network/FailureKinds.h"

namespace Kestrel::NetworkClient {

const Engine::WebRequestException* AsWebRequestFailure(const std::exception_ptr& failure) {
    if (!failure) {
        return nullptr;
    }
    // An exception_ptr cannot be inspected directly, so it is rethrown and caught by type.
    try {
        std::rethrow_exception(failure);
    } catch (const Engine::WebRequestException& webFailure) {
        return &webFailure;
    } catch (...) {
        return nullptr;
    }
}

bool IsConnectionError(const std::exception_ptr& failure) {
    const auto* webFailure = AsWebRequestFailure(failure);
    return webFailure != nullptr && webFailure->Result() == Engine::WebRequestResult::ConnectionError;
}

}  // namespace Kestrel::NetworkClient
