#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/storage/BasePatch.h"

namespace Kestrel {

// Editor data: the build's save-data version and the migration steps.
struct DataVersionSettings {
    std::string dataVersion = "1";
    std::vector<std::shared_ptr<BasePatch>> patches;
};

}  // namespace Kestrel
