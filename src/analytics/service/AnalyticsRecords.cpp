/*
 * Turns the saved analytics records into JSON and back, and writes the outgoing profile documents.
 * The game time and the queue are read under the names they were written with, so each pair of
 * methods must change together. The profile documents are only written: the permanent one puts the
 * volatile fields first, then a nested device block filtered by its flags.
 */
#include "analytics/service/AnalyticsRecords.h"

#include "platform/json/Json.h"
#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Kestrel::Analytics {
namespace {

// A null value leaves the name out of the document altogether; a set but empty text is still
// written.
void WriteIfSet(Json::Writer& writer, std::string_view name, const std::optional<std::string>& value) {
    if (value) {
        writer(name, *value);
    }
}

}  // namespace

void AnalyticsProfile::WriteJson(Json::Writer& writer) const { writer("aggregatedGameTime", aggregatedGameTime); }

void AnalyticsProfile::ReadJson(const Json::Reader& reader) { reader("aggregatedGameTime", aggregatedGameTime); }

void AnalyticsNetworkQueue::Entry::WriteJson(Json::Writer& writer) const {
    writer.Key("payload");
    // Parsed first so that the file holds a nested object, not a quoted string; the payload must
    // therefore be valid JSON text.
    writer.Raw(Json::Parse(payload));
    writer("endpoint", endpoint);
    writer("canBatch", canBatch);
    writer("isUpdate", isUpdate);
}

void AnalyticsNetworkQueue::Entry::ReadJson(const Json::Reader& reader) {
    Json::OrderedJson document;
    reader("payload", document);
    // Serialized without formatting, so the payload comes back compact however the file was laid
    // out.
    payload = Json::Serialize(document, Json::DefaultSettings.With(Json::Formatting::None));
    std::optional<std::string> address;
    reader("endpoint", address);
    // An address left unset becomes an empty endpoint, which SendFirst later drops instead of
    // sending.
    endpoint = address.value_or(std::string());
    reader("canBatch", canBatch);
    reader("isUpdate", isUpdate);
}

void AnalyticsNetworkQueue::WriteJson(Json::Writer& writer) const { writer("eventsQueue", eventsQueue); }

void AnalyticsNetworkQueue::ReadJson(const Json::Reader& reader) { reader("eventsQueue", eventsQueue); }

// Writes members only and opens no object, so the derived profile can add its own beside them.
void VolatileProfileEvent::WriteJson(Json::Writer& writer) const {
    WriteIfSet(writer, "payer_type", payerType);
    WriteIfSet(writer, "payer_status", payerStatus);
    WriteIfSet(writer, "game_language", gameLang);
    WriteIfSet(writer, "version_code", versionCode);
    WriteIfSet(writer, "os_version", osVersion);
    WriteIfSet(writer, "app_version", appVersion);
}

void PermanentProfileEvent::WriteJson(Json::Writer& writer) const {
    VolatileProfileEvent::WriteJson(writer);
    writer.Key("info");
    writer.BeginObject();
    // The first three need both their flag and a value; the rest need only the flag. With no flag
    // set, "info" is an empty object.
    if (flags.idfa) WriteIfSet(writer, "idfa", info.Idfa);
    if (flags.idfv) WriteIfSet(writer, "idfv", info.Idfv);
    if (flags.advId) WriteIfSet(writer, "advertising_id", info.AdvId);
    if (flags.attributionSdkDeviceId) writer("attributionsdk_device_id", info.AttributionSdkDeviceId);
    if (flags.deviceId) writer("device_id", info.DeviceId);
    if (flags.platform) writer("platform", info.Platform);
    if (flags.osVersion) writer("os_version", info.OSVersion);
    if (flags.deviceBrand) writer("device_brand", info.DeviceBrand);
    if (flags.deviceModel) writer("device_model", info.DeviceModel);
    if (flags.versionName) writer("version_name", info.VersionName);
    if (flags.gameLang) writer("game_language", info.GameLang);
    if (flags.deviceLang) writer("device_language", info.DeviceLang);
    if (flags.metadata) {
        const auto& m = info.Metadata;
        writer.Key("metadata");
        writer.BeginObject();
        writer("system_memory_size", m.systemMemorySize);
        writer("processor_type", m.processorType);
        writer("processor_frequency", m.processorFrequency);
        writer("graphics_device_name", m.graphicsDeviceName);
        writer("graphics_device_vendor", m.graphicsDeviceVendor);
        writer("graphics_device_type", m.graphicsDeviceType);
        writer("graphics_memory_size", m.graphicsMemorySize);
        writer("max_texture_size", m.maxTextureSize);
        writer.EndObject();
    }
    writer.EndObject();
    // Written after "info" is closed, so the date sits beside it at the top level.
    writer("register_date", registerDate);
}

}  // namespace Kestrel::Analytics
