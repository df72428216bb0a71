/*
 * Reads the HUD's flight settings from JSON: the two special item ids, then one entry per kind,
 * stored in a map under the kind that TypeNamed finds for its name.
 */
#include "ui/hud/HUDResourceAnimatorSettings.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/json/Reader.h"
#include "ui/hud/FlightRecord.h"

namespace Cobbleton::Ui {

namespace {

struct KindRecord {
    std::string type;
    int maxGroupCount = 1;
    float delay = 0;
    std::optional<FlightRecord> animationFollowComponent;
    void ReadJson(const Kestrel::Json::Reader& reader) {
        reader("type", type);
        reader("maxGroupCount", maxGroupCount);
        reader("delay", delay);
        reader("animationFollowComponent", animationFollowComponent);
    }
};

// The match is exact and case-sensitive, so "gold" finds nothing. A new kind needs its name added
// here.
std::optional<HUDResourceAnimatorSettings::Type> TypeNamed(const std::string& name) {
    using Type = HUDResourceAnimatorSettings::Type;
    if (name == "Gold") {
        return Type::Gold;
    }
    if (name == "Experience") {
        return Type::Experience;
    }
    if (name == "Resource") {
        return Type::Resource;
    }
    if (name == "Equipment") {
        return Type::Equipment;
    }
    return std::nullopt;
}

}  // namespace

void HUDResourceAnimatorSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseSettings::ReadJson(reader);
    reader("GoldId", GoldId);
    reader("ExperienceId", ExperienceId);
    std::vector<KindRecord> kinds;
    reader("settings", kinds);
    settings.clear();
    for (const KindRecord& kind : kinds) {
        const auto type = TypeNamed(kind.type);
        if (!type) {
            // The type is dereferenced below, so this relies on Fail not returning.
            reader.Fail("Неизвестный вид ресурса HUD: " + kind.type);
        }
        Settings entry;
        entry.maxGroupCount = kind.maxGroupCount;
        entry.delay = kind.delay;
        // Without the record the flight component keeps its defaults.
        if (kind.animationFollowComponent) {
            kind.animationFollowComponent->ApplyTo(entry.animationFollowComponent);
        }
        // A repeated kind overwrites the earlier entry, so the last one wins, unlike the home
        // HUD's list, where the first is found.
        settings[*type] = std::move(entry);
    }
}

}  // namespace Cobbleton::Ui
