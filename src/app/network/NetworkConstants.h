#pragma once

#include <string_view>

namespace Kestrel::NetworkClient {

// Header names and values shared by the client and its handlers.
struct NetworkConstants {
    static constexpr std::string_view AcceptEncodingHeader = "Accept-Encoding";
    static constexpr std::string_view ContentEncodingHeader = "Content-Encoding";
    static constexpr std::string_view ContentTypeHeader = "Content-Type";
    static constexpr std::string_view JsonContentType = "application/json";
    static constexpr std::string_view GzipContentEncoding = "gzip";
};

// Spelled out where a member function shares its name with a type of this namespace
// (`Status Status()`), so the declaration keeps one meaning inside the class.
namespace Net = ::Kestrel::NetworkClient;

}  // namespace Kestrel::NetworkClient
