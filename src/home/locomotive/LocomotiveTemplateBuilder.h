#pragma once

#include <memory>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"

namespace Kestrel {
class IAssetLoader;
}
namespace Cobbleton::Ecs {
class ICobbleWorld;
}
namespace Cobbleton::Stages {
class CarriageDataModel;
class CountedItemLoader;
class LocomotiveDataModel;
}  // namespace Cobbleton::Stages

namespace Cobbleton::Home {

class CarriageTemplateLoader;
struct CarriageBuildInfo;

// Turns the locomotive's design into its template: per locomotive level the carriages it makes
// buildable (their templates loaded) and the places it reserves, and the locomotive's own levels
// as a CarriageTemplate. Both components are set once everything has loaded; a failed load fails
// the build and sets neither.
class LocomotiveTemplateBuilder {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Ecs::ICobbleWorld>, std::shared_ptr<CarriageTemplateLoader>,
                            std::shared_ptr<Stages::CountedItemLoader>, std::shared_ptr<Kestrel::IAssetLoader>>;
    LocomotiveTemplateBuilder(std::shared_ptr<Ecs::ICobbleWorld> world,
                              std::shared_ptr<CarriageTemplateLoader> carriageLoader,
                              std::shared_ptr<Stages::CountedItemLoader> countedItemLoader,
                              std::shared_ptr<Kestrel::IAssetLoader> assetLoader);

    Kestrel::Task<> BuildAsync(Kestrel::Ecs::Entity templateEntity, std::shared_ptr<Stages::LocomotiveDataModel> model,
                               Kestrel::CancellationToken token);
    // None for no model.
    Kestrel::Task<std::shared_ptr<CarriageBuildInfo>> LoadBuildInfoAsync(std::shared_ptr<Stages::CarriageDataModel> model,
                                                                          Kestrel::CancellationToken token);

private:
    // A buildable carriage: its template, then its build info.
    Kestrel::Task<std::shared_ptr<CarriageBuildInfo>> LoadOfferedAsync(std::shared_ptr<Stages::CarriageDataModel> model,
                                                                        Kestrel::CancellationToken token);

    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::shared_ptr<CarriageTemplateLoader> carriageLoader;
    std::shared_ptr<Stages::CountedItemLoader> countedItemLoader;
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader;
};

// The 0-based locomotive level at which a carriage model becomes buildable; 0 for none.
int UnlockLevelIndex(const Stages::CarriageDataModel* model);

}  // namespace Cobbleton::Home
