#pragma once

#include <memory>
#include <string>

#include "content/treasure/TreasureModels.h"
#include "platform/di/Inject.h"
#include "stages/spawn/BaseTemplateLoader.h"

namespace Kestrel::Engine {
class GameObject;
}

namespace Cobbleton::Content {

// The navigator item: no data model, one runtime item template "NAVIGATOR" shared by every
// treasure.
class NavigatorTemplateLoader {
public:
    static constexpr std::string_view ID = "NAVIGATOR";

    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Ecs::ICobbleWorld>, std::shared_ptr<Ecs::Database::IRuntimeDatabase>>;
    NavigatorTemplateLoader(std::shared_ptr<Ecs::ICobbleWorld> world,
                            std::shared_ptr<Ecs::Database::IRuntimeDatabase> database);

    // "prefab is null. Can't get template." without an object.
    Kestrel::Task<Kestrel::Ecs::Entity> LoadAsync(std::shared_ptr<Kestrel::Engine::GameObject> prefab,
                                                  Kestrel::CancellationToken token);

private:
    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::shared_ptr<Ecs::Database::IRuntimeDatabase> database;
};

// A treasure's template: its chest template (an entity-provider template holding a chest) and the
// navigator item. Without settings there is no navigator object, which fails the template.
class TreasureTemplateLoader final : public Stages::BaseTemplateLoader<TreasureModel> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Ecs::ICobbleWorld>,
                                             std::shared_ptr<Ecs::Database::IRuntimeDatabase>,
                                             std::shared_ptr<Kestrel::IAssetLoader>,
                                             std::shared_ptr<NavigatorTemplateLoader>,
                                             Kestrel::Di::Optional<TreasureSettings>>;
    TreasureTemplateLoader(std::shared_ptr<Ecs::ICobbleWorld> world,
                           std::shared_ptr<Ecs::Database::IRuntimeDatabase> database,
                           std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                           std::shared_ptr<NavigatorTemplateLoader> navigatorLoader,
                           std::shared_ptr<TreasureSettings> settings);

protected:
    Kestrel::Task<> LoadInternalAsync(Kestrel::Ecs::Entity entity, std::shared_ptr<TreasureModel> model,
                                      std::string id, Kestrel::CancellationToken token) override;

private:
    std::shared_ptr<NavigatorTemplateLoader> navigatorLoader;
    std::shared_ptr<TreasureSettings> settings;
};

}  // namespace Cobbleton::Content
