/*
 * Runs up to three content operations in order: a check for catalog updates, the update and a
 * clean-up of the bundle cache. Each is awaited before the next starts, so a failure leaves as an
 * exception and the later steps do not run. The handles of the check and the update stay in fields
 * after SendAsync ends, for ClearAsync or Dispose to release.
 */
#include "core/addressables/UpdateCatalogsRequest.h"

#include "core/addressables/HandleWaits.h"
#include "platform/addressables/AwaitOperation.h"
#include "platform/base/IDisposable.h"

namespace Kestrel::AddressableAssets::Requests {

UpdateCatalogsRequest::UpdateCatalogsRequest(std::shared_ptr<Content::IContentSystem> contentSystem)
    : contentSystem(std::move(contentSystem)) {}

UpdateCatalogsRequest::~UpdateCatalogsRequest() {
    Dispose();
}

Task<bool> UpdateCatalogsRequest::SendAsync(CancellationToken token) {
    catalogHandler = contentSystem->CheckForCatalogUpdates(false);
    auto check = Content::Await(catalogHandler, token);
    std::vector<std::string> catalogs = co_await check;
    if (catalogs.empty()) {
        co_return true;
    }
    updateCatalogsHandler = contentSystem->UpdateCatalogs(std::move(catalogs), true, false);
    auto update = Content::Await(updateCatalogsHandler, token);
    // Awaited for its completion and its failure alone; the locators it yields are not used.
    co_await update;
    // The clean-up's handle is not kept, so it is given back here, however the clean-up ends.
    const auto clean = contentSystem->CleanBundleCache();
    ScopeGuard release([clean] { ReleaseIfValid(clean); });
    auto cleaning = Content::Await(clean, token);
    // The answer true needs this step as well: a failed clean-up fails the whole attempt, even
    // though the catalogs are already updated.
    co_await cleaning;
    co_return true;
}

Task<> UpdateCatalogsRequest::ClearAsync(CancellationToken token) {
    if (catalogHandler.IsValid()) {
        catalogHandler.Release();
        ReleaseIfValid(updateCatalogsHandler);
    }
    // The wait works on copies, so it keeps watching these operations even if the fields are
    // assigned anew meanwhile.
    const auto catalog = catalogHandler;
    const auto update = updateCatalogsHandler;
    const auto bothValid = [catalog, update] { return catalog.IsValid() && update.IsValid(); };
    if (bothValid()) {
        auto wait = WaitWhile(bothValid, token);
        co_await wait;
    }
}

void UpdateCatalogsRequest::Dispose() {
    if (catalogHandler.IsValid()) {
        catalogHandler.Release();
        ReleaseIfValid(updateCatalogsHandler);
    }
}

}  // namespace Kestrel::AddressableAssets::Requests
