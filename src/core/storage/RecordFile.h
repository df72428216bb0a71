#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Kestrel::RecordFile {

// A single-record file: the payload's length as an unsigned number in 7-bit groups, lowest group
// first, the high bit set when another byte follows; then the payload. Nothing follows it.
std::string Encode(std::string_view payload);
// The payload of such bytes; an IOException when the length is malformed or exceeds the data.
std::string Decode(std::string_view bytes);

// Replaces the file atomically; owner-only, since some records hold credentials.
void Write(const std::filesystem::path& file, std::string_view payload);
std::string Read(const std::filesystem::path& file);

}  // namespace Kestrel::RecordFile
