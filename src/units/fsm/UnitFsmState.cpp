#include "units/fsm/UnitFsmState.h"

#include "platform/json/Reader.h"

namespace Cobbleton::Units {

void UnitFsmTransition::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("mute", mute);
    reader("nextState", nextState);
}

void UnitFsmState::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseDataModel::ReadJson(reader);
    reader("transitions", transitions);
}

}  // namespace Cobbleton::Units
