#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/json/JsonFwd.h"
#include "platform/json/JsonSettings.h"

namespace Kestrel::Json {

// Documents nested deeper than this fail to parse: a snapshot comes back from the backend, and
// writing a document walks it recursively.
inline constexpr std::size_t MaxNestingDepth = 512;

// Parses JSON text into an order-keeping document in linear time (the order-keeping type's own
// parse is quadratic in the members of one object). A leading UTF-8 byte-order mark is skipped.
// When a member name repeats, the last value wins at the place of the first. Anything that is
// not one whole JSON value fails with a JsonException giving the line and column.
OrderedJson Parse(std::string_view text);

// The document as text: compact, or indented by two spaces. Invalid UTF-8 becomes U+FFFD.
std::string Dump(const OrderedJson& value, Formatting formatting);

}  // namespace Kestrel::Json
