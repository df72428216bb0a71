/*
 * Frames a payload with a variable-length size prefix and moves it to and from disk. Write encodes
 * before it touches the file, so an oversized payload fails with the old file intact. Read hands
 * the whole file to Decode, which checks the prefix before it copies anything.
 */
#include "core/storage/RecordFile.h"

#include <limits>

#include "core/storage/FileUtility.h"
#include "platform/base/Exceptions.h"

namespace Kestrel::RecordFile {

std::string Encode(std::string_view payload) {
    if (payload.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw ArgumentOutOfRangeException("A record file holds at most 2147483647 bytes");
    }
    std::string bytes;
    // Five groups of seven bits cover the largest allowed length.
    bytes.reserve(payload.size() + 5);
    auto length = static_cast<std::uint32_t>(payload.size());
    while (length >= 0x80) {
        // A length of 300 becomes 0xAC 0x02: the low seven bits, 0x2C, with the high bit set, then
        // 300 >> 7 = 2.
        bytes += static_cast<char>((length & 0x7F) | 0x80);
        length >>= 7;
    }
    bytes += static_cast<char>(length);
    bytes += payload;
    return bytes;
}

std::string Decode(std::string_view bytes) {
    std::uint32_t length = 0;
    std::size_t at = 0;
    for (int shift = 0;; shift += 7) {
        if (shift > 28) {
            throw IOException("Too many bytes in what should have been a 7-bit encoded length");
        }
        if (at >= bytes.size()) {
            throw IOException("The record file ends inside its length");
        }
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        // The fifth byte supplies bits 28 to 30 only; 0x07 there still fits 2147483647, while more
        // would pass the signed 32-bit limit.
        if (shift == 28 && byte > 0x07) {
            throw IOException("The record file's length is out of range");
        }
        length |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            break;
        }
    }
    // `at` never exceeds the size, so this subtraction can't wrap.
    if (length > bytes.size() - at) {
        throw IOException("The record file ends before its " + std::to_string(length) + " bytes");
    }
    return std::string(bytes.substr(at, length));
}

void Write(const std::filesystem::path& file, std::string_view payload) {
    FileUtility::WriteAtomically(file, Encode(payload), true);
    FileUtility::SyncDirectory(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
}

std::string Read(const std::filesystem::path& file) {
    return Decode(FileUtility::ReadAll(file));
}

}  // namespace Kestrel::RecordFile
