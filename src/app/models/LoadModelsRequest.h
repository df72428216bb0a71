#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/models/LoadModelsData.h"
#include "core/ReloadableCancellationTokenSource.h"
#include "core/addressables/IAddressableRequest.h"
#include "platform/addressables/IContentSystem.h"

namespace Cobbleton::App {

// Loads every asset under the keys (a label) and sorts the data assets among them by kind; assets
// of other kinds (texts, templates) are ignored.
class LoadModelsRequest final
    : public Kestrel::AddressableAssets::Requests::IAddressableRequest<LoadModelsData> {
public:
    LoadModelsRequest(std::vector<std::string> keys,
                      std::shared_ptr<Kestrel::Content::IContentSystem> contentSystem);

    Kestrel::Task<LoadModelsData> SendAsync(Kestrel::CancellationToken token = {}) override;
    Kestrel::Task<> ClearAsync(Kestrel::CancellationToken token = {}) override;

    // Sorts one loaded asset into `data`.
    static void Sort(const Kestrel::Content::LoadedAsset& asset, LoadModelsData& data);

private:
    std::vector<std::string> keys;
    std::shared_ptr<Kestrel::Content::IContentSystem> contentSystem;
    Kestrel::Content::AsyncOperationHandle<std::vector<Kestrel::Content::ResourceLocationPtr>>
        locationsHandle;
    Kestrel::Content::AsyncOperationHandle<std::vector<Kestrel::Content::LoadedAsset>> loadHandle;
    // Last, so that it is cancelled before the members its work uses go.
    Kestrel::ReloadableCancellationTokenSource cts;
};

}  // namespace Cobbleton::App
