/*
 * Offers two preload calls that differ only in which table list of the settings they read; both
 * lead into one static coroutine.
 */
#pragma once

#include <memory>
#include <vector>

#include "core/localization/ILocalizationPreloader.h"
#include "core/localization/LocalizationPreloadingSettings.h"
#include "platform/di/Inject.h"

namespace Kestrel {

// Preloads through the string database of the current runtime's localization, waiting at Update.
class LocalizationPreloader final : public ILocalizationPreloader {
public:
    using Dependencies = Di::Inject<std::shared_ptr<LocalizationPreloadingSettings>>;

    explicit LocalizationPreloader(std::shared_ptr<LocalizationPreloadingSettings> settings);

    Task<void> PreloadLocalLocalizationAsync(CancellationToken token) override;
    Task<void> PreloadMainLocalizationAsync(CancellationToken token) override;

private:
    // Static, with its arguments by value: the coroutine owns its list and token, so it can resume
    // even after this object or the settings are gone.
    static Task<void> PreloadAsync(std::vector<Engine::TableReference> tables, CancellationToken token);

    std::shared_ptr<LocalizationPreloadingSettings> settings;
};

}  // namespace Kestrel
