#pragma once

#include <cstddef>
#include <string_view>

#include "platform/json/JsonFwd.h"

// Content files (scenes, templates, engine assets, data models, settings) may come from a content
// server, so every loader reads them through here: a bad file fails with a FormatException that
// starts with the file's name ("scenes/Camp.json: ..."), never with the library's own exceptions, a
// stack overflow or a silently dropped member.
namespace Kestrel::Json {

// Objects and arrays nested deeper than this are refused before anything walks the document. The
// loaders read documents recursively; real content stays far below.
inline constexpr std::size_t MaxContentNestingDepth = 128;

// Refused, each naming `source` and the place (a JSON pointer, or the library's line and column):
// text that is not one whole JSON value, nesting deeper than MaxContentNestingDepth, a member name
// given twice in one object, a number beyond the range of a double. A leading UTF-8 byte-order mark
// is skipped.
nlohmann::json ParseContent(std::string_view text, std::string_view source);
// The same, keeping member order (for records read through the JSON layer's reader).
OrderedJson ParseOrderedContent(std::string_view text, std::string_view source);

}  // namespace Kestrel::Json
