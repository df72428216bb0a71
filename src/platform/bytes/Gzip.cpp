/*
 * Compresses and inflates whole buffers in gzip format through zlib, passing output through a
 * fixed 64 KiB chunk. Small owner types start a zlib stream on construction and end it on
 * destruction, so an exception midway still frees it. Inflation is resumable: GzipInflater keeps
 * its input offset, the open member and the output so far between calls to Step. Decompress is the
 * same path run with an unlimited budget.
 */
#include "platform/bytes/Gzip.h"

#include <zlib.h>

#include <array>
#include <memory>
#include <limits>
#include <string>

namespace Kestrel {
namespace {

// windowBits 15 plus 16 selects the gzip wrapper in zlib.
constexpr int GzipWindowBits = 15 + 16;
constexpr std::size_t ChunkSize = 64 * 1024;

// Not copyable, because zlib's internal state points back to the z_stream it was started with and
// both must stay together.
class DeflateStream {
public:
    DeflateStream() {
        // When this throws, the destructor does not run, so there is no deflateEnd on a stream
        // that never started.
        if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GzipWindowBits, 8, Z_DEFAULT_STRATEGY) !=
            Z_OK) {
            throw GzipException("gzip: cannot start the compressor");
        }
    }
    ~DeflateStream() { deflateEnd(&stream); }
    DeflateStream(const DeflateStream&) = delete;
    DeflateStream& operator=(const DeflateStream&) = delete;
    z_stream stream{};
};

class InflateStream {
public:
    InflateStream() {
        if (inflateInit2(&stream, GzipWindowBits) != Z_OK) {
            throw GzipException("gzip: cannot start the decompressor");
        }
    }
    ~InflateStream() { inflateEnd(&stream); }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;
    z_stream stream{};
};

}  // namespace

ByteBuffer Gzip::Compress(ByteSpan data) {
    DeflateStream deflater;
    z_stream& z = deflater.stream;
    ByteBuffer output;
    // deflateBound gives a worst-case size, which spares the buffer from growing in the usual
    // case.
    output.reserve(deflateBound(&z, static_cast<uLong>(data.size())));
    std::size_t offset = 0;
    std::array<std::uint8_t, ChunkSize> chunk{};
    int status = Z_OK;
    do {
        // zlib counts input in 32-bit units; feed large buffers in pieces.
        const std::size_t piece =
            std::min<std::size_t>(data.size() - offset, std::numeric_limits<uInt>::max());
        z.next_in = const_cast<Bytef*>(data.data() + offset);
        z.avail_in = static_cast<uInt>(piece);
        // Empty data makes the first piece the last one too, so it still yields a complete gzip
        // stream with header and trailer.
        const bool last = offset + piece == data.size();
        do {
            z.next_out = chunk.data();
            z.avail_out = static_cast<uInt>(chunk.size());
            // Z_FINISH may go only with the final piece, as it closes the stream and writes the
            // trailer.
            status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_ERROR) {
                throw GzipException("gzip: compression failed");
            }
            output.insert(output.end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
        } while (z.avail_out == 0);
        offset += piece;
    } while (status != Z_STREAM_END);
    return output;
}

// Holds the zlib state of the gzip member being inflated, so that it survives from one Step to the
// next.
struct GzipInflater::Member {
    InflateStream inflater;
};

GzipInflater::GzipInflater(ByteSpan data, std::size_t maxBytes) : data_(data), maxBytes_(maxBytes) {
    if (data_.empty()) {
        throw GzipException("gzip: no data");
    }
    // The trailer's length (of the last member, modulo 4 GiB) spares the copies of a growing
    // buffer; held to the limit, so a false one costs nothing beyond it.
    if (data_.size() >= 18) {
        const auto* end = data_.data() + data_.size();
        // The length is stored low byte first: the bytes 00 00 01 00 give 65536.
        const std::size_t length = static_cast<std::size_t>(end[-4]) | static_cast<std::size_t>(end[-3]) << 8 |
                                   static_cast<std::size_t>(end[-2]) << 16 | static_cast<std::size_t>(end[-1]) << 24;
        output_.reserve(std::min(length, maxBytes_));
    }
}

// Defined here because unique_ptr needs the complete Member type to delete it.
GzipInflater::~GzipInflater() = default;

bool GzipInflater::Step(std::size_t outputBudget) {
    std::array<std::uint8_t, ChunkSize> chunk{};
    std::size_t producedNow = 0;
    while (!done_) {
        if (!member_) {
            // Tested before the budget, so a Step that uses up its budget exactly at the end of
            // the last member still reports completion.
            if (offset_ == data_.size()) {
                done_ = true;
                break;
            }
            if (producedNow >= outputBudget) {
                return false;
            }
            member_ = std::make_unique<Member>();
        }
        z_stream& z = member_->inflater.stream;
        int status = Z_OK;
        while (status != Z_STREAM_END) {
            // The budget is checked before a chunk, not within it. With a budget of 100,000 and
            // full chunks, the Step goes on after 65,536 bytes and stops at 131,072.
            if (producedNow >= outputBudget) {
                return false;
            }
            // Input left over from an earlier Step is still recorded in z, so new input is handed
            // over only when that has run out.
            if (z.avail_in == 0) {
                const std::size_t piece =
                    std::min<std::size_t>(data_.size() - offset_, std::numeric_limits<uInt>::max());
                // Input has run out while the member is still open, which means truncated data.
                if (piece == 0) {
                    throw GzipException("gzip: data ends before the end of the stream");
                }
                z.next_in = const_cast<Bytef*>(data_.data() + offset_);
                z.avail_in = static_cast<uInt>(piece);
                // Counts bytes handed to zlib, not bytes consumed; the difference is taken back
                // when the member ends.
                offset_ += piece;
            }
            z.next_out = chunk.data();
            z.avail_out = static_cast<uInt>(chunk.size());
            status = inflate(&z, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END) {
                throw GzipException(std::string("gzip: corrupt data (") + (z.msg ? z.msg : "no detail") +
                                    ")");
            }
            const std::size_t produced = chunk.size() - z.avail_out;
            // output_ never grows past maxBytes_, so this subtraction cannot wrap, whereas adding
            // the two sizes could overflow. The check comes before the insert, so the excess chunk
            // is never stored.
            if (produced > maxBytes_ - output_.size()) {
                throw GzipLimitException("gzip: decompressed data exceeds the limit of " +
                                         std::to_string(maxBytes_) + " bytes");
            }
            output_.insert(output_.end(), chunk.data(), chunk.data() + produced);
            producedNow += produced;
        }
        // Whatever zlib did not consume belongs to the next member.
        offset_ -= z.avail_in;
        // Comes after the offset is corrected, since z refers into the member destroyed here. If
        // 100 bytes were handed over and 40 are unused, the next member starts at offset 60.
        member_.reset();
    }
    return true;
}

ByteBuffer GzipInflater::TakeOutput() {
    // Moves the buffer out without a copy and leaves output_ empty, so call it once Step has
    // returned true.
    return std::move(output_);
}

ByteBuffer Gzip::Decompress(ByteSpan data, std::size_t maxBytes) {
    GzipInflater inflater(data, maxBytes);
    // This budget cannot be reached, so the one call either finishes all members or throws; its
    // result needs no check.
    inflater.Step(std::numeric_limits<std::size_t>::max());
    return inflater.TakeOutput();
}

}  // namespace Kestrel
