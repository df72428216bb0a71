#pragma once

#include "app/models/BaseSettings.h"

namespace Cobbleton::Ui {

// How the HUD's resource animator flies collected resources to their counters. (Its fields come
// with the HUD.)
class HUDResourceAnimatorSettings final : public App::BaseSettings {};

}  // namespace Cobbleton::Ui
