#pragma once

#include <memory>

#include "core/assets/DataAssetRegistry.h"

namespace Cobbleton::App {

// The label every data model and settings asset of the content pack carries.
inline constexpr const char* ModelsLabel = "models";

// Registers the classes of every data file of the game by the "type" their files name. Each
// subsystem adds its data models and settings here as it arrives.
void RegisterGameDataAssets(Kestrel::DataAssetRegistry& registry);

// A registry holding them.
std::shared_ptr<Kestrel::DataAssetRegistry> GameDataAssets();

}  // namespace Cobbleton::App
