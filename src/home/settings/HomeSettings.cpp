/*
 * Loads the home settings and turns the authored list of locks into a lookup table by lock type.
 * Reading only fills the plain fields; the table is built when LockData is first called and kept
 * in a mutable member. ReadJson must therefore drop the table whenever the list is replaced.
 */
#include "home/settings/HomeSettings.h"

#include <iterator>
#include <string>

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/scenes/RecordJson.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Home {

namespace {

using Kestrel::Engine::ReadLocalized;

const char* TypeName(HomeLocationTransitionLockType type) {
    static constexpr const char* names[] = {"MissingPlayer", "Condition", "BattleState", "Chased", "Interaction", "Turret"};
    const auto index = static_cast<std::size_t>(type);
    // A negative value turns into a huge index in the cast, so the one comparison covers both
    // ends.
    return index < std::size(names) ? names[index] : "?";
}

}  // namespace

void EditorLockData::ReadJson(const Kestrel::Json::Reader& reader) {
    std::int32_t value = 0;
    reader("type", value);
    if (value < 0 || value > static_cast<std::int32_t>(HomeLocationTransitionLockType::Turret)) {
        reader.Fail(fmt::format("\"type\" {} is not a lock type", value));
    }
    type = static_cast<HomeLocationTransitionLockType>(value);
    ReadLocalized(reader, "hint", hint);
    reader("overrideDelay", overrideDelay);
    reader("delay", delay);
}

void UnlockSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("duration", duration);
    reader("conditions", conditions);
    reader("editorLockData", editorLockData);
    // Otherwise a second read would keep serving the table of the old list.
    lockData.reset();
}

const UnlockSettings::LockTable& UnlockSettings::LockData() const {
    if (lockData) {
        return *lockData;
    }
    LockTable table;
    for (std::size_t i = 0; i < editorLockData.size(); ++i) {
        const EditorLockData& entry = editorLockData[i];
        // With duration 2, an entry at index 1 that overrides with delay 0.5 gets 0.5 and priority
        // 1; without the override it gets 2. An overriding delay of 0 stays 0.
        const Home::LockData data{entry.hint, entry.overrideDelay ? entry.delay : duration,
                                  static_cast<std::int32_t>(i)};
        if (!table.emplace(entry.type, data).second) {
            throw Kestrel::ArgumentException(
                fmt::format("The lock type {} ({}) is listed twice", TypeName(entry.type),
                            static_cast<std::int32_t>(entry.type)));
        }
    }
    // Stored only once complete, so after a throw the next call builds from scratch and throws
    // again.
    lockData = std::move(table);
    return *lockData;
}

void HomeSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("unlock", unlock);
    std::optional<std::string> material;
    reader("repairCarriageMaterial", material);
    if (material) {
        repairCarriageMaterial.key = *material;
    }
    ReadLocalized(reader, "unavailableHint", unavailableHint);
}

}  // namespace Cobbleton::Home
