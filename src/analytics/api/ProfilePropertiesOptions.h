#pragma once

namespace Kestrel::Analytics {

// Which properties of the device and the application the permanent profile carries: each one is
// sent only when its flag is set (all off unless the settings turn them on).
struct ProfilePropertiesOptions {
    bool idfa = false;
    bool idfv = false;
    bool advId = false;
    bool attributionSdkDeviceId = false;
    bool deviceId = false;
    bool platform = false;
    bool countryCode = false;
    bool city = false;
    bool osVersion = false;
    bool deviceBrand = false;
    bool deviceModel = false;
    bool versionName = false;
    bool appId = false;
    bool appName = false;
    bool gameLang = false;
    bool deviceLang = false;
    bool metadata = false;

    friend bool operator==(const ProfilePropertiesOptions&, const ProfilePropertiesOptions&) = default;
};

}  // namespace Kestrel::Analytics
