#include "buildings/construction/ConstructionInstaller.h"

#include "buildings/construction/ConstructionModel.h"
#include "platform/di/Container.h"

namespace Cobbleton::Buildings {

// The price balloon at `popupParent` comes with the construction sites.
void ConstructionInstaller::InstallConstructionModel(Kestrel::Di::Container& container,
                                                     std::shared_ptr<ConstructionSettings> settings,
                                                     Kestrel::Engine::Transform*, std::string constructionId) {
    auto model = std::make_shared<ConstructionModel>(std::move(settings), std::move(constructionId));
    container.Bind<ConstructionModel>().FromInstance(model);
    container.Bind<Kestrel::Di::IInitializable>().FromInstance(model);
}

}  // namespace Cobbleton::Buildings
