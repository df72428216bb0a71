/*
 * Derives the auth token as an MD5 digest and reads the issuer out of a JSON Web Token, giving an
 * empty string when the token cannot be read.
 */
#include "app/backend/BackendNetworkUtility.h"

#include "platform/bytes/Base64.h"
#include "platform/bytes/Md5.h"
#include "platform/json/Json.h"

namespace Kestrel::Backend {
namespace {

// The claims of a token payload that messages name.
struct JwtPayload {
    std::string iss;

    void ReadJson(const Json::Reader& reader) { reader("iss", iss); }
};

}  // namespace

// The order, device id first, is part of the result. BackendSessionApi joins the same two values
// itself and calls ConvertToMd5, so a change here must be made there too.
std::string BackendNetworkUtility::GenerateAuthToken(std::string_view deviceId,
                                                     std::string_view authToken) const {
    std::string text(deviceId);
    text += authToken;
    return ConvertToMd5(text);
}

std::string BackendNetworkUtility::ConvertToMd5(std::string_view text) {
    std::string hex = Md5::HexOf(AsBytes(text));
    // Guarantees at least 32 digits by adding leading zeros: a text of 30 digits gets "00" in
    // front.
    if (hex.size() < 32) {
        hex.insert(0, 32 - hex.size(), '0');
    }
    return hex;
}

std::string BackendNetworkUtility::DecodeToken(std::string_view token) const {
    const auto first = token.find('.');
    if (first == std::string_view::npos) {
        return {};
    }
    std::string_view segment = token.substr(first + 1);
    // Without a second dot find returns npos and substr keeps the rest, so "a.b" and "a.b.c" both
    // give "b".
    segment = segment.substr(0, segment.find('.'));
    std::string base64(segment);
    for (char& c : base64) {
        // Tokens use the URL variant of Base64, so its two special characters are mapped back to
        // the standard alphabet.
        if (c == '-') {
            c = '+';
        } else if (c == '_') {
            c = '/';
        }
    }
    // Tokens also drop the padding: a segment of 6 characters gets "==" to reach 8.
    while (base64.size() % 4 != 0) {
        base64 += '=';
    }
    const auto bytes = Base64::Decode(base64);
    if (!bytes) {
        return {};
    }
    try {
        JwtPayload payload;
        Json::PopulateObject(AsText(*bytes), payload);
        return payload.iss;
    } catch (const Json::JsonException&) {
        return {};
    }
}

}  // namespace Kestrel::Backend
