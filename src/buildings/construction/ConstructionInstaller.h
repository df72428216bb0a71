#pragma once

#include <memory>
#include <string>

#include "buildings/construction/ConstructionSettings.h"
#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Di {
class Container;
}

namespace Cobbleton::Buildings {

// The installer of a stand-alone site's own container (with its ObjectContext): its view, and its
// model under the site object's name.
class ConstructionInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    // "settings", "popupParent".
    static void DeclareFields(Kestrel::Engine::FieldList<ConstructionInstaller>& fields);
    void InstallBindings(Kestrel::Di::Container& container) override;

    // Binds the site's ConstructionModel (in a container of its own, initialised and disposed with
    // `container`) for the settings, the balloon's parent and the id.
    static void InstallConstructionModel(Kestrel::Di::Container& container,
                                         std::shared_ptr<ConstructionSettings> settings,
                                         Kestrel::Engine::Transform* popupParent, std::string constructionId);

    ConstructionSettings settings;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> popupParent;
};

}  // namespace Cobbleton::Buildings
