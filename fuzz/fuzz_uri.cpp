// URIs: addresses from settings and from the backend.
#include <algorithm>

#include "FuzzSupport.h"
#include "platform/bytes/Uri.h"

using namespace Kestrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = Fuzz::Text(data, size);
    if (const auto uri = Uri::Parse(text)) {
        const std::string written = uri->ToString();
        // The cast matters where char is signed: byte 0xC3 would be -61 there and count as a
        // control character.
        Fuzz::Check(std::none_of(written.begin(), written.end(),
                                 [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; }),
                    "a written URI holds no spaces or control characters");
        const auto again = Uri::Parse(written);
        Fuzz::Check(again.has_value(), "a written URI parses");
        // Compares the two written forms, not the input, which may be spelled differently.
        Fuzz::Check(again->ToString() == written, "a written URI is written the same again");
    }
    // Applies to text that is no URI as well.
    Fuzz::Check(Uri::UnescapeDataString(Uri::EscapeDataString(text)) == text, "escaping is undone");
    return 0;
}
