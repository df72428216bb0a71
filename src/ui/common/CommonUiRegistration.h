#pragma once

namespace Kestrel {
class DataAssetRegistry;
}

namespace Cobbleton::Ui {

// Registers the common UI's scene components by name.
void RegisterCommonUiComponents();
// Registers the common UI's settings classes.
void RegisterCommonUiDataAssets(Kestrel::DataAssetRegistry& registry);

}  // namespace Cobbleton::Ui
