#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/storage/BasePatch.h"

namespace Kestrel {

// Patches are code; editor data names them. The game registers its patch classes here under their
// names so that DataVersionSettings can list them.
using PatchFactory = std::function<std::shared_ptr<BasePatch>()>;

// Registering a name again replaces its factory.
void RegisterPatchType(std::string name, PatchFactory factory);
// A new patch of the named class; null when no class has that name.
std::shared_ptr<BasePatch> CreatePatch(std::string_view name);

}  // namespace Kestrel
