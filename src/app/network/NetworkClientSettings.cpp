#include "app/network/NetworkClientSettings.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Kestrel::NetworkClient {

std::size_t NetworkClientSettings::MaxDecompressedBytes() const {
    return static_cast<std::size_t>(maxDecompressedBytes > 0 ? maxDecompressedBytes
                                                             : DefaultMaxDecompressedBytes);
}

std::size_t NetworkClientSettings::MaxResponseBytes() const {
    return static_cast<std::size_t>(maxResponseBytes > 0 ? maxResponseBytes : DefaultMaxResponseBytes);
}

void NetworkClientSettings::WriteJson(Json::Writer& writer) const {
    writer("type", TypeName);
    writer("retrySettings", retrySettings);
    writer("logLevel", logLevel);
    writer("maxDecompressedBytes", maxDecompressedBytes);
    writer("maxResponseBytes", maxResponseBytes);
}

void NetworkClientSettings::ReadJson(const Json::Reader& reader) {
    reader("retrySettings", retrySettings);
    reader("logLevel", logLevel);
    reader("maxDecompressedBytes", maxDecompressedBytes);
    reader("maxResponseBytes", maxResponseBytes);
}

}  // namespace Kestrel::NetworkClient
