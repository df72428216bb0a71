#pragma once

#include "core/assets/DataAsset.h"

namespace Cobbleton::App {

// The base of the settings assets the models repository keeps one per class.
class BaseSettings : public Kestrel::DataAsset {};

}  // namespace Cobbleton::App
