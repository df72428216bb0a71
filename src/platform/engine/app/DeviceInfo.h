#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace Kestrel::Engine {
template <class T>
class FieldList;
class FieldValue;
template <class E>
struct EnumNames;

// The engine's battery states, with its numbers.
enum class BatteryStatus { Unknown = 0, Charging = 1, Discharging = 2, NotCharging = 3, Full = 4 };

// The graphics APIs the engine names; a headless player draws on Null.
enum class GraphicsDeviceType { Null = 4, OpenGLES3 = 11, Metal = 16, OpenGLCore = 17, Vulkan = 21 };

template <>
struct EnumNames<BatteryStatus> {
    static constexpr std::array<std::pair<BatteryStatus, std::string_view>, 5> values{
        {{BatteryStatus::Unknown, "Unknown"},
         {BatteryStatus::Charging, "Charging"},
         {BatteryStatus::Discharging, "Discharging"},
         {BatteryStatus::NotCharging, "NotCharging"},
         {BatteryStatus::Full, "Full"}}};
};

template <>
struct EnumNames<GraphicsDeviceType> {
    static constexpr std::array<std::pair<GraphicsDeviceType, std::string_view>, 5> values{
        {{GraphicsDeviceType::Null, "Null"},
         {GraphicsDeviceType::OpenGLES3, "OpenGLES3"},
         {GraphicsDeviceType::Metal, "Metal"},
         {GraphicsDeviceType::OpenGLCore, "OpenGLCore"},
         {GraphicsDeviceType::Vulkan, "Vulkan"}}};
};

std::string_view ToString(BatteryStatus status);
std::string_view ToString(GraphicsDeviceType type);

// What the device tells about itself (the screen's size and density are ScreenState's). Nothing is
// asked of the machine the player runs on: the values are a plausible phone's, replaced by
// ProjectSettings.json's "device" object (field names as below), and tests and the game's debug
// tools may change them. The clipboard is the device's, kept here.
struct DeviceInfo {
    std::string operatingSystem = "Android OS 13 / API-33";
    // The version number alone, as analytics report it.
    std::string operatingSystemVersion = "13";
    // What the engine calls the device name (the brand on Android).
    std::string deviceName = "Cobbleton";
    std::string deviceModel = "Cobbleton Headless";
    // The device's language as the engine names it ("English", "Russian").
    std::string systemLanguage = "English";
    // 0..1, or -1 when the device reports none.
    float batteryLevel = 1.0f;
    BatteryStatus batteryStatus = BatteryStatus::Full;
    std::string processorType = "ARM64 FP ASIMD AES";
    int processorCount = 8;
    int processorFrequency = 2400;
    int graphicsDeviceId = 0;
    int graphicsDeviceVendorId = 0;
    std::string graphicsDeviceName = "Null Device";
    std::string graphicsDeviceVendor = "Cobbleton";
    std::string graphicsDeviceVersion = "NULL 1.0 [1.0]";
    GraphicsDeviceType graphicsDeviceType = GraphicsDeviceType::Null;
    // Megabytes.
    int graphicsMemorySize = 2048;
    int graphicsShaderLevel = 50;
    int supportedRenderTargetCount = 8;
    std::string copyTextureSupport = "Basic, Copy3D, DifferentTypes, TextureToRT, RTToTexture";
    int maxTextureSize = 8192;
    int refreshRate = 60;
    bool isDebugBuild = false;
    std::string clipboard;

    static void DeclareFields(FieldList<DeviceInfo>& fields);

    // Reads `value` (a JSON object of the fields above) and checks it: a battery level outside 0..1
    // other than -1, or a count, size or frequency below 1, fails naming the field.
    void Read(const FieldValue& value);
};

// The engine's name of a language from its code ("en", "ru-RU"); "Unknown" for codes it has no name for.
std::string_view LanguageNameOf(std::string_view code);

}  // namespace Kestrel::Engine
