/*
 * Builds the invalid-key exception and gives one way to step from a failure to its cause, whatever
 * its type. Calling InnerExceptionOf on its own result walks a whole chain, and a null result ends
 * the walk.
 */
#include "core/addressables/AddressableExceptions.h"

#include "platform/addressables/ContentExceptions.h"

namespace Kestrel::AddressableAssets::Exceptions {

InvalidGuidAddressableException::InvalidGuidAddressableException(std::string key, std::exception_ptr inner)
    : Exception("Unable to load an addressable asset with key " + key),
      key(std::move(key)),
      inner_(std::move(inner)) {}

std::exception_ptr InnerExceptionOf(const std::exception_ptr& exception) {
    // Rethrowing a null pointer is undefined, so null is answered with null up front.
    if (!exception) {
        return nullptr;
    }
    try {
        std::rethrow_exception(exception);
    } catch (const Content::OperationException& failure) {
        return failure.InnerException();
    } catch (const AddressableException& failure) {
        return failure.InnerException();
    } catch (const InvalidGuidAddressableException& failure) {
        return failure.InnerException();
    } catch (const std::nested_exception& failure) {
        return failure.nested_ptr();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace Kestrel::AddressableAssets::Exceptions
