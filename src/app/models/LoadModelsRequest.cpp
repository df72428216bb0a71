/*
 * Loads data assets in two steps and returns them sorted by kind. SendAsync first turns the keys
 * into resource locations, then loads those while a callback passes each asset to Sort. Both
 * handles are kept in members so that ClearAsync can release them, during a send or after it.
 */
#include "app/models/LoadModelsRequest.h"

#include "core/addressables/HandleWaits.h"
#include "platform/addressables/AwaitOperation.h"
#include "platform/async/WhenAll.h"

namespace Cobbleton::App {

using namespace Kestrel;
using AddressableAssets::Requests::ReleaseIfValid;
using AddressableAssets::Requests::WaitWhileValid;

LoadModelsRequest::LoadModelsRequest(std::vector<std::string> keys,
                                     std::shared_ptr<Content::IContentSystem> contentSystem)
    : keys(std::move(keys)), contentSystem(std::move(contentSystem)) {}

void LoadModelsRequest::Sort(const Content::LoadedAsset& loaded, LoadModelsData& data) {
    // Data files are built as DataAsset; anything else is no model.
    const std::shared_ptr<DataAsset> asset = loaded.As<DataAsset>();
    if (!asset) {
        return;
    }
    // The casts are separate checks, not a chain of else branches: a unit action is also a data
    // model, so it lands in both models and unitActions.
    if (auto model = std::dynamic_pointer_cast<BaseDataModel>(asset)) {
        data.models.push_back(std::move(model));
    }
    if (auto settings = std::dynamic_pointer_cast<BaseSettings>(asset)) {
        data.settings.push_back(std::move(settings));
    }
    if (auto action = std::dynamic_pointer_cast<Units::UnitAction>(asset)) {
        data.unitActions.push_back(std::move(action));
    }
    if (auto decision = std::dynamic_pointer_cast<Units::UnitDecision>(asset)) {
        data.unitDecisions.push_back(std::move(decision));
    }
}

Task<LoadModelsData> LoadModelsRequest::SendAsync(CancellationToken token) {
    cts.CancelAndReload(token);
    // Taken once, so that both waits of this send obey the same token.
    const CancellationToken chained = cts.Token();
    locationsHandle = contentSystem->LoadResourceLocationsAsync(keys);
    auto locate = Content::Await(locationsHandle, chained);
    std::vector<Content::ResourceLocationPtr> locations = co_await locate;
    // Shared with the callback, which the content system calls while this waits.
    const auto data = std::make_shared<LoadModelsData>();
    loadHandle = contentSystem->LoadAssetsAsync(
        std::move(locations), [data](const Content::LoadedAsset& asset) { Sort(asset, *data); });
    auto load = Content::Await(loadHandle, chained);
    co_await load;
    // The load has ended by now, so the callback no longer needs the struct and its lists can be
    // moved out.
    co_return std::move(*data);
}

Task<> LoadModelsRequest::ClearAsync(CancellationToken token) {
    // Cancelled before the handles are released, so that a send still waiting on them is told to
    // stop first.
    cts.Cancel();
    ReleaseIfValid(locationsHandle);
    ReleaseIfValid(loadHandle);
    std::vector<Task<>> waits;
    waits.push_back(WaitWhileValid(loadHandle, token));
    waits.push_back(WaitWhileValid(locationsHandle, token));
    auto both = WhenAll(std::move(waits));
    co_await both;
}

}  // namespace Cobbleton::App
