// Base64 in both alphabets: tokens and payloads from the backend.
#include <algorithm>

#include "FuzzSupport.h"
#include "platform/bytes/Base64.h"

using namespace Kestrel;

// The raw text goes through both decoders with the results dropped, since most inputs are not
// Base64 at all; the round trips below start from the encoder.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = Fuzz::Text(data, size);
    const ByteSpan bytes(data, size);
    (void)Base64::Decode(text);
    (void)Base64::DecodeUrlSafe(text);
    const auto standard = Base64::Decode(Base64::Encode(bytes));
    // The sizes are compared first because std::equal walks the whole decoded range and would read
    // past bytes if it were longer.
    Fuzz::Check(standard && standard->size() == size &&
                    std::equal(standard->begin(), standard->end(), bytes.begin()),
                "standard Base64 round-trips");
    const auto urlSafe = Base64::DecodeUrlSafe(Base64::EncodeUrlSafe(bytes));
    Fuzz::Check(urlSafe && urlSafe->size() == size && std::equal(urlSafe->begin(), urlSafe->end(), bytes.begin()),
                "URL-safe Base64 round-trips");
    return 0;
}
