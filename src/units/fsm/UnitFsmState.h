#pragma once

#include <vector>

#include "app/models/BaseDataModel.h"
#include "app/models/ModelLink.h"
#include "app/models/UnitAction.h"
#include "app/models/UnitDecision.h"
#include "platform/ecs/Entity.h"

namespace Kestrel::Ecs {
class World;
}

namespace Cobbleton::Units {

class UnitFsmState;

// A guard: holds when its decision answers `truth`.
struct Condition {
    bool truth = true;
    App::ModelLink<UnitDecision> decision;

    void ReadJson(const Kestrel::Json::Reader& reader);
};

// A way out of a state: skipped while muted; nextState may be none (then a holding condition
// keeps the unit where it is and blocks the later transitions).
struct UnitFsmTransition {
    bool mute = false;
    Condition condition;
    App::ModelLink<UnitFsmState> nextState;

    void ReadJson(const Kestrel::Json::Reader& reader);
};

// A state of a unit's state machine, shared by every unit whose graph references it: all per-unit
// data lives in the unit's components.
class UnitFsmState final : public App::BaseDataModel {
public:
    std::vector<App::ModelLink<UnitAction>> enterActions;
    std::vector<App::ModelLink<UnitAction>> exitActions;
    std::vector<UnitFsmTransition> transitions;

    void ReadJson(const Kestrel::Json::Reader& reader) override;
    // An empty action entry or a transition without a decision fails the label, naming the list
    // and the index.
    void OnLinksBound() override;

    void OnEnter(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) const;
    void OnExit(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) const;
    // The first unmuted transition whose condition holds ends the search: next = its state (none
    // when it has none); true when that state exists. The later decisions are not asked.
    bool TryGetNextState(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity, float deltaTime,
                         std::shared_ptr<UnitFsmState>& next) const;

private:
    static void RunActions(const UnitFsmState& state, const std::vector<App::ModelLink<UnitAction>>& actions,
                           Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity);
};

}  // namespace Cobbleton::Units
