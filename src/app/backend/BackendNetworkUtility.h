#pragma once

#include <string>
#include <string_view>

namespace Kestrel::Backend {

// Token helpers of the backend session; stateless.
class BackendNetworkUtility {
public:
    // The installation's auth token: the digest of the device id followed by the server's auth value.
    std::string GenerateAuthToken(std::string_view deviceId, std::string_view authToken) const;
    // The MD5 digest of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
    static std::string ConvertToMd5(std::string_view text);
    // The issuer ("iss") of a JSON Web Token, read without any check: only for messages. Empty when
    // the token has no payload segment or the payload is not Base64 of a JSON object.
    std::string DecodeToken(std::string_view token) const;
};

}  // namespace Kestrel::Backend
