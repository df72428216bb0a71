/*
 * Checks how backend addresses are built from a loading mode and a per-mode format, and that the
 * settings files agree with the defaults in code. An address is worked out when it is asked for:
 * the mode picks a base, the service name fills its argument, the result is vetted, and the
 * service's path follows. Mode and formats can therefore change at any time, and a bad format
 * shows up at the getter and not at assignment. The file checks populate an object that already
 * holds values, then compare its serialized form with a fresh one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/backend/BackendApiSettings.h"
#include "app/network/NetworkClientSettings.h"
#include "platform/json/Json.h"

namespace Kestrel::Backend {
namespace {

// Only stores the format; nothing is validated here. Tests can thus build settings from a bad base
// and expect the error from the getter alone.
BackendApiSettings Develop(std::string base) {
    BackendApiSettings settings;
    settings.loadingMode = LoadingMode::Develop;
    settings.developUrl = std::move(base);
    return settings;
}

TEST(BackendApiSettingsTest, EachModeHasItsBase) {
    BackendApiSettings settings;
    settings.developUrl = "https://{0}.dev.example";
    settings.prereleaseUrl = "https://pre.example/{0}";
    settings.productionUrl = "https://{0}.example:8443";
    const std::tuple<LoadingMode, bool, std::string> cases[] = {
        {LoadingMode::Offline, true, "http://localhost/register"},
        {LoadingMode::Develop, false, "https://account.dev.example/register"},
        {LoadingMode::Prerelease, false, "https://pre.example/account/register"},
        {LoadingMode::Production, false, "https://account.example:8443/register"},
    };
    for (const auto& [mode, offline, registration] : cases) {
        settings.loadingMode = mode;
        EXPECT_EQ(settings.IsOfflineMode(), offline);
        EXPECT_EQ(settings.GetRegistrationUrl(), registration);
    }
    // Every service follows the mode switched to at run time.
    settings.loadingMode = LoadingMode::Develop;
    // Taken as a string before the switch, so it keeps the develop address while the same getter
    // answers with the local one afterwards.
    const std::string before = settings.GetGameStateUrl();
    settings.loadingMode = LoadingMode::Offline;
    EXPECT_EQ(before, "https://state.dev.example/game-state");
    EXPECT_EQ(settings.GetGameStateUrl(), "http://localhost/game-state");
    const std::vector<std::string> all = {settings.GetRegistrationUrl(),   settings.GetAuthorizationUrl(),
                                          settings.GetAccessRefreshUrl(),  settings.GetGameStateUrl(),
                                          settings.GetVersionServiceUrl(), settings.GetProfileUrl(),
                                          settings.GetEventUrl(),          settings.GetStatusUrl()};
    EXPECT_EQ(all, (std::vector<std::string>{"http://localhost/register", "http://localhost/login",
                                             "http://localhost/refresh", "http://localhost/game-state",
                                             "http://localhost/version", "http://localhost/profile",
                                             "http://localhost/events", "http://localhost/ping"}));
    EXPECT_EQ(settings.TokenRefreshThreshold(), 2000);
}

TEST(BackendApiSettingsTest, AnUnknownModeOrABrokenFormatFails) {
    BackendApiSettings settings;
    // A value outside the enum counts as online, so it falls through to the URL lookup, which
    // throws and puts the number 7 in its message.
    settings.loadingMode = static_cast<LoadingMode>(7);
    EXPECT_FALSE(settings.IsOfflineMode());
    try {
        (void)settings.GetStatusUrl();
        FAIL() << "no error";
    } catch (const ArgumentOutOfRangeException& error) {
        EXPECT_STREQ(error.what(), "Не найден URL для типа загрузки : 7");
    }
    // Four ways to break a format: an index with no argument, an opening brace never closed, a
    // closing brace never opened, and braces with no index.
    for (const char* format :
         {"https://{1}.example", "https://{0.example", "https://x}.example", "https://{}"}) {
        EXPECT_THROW((void)Develop(format).GetStatusUrl(), FormatException) << format;
    }
    // Doubled braces stand for literal ones: {{ gives {, {0} gives a, and }} gives }.
    EXPECT_EQ(FormatWithArgument("{{{0}}}", "a"), "{a}");
}

TEST(BackendApiSettingsTest, PlainHttpIsRefusedOutsideLoopbackHosts) {
    const std::pair<const char*, bool> bases[] = {
        {"https://{0}.example", true},
        {"http://127.0.0.1:8080", true},
        {"http://127.10.20.30", true},
        {"http://localhost:9000/{0}", true},
        {"http://[::1]:8080", true},
        {"http://{0}.example", false},
        {"http://127.0.0.1.evil.example", false},
        {"http://128.0.0.1", false},
        {"http://127.0.0", false},
        {"http://[::2]", false},
        {"ftp://127.0.0.1", false},
    };
    for (const auto& [base, allowed] : bases) {
        const BackendApiSettings settings = Develop(base);
        if (allowed) {
            EXPECT_NO_THROW((void)settings.GetGameStateUrl()) << base;
        } else {
            EXPECT_THROW((void)settings.GetGameStateUrl(), InvalidOperationException) << base;
        }
    }
}

// A file that cannot be opened yields an empty string and no error, which is why callers assert
// that the text is not empty.
std::string ReadAsset(const std::string& name) {
    std::ifstream file(std::string(COBBLETON_ASSETS_DIR) + "/settings/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(BackendApiSettingsTest, TheShippedSettingsFilesHoldTheDefaults) {
    const std::string backendText = ReadAsset("BackendApiSettings.json");
    ASSERT_FALSE(backendText.empty());
    BackendApiSettings read;
    read.loadingMode = LoadingMode::Production;
    // Set to values unlike the defaults, so the comparison below holds only if the file overwrites
    // this entry.
    read.serviceResolver.gameState = {"x", "y"};
    Json::PopulateObject(backendText, read);
    // The file names its type and agrees with the defaults in code.
    EXPECT_EQ(Json::Serialize(read), Json::Serialize(BackendApiSettings{}));
    EXPECT_NE(Json::Serialize(read).find(R"("type":"BackendApiSettings")"), std::string::npos);

    const std::string networkText = ReadAsset("NetworkClientSettings.json");
    ASSERT_FALSE(networkText.empty());
    NetworkClient::NetworkClientSettings network;
    // The default is Normal, so a file that left the level out would keep Verbose and fail the
    // comparison.
    network.logLevel = NetworkClient::LogLevel::Verbose;
    Json::PopulateObject(networkText, network);
    EXPECT_EQ(Json::Serialize(network), Json::Serialize(NetworkClient::NetworkClientSettings{}));
    // 64 * 1024 * 1024 is 67,108,864 bytes.
    EXPECT_EQ(network.MaxDecompressedBytes(), 64u * 1024 * 1024);

    // Members a file leaves out keep the defaults.
    NetworkClient::NetworkClientSettings partial;
    Json::PopulateObject(R"({"type":"NetworkClientSettings","retrySettings":{"networkRetryCount":0}})",
                         partial);
    // The nested object names just one member. That one becomes 0, and the other keeps its default
    // of 3.
    EXPECT_EQ(partial.RetrySettings(), (NetworkClient::RetrySettings{3, 0}));
    EXPECT_EQ(partial.LogLevel(), NetworkClient::LogLevel::Normal);
}

}  // namespace
}  // namespace Kestrel::Backend
