#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/json/JsonFwd.h"

namespace Kestrel::Backend {

// A delivered config set: its hash, and for each key (in the answer's order) a config text, itself
// a JSON object written as a string.
struct BackendConfig {
    std::string configHash;
    std::vector<std::pair<std::string, std::string>> settings;

    void WriteJson(Json::Writer& writer) const;
    // A "settings" value that is not a string fails the read.
    void ReadJson(const Json::Reader& reader);
};

}  // namespace Kestrel::Backend
