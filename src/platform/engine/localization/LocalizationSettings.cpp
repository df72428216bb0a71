/*
 * Keeps the locale list with two indices into it, for the project locale and the selected one, and
 * chooses the selection from the system language. The constructor starts with English alone and
 * completes the initialization operation at once; Configure replaces the list and chooses again. A
 * new provider or a new list also clears the string database. Of these paths only
 * SetSelectedLocale raises the change event.
 */
#include "platform/engine/localization/LocalizationSettings.h"

#include <unordered_set>

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/app/Runtime.h"

namespace Kestrel::Engine {

LocalizationSettings::LocalizationSettings(std::filesystem::path contentDir, std::string systemLanguage)
    : locales_{Locale{"en", "English"}},
      systemLanguage_(std::move(systemLanguage)),
      initialization_(std::make_shared<LocalizationOperation>()),
      provider_(std::make_shared<FileStringTableProvider>(std::move(contentDir))),
      database_(*this) {
    SelectAtStart();
    initialization_->Succeed();
}

LocalizationSettings& LocalizationSettings::Instance() {
    return Runtime::Current().GetLocalization();
}

const Locale* LocalizationSettings::FindLocale(std::string_view code) const {
    for (const auto& locale : locales_) {
        if (locale.code == code) {
            return &locale;
        }
    }
    return nullptr;
}

const Locale& LocalizationSettings::ProjectLocale() const {
    return locales_[projectLocale_];
}

const Locale& LocalizationSettings::SelectedLocale() const {
    return locales_[selected_];
}

void LocalizationSettings::SetSelectedLocale(std::string_view code) {
    for (std::size_t i = 0; i < locales_.size(); ++i) {
        if (locales_[i].code == code) {
            if (i != selected_) {
                // Stored before the event is raised, so a handler that reads SelectedLocale gets
                // the new one.
                selected_ = i;
                selectedLocaleChanged_.Raise(locales_[i]);
            }
            return;
        }
    }
    throw ArgumentException(fmt::format("The project has no locale \"{}\"", code));
}

void LocalizationSettings::SetTableProvider(std::shared_ptr<IStringTableProvider> provider) {
    if (!provider) {
        throw ArgumentNullException("A string table provider is needed");
    }
    provider_ = std::move(provider);
    database_.Clear();
}

void LocalizationSettings::Configure(std::vector<Locale> locales, std::string_view projectLocale) {
    if (locales.empty()) {
        throw ArgumentException("The project needs at least one locale");
    }
    // The list's size stands for "not found" until the loop meets the project locale's code.
    std::size_t project = locales.size();
    std::unordered_set<std::string_view> codes;
    for (std::size_t i = 0; i < locales.size(); ++i) {
        if (!codes.insert(locales[i].code).second) {
            throw ArgumentException(fmt::format("The locale \"{}\" is listed twice", locales[i].code));
        }
        if (locales[i].code == projectLocale) {
            project = i;
        }
    }
    if (project == locales.size()) {
        throw ArgumentException(
            fmt::format("The project locale \"{}\" is not one of the locales", projectLocale));
    }
    // All checks are behind, so a throw above leaves the previous settings untouched.
    locales_ = std::move(locales);
    projectLocale_ = project;
    database_.Clear();
    SelectAtStart();
}

// Tries the whole list for the exact code before it compares languages, and keeps the project
// locale when both passes fail. With the locales en, pt-BR and pt-PT, the system language pt-PT
// selects the third, while pt-AO selects pt-BR, the first in order with the same language.
void LocalizationSettings::SelectAtStart() {
    selected_ = projectLocale_;
    const Locale system{systemLanguage_, {}};
    for (std::size_t i = 0; i < locales_.size(); ++i) {
        if (locales_[i].code == system.code) {
            selected_ = i;
            return;
        }
    }
    for (std::size_t i = 0; i < locales_.size(); ++i) {
        if (!system.code.empty() && locales_[i].Language() == system.Language()) {
            selected_ = i;
            return;
        }
    }
}

}  // namespace Kestrel::Engine
