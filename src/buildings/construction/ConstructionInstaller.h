#pragma once

#include <memory>
#include <string>

#include "buildings/construction/ConstructionSettings.h"

namespace Kestrel::Di {
class Container;
}
namespace Kestrel::Engine {
class Transform;
}

namespace Cobbleton::Buildings {

class ConstructionInstaller {
public:
    // Binds the site's ConstructionModel (initialised with the container) for the settings and id.
    static void InstallConstructionModel(Kestrel::Di::Container& container,
                                         std::shared_ptr<ConstructionSettings> settings,
                                         Kestrel::Engine::Transform* popupParent, std::string constructionId);
};

}  // namespace Cobbleton::Buildings
