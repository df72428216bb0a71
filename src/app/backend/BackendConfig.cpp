/*
 * Writes a config set to JSON and reads it back, keeping the entries of "settings" in their order,
 * since they live in a vector of pairs and not in a map.
 */
#include "app/backend/BackendConfig.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Kestrel::Backend {

void BackendConfig::WriteJson(Json::Writer& writer) const {
    writer("configHash", configHash);
    writer.Key("settings");
    writer.BeginObject();
    for (const auto& [key, text] : settings) {
        writer(key, text);
    }
    writer.EndObject();
}

void BackendConfig::ReadJson(const Json::Reader& reader) {
    reader("configHash", configHash);
    // Cleared before the lookup, so an object read a second time keeps no entry of the first read,
    // even when "settings" is absent or null and the method returns early.
    settings.clear();
    const Json::OrderedJson* node = reader.Find("settings");
    if (node == nullptr || node->is_null()) {
        return;
    }
    const Json::Reader map = reader.Member("settings", *node);
    if (!node->is_object()) {
        map.Fail(std::string("Expected object, found ") + node->type_name());
    }
    for (const auto& [key, value] : node->items()) {
        if (!value.is_string()) {
            map.Member(key, value).Fail("Expected string, found " + std::string(value.type_name()));
        }
        settings.emplace_back(key, value.get<std::string>());
    }
}

}  // namespace Kestrel::Backend
