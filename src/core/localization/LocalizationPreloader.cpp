/*
 * Each public call picks one table list from the settings and runs the same coroutine, which
 * starts the load, waits for it if needed and rethrows its failure to the awaiting caller.
 */
#include "core/localization/LocalizationPreloader.h"

#include <exception>

#include "platform/async/FrameWaits.h"
#include "platform/engine/localization/LocalizationSettings.h"

namespace Kestrel {

LocalizationPreloader::LocalizationPreloader(std::shared_ptr<LocalizationPreloadingSettings> settings)
    : settings(std::move(settings)) {}

Task<void> LocalizationPreloader::PreloadLocalLocalizationAsync(CancellationToken token) {
    return PreloadAsync(settings->localTables, std::move(token));
}

Task<void> LocalizationPreloader::PreloadMainLocalizationAsync(CancellationToken token) {
    return PreloadAsync(settings->mainTables, std::move(token));
}

Task<void> LocalizationPreloader::PreloadAsync(std::vector<Engine::TableReference> tables,
                                               CancellationToken token) {
    // Checked before the load starts, because the wait that also watches the token is skipped when
    // the operation is done at once.
    token.ThrowIfCancellationRequested();
    const auto operation = Engine::LocalizationSettings::Instance().StringDatabase().PreloadTables(tables);
    if (!operation->IsDone()) {
        // The condition keeps its own share of the operation, which therefore lives as long as the
        // wait polls it.
        auto wait = WaitUntil([operation] { return operation->IsDone(); }, token, Engine::FramePoint::Update);
        co_await wait;
    }
    if (operation->Failed()) {
        std::rethrow_exception(operation->Error());
    }
}

}  // namespace Kestrel
