/*
 * Reads an inhabitant's home data and its list of levels from JSON, and can renumber those levels
 * by position.
 */
#include "home/inhabitants/InhabitantHomeDataModel.h"

#include <fmt/format.h>

#include "platform/engine/scenes/RecordJson.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Home {

void InhabitantHomeDataModel::Level::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    reader("productivity", productivity);
    reader("receptionLevelRequired", receptionLevelRequired);
    reader("price", price);
}

void InhabitantHomeDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    Kestrel::Engine::ReadReference(reader, "icon", icon);
    Kestrel::Engine::ReadReference(reader, "skin", skin);
    Kestrel::Engine::ReadLocalized(reader, "inhabitantName", inhabitantName);
    reader("role", role);
    reader("levels", levels);
}

// Replaces whatever ids were read with ones derived from list order, counting from 1: three levels
// become "Level 1", "Level 2" and "Level 3".
void InhabitantHomeDataModel::UpdateLevels() {
    int number = 1;
    for (Level& level : levels) {
        level.id = fmt::format("Level {}", number++);
    }
}

}  // namespace Cobbleton::Home
