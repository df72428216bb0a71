/*
 * Registers a builder that turns the content system's template files into game objects by way of
 * the runtime's template library.
 */
#include "platform/engine/content/TemplateProvider.h"

#include "platform/addressables/AssetProviders.h"
#include "platform/bytes/Bytes.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"

namespace Kestrel::Engine {

void RegisterTemplateProvider(Content::AssetProviders& providers, Runtime& runtime) {
    // The callback keeps a reference to the runtime, so the runtime must outlive any use of it by
    // the providers.
    providers.Register<GameObject>(
        std::string(TemplateCatalogType), [&runtime](const Content::AssetSource& source) {
            const std::string where =
                source.location != nullptr ? source.location->InternalId() : source.file.string();
            Template& loaded = runtime.GetTemplates().LoadFromText(source.location->PrimaryKey(),
                                                                   AsText(source.bytes), where);
            // Shares ownership of the template's own root. No instance is made here, so a change
            // to the asset is a change to the template.
            return std::static_pointer_cast<GameObject>(loaded.Root().shared_from_this());
        });
}

}  // namespace Kestrel::Engine
