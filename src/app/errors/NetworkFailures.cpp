/*
 * Sorts a stored exception by rethrowing it and letting the catch clauses match its type, since an
 * exception_ptr cannot be inspected directly. Content wrappers are opened recursively until a
 * known network type or something else decides.
 */
#include "app/errors/NetworkFailures.h"

#include "app/network/TimeoutException.h"
#include "core/addressables/AddressableExceptions.h"
#include "platform/addressables/ContentExceptions.h"
#include "platform/web/WebRequestException.h"

namespace Cobbleton::App {

bool IsNetworkFailure(const std::exception_ptr& failure) {
    if (!failure) {
        return true;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const Kestrel::Engine::WebRequestException&) {
        return true;
    } catch (const Kestrel::NetworkClient::TimeoutException&) {
        return true;
    } catch (const Kestrel::Content::RemoteProviderException&) {
        return true;
    } catch (const Kestrel::Content::OperationException& wrapper) {
        // The test for an inner exception must come first: a null passed down would count as a
        // network failure, while a wrapper with no cause does not.
        return wrapper.InnerException() && IsNetworkFailure(wrapper.InnerException());
    } catch (const Kestrel::AddressableAssets::Exceptions::AddressableException& wrapper) {
        return wrapper.InnerException() && IsNetworkFailure(wrapper.InnerException());
    } catch (...) {
        return false;
    }
}

std::string FailureMessage(const std::exception_ptr& failure) {
    if (!failure) {
        return {};
    }
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "unknown failure";
    }
}

}  // namespace Cobbleton::App
