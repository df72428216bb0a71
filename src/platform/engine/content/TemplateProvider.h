#pragma once

#include <string_view>

namespace Kestrel::Content {
class AssetProviders;
}

namespace Kestrel::Engine {

class Runtime;

// The content system's catalog type of object templates.
inline constexpr std::string_view TemplateCatalogType = "Template";

// Lets the content system build the template files of its bundles (catalog type "Template") with
// the runtime's template library: the asset is the template's root game object (std::shared_ptr of
// Engine::GameObject), the library's template under the entry's key. A template already loaded
// under the key is handed out again.
void RegisterTemplateProvider(Content::AssetProviders& providers, Runtime& runtime);

}  // namespace Kestrel::Engine
