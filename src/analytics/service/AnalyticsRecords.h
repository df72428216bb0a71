#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/JsonFwd.h"

namespace Kestrel::Analytics {

// The player's game time over every run.
struct AnalyticsProfile {
    // Milliseconds.
    std::int64_t aggregatedGameTime = 0;

    void WriteJson(Json::Writer& writer) const;
    void ReadJson(const Json::Reader& reader);
};

// What waits to be sent, kept across runs.
struct AnalyticsNetworkQueue {
    struct Entry {
        // The JSON object to send, as compact text (fixed when queued).
        std::string payload;
        std::string endpoint;
        bool canBatch = false;
        // PUT when set, POST otherwise.
        bool isUpdate = false;

        // The payload is written and read as a JSON object.
        void WriteJson(Json::Writer& writer) const;
        void ReadJson(const Json::Reader& reader);
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    std::vector<Entry> eventsQueue;

    void WriteJson(Json::Writer& writer) const;
    void ReadJson(const Json::Reader& reader);
};

// The envelope of one event.
struct KestrellyticEventData {
    std::string eventName;
    std::string userId;
    // Unix milliseconds (UTC).
    std::int64_t eventTime = 0;
    std::int32_t subsequence = 0;
};

// The profile update document; a null field is left out.
struct VolatileProfileEvent {
    std::optional<std::string> payerType = std::string("NON_PAYER");
    std::optional<std::string> payerStatus = std::string("NON_PAYER");
    std::optional<std::string> gameLang;
    std::optional<std::string> versionCode;
    std::optional<std::string> osVersion;
    std::optional<std::string> appVersion;

    void WriteJson(Json::Writer& writer) const;
};

// The first profile of a registration: the volatile fields, the device info and the date.
struct PermanentProfileEvent : VolatileProfileEvent {
    struct Info {
        std::optional<std::string> Idfa;
        std::optional<std::string> Idfv;
        std::optional<std::string> AdvId;
        std::string AttributionSdkDeviceId = "Not implemented";
        std::string DeviceId;
        std::string Platform;
        std::string OSVersion;
        std::string DeviceBrand;
        std::string DeviceModel;
        std::string VersionName;
        std::string GameLang;
        std::string DeviceLang;
        // Written as the device metadata map.
        struct MetadataMap {
            int systemMemorySize = 0;
            std::string processorType;
            int processorFrequency = 0;
            std::string graphicsDeviceName;
            std::string graphicsDeviceVendor;
            std::string graphicsDeviceType;
            int graphicsMemorySize = 0;
            int maxTextureSize = 0;
        } Metadata;
    };

    Info info;
    std::string registerDate;
    // Which info properties are written, from the settings' profile options.
    struct Flags {
        bool idfa = false, idfv = false, advId = false, attributionSdkDeviceId = false, deviceId = false,
             platform = false, osVersion = false, deviceBrand = false, deviceModel = false, versionName = false,
             gameLang = false, deviceLang = false, metadata = false;
    } flags;

    void WriteJson(Json::Writer& writer) const;
};

}  // namespace Kestrel::Analytics
