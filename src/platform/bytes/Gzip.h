#pragma once

#include <cstddef>
#include <memory>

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

// Inflates gzip data a piece at a time, so that a large answer can be spread over frames:
// each Step produces about `outputBudget` bytes (one 64 KiB block past it at most). The data must
// outlive the inflater. Failures are those of Gzip::Decompress, raised by the Step that meets them.
class GzipInflater {
public:
    GzipInflater(ByteSpan data, std::size_t maxBytes = Gzip::DefaultMaxDecompressedBytes);
    ~GzipInflater();
    GzipInflater(const GzipInflater&) = delete;
    GzipInflater& operator=(const GzipInflater&) = delete;

    // True once every member is inflated.
    bool Step(std::size_t outputBudget);
    bool Done() const { return done_; }
    std::size_t OutputSize() const { return output_.size(); }
    ByteBuffer TakeOutput();

private:
    struct Member;
    ByteSpan data_;
    std::size_t maxBytes_;
    std::size_t offset_ = 0;
    std::unique_ptr<Member> member_;
    ByteBuffer output_;
    bool done_ = false;
};

}  // namespace Kestrel
