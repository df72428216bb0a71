#pragma once

#include <nlohmann/json_fwd.hpp>

// Forward declarations of the JSON layer, for headers that only name its types.
namespace Kestrel::Json {

class Writer;
class Reader;
class JsonException;
struct JsonSettings;

using OrderedJson = nlohmann::ordered_json;

}  // namespace Kestrel::Json
