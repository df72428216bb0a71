#pragma once

#include "app/models/BaseDataModel.h"

namespace Cobbleton::Home {

// The data model of an inhabitant living on the train ("INH_HOME_..."); its content comes with
// the home's inhabitants.
class InhabitantHomeDataModel : public App::BaseDataModel {};

}  // namespace Cobbleton::Home
