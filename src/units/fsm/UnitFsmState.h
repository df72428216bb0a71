#pragma once

#include <vector>

#include "app/models/BaseDataModel.h"
#include "app/models/ModelLink.h"

namespace Cobbleton::Units {

class UnitFsmState;

// A way out of a state: skipped while muted; nextState may be none. (Its condition and the
// state's actions come with the state machine.)
struct UnitFsmTransition {
    bool mute = false;
    App::ModelLink<UnitFsmState> nextState;

    void ReadJson(const Kestrel::Json::Reader& reader);
};

// A state of a unit's state machine, shared by every unit whose graph references it.
class UnitFsmState final : public App::BaseDataModel {
public:
    std::vector<UnitFsmTransition> transitions;

    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

}  // namespace Cobbleton::Units
