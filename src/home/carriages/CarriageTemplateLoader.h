#pragma once

#include <memory>
#include <string>
#include <vector>

#include "home/carriages/ICarriageLoaderDelegate.h"
#include "platform/di/Inject.h"
#include "platform/di/Installer.h"
#include "stages/spawn/BaseTemplateLoader.h"
#include "stages/train/TrainDataModels.h"

namespace Cobbleton::Stages {
class CountedItemLoader;
}

namespace Cobbleton::Home {

// One template entity per carriage model: its CarriageTemplate (levels with prices and skins, the
// window objects), then whatever each delegate that handles the model adds.
class CarriageTemplateLoader : public Stages::BaseTemplateLoader<Stages::CarriageDataModel> {
public:
    using Delegates = std::vector<std::shared_ptr<ICarriageLoaderDelegate>>;
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::CountedItemLoader>, std::shared_ptr<Ecs::ICobbleWorld>,
                                             std::shared_ptr<Ecs::Database::IRuntimeDatabase>,
                                             std::shared_ptr<Kestrel::IAssetLoader>, Delegates>;
    CarriageTemplateLoader(std::shared_ptr<Stages::CountedItemLoader> countedItemLoader,
                           std::shared_ptr<Ecs::ICobbleWorld> world,
                           std::shared_ptr<Ecs::Database::IRuntimeDatabase> database,
                           std::shared_ptr<Kestrel::IAssetLoader> assetLoader, Delegates delegates);

protected:
    Kestrel::Task<> LoadInternalAsync(Kestrel::Ecs::Entity entity, std::shared_ptr<Stages::CarriageDataModel> model,
                                      std::string id, Kestrel::CancellationToken token) override;

private:
    std::shared_ptr<Stages::CountedItemLoader> countedItemLoader;
    Delegates delegates;
};

// Binds the carriage template loader with its delegates (each kind's joins with its kind) in a
// sub-container, and the loader itself in the installing container.
class CarriageLoaderInstaller final : public Kestrel::Di::Installer {
public:
    void InstallBindings(Kestrel::Di::Container& c) override;

private:
    static void BindTemplateLoader(Kestrel::Di::Container& sub);
};

}  // namespace Cobbleton::Home
