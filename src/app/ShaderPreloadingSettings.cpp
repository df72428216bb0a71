/*
 * Reads the "collections" keys into asset references, keeping their order in the file.
 */
#include "app/ShaderPreloadingSettings.h"

#include <string>

#include "platform/json/Reader.h"

namespace Cobbleton::App {

void ShaderPreloadingSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    std::vector<std::string> keys;
    reader("collections", keys);
    // Clearing first makes a repeated read replace the list instead of extending it.
    collections.clear();
    for (auto& key : keys) {
        collections.push_back(Kestrel::Engine::AssetReference{std::move(key)});
    }
}

}  // namespace Cobbleton::App
