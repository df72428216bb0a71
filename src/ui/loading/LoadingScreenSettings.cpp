/*
 * Fills the loading screen's settings from a JSON object, each key going to the field it sets.
 */
#include "ui/loading/LoadingScreenSettings.h"

#include <optional>

#include "platform/json/Reader.h"
#include "ui/loading/SettingsRecords.h"

namespace Cobbleton::Ui {

void LoadingScreenSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    Records::ReadLocalized(reader, "downloadingHint", downloadingHint);
    std::optional<std::vector<Records::LocalizedStringRecord>> records;
    reader("texts", records);
    if (records) {
        // The list read replaces the texts held instead of adding to them; when none is read, they
        // stay.
        texts.clear();
        for (const auto& record : *records) {
            texts.push_back(record.ToString());
        }
    }
    reader("timeToNextText", timeToNextText);
    reader("animatedProgress", animatedProgress);
    Records::ReadCurve(reader, "animationCurve", animationCurve);
}

}  // namespace Cobbleton::Ui
