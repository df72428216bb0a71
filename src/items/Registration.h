#pragma once

namespace Kestrel {
class DataAssetRegistry;
}

namespace Cobbleton::Items {

// The scene components of the items (InventoryInstaller).
void RegisterComponents();
// The item data models and settings the content pack may hold.
void RegisterDataAssets(Kestrel::DataAssetRegistry& registry);

}  // namespace Cobbleton::Items
