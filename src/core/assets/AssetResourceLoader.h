#pragma once

#include "core/assets/IAssetLoader.h"

namespace Kestrel {

// Loads from the application's built-in resources, addressed by path: the object templates of the
// content pack's "templates" folder, through the runtime's template library. A component type
// gives the template root's component (none when it has none) and fails when there is no template
// at the path; a game object gives the template's root, another type fails as a type mismatch when
// a template is there and yields none when nothing is.
class AssetResourceLoader final : public IAssetLoader {
protected:
    Task<std::any> LoadContentAsync(std::string guid, AssetType type, CancellationToken token) override;
};

}  // namespace Kestrel
