// gzip: answers and saves that come compressed.
#include <algorithm>

#include "FuzzSupport.h"
#include "platform/bytes/Gzip.h"

using namespace Kestrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteSpan bytes(data, size);
    // A small ceiling: a bomb must stop at it, not after inflating.
    Fuzz::Refusable([&] { Fuzz::Check(Gzip::Decompress(bytes, 1 << 20).size() <= (1 << 20), "the ceiling holds"); });
    const ByteBuffer packed = Gzip::Compress(bytes);
    const ByteBuffer unpacked = Gzip::Decompress(packed);
    Fuzz::Check(unpacked.size() == size && std::equal(unpacked.begin(), unpacked.end(), bytes.begin()),
                "gzip round-trips");
    return 0;
}
