#pragma once

#include "app/models/BaseSettings.h"

namespace Cobbleton::Ui {

// How the home HUD's resource icons fly (its fields come with the home HUD's storage views).
class HomeHUDResourceAnimatorSettings final : public App::BaseSettings {};

}  // namespace Cobbleton::Ui
