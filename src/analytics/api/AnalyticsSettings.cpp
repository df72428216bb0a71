/*
 * Fills the analytics settings from JSON, reading the flat members directly and the profile flags
 * through a second reader on their nested object.
 */
#include "analytics/api/AnalyticsSettings.h"

#include "platform/json/Reader.h"

namespace Kestrel::Analytics {

void AnalyticsSettings::ReadJson(const Json::Reader& reader) {
    reader("url", url);
    // Find returns null when the member is absent, and the line below dereferences its result.
    // Without the member the flags keep their values, which are all false in a new object.
    if (reader.Find("profilePropertiesOptions") != nullptr) {
        const Json::Reader options = reader.Member("profilePropertiesOptions", *reader.Find("profilePropertiesOptions"));
        auto& o = profilePropertiesOptions;
        options("idfa", o.idfa);
        options("idfv", o.idfv);
        options("advId", o.advId);
        options("attributionSdkDeviceId", o.attributionSdkDeviceId);
        options("deviceId", o.deviceId);
        options("platform", o.platform);
        options("countryCode", o.countryCode);
        options("city", o.city);
        options("osVersion", o.osVersion);
        options("deviceBrand", o.deviceBrand);
        options("deviceModel", o.deviceModel);
        options("versionName", o.versionName);
        options("appId", o.appId);
        options("appName", o.appName);
        options("gameLang", o.gameLang);
        options("deviceLang", o.deviceLang);
        options("metadata", o.metadata);
    }
    reader("maxEventCount", maxEventCount);
    reader("retryDelay", retryDelay);
}

}  // namespace Kestrel::Analytics
