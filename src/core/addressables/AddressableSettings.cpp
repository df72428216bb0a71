/*
 * Fills four settings fields by name from a JSON reader; fallbackGameObject is not read here and
 * keeps its value.
 */
#include "core/addressables/AddressableSettings.h"

#include "platform/json/Reader.h"

namespace Kestrel::AddressableAssets::Settings {

void AddressableSettings::ReadJson(const Json::Reader& reader) {
    reader("retryCount", retryCount);
    reader("retryDelay", retryDelay);
    reader("collectStatistic", collectStatistic);
    reader("sendStatisticDelay", sendStatisticDelay);
}

}  // namespace Kestrel::AddressableAssets::Settings
