/*
 * Builds the player's first saved unit from the editor's initial state. Convert first insists that
 * the three lists are present, then copies identity, level and entries into a new record, passing
 * each model link through ModelId. Whatever fails ends in Refuse, which throws, so a caller gets a
 * complete unit or none.
 */
#include "units/player/PlayerUnitDataConverter.h"

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "units/player/PlayerUnitData.h"
#include "units/records/PlayerUnitState.h"

namespace Cobbleton::Units {

namespace {

// Being noreturn lets the callers go on without an else: past a check, the list or link is known
// to be there.
[[noreturn]] void Refuse(const PlayerUnitDataState& asset, const std::string& field,
                         std::string_view problem) {
    // An asset with no source is named by its own name in the message.
    const std::string& name = asset.Source().empty() ? asset.Name() : asset.Source();
    throw Kestrel::InvalidOperationException(
        fmt::format("The player's initial state \"{}\": \"{}\" {}", name, field, problem));
}

// The id of a bound link; an unset or unbound one is refused.
template <class T>
const std::string& ModelId(const PlayerUnitDataState& asset, const std::string& field,
                           const App::ModelLink<T>& link) {
    // An unset link is told apart from a set one that finds no model, since only the second has an
    // id worth reporting.
    if (!link.IsSet()) {
        Refuse(asset, field, "names no model");
    }
    if (!link.Get()) {
        Refuse(asset, field, fmt::format("names the unknown model \"{}\"", link.Id()));
    }
    return link.Id();
}

}  // namespace

std::shared_ptr<PlayerUnitState> PlayerUnitDataConverter::Convert(const PlayerUnitDataState& asset) const {
    // These checks come before the loops, which dereference the optionals. A list that is present
    // but empty passes and simply yields no entries.
    if (!asset.equipment) {
        Refuse(asset, "equipment", "is missing");
    }
    if (!asset.tools) {
        Refuse(asset, "tools", "is missing");
    }
    if (!asset.oncePickedUpEquipment) {
        Refuse(asset, "oncePickedUpEquipment", "is missing");
    }
    auto unit = std::make_shared<PlayerUnitState>();
    unit->id = asset.uid;
    unit->level = asset.level;
    unit->model = ModelId(asset, "player", asset.player);
    // The index is kept for the error text: a bad link in the third entry is reported as
    // "equipment[2].model".
    for (std::size_t i = 0; i < asset.equipment->size(); ++i) {
        const EquipmentDataStateEntry& entry = (*asset.equipment)[i];
        Items::EquipmentState& state = unit->equipment.emplace_back();
        state.id = entry.uid;
        state.model = ModelId(asset, fmt::format("equipment[{}].model", i), entry.model);
        state.level = entry.level;
        state.worn = entry.worn;
        state.visual = {.isNew = false, .isNewInWorkshop = true};
    }
    for (std::size_t i = 0; i < asset.tools->size(); ++i) {
        const ToolDataStateEntry& entry = (*asset.tools)[i];
        Items::ToolState& state = unit->tools.emplace_back();
        state.id = entry.uid;
        state.model = ModelId(asset, fmt::format("tools[{}].model", i), entry.model);
        state.level = entry.level;
        // A tool entry carries no worn flag, so starting tools begin unworn.
        state.worn = false;
    }
    // Ids are taken over in list order, duplicates included.
    for (std::size_t i = 0; i < asset.oncePickedUpEquipment->size(); ++i) {
        unit->previouslyAddedEquipmentIds.push_back(
            ModelId(asset, fmt::format("oncePickedUpEquipment[{}]", i), (*asset.oncePickedUpEquipment)[i]));
    }
    return unit;
}

}  // namespace Cobbleton::Units
