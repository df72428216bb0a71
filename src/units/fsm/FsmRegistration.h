#pragma once

namespace Kestrel {
class DataAssetRegistry;
}

namespace Cobbleton::Units {

// The state, every decision and every action kind, by class name, for the data files.
void RegisterFsmDataAssets(Kestrel::DataAssetRegistry& registry);

}  // namespace Cobbleton::Units
