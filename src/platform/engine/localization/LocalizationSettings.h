#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/localization/Locale.h"
#include "platform/engine/localization/LocalizationOperation.h"
#include "platform/engine/localization/LocalizedStringDatabase.h"
#include "platform/engine/localization/StringTableProvider.h"

namespace Kestrel::Engine {

// The localization system of one runtime: the project's locales (ProjectSettings.json "localization"),
// the one selected, the string database and where its tables come from (the pack's files unless a
// provider is set, such as the content system's). At start the selected locale is the device
// language's when the project has it (exactly, or by its language), else the project locale.
class LocalizationSettings {
public:
    LocalizationSettings(std::filesystem::path contentDir, std::string systemLanguage);

    // The current runtime's (Runtime::Current().GetLocalization()).
    static LocalizationSettings& Instance();

    const std::vector<Locale>& AvailableLocales() const { return locales_; }
    const Locale* FindLocale(std::string_view code) const;
    const Locale& ProjectLocale() const;
    const Locale& SelectedLocale() const;
    // A locale the project does not have throws ArgumentException. Raises SelectedLocaleChanged when it
    // changes (localize-string components refresh then).
    void SetSelectedLocale(std::string_view code);
    Event<const Locale&>& SelectedLocaleChanged() { return selectedLocaleChanged_; }

    // Done once the locales are known (at once here; there for code that waits for it).
    const std::shared_ptr<LocalizationOperation>& InitializationOperation() const { return initialization_; }

    LocalizedStringDatabase& StringDatabase() { return database_; }
    IStringTableProvider& TableProvider() { return *provider_; }
    // Forgets the loaded tables.
    void SetTableProvider(std::shared_ptr<IStringTableProvider> provider);

    // The project's settings: locales in order, the project locale (its code must be one of them).
    void Configure(std::vector<Locale> locales, std::string_view projectLocale);

private:
    void SelectAtStart();

    std::vector<Locale> locales_;
    std::size_t projectLocale_ = 0;
    std::size_t selected_ = 0;
    std::string systemLanguage_;
    Event<const Locale&> selectedLocaleChanged_;
    std::shared_ptr<LocalizationOperation> initialization_;
    std::shared_ptr<IStringTableProvider> provider_;
    LocalizedStringDatabase database_;
};

}  // namespace Kestrel::Engine
