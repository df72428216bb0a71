/*
 * Sorts a content failure into the kind that the client acts on, by trying one exception type
 * after another. The chain of inner failures is searched before the failure itself, and the first
 * match wins, so the order of the tests is part of the result. The number at the end of a message
 * tells which branch made it.
 */
#include "core/addressables/AddressableExceptionInterpreter.h"

#include <string>

#include "core/addressables/AddressableExceptions.h"
#include "platform/addressables/ContentExceptions.h"

namespace Kestrel::AddressableAssets::Client {
namespace {

using Exceptions::AddressableException;
using Exceptions::InvalidGuidAddressableException;

// Rethrows to learn the dynamic type, so types derived from E match as well. The pointer must not
// be null, since rethrowing a null exception_ptr is undefined.
template <class E>
const E* As(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const E& matched) {
        return &matched;
    } catch (...) {
        return nullptr;
    }
}

// Only the message is carried over, not the original as an inner failure: "timeout" with " (0)"
// becomes "timeout (0)".
std::exception_ptr Remote(const std::exception& failure, const char* suffix) {
    return std::make_exception_ptr(Content::RemoteProviderException(std::string(failure.what()) + suffix));
}

}  // namespace

std::exception_ptr AddressableExceptionInterpreter::InterpretException(
    const std::exception_ptr& exception) const {
    // Starts one level below the given failure. A provider failure that wraps a remote one
    // therefore leaves here as remote, and never reaches the provider test below.
    for (auto inner = Exceptions::InnerExceptionOf(exception); inner;
         inner = Exceptions::InnerExceptionOf(inner)) {
        if (const auto* remote = As<Content::RemoteProviderException>(inner)) {
            return Remote(*remote, " (0)");
        }
    }
    if (const auto* remote = As<Content::RemoteProviderException>(exception)) {
        return Remote(*remote, " (1)");
    }
    // Comes before the OperationException test, so that a failure matching both is reported with
    // its location and key.
    if (const auto* provider = As<Content::ProviderException>(exception)) {
        // A provider that had no location at hand names none.
        const auto& location = provider->Location();
        const std::string text = location ? location->ToString() : "<unknown>";
        const std::string key = location ? location->PrimaryKey() : "<unknown>";
        return std::make_exception_ptr(AddressableException(
            "Не удалось выполнить запрос через Addressable провайдер " + text + ", с ключом " + key,
            exception));
    }
    if (const auto* operation = As<Content::OperationException>(exception)) {
        return Remote(*operation, " (2)");
    }
    if (const auto* invalidKey = As<Content::InvalidKeyException>(exception)) {
        return std::make_exception_ptr(InvalidGuidAddressableException(invalidKey->Key(), exception));
    }
    return std::make_exception_ptr(
        AddressableException("Не удалось выполнить Addressable операцию (3)", exception));
}

}  // namespace Kestrel::AddressableAssets::Client
