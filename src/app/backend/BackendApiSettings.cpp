/*
 * Turns the loading mode and a service's name and endpoint into a request address, and reads and
 * writes the settings behind it. The service address getters go through ResolveService: ResolveUrl
 * picks the base, FormatWithArgument puts the name in, the endpoint is appended and, outside
 * Offline mode, RequireSafeAddress checks the finished text. Nothing is cached, so a changed
 * setting shows in the next call.
 */
#include "app/backend/BackendApiSettings.h"

#include <charconv>

#include "platform/base/Exceptions.h"
#include "platform/bytes/Uri.h"
#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Kestrel::Backend {
namespace {

bool IsLoopbackIpv4(std::string_view host) {
    int parts = 0;
    int first = -1;
    while (!host.empty()) {
        const std::size_t dot = host.find('.');
        const std::string_view part = host.substr(0, dot);
        // With one to three digits the value is at most 999, so from_chars below cannot fail or
        // overflow and its result needs no check.
        if (part.empty() || part.size() > 3 ||
            part.find_first_not_of("0123456789") != std::string_view::npos) {
            return false;
        }
        int value = 0;
        std::from_chars(part.data(), part.data() + part.size(), value);
        if (value > 255) {
            return false;
        }
        if (parts == 0) {
            first = value;
        }
        ++parts;
        if (dot == std::string_view::npos) {
            break;
        }
        host.remove_prefix(dot + 1);
        // A trailing dot, as in "127.0.0.1.", leaves nothing behind it. Without this test the loop
        // would end with four parts counted and accept the host.
        if (host.empty()) {
            return false;
        }
    }
    return parts == 4 && first == 127;
}

void RequireSafeAddress(const std::string& address) {
    const auto uri = Uri::Parse(address);
    if (!uri) {
        throw FormatException("Invalid URI: \"" + address + "\"");
    }
    if (uri->scheme == "https" || (uri->scheme == "http" && BackendApiSettings::IsLoopbackHost(uri->host))) {
        return;
    }
    throw InvalidOperationException(
        "The backend address \"" + address +
        "\" is refused: only https is allowed, plain http only for loopback hosts");
}

}  // namespace

std::string FormatWithArgument(std::string_view format, std::string_view argument) {
    std::string result;
    result.reserve(format.size() + argument.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '{') {
            // The doubled brace is tested before "{0}", so "{{0}}" gives the text "{0}" and not
            // the argument.
            if (i + 1 < format.size() && format[i + 1] == '{') {
                result += '{';
                ++i;
            } else if (format.substr(i, 3) == "{0}") {
                result += argument;
                // These two and the loop's own step pass the three characters of "{0}". The
                // inserted argument is not scanned, so braces in it stay as they are.
                i += 2;
            } else {
                throw FormatException("Input string was not in a correct format: \"" + std::string(format) +
                                      "\"");
            }
        } else if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                result += '}';
                ++i;
            } else {
                throw FormatException("Input string was not in a correct format: \"" + std::string(format) +
                                      "\"");
            }
        } else {
            result += c;
        }
    }
    return result;
}

// The IPv6 address matches only in its bracketed form, and no name lookup takes place.
bool BackendApiSettings::IsLoopbackHost(std::string_view host) {
    return host == "localhost" || host == "[::1]" || IsLoopbackIpv4(host);
}

std::string BackendApiSettings::ResolveUrl() const {
    switch (loadingMode) {
        case LoadingMode::Offline:
            return std::string(OfflineUrl);
        case LoadingMode::Develop:
            return developUrl;
        case LoadingMode::Prerelease:
            return prereleaseUrl;
        case LoadingMode::Production:
            return productionUrl;
    }
    throw ArgumentOutOfRangeException("Не найден URL для типа загрузки : " +
                                      std::to_string(static_cast<std::int32_t>(loadingMode)));
}

std::string BackendApiSettings::ResolveService(const ServiceResolver::Info& info) const {
    std::string address = FormatWithArgument(ResolveUrl(), info.name);
    address += '/';
    address += info.endpoint;
    // The check waits until name and endpoint are both in, so that it parses the same text the
    // caller receives.
    if (!IsOfflineMode()) {
        RequireSafeAddress(address);
    }
    return address;
}

void BackendApiSettings::WriteJson(Json::Writer& writer) const {
    writer("type", TypeName);
    writer("loadingMode", loadingMode);
    writer("developUrl", developUrl);
    writer("prereleaseUrl", prereleaseUrl);
    writer("productionUrl", productionUrl);
    writer("serviceResolver", serviceResolver);
    writer("tokenRefreshThreshold", tokenRefreshThreshold);
}

// The "type" that WriteJson writes is not read back here; the other keys must match the ones
// written there.
void BackendApiSettings::ReadJson(const Json::Reader& reader) {
    reader("loadingMode", loadingMode);
    reader("developUrl", developUrl);
    reader("prereleaseUrl", prereleaseUrl);
    reader("productionUrl", productionUrl);
    reader("serviceResolver", serviceResolver);
    reader("tokenRefreshThreshold", tokenRefreshThreshold);
}

}  // namespace Kestrel::Backend
