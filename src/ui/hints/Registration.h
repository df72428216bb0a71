#pragma once

namespace Kestrel {
class DataAssetRegistry;
}

namespace Cobbleton::Quest {

// The popup message's scene component.
void RegisterHintUiComponents();
// The popup's settings asset.
void RegisterHintUiDataAssets(Kestrel::DataAssetRegistry& registry);

}  // namespace Cobbleton::Quest
