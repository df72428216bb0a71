/*
 * Turns the home HUD's flight JSON into a list of entries and looks one up by item id. Parsing
 * fills local records first, and the list is rebuilt from them once the whole array has been read.
 */
#include "ui/home/HomeHUDResourceAnimatorSettings.h"

#include <optional>

#include "platform/json/Reader.h"
#include "ui/hud/FlightRecord.h"

namespace Cobbleton::Ui {

namespace {

struct ItemRecord {
    std::string id;
    int maxGroupCount = 1;
    std::optional<FlightRecord> animationFollowComponent;
    void ReadJson(const Kestrel::Json::Reader& reader) {
        reader("id", id);
        reader("maxGroupCount", maxGroupCount);
        reader("animationFollowComponent", animationFollowComponent);
    }
};

}  // namespace

void HomeHUDResourceAnimatorSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseSettings::ReadJson(reader);
    reader("delay", delay);
    std::vector<ItemRecord> records;
    reader("settings", records);
    // A repeated read replaces the earlier entries instead of appending to them.
    settings.clear();
    for (const ItemRecord& record : records) {
        Settings entry;
        entry.id = record.id;
        entry.maxGroupCount = record.maxGroupCount;
        // Without this record the entry keeps the flight component's own defaults.
        if (record.animationFollowComponent) {
            record.animationFollowComponent->ApplyTo(entry.animationFollowComponent);
        }
        settings.push_back(std::move(entry));
    }
}

// The result points into the vector, so another ReadJson invalidates it.
const HomeHUDResourceAnimatorSettings::Settings* HomeHUDResourceAnimatorSettings::Find(const std::string& itemId) const {
    for (const Settings& entry : settings) {
        if (entry.id == itemId) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace Cobbleton::Ui
