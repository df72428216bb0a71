#pragma once

#include <memory>

namespace Cobbleton::Units {

class PlayerUnitDataState;
class PlayerUnitState;

// Turns the editor's initial state of the player into the first saved unit.
class PlayerUnitDataConverter {
public:
    virtual ~PlayerUnitDataConverter() = default;

    // A new unit state. An unset or unknown model, or a list the asset leaves out, throws an
    // InvalidOperationException naming the asset and the field.
    virtual std::shared_ptr<PlayerUnitState> Convert(const PlayerUnitDataState& state) const;
};

}  // namespace Cobbleton::Units
