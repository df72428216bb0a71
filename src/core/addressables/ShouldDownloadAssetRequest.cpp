/*
 * Asks the content system for the download size of a list of keys and answers whether it is above
 * zero. When a query fails, the interpreter converts the exception into one that may name an
 * invalid key; that key is dropped and the rest are asked again, so each further round has one key
 * fewer. The handle of the latest query is kept in a field and stays held after an answer, until a
 * later attempt, ClearAsync or Dispose releases it.
 */
#include "core/addressables/ShouldDownloadAssetRequest.h"

#include <algorithm>
#include <optional>

#include "core/addressables/AddressableExceptions.h"
#include "core/addressables/HandleWaits.h"
#include "platform/addressables/AwaitOperation.h"
#include "platform/engine/Debug.h"

namespace Kestrel::AddressableAssets::Requests {
namespace {

// Keeps the first occurrence of each key, in order: A, B, A becomes A, B. The retry loop relies on
// this, since it erases one entry per invalid key and a second copy would be asked for again.
std::vector<std::string> Distinct(const std::vector<std::string>& keys) {
    std::vector<std::string> set;
    for (const auto& key : keys) {
        if (std::find(set.begin(), set.end(), key) == set.end()) {
            set.push_back(key);
        }
    }
    return set;
}

}  // namespace

ShouldDownloadAssetRequest::ShouldDownloadAssetRequest(
    std::vector<std::string> keys,
    std::shared_ptr<Client::AddressableExceptionInterpreter> exceptionInterpreter,
    std::shared_ptr<Content::IContentSystem> contentSystem)
    : keys(std::move(keys)),
      exceptionInterpreter(std::move(exceptionInterpreter)),
      contentSystem(std::move(contentSystem)) {}

ShouldDownloadAssetRequest::~ShouldDownloadAssetRequest() {
    Dispose();
}

Task<bool> ShouldDownloadAssetRequest::SendAsync(CancellationToken token) {
    // Made afresh at each attempt: keys dropped by an earlier attempt are asked again.
    std::vector<std::string> requested = Distinct(keys);
    while (!requested.empty()) {
        // The failed query of the round before is given back before the next one replaces it.
        ReleaseIfValid(downloadHandle);
        downloadHandle = contentSystem->GetDownloadSizeAsync(requested);
        std::exception_ptr failure;
        try {
            auto query = Content::Await(downloadHandle, token);
            const std::int64_t size = co_await query;
            co_return size > 0;
        } catch (const OperationCanceledException&) {
            // A cancellation is no failure to interpret: the client must see it as one.
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        const std::exception_ptr converted = exceptionInterpreter->InterpretException(failure);
        std::optional<std::string> invalidKey;
        try {
            // Rethrowing is the way to find out the type of the converted exception. Any other
            // type leaves invalidKey empty, which leads to the final rethrow below.
            std::rethrow_exception(converted);
        } catch (const Exceptions::InvalidGuidAddressableException& invalid) {
            invalidKey = invalid.Key();
        } catch (...) {
        }
        const auto found =
            invalidKey ? std::find(requested.begin(), requested.end(), *invalidKey) : requested.end();
        // A named key that is not in the list ends the attempt too: with nothing to erase, the
        // next round would repeat the same query.
        if (found == requested.end()) {
            std::rethrow_exception(converted);
        }
        requested.erase(found);
        Engine::Debug::LogWarning(
            "Addressable asset " + *invalidKey +
            " is not addressable or\nmissing. Skipping ShouldDownloadAssetRequest check for it.");
    }
    co_return false;
}

Task<> ShouldDownloadAssetRequest::ClearAsync(CancellationToken token) {
    ReleaseIfValid(downloadHandle);
    auto wait = WaitWhileValid(downloadHandle, token);
    co_await wait;
}

// Releases without waiting for the handle to become invalid, as ClearAsync does, because the
// destructor calls this and cannot await.
void ShouldDownloadAssetRequest::Dispose() {
    ReleaseIfValid(downloadHandle);
}

}  // namespace Kestrel::AddressableAssets::Requests
