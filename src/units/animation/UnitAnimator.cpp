#include "units/animation/UnitAnimator.h"

#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Units {

void UnitAnimator::Settings::DeclareFields(Kestrel::Engine::FieldList<Settings>& fields) {
    fields.Add("animator", &Settings::animator)
        .Add("movementApplicableSpeed", &Settings::movementApplicableSpeed);
}

}  // namespace Cobbleton::Units
