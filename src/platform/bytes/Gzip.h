#pragma once

#include <cstddef>

#include "platform/base/Exceptions.h"
#include "platform/bytes/Bytes.h"

namespace Kestrel {

// Corrupt or truncated gzip data, or data that inflates past the caller's limit.
class GzipException : public IOException {
public:
    using IOException::IOException;
};

// Data that would inflate past the caller's limit (the data itself may be sound).
class GzipLimitException : public GzipException {
public:
    using GzipException::GzipException;
};

// gzip (RFC 1952) of whole buffers.
class Gzip {
public:
    // The default ceiling of Decompress: far above any answer or save this game exchanges, far below
    // what a hostile "gzip bomb" would inflate to.
    static constexpr std::size_t DefaultMaxDecompressedBytes = 64u * 1024u * 1024u;

    static ByteBuffer Compress(ByteSpan data);
    // Inflates every gzip member of `data` in turn. Throws GzipException on bad or truncated data and
    // as soon as the output would exceed `maxBytes`.
    static ByteBuffer Decompress(ByteSpan data, std::size_t maxBytes = DefaultMaxDecompressedBytes);
};

}  // namespace Kestrel
