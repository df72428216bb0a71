#include "platform/engine/app/DeviceInfo.h"

#include <algorithm>

#include "platform/base/AsciiText.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

namespace {

template <class E>
std::string_view NameOf(E value) {
    for (const auto& [enumValue, name] : EnumNames<E>::values) {
        if (enumValue == value) {
            return name;
        }
    }
    return "Unknown";
}

}  // namespace

std::string_view ToString(BatteryStatus status) {
    return NameOf(status);
}

std::string_view ToString(GraphicsDeviceType type) {
    return NameOf(type);
}

void DeviceInfo::DeclareFields(FieldList<DeviceInfo>& fields) {
    fields.Add("operatingSystem", &DeviceInfo::operatingSystem)
        .Add("operatingSystemVersion", &DeviceInfo::operatingSystemVersion)
        .Add("deviceName", &DeviceInfo::deviceName)
        .Add("deviceModel", &DeviceInfo::deviceModel)
        .Add("systemLanguage", &DeviceInfo::systemLanguage)
        .Add("batteryLevel", &DeviceInfo::batteryLevel)
        .Add("batteryStatus", &DeviceInfo::batteryStatus)
        .Add("processorType", &DeviceInfo::processorType)
        .Add("processorCount", &DeviceInfo::processorCount)
        .Add("processorFrequency", &DeviceInfo::processorFrequency)
        .Add("graphicsDeviceId", &DeviceInfo::graphicsDeviceId)
        .Add("graphicsDeviceVendorId", &DeviceInfo::graphicsDeviceVendorId)
        .Add("graphicsDeviceName", &DeviceInfo::graphicsDeviceName)
        .Add("graphicsDeviceVendor", &DeviceInfo::graphicsDeviceVendor)
        .Add("graphicsDeviceVersion", &DeviceInfo::graphicsDeviceVersion)
        .Add("graphicsDeviceType", &DeviceInfo::graphicsDeviceType)
        .Add("graphicsMemorySize", &DeviceInfo::graphicsMemorySize)
        .Add("graphicsShaderLevel", &DeviceInfo::graphicsShaderLevel)
        .Add("supportedRenderTargetCount", &DeviceInfo::supportedRenderTargetCount)
        .Add("copyTextureSupport", &DeviceInfo::copyTextureSupport)
        .Add("maxTextureSize", &DeviceInfo::maxTextureSize)
        .Add("refreshRate", &DeviceInfo::refreshRate)
        .Add("isDebugBuild", &DeviceInfo::isDebugBuild);
}

void DeviceInfo::Read(const FieldValue& value) {
    static const FieldTable table = [] {
        FieldTable t;
        FieldList<DeviceInfo> list(t);
        DeclareFields(list);
        return t;
    }();
    DeviceInfo read = *this;
    table.ReadObject(&read, value);
    if (read.batteryLevel != -1.0f && !(read.batteryLevel >= 0.0f && read.batteryLevel <= 1.0f)) {
        value["batteryLevel"].Fail("must be within 0..1, or -1 for none");
    }
    const std::pair<const char*, int> positives[] = {
        {"processorCount", read.processorCount},
        {"processorFrequency", read.processorFrequency},
        {"graphicsMemorySize", read.graphicsMemorySize},
        {"supportedRenderTargetCount", read.supportedRenderTargetCount},
        {"maxTextureSize", read.maxTextureSize},
        {"refreshRate", read.refreshRate}};
    for (const auto& [name, number] : positives) {
        if (number < 1) {
            value[name].Fail("must be at least 1");
        }
    }
    *this = std::move(read);
}

std::string_view LanguageNameOf(std::string_view code) {
    static constexpr std::pair<std::string_view, std::string_view> names[] = {
        {"ar", "Arabic"},  {"de", "German"},   {"en", "English"},   {"es", "Spanish"}, {"fr", "French"},
        {"it", "Italian"}, {"ja", "Japanese"}, {"ko", "Korean"},    {"pl", "Polish"},  {"pt", "Portuguese"},
        {"ru", "Russian"}, {"tr", "Turkish"},  {"uk", "Ukrainian"}, {"zh", "Chinese"},
    };
    const std::string_view language = code.substr(0, std::min(code.find_first_of("-_"), code.size()));
    for (const auto& [prefix, name] : names) {
        if (EqualsIgnoreCase(language, prefix)) {
            return name;
        }
    }
    return "Unknown";
}

}  // namespace Kestrel::Engine
