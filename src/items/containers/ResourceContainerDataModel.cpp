/*
 * Reads a container model, its steps and the default locked look from JSON, one key per field. A
 * step left without an id gets a label from its index once the steps are read.
 */
#include "items/containers/ResourceContainerDataModel.h"

#include <fmt/format.h>

#include "platform/json/Reader.h"

namespace Cobbleton::Items {

void ResourceContainerStage::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    reader("pickupCount", pickupCount);
    reader("resourceCount", resourceCount);
}

void ResourceContainerDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("resource", resource);
    reader("tool", tool);
    reader("toolLevel", toolLevel);
    reader("dropRadius", dropRadius);
    reader("respawnTime", respawnTime);
    reader("shouldShowTimer", shouldShowTimer);
    reader("shouldRespawn", shouldRespawn);
    reader("stages", stages);
    // The editor's labels.
    for (std::size_t i = 0; i < stages.size(); ++i) {
        // Labels count from 0, so an unnamed second step becomes "Stage 1"; ids given in the data
        // stay.
        if (stages[i].id.empty()) {
            stages[i].id = fmt::format("Stage {0}", i);
        }
    }
}

void ResourceContainerSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    std::vector<std::string> keys;
    reader("lockedVisualState", keys);
    // Emptied first, so a repeated read replaces the references instead of appending to them.
    lockedVisualState.clear();
    for (std::string& key : keys) {
        Kestrel::Engine::AssetReference reference;
        reference.key = std::move(key);
        lockedVisualState.push_back(std::move(reference));
    }
}

}  // namespace Cobbleton::Items
