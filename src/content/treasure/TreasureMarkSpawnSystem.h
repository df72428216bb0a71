#pragma once

#include <memory>
#include <optional>
#include <string>

#include "content/records/TreasureMarkState.h"
#include "content/treasure/TreasureComponents.h"
#include "content/treasure/TreasureLoaders.h"
#include "content/treasure/TreasureMark.h"
#include "platform/di/Inject.h"
#include "stages/spawn/SpawnSystem.h"

namespace Cobbleton::Items {
class ItemTemplateLoader;
}

namespace Cobbleton::Content {

// Builds a mark's components from its scene data, its template and its saved record (none for a
// fresh mark). `navigatorMarkId` is the mark the stage's saved navigator leads to.
class TreasureMarkFactory {
public:
    static void Create(Kestrel::Ecs::World& world, const TreasureMark& data, const TreasureMarkTemplate& markTemplate,
                       const TreasureMarkState* state, Kestrel::Ecs::Entity entity,
                       const std::optional<std::string>& navigatorMarkId = std::nullopt);

    // Where the mark's model stands in its treasure's marks, and how many marks that has; a model
    // missing from its treasure gives -1.
    static int PositionOf(const TreasureMarkModel& model, int& count);

private:
    static void CreateActive(Kestrel::Ecs::World& world, const TreasureMark& data,
                             const TreasureMarkTemplate& markTemplate, int tick, Kestrel::Ecs::Entity entity);
};

// Spawns the placed treasure marks. A mark's template loads each reward particle's item in turn,
// then its treasure's template; a mark whose treasure does not list it fails its template.
class TreasureMarkSpawnSystem final
    : public Stages::SpawnSystem<TreasureMark, TreasureMarkTemplate, TreasureMarkComponent, TreasureMarkState> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Items::ItemTemplateLoader>, std::shared_ptr<TreasureTemplateLoader>>;
    TreasureMarkSpawnSystem(std::shared_ptr<Items::ItemTemplateLoader> itemTemplateLoader,
                            std::shared_ptr<TreasureTemplateLoader> treasureTemplateLoader);

    void OnAwake() override;

protected:
    Kestrel::Task<TreasureMarkTemplate> CreateTemplate(TreasureMark data, Kestrel::CancellationToken token) override;
    void CreateRuntimeComponent(const TreasureMark& data, const TreasureMarkTemplate& markTemplate,
                                Kestrel::Ecs::Entity entity) override;
    void CreateRuntimeComponent(const TreasureMark& data, const TreasureMarkTemplate& markTemplate,
                                const TreasureMarkState& state, Kestrel::Ecs::Entity entity) override;

private:
    std::optional<std::string> SavedNavigatorMarkId() const;

    std::shared_ptr<Items::ItemTemplateLoader> itemTemplateLoader;
    std::shared_ptr<TreasureTemplateLoader> treasureTemplateLoader;
};

}  // namespace Cobbleton::Content
