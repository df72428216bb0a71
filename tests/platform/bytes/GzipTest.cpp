/*
 * Checks gzip packing and unpacking, both in one call and in steps, against round trips, foreign
 * data, damaged data and output limits. Most tests build their input with Compress and then alter,
 * join or cut the packed bytes before inflating them. The stepwise inflater is held to the output
 * of the one-call form.
 */
#include "platform/bytes/Gzip.h"

#include <gtest/gtest.h>

#include <random>

namespace Kestrel {
namespace {

// The fixed seed gives the same bytes on every run. Random bytes hardly shrink, so a large buffer
// stays large when packed.
ByteBuffer RandomBytes(std::size_t size) {
    std::mt19937 random(7);
    ByteBuffer bytes(size);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

TEST(GzipTest, RoundTripsEmptySmallAndMultiChunkBuffers) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{5}, std::size_t{300'000}}) {
        const ByteBuffer data = RandomBytes(size);
        const ByteBuffer packed = Gzip::Compress(data);
        ASSERT_GE(packed.size(), 2u);
        EXPECT_EQ(packed[0], 0x1f);
        EXPECT_EQ(packed[1], 0x8b);
        EXPECT_EQ(Gzip::Decompress(packed), data) << size;
    }
}

TEST(GzipTest, ReadsGzipWrittenByOtherTools) {
    // "hello, world" as written by Python's gzip module.
    const ByteBuffer foreign = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0xcb,
                                0x48, 0xcd, 0xc9, 0xc9, 0xd7, 0x51, 0x28, 0xcf, 0x2f, 0xca, 0x49,
                                0x01, 0x00, 0x3a, 0x72, 0xab, 0xff, 0x0c, 0x00, 0x00, 0x00};
    EXPECT_EQ(AsText(Gzip::Decompress(foreign)), "hello, world");
}

TEST(GzipTest, ConcatenatedMembersInflateInOrder) {
    ByteBuffer joined = Gzip::Compress(AsBytes("first "));
    const ByteBuffer second = Gzip::Compress(AsBytes("second"));
    joined.insert(joined.end(), second.begin(), second.end());
    EXPECT_EQ(AsText(Gzip::Decompress(joined)), "first second");
}

TEST(GzipTest, BadDataThrows) {
    const ByteBuffer good = Gzip::Compress(RandomBytes(1000));
    // The trailer is 8 bytes long, so dropping 10 also cuts into the compressed data.
    ByteBuffer truncated(good.begin(), good.end() - 10);
    ByteBuffer corrupt = good;
    corrupt[good.size() / 2] ^= 0xFF;
    ByteBuffer badChecksum = good;
    // The last eight bytes are the checksum and then the length, four each, so this flips a bit in
    // the checksum and leaves the data intact.
    badChecksum[good.size() - 6] ^= 0x01;
    const ByteBuffer notGzip = ToByteBuffer("plain text, not gzip");
    for (const ByteBuffer* bad :
         std::initializer_list<const ByteBuffer*>{&truncated, &corrupt, &badChecksum, &notGzip}) {
        EXPECT_THROW(Gzip::Decompress(*bad), GzipException);
    }
    EXPECT_THROW(Gzip::Decompress(ByteBuffer{}), GzipException);
}

TEST(GzipTest, OutputLimitStopsABomb) {
    const ByteBuffer zeros(10'000'000, 0);
    const ByteBuffer bomb = Gzip::Compress(zeros);
    ASSERT_LT(bomb.size(), 20'000u);
    EXPECT_THROW(Gzip::Decompress(bomb, 1'000'000), GzipLimitException);
    // The limit is inclusive: output of exactly that size is accepted.
    EXPECT_EQ(Gzip::Decompress(bomb, zeros.size()).size(), zeros.size());
}

// Inflating a piece at a time (as answers are, over frames) gives what inflating at once gives, and
// meets the same failures.
TEST(GzipTest, InflatingInPiecesMatchesInflatingAtOnce) {
    const ByteBuffer data = RandomBytes(300'000);
    ByteBuffer joined = Gzip::Compress(data);
    const ByteBuffer second = Gzip::Compress(AsBytes("and a second member"));
    joined.insert(joined.end(), second.begin(), second.end());
    GzipInflater inflater(joined);
    int steps = 0;
    // Step returns false while work remains. The bound on steps turns an inflater that makes no
    // progress into a failure instead of a hang.
    while (!inflater.Step(1000)) {
        ++steps;
        ASSERT_LT(steps, 1000);
    }
    // Guards the comparison below: if the first call did everything, the test would prove nothing
    // about pieces.
    EXPECT_GT(steps, 3);
    EXPECT_EQ(inflater.TakeOutput(), Gzip::Decompress(joined));

    const ByteBuffer bomb = Gzip::Compress(ByteBuffer(10'000'000, 0));
    GzipInflater limited(bomb, 1'000'000);
    // The first step stays within the limit, so the exception can only come from output adding up
    // over later steps.
    EXPECT_FALSE(limited.Step(100'000));
    EXPECT_THROW(
        while (!limited.Step(100'000)) {}, GzipLimitException);
    // The first member holds nearly all the bytes, so half of the joined buffer ends inside it.
    const ByteBuffer truncated(joined.begin(), joined.begin() + static_cast<std::ptrdiff_t>(joined.size() / 2));
    GzipInflater cut(truncated);
    EXPECT_THROW(
        while (!cut.Step(1000)) {}, GzipException);
}

}  // namespace
}  // namespace Kestrel
